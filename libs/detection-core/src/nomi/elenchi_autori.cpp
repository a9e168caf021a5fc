/*
 * Finds names that a list layout or a citation mark gives away, in separate scans that walk one
 * line's tokens from left to right. Each scan reports in its own form: positions of surnames,
 * spans of tokens, or candidates appended to the caller's list. ritaglia_candidato works on spans
 * of the type cognome_con_iniziali returns and cuts weaker candidates down to what lies outside
 * them. Nothing here creates an entity or keeps state between calls, so overlaps between the
 * results are left to the code that emits candidates.
 */
#include "nomi/elenchi_autori.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "nomi/parole_nome.hpp"
#include "nomi/titoli_nome.hpp"
#include "nomi/vocabolari_nome.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::nomi {

namespace {

// Words that announce a cited author (vgl. Meier, in: Schmid).
constexpr std::array<std::string_view, 8> MARCATORI_CITAZIONE{
    "in:", "siehe", "ders.", "dies.", "vgl.", "cfr.", "voir", "auch",
};
// Commentary abbreviations before a hyphenated author (BSK ZGB I-Meier).
constexpr std::array<std::string_view, 15> ABBREVIAZIONI_COMMENTARIO{
    "bk",  "zk",  "or",   "sk",   "cr",   "cc",    "bsk",       "zgb",
    "zpo", "bgg", "dike", "komm", "stgb", "schkg", "kommentar",
};
// What follows a cited author: a page, a margin number, an article, a work.
constexpr std::array<std::string_view, 10> LOCALIZZATORI{
    "n", "s.", "rz.", "art.", "komm", "dike", "hrsg.", "a.a.o.", "[hrsg.]", "kommentar",
};
// The longest author group: the first token and up to three joined by "/".
constexpr std::size_t token_gruppo_autori = 4;

// Each "/"-part of the author token is a capitalised word of at least three letters that is no
// role or organisation word.
bool token_autore(std::string_view t) {
    // The outer marks go before the split at "/": "(Meier/Schmid)," is judged as Meier and Schmid,
    // and the open end of "Meier/" leaves no empty last part.
    t = testo::togli_ai_bordi(t, U"-(", U"),/;");
    for (const auto parte : testo::dividi_su_carattere(t, U'/')) {
        if (!testo::inizia_maiuscola(parte)) return false;
        std::size_t lettere = 0;
        for (std::size_t pos = 0; pos < parte.size();) {
            const char32_t c = testo::prossimo_carattere(parte, pos);
            if (testo::e_alfabetico(c)) {
                ++lettere;
            } else if (c != U'\'' && c != U'-') {
                return false;
            }
        }
        const auto l = testo::minuscolo(parte);
        // Hyphens and apostrophes are allowed but not counted, so D'A has two letters and fails
        // while Rey has three. One failing part rejects the whole token.
        if (lettere < 3 || NOMI_DI_RUOLO.contiene(l) || PAROLE_ORGANIZZAZIONE.contiene(l))
            return false;
    }
    return true;
}

// Accepts two kinds of evidence: a citation word directly before token u, even behind a bracket as
// in "(vgl.", or a hyphen that ties u to a commentary abbreviation. The hyphen may start u or end
// the token before it. For the tokens BSK, ZGB, I-, Meier the hyphen is on the third one and BSK
// is found within the three tokens before Meier.
bool marcatore_prima(Token token, std::size_t u) {
    if (u > 0) {
        const auto prima = testo::togli_ai_bordi(token[u - 1].testo, U"(", {});
        if (in_elenco(MARCATORI_CITAZIONE, testo::minuscolo(prima))) return true;
    }
    const bool trattino =
        token[u].testo.starts_with('-') || (u > 0 && token[u - 1].testo.ends_with('-'));
    if (!trattino) return false;
    // The start is clamped to 0 because u is unsigned and u - 3 would wrap near the start of the
    // line.
    for (std::size_t k = u >= 3 ? u - 3 : 0; k < u; ++k) {
        if (in_elenco(ABBREVIAZIONI_COMMENTARIO, nucleo_minuscolo(token[k].testo))) return true;
    }
    return false;
}

// Only commas and semicolons are cut, since entries such as "s." and "rz." need their full stop to
// match.
bool localizzatore(std::string_view t) {
    return in_elenco(LOCALIZZATORI, testo::minuscolo(testo::senza_finali(t, U";,")));
}

}  // namespace

// The first pass collects the pairs, the second groups them into runs and judges each run as a
// whole. In "MÜLLER Hans, MEIER Peter, KELLER Xaver" the pairs start at 0, 2 and 4; if only Xaver
// is not listed, the result is {4}.
std::vector<std::size_t> elenco_cognomi_maiuscoli(Token token) {
    struct Coppia {
        std::size_t indice;
        bool nome_noto;
    };
    std::vector<Coppia> coppie;
    const std::size_t n = token.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (i > 0 && !testo::finisce_con_virgola(token[i - 1].testo)) continue;
        const auto cognome = token[i].testo;
        const auto nome = token[i + 1].testo;
        if (!parola_tutta_maiuscola(cognome) || punteggiatura_finale(cognome) ||
            !parola_maiuscola_nome(cognome))
            continue;
        if (!parola_maiuscola_nome(nome) || parola_tutta_maiuscola(nome) || parola_non_nome(nome))
            continue;
        // The first name must close its pair, by the end of the line, a comma or a full stop. A
        // second first name therefore prevents the pair.
        if (i + 2 != n && !testo::finisce_con_virgola(nome) && !nome.ends_with('.')) continue;
        coppie.push_back({i, parola_in_elenco(nome)});
    }
    std::vector<std::size_t> risultato;
    // Pairs belong to one run only when they start exactly two tokens apart, so a single foreign
    // token between them splits the run and each piece must reach three pairs by itself.
    for (std::size_t a = 0; a < coppie.size();) {
        std::size_t b = a + 1;
        while (b < coppie.size() && coppie[b].indice == coppie[b - 1].indice + 2) ++b;
        const auto serie = std::span(coppie).subspan(a, b - a);
        const bool con_nome = std::ranges::any_of(serie, &Coppia::nome_noto);
        if (serie.size() >= 3 && con_nome) {
            for (const auto& c : serie) {
                if (!c.nome_noto) risultato.push_back(c.indice);
            }
        }
        a = b;
    }
    return risultato;
}

// Returns disjoint spans in ascending order, because the scan resumes at the end of each span. The
// tokens Meier, G., Keller, C., A. with a comma after G. give [0, 2) and [2, 5).
std::vector<Intervallo> cognome_con_iniziali(Parole parole, Token token) {
    std::vector<Intervallo> autori;
    const std::size_t n = token.size();
    std::size_t j = 0;
    while (j + 1 < n) {
        const auto t = token[j].testo;
        // The initial first: it is the rarer and the cheaper test.
        if (!iniziale_o_abbreviazione(token[j + 1].testo) || !parola_maiuscola_nome(t) ||
            (j > 0 && testo::inizia_minuscola(token[j - 1].testo)) || punteggiatura_finale(t) ||
            !a_portata(parole, token, j, j + 1)) {
            ++j;
            continue;
        }
        std::size_t k = j + 2;
        // A comma on the previous initial ends this author, so the next token is tried as a new
        // surname.
        while (k < n && !testo::finisce_con_virgola(token[k - 1].testo) &&
               iniziale_o_abbreviazione(token[k].testo) && a_portata(parole, token, k - 1, k))
            ++k;
        autori.emplace_back(j, k);
        j = k;
    }
    return autori;
}

// With the span [2, 4), a di_battesimo candidate [1, 6) is refused and replaced by [1, 2) and [4,
// 6), both under the same rule. On false the caller has to drop the original, or it would compete
// with its own pieces.
bool ritaglia_candidato(std::span<const Intervallo> intervalli, Token token,
                        const CandidatoNome& candidato, std::vector<CandidatoNome>& aggiunti) {
    if (candidato.regola != RegolaNome::di_battesimo &&
        candidato.regola != RegolaNome::con_iniziale)
        return true;
    const auto dentro = [&](std::size_t k) {
        return std::ranges::any_of(
            intervalli, [&](const Intervallo& i) { return k >= i.first && k < i.second; });
    };
    bool sovrapposto = false;
    for (std::size_t k = candidato.inizio; k < candidato.fine && !sovrapposto; ++k)
        sovrapposto = dentro(k);
    if (!sovrapposto) return true;
    std::size_t k = candidato.inizio;
    const std::size_t fine = std::min(candidato.fine, token.size());
    while (k < fine) {
        if (dentro(k)) {
            ++k;
            continue;
        }
        const std::size_t inizio = k;
        bool con_lettere = false;
        // The token test must stand left of the "||": it also advances k, and with con_lettere
        // first the short circuit would leave k unchanged and the loop would never end.
        while (k < fine && !dentro(k))
            con_lettere = testo::ha_alfanumerico(token[k++].testo) || con_lettere;
        if (con_lettere) aggiunti.push_back({inizio, k, candidato.regola});
    }
    return false;
}

// Builds the longest "/"-joined group from token u, then asks for proof of a citation. For the
// tokens vgl., Meier/, Schmid, with a final comma, the group at u = 1 ends at g = 3, and the
// marker plus the comma yield [1, 3).
void autori_citati(Parole parole, Token token, std::vector<CandidatoNome>& candidati) {
    const std::size_t n = token.size();
    std::size_t u = 0;
    while (u < n) {
        std::size_t g = u + 1;
        while (g < n && g - u < token_gruppo_autori && token[g - 1].testo.ends_with('/') &&
               a_portata(parole, token, g - 1, g))
            ++g;
        const bool autori =
            std::all_of(token.begin() + static_cast<std::ptrdiff_t>(u),
                        token.begin() + static_cast<std::ptrdiff_t>(g),
                        [](const testo::TokenParola& t) { return token_autore(t.testo); });
        if (!autori) {
            ++u;
            continue;
        }
        const bool marcatore = marcatore_prima(token, u);
        const auto primo = token[u].testo;
        const auto ultimo = token[g - 1].testo;
        const bool virgola = ultimo.ends_with(',');
        const bool piu_parti = g - u >= 2 || primo.find('/') != std::string_view::npos;
        bool citato = (virgola && marcatore) ||
                      (primo.starts_with('-') && ultimo.ends_with('/') && marcatore) ||
                      (virgola && g < n && nucleo_minuscolo(token[g].testo) == "a.a.o");
        // Without a marker, only a group of several authors ending in a comma counts, and a
        // locator must stand among the next three tokens, as in "Meier/Schmid, N 12". A single
        // surname before "Art." is not enough.
        for (std::size_t k = g; k < g + 3 && k < n && !citato; ++k)
            citato = piu_parti && virgola && localizzatore(token[k].testo);
        if (!citato) {
            // Only one token is skipped after a failure, so a later member of the same group can
            // still start a group.
            ++u;
            continue;
        }
        candidati.push_back({u, g, RegolaNome::autore_citato});
        u = g;
    }
}

}  // namespace velocarta::nomi
