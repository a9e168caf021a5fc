#include "nomi/etichette_riga.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "localita/localita.hpp"
#include "nomi/emissione_nomi.hpp"
#include "nomi/etichette_campo.hpp"
#include "nomi/parole_nome.hpp"
#include "nomi/titoli_nome.hpp"
#include "nomi/valori_campo.hpp"
#include "nomi/vocabolari_nome.hpp"
#include "testo/classi_parole.hpp"
#include "testo/elenchi_parole.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/normalizza.hpp"

namespace velocarta::nomi {

namespace {

// Articles allowed before a role word (1. der Gesuchsteller:).
constexpr std::array<std::string_view, 10> ARTICOLI_ETICHETTA{
    "i", "l", "il", "la", "lo", "le", "der", "die", "das", "les",
};
// A role label's colon stands among the first six tokens; the label has at most four.
constexpr std::size_t token_prima_dei_due_punti = 6;
constexpr std::size_t token_etichetta_ruolo = 4;
// A label without its colon looks for its value below only among a line's first four tokens.
constexpr std::size_t posizione_etichetta_nuda = 3;

bool numero_elenco(std::string_view t) {
    t = testo::senza_finali(t, U").");
    return !t.empty() && std::ranges::all_of(t, [](char c) { return c >= '0' && c <= '9'; });
}

// The name after the label on line `riga` from token `inizio`, emitted unless already covered.
bool emetti_ruolo(std::span<const testo::RigaTesto> righe, TokenRighe token, std::size_t riga,
                  std::size_t inizio, std::vector<testo::Entita>& entita, NomiNoti& noti) {
    const auto& parole = righe[riga].parole;
    const auto candidato = delimita_nome(parole, token[riga], inizio);
    if (!candidato) return false;
    if (!nome_gia_coperto(parole, token[riga], candidato->inizio, candidato->fine, noti))
        emetti_nome(parole, token[riga], *candidato, entita, noti);
    return true;
}

// The line to the right of line i at the same height whose left edge is nearest to its right
// edge; the gap is returned with it.
struct RigaDestra {
    std::size_t indice;
    double distanza;
};
std::optional<RigaDestra> riga_a_destra(std::span<const testo::RigaTesto> righe, std::size_t i) {
    const auto& riga = righe[i];
    const auto riquadro = testo::riquadro_riga(riga);
    const double h = testo::altezza(riquadro);
    const auto pagina = testo::pagina_riga(riga);
    std::optional<RigaDestra> migliore;
    for (std::size_t k = 0; k < righe.size(); ++k) {
        if (k == i || righe[k].parole.empty() || testo::pagina_riga(righe[k]) != pagina) continue;
        if (std::abs(righe[k].centro_y - riga.centro_y) > 0.5 * h) continue;
        const double sinistra = testo::riquadro_riga(righe[k]).x0;
        if (!(sinistra >= riquadro.x1)) continue;
        const double distanza = sinistra - riquadro.x1;
        if (!migliore || distanza < migliore->distanza) migliore = RigaDestra{k, distanza};
    }
    return migliore;
}

}  // namespace

std::optional<CandidatoNome> delimita_nome(Parole parole, Token token, std::size_t inizio) {
    const auto estensione = estendi_nome(parole, token, inizio, 3);
    if (estensione.parole_nome < 2 || estensione.fine <= inizio || estensione.fine > token.size())
        return std::nullopt;
    for (std::size_t k = inizio; k < estensione.fine; ++k) {
        // An authority or a community of heirs or owners is a party, but not a person.
        const auto f = piegata_pulita(token[k].testo);
        if (testo::autorita().contains(f) || std::string_view(f).ends_with("gemeinschaft"))
            return std::nullopt;
    }
    // Two words ending in a locality (Gemeinde Bern) name a person only with a first name.
    if (estensione.fine - inizio == 2 &&
        localita::e_localita(testo::pulisci_bordi(token[inizio + 1].testo)) &&
        !testo::nucleo_in_elenco(token[inizio].testo))
        return std::nullopt;
    if (parola_organizzazione(token, inizio, estensione.fine)) return std::nullopt;
    return CandidatoNome{inizio, estensione.fine, RegolaNome::dopo_ruolo};
}

void etichette_ruolo(std::span<const testo::RigaTesto> righe, TokenRighe token,
                     std::vector<testo::Entita>& entita) {
    NomiNoti noti(entita);
    etichette_ruolo(righe, token, entita, noti);
}

void etichette_ruolo(std::span<const testo::RigaTesto> righe, TokenRighe token,
                     std::vector<testo::Entita>& entita, NomiNoti& noti) {
    const testo::GeometriaRighe geometria(righe);
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const auto& t = token[i];
        const std::size_t limite = std::min(t.size(), token_prima_dei_due_punti);
        std::size_t c = 0;
        while (c < limite && !t[c].testo.ends_with(':')) ++c;
        if (c == limite) continue;
        std::size_t p = 0;
        while (p < c && (numero_elenco(t[p].testo) ||
                         in_elenco(ARTICOLI_ETICHETTA, piegata_pulita(t[p].testo))))
            ++p;
        if (c - p + 1 > token_etichetta_ruolo) continue;
        if (!testo::ruoli_parte().contains(piegata_pulita(t[p].testo))) continue;
        if (c + 1 < t.size()) {
            emetti_ruolo(righe, token, i, c + 1, entita, noti);
            continue;
        }
        // The label closes its line: the name stands below it or in the cell to its right.
        const auto sotto = riga_sotto(righe, i);
        const auto destra = geometria.stessa_altezza(i);
        const auto prima = sotto ? sotto : destra;
        if (!prima || *prima >= righe.size()) continue;
        if (emetti_ruolo(righe, token, *prima, 0, entita, noti)) continue;
        if (sotto && destra && *destra < righe.size())
            emetti_ruolo(righe, token, *destra, 0, entita, noti);
    }
}

void etichette_fine_riga(std::span<const testo::RigaTesto> righe, TokenRighe token,
                         std::vector<testo::Entita>& entita) {
    NomiNoti noti(entita);
    etichette_fine_riga(righe, token, entita, noti);
}

void etichette_fine_riga(std::span<const testo::RigaTesto> righe, TokenRighe token,
                         std::vector<testo::Entita>& entita, NomiNoti& noti) {
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const auto& t = token[i];
        std::size_t fine = t.size();
        while (fine > 0 && token_separatore(t[fine - 1].testo)) --fine;
        if (fine == 0) continue;
        const std::size_t j = fine - 1;
        const bool due_punti = etichetta_nome_con_due_punti(t, j);
        if (!due_punti &&
            !(j <= posizione_etichetta_nuda && etichetta_nome_senza_due_punti(righe[i], t, j) &&
              (!nome_isolato(t, j) || altre_etichette_vicine(righe, i, t, j))))
            continue;
        const double h = testo::altezza(testo::riquadro_riga(righe[i]));
        std::optional<CandidatoNome> candidato;
        std::size_t riga_valore = i;
        if (const auto destra = riga_a_destra(righe, i)) {
            riga_valore = destra->indice;
            const double h_destra = testo::altezza(testo::riquadro_riga(righe[riga_valore]));
            // Beside a label without its colon, a near word is running text, not a value.
            if (!due_punti && destra->distanza <= 2.0 * std::max(h, h_destra)) continue;
            const auto& tv = token[riga_valore];
            candidato = particelle_nome(righe[riga_valore].parole, tv, tv.size(), 0);
            if (candidato && !due_punti &&
                !valore_dopo_etichetta_nuda(righe, i, t, j, riga_valore, tv, *candidato))
                candidato.reset();
        } else {
            if (j > posizione_etichetta_nuda) continue;
            const auto riquadro = testo::riquadro_riga(righe[i]);
            const auto sotto = riga_sotto_entro(righe, i, riquadro.x0, riquadro.x1, 1.5);
            if (!sotto) continue;
            riga_valore = *sotto;
            const auto& tv = token[riga_valore];
            candidato = particelle_nome(righe[riga_valore].parole, tv, tv.size(), 0);
            if (candidato && !valore_campo_chiuso(righe[riga_valore].parole, tv, candidato->inizio,
                                                  candidato->fine))
                candidato.reset();
        }
        if (!candidato) continue;
        const auto& tv = token[riga_valore];
        if (parola_organizzazione(tv, candidato->inizio, candidato->fine)) continue;
        emetti_nome(righe[riga_valore].parole, tv, *candidato, entita, noti);
    }
}

}  // namespace velocarta::nomi
