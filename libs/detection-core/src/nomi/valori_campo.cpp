/*
 * Finds the extent of a name in a form field and tests whether it really is a field value.
 * particelle_nome settles the starting token, then hands over to valore_maiuscolo or
 * valore_minuscolo, which set the end and the rule. For a label without a colon,
 * valore_dopo_etichetta_nuda takes such a candidate, asks valore_campo_chiuso about its end and
 * then cifre_sotto_riga about the lines underneath, which riga_sotto_entro finds by geometry. No
 * state is kept between calls. Spans are half-open token indexes, so the words and tokens passed
 * together must come from the same line.
 */
#include "nomi/valori_campo.hpp"

#include <algorithm>
#include <array>

#include "nomi/parole_nome.hpp"
#include "nomi/vocabolari_nome.hpp"
#include "testo/classi_ascii.hpp"
#include "testo/elenchi_parole.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/intervalli_token.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::nomi {

namespace {

// Particles that may open a capitalised value (Name: von Meier).
constexpr std::array<std::string_view, 13> PARTICELLE_INIZIALI{
    "de", "di", "da", "du", "le", "la", "zu", "von", "van", "del", "dei", "des", "della",
};
// Particles passed over inside a lower-case value (Name: de d'amico).
constexpr std::array<std::string_view, 10> PARTICELLE_MINUSCOLE{
    "de", "di", "du", "zu", "von", "van", "del", "dei", "des", "della",
};

// Both comparisons are strict, so extents that merely touch at an edge do not overlap.
bool sovrapposto(const testo::DocumentRect& r, double x0, double x1) {
    return r.x0 < x1 && x0 < r.x1;
}

// A capitalised value: the name words from `inizio`, cut before the first label or common word.
std::optional<CandidatoNome> valore_maiuscolo(Parole parole, Token token, std::size_t primo,
                                              std::size_t inizio) {
    const std::size_t n = token.size();
    // The extension starts at the name word, not at the particles before it; those rejoin the
    // value through `primo` in the returned span.
    const std::size_t e = estendi_nome(parole, token, inizio, 4).fine;
    std::size_t d = e;
    // Starts one past `inizio`, whose word the caller has already accepted with parola_nome, so
    // the cut leaves at least that word.
    for (std::size_t k = inizio + 1; k < e; ++k) {
        const auto t = token[k].testo;
        if (t.ends_with(':') || parola_etichetta_modulo(t) || parola_non_nome(t)) {
            d = k;
            break;
        }
    }
    while (d > inizio + 1 && particella_in_minuscolo(token[d - 1].testo)) --d;
    // A lower-case word before a label within three tokens is running text, not a form value
    // (Name: Meier wohnt in Bern:).
    if (d + 1 < n && !token[d].testo.ends_with(':')) {
        // Only the first token ending in a colon counts. With Name: Meier wohnt in Bern: as tokens
        // 0 to 4 and d = 2, the scan reaches Bern: at 4, finds wohnt in lower case at 2 and drops
        // the value. If the words from d up to the colon are all capitalised, the value stays,
        // since they can be the next label.
        for (std::size_t k = d + 1; k <= d + 3 && k < n; ++k) {
            if (!token[k].testo.ends_with(':')) continue;
            for (std::size_t m = d; m < k; ++m) {
                if (testo::inizia_minuscola(token[m].testo)) return std::nullopt;
            }
            break;
        }
    }
    // Cutting and trimming both stop at `inizio` + 1, so this holds only when the extension itself
    // took no word.
    if (d <= primo) return std::nullopt;
    return CandidatoNome{primo, d, RegolaNome::dopo_etichetta};
}

// A lower-case value of up to three elided surnames (d'amico, dell'orto).
std::optional<CandidatoNome> valore_minuscolo(Parole parole, Token token, std::size_t primo) {
    const std::size_t n = token.size();
    std::size_t parole_prese = 0;
    std::size_t fine = primo;
    // `fine` moves only past an elided surname, so a particle is included only if a surname
    // follows it. For de d'amico at 0 and 1, de passes because its neighbour is elided and close,
    // then d'amico sets `fine` to 2.
    for (std::size_t k = primo; k < n; ++k) {
        if (k > primo &&
            (!a_portata(parole, token, k - 1, k) || token_distanti(parole, token, k - 1, k)))
            break;
        const auto t = token[k].testo;
        if (elisione_minuscola(t)) {
            ++parole_prese;
            fine = k + 1;
            if (punteggiatura_finale(t) || k + 1 == n || parole_prese == 3) break;
            continue;
        }
        if (punteggiatura_finale(t)) break;
        const bool particella = in_elenco(PARTICELLE_MINUSCOLE, testo::pulisci_bordi(t)) &&
                                k + 1 < n && elisione_minuscola(token[k + 1].testo) &&
                                a_portata(parole, token, k, k + 1) &&
                                !token_distanti(parole, token, k, k + 1);
        if (!particella) break;
    }
    if (parole_prese == 0 || token[fine - 1].testo.ends_with('.')) return std::nullopt;
    // Lower case gives little evidence of a name, so the value must stand apart from what follows:
    // a separator, a token with a colon or a gap. A fourth elided surname right after the third
    // therefore rejects the whole value instead of being cut off.
    if (fine < n) {
        const auto f = token[fine].testo;
        const bool separato = token_separatore(f) || f.ends_with(':') ||
                              !a_portata(parole, token, fine - 1, fine) ||
                              token_distanti(parole, token, fine - 1, fine);
        if (!separato) return std::nullopt;
    }
    return CandidatoNome{primo, fine, RegolaNome::dopo_etichetta_minuscolo};
}

}  // namespace

std::optional<CandidatoNome> particelle_nome(Parole parole, Token token, std::size_t n,
                                             std::size_t primo) {
    // Shortening the span makes `n` the end of the line for every look-ahead below, including
    // those in the two value functions.
    token = token.first(std::min(n, token.size()));
    n = token.size();
    std::size_t reale = primo;
    while (reale < n && token_separatore(token[reale].testo)) ++reale;
    if (reale >= n) return std::nullopt;
    // Fill between a label and its value (Name: ---- Meier) is a form's, never running text's.
    if (reale > primo) {
        // The flag is read from the word behind the first real token, not from the fill; an index
        // outside `parole` counts as unflagged.
        const std::size_t w = token[reale].indice_parola;
        if (w >= parole.size() || !parole[w]->nome_campo) return std::nullopt;
    }
    primo = reale;

    std::size_t inizio = primo;
    const auto p = particella_seguente(token, primo);
    // One opening particle at 0 puts the name word at 1, and an accepted pair at 0 and 1 puts it
    // at 2. If the word there is no name or lies too far off, `inizio` stays on the particle,
    // which normally leads to the lower-case reading.
    if (p && in_elenco(PARTICELLE_INIZIALI, *p)) {
        std::size_t ultima = primo;
        const auto p2 = particella_seguente(token, primo + 1);
        if (p2 && coppia_particelle(*p, *p2) && a_portata(parole, token, primo, primo + 1) &&
            !token_distanti(parole, token, primo, primo + 1))
            ultima = primo + 1;
        const std::size_t candidato = ultima + 1;
        if (candidato < n && parola_nome(token[candidato].testo) &&
            a_portata(parole, token, ultima, candidato) &&
            !token_distanti(parole, token, ultima, candidato))
            inizio = candidato;
    }
    if (parola_nome(token[inizio].testo)) return valore_maiuscolo(parole, token, primo, inizio);
    return valore_minuscolo(parole, token, primo);
}

bool valore_campo_chiuso(Parole parole, Token token, std::size_t b, std::size_t e) {
    if (e > token.size() || e < b) return false;
    // The test for e > 0 keeps e - 1 from wrapping round when the span is empty at the start of
    // the line.
    if (e < token.size() && !token_separatore(token[e].testo) &&
        !(e > 0 && token_distanti(parole, token, e - 1, e)))
        return false;
    // A value ending in an abbreviation (Dr.) runs on; an initial (H.) may close it.
    if (e > b && token[e - 1].testo.ends_with('.') &&
        testo::conta_caratteri(testo::pulisci_bordi(token[e - 1].testo)) > 1)
        return false;
    // parola_etichetta_modulo compares a token as a whole, so a label joined to another word by a
    // hyphen shows up only when the parts are looked up one by one.
    for (std::size_t k = b; k < e; ++k) {
        const auto t = token[k].testo;
        if (t.find('-') == std::string_view::npos) continue;
        for (const auto parte : testo::dividi_su_carattere(t, U'-')) {
            if (testo::etichette_modulo().contains(testo::minuscolo_senza_accenti(parte)))
                return false;
        }
    }
    return true;
}

std::optional<std::size_t> riga_sotto_entro(std::span<const testo::RigaTesto> righe, std::size_t i,
                                            double x0, double x1, double f) {
    if (i >= righe.size()) return std::nullopt;
    const auto& riga = righe[i];
    const double alta = testo::altezza(testo::riquadro_riga(riga));
    const auto pagina = testo::pagina_riga(riga);
    std::optional<std::size_t> migliore;
    double distanza_migliore = 0.0;
    // Every line is visited, so the result does not depend on the lines being sorted from top to
    // bottom.
    for (std::size_t j = 0; j < righe.size(); ++j) {
        if (j == i || righe[j].parole.empty() || testo::pagina_riga(righe[j]) != pagina) continue;
        const auto riquadro = testo::riquadro_riga(righe[j]);
        const double d = righe[j].centro_y - riga.centro_y;
        // The taller of the two lines sets the scale. With heights 10 and 12 and f = 2.5, the
        // centres must lie 7.2 to 30 apart, which also leaves out lines above and those at nearly
        // the same height.
        const double h = std::max(alta, testo::altezza(riquadro));
        if (!(d >= 0.6 * h && d <= f * h) || !sovrapposto(riquadro, x0, x1)) continue;
        if (!migliore || d < distanza_migliore) {
            migliore = j;
            distanza_migliore = d;
        }
    }
    return migliore;
}

bool cifre_sotto_riga(std::span<const testo::RigaTesto> righe, std::size_t b, std::size_t c,
                      double d0, double d1, double c0, double c1) {
    // Only the nearest line below the value is examined: if it has no figures in the value's
    // column, the answer is false even when a lower line has some.
    const auto sotto_valore = riga_sotto_entro(righe, c, c0, c1, 2.5);
    if (!sotto_valore) return false;
    const auto& parole_valore = righe[*sotto_valore].parole;
    const auto token_valore = testo::token_parole(parole_valore);
    bool cifre = false;
    for (std::size_t k = 0; k < token_valore.size() && !cifre; ++k) {
        const auto r = testo::token_intervallo(parole_valore, token_valore, k, k + 1);
        cifre = !r.empty() && testo::ha_cifra_ascii(token_valore[k].testo) &&
                sovrapposto(r.front().riquadro, c0, c1);
    }
    if (!cifre) return false;
    // Figures alone do not prove a table, because a form may have a number under the name. Another
    // label beneath the first one points to stacked form fields and turns the answer to false;
    // with no line there at all, the figures decide.
    const auto sotto_etichetta = riga_sotto_entro(righe, b, d0, d1, 2.5);
    if (!sotto_etichetta) return true;
    const auto& parole_etichetta = righe[*sotto_etichetta].parole;
    const auto token_etichetta = testo::token_parole(parole_etichetta);
    for (std::size_t k = 0; k < token_etichetta.size(); ++k) {
        const auto t = token_etichetta[k].testo;
        if (!parola_etichetta_modulo(t) && !t.ends_with(':')) continue;
        const auto r = testo::token_intervallo(parole_etichetta, token_etichetta, k, k + 1);
        if (!r.empty() && sovrapposto(r.front().riquadro, d0, d1)) return false;
    }
    return true;
}

bool valore_dopo_etichetta_nuda(std::span<const testo::RigaTesto> righe, std::size_t riga_etichetta,
                                Token token_etichetta, std::size_t j, std::size_t riga_valore,
                                Token token_valore, const CandidatoNome& candidato) {
    if (riga_etichetta >= righe.size() || riga_valore >= righe.size()) return false;
    const auto& parole_valore = righe[riga_valore].parole;
    if (!valore_campo_chiuso(parole_valore, token_valore, candidato.inizio, candidato.fine))
        return false;
    // The columns come from the label token and from the first token of the value only, so a long
    // name does not widen the area searched for figures.
    const auto etichetta =
        testo::token_intervallo(righe[riga_etichetta].parole, token_etichetta, j, j + 1);
    const auto primo = testo::token_intervallo(parole_valore, token_valore, candidato.inizio,
                                               candidato.inizio + 1);
    if (etichetta.empty() || primo.empty()) return false;
    return !cifre_sotto_riga(righe, riga_etichetta, riga_valore, etichetta.front().riquadro.x0,
                             etichetta.front().riquadro.x1, primo.front().riquadro.x0,
                             primo.front().riquadro.x1);
}

bool parola_etichetta_modulo(std::string_view token) {
    return testo::etichette_modulo().contains(piegata_pulita(token));
}

bool parola_nome_nuda(std::string_view token) {
    // The whole folded token must match, so Vorname or Nachname does not pass although it contains
    // name.
    const auto f = piegata_pulita(token);
    return f == "nom" || f == "nome" || f == "name";
}

}  // namespace velocarta::nomi
