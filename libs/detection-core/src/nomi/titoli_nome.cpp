/*
 * Proposes name candidates within one line, as half-open token ranges tagged with the rule that
 * found them. Separate rules handle names after titles, "Cognome, Nome", initials beside
 * capitalised words and groups with a listed first name; they run one after another over the same
 * tokens and may propose overlapping ranges. In a publication list the candidates are then cut
 * against the author entries, and citations on doctrine pages are added last. The capital flags
 * must come from the same tokens, as both are read by the same index. The remaining functions are
 * word tests and a search for the line below.
 */
#include "nomi/titoli_nome.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "nomi/elenchi_autori.hpp"
#include "nomi/parole_nome.hpp"
#include "nomi/vocabolari_nome.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::nomi {

namespace {

// A title followed by one of these is only a form of address, never the start of a name.
constexpr std::array<std::string_view, 13> FORME_DI_CORTESIA{
    "m",      "mme",    "herr",    "frau",    "mann",     "mlle",     "herrn",
    "madame", "signor", "signora", "signore", "monsieur", "fräulein",
};
// French forms of address covered together with the name.
constexpr std::array<std::string_view, 3> CORTESIA_FRANCESE{"Mlle", "Mme", "M."};

std::string_view testo_di(Token token, std::size_t i) {
    return token[i].testo;
}

// Wider than titolo_cortesia: academic parts can continue a run of titles but cannot open one, so
// "med." counts after "Dr." and not alone.
bool parte_titolo(std::string_view t) {
    return titolo_cortesia(t) || in_elenco(PARTI_TITOLO_ACCADEMICO, minuscola_pulita(t));
}

// The edge-trimmed word without a trailing run of capitals when lower case remains before it
// (HerrMÜLLER gives Herr), lower-cased.
std::string senza_coda_maiuscola(std::string_view parola) {
    const auto t = testo::pulisci_bordi(parola);
    std::size_t fine = t.size();
    // Steps back one whole character at a time, since a capital may take more than one byte. It
    // stops at the first character from the end that is not a capital.
    while (fine > 0) {
        std::size_t inizio = testo::inizio_ultimo_carattere(t.substr(0, fine));
        std::size_t pos = inizio;
        if (!testo::e_maiuscola(testo::prossimo_carattere(t, pos))) break;
        fine = inizio;
    }
    const auto resto = t.substr(0, fine);
    // HERR loses all its letters in the loop, so nothing in lower case remains and the whole word
    // is used, giving "herr" as well.
    return testo::minuscolo(testo::ha_minuscola(resto) ? resto : t);
}

// The candidate's first word after the titles may begin a name.
bool inizio_dopo_titolo(std::string_view s) {
    // Initials are accepted before the length tests, which could refuse one as too short.
    if (iniziale_nome(s)) return true;
    const auto t = testo::pulisci_bordi(s);
    const std::size_t caratteri = testo::conta_caratteri(t);
    if (caratteri < 2) return false;
    if (caratteri == 2 && parola_tutta_maiuscola(s)) return false;  // Herr AG
    // Catches a form of address with a surname stuck to it: HerrMÜLLER is compared as "herr" and
    // cannot begin a name.
    return !in_elenco(FORME_DI_CORTESIA, senza_coda_maiuscola(s));
}

// Rule dopo_titolo: the name after a title or a run of titles (Herr Dr. med. Hans Müller).
void dopo_titoli(Parole parole, Token token, const MaiuscoleNome& maiuscole,
                 std::vector<CandidatoNome>& candidati) {
    const std::size_t n = token.size();
    std::size_t u = 0;
    // Each branch moves u forward: by one past a token that opens no title, to s after a title
    // without a name, or to the end of the name found.
    while (u < n) {
        const auto t = testo_di(token, u);
        if (!titolo_cortesia(t)) {
            ++u;
            continue;
        }
        // "M." after a capitalised name word is an initial (Hans M. Meier).
        if (t == "M." && u > 0 && maiuscole[u - 1] &&
            !punteggiatura_finale(testo_di(token, u - 1))) {
            ++u;
            continue;
        }
        // ultima is the last title of the run and s the token after it. Reach is measured from
        // each title to the next, so a wide gap ends the run.
        std::size_t ultima = u;
        std::size_t s = u + 1;
        while (s < n && parte_titolo(testo_di(token, s)) && a_portata(parole, token, ultima, s))
            ultima = s++;
        // Herr: and Frau, are labels or lists, not titles before a name.
        if (s >= n || (punteggiatura_finale(t) && !t.ends_with('.'))) {
            ++u;
            continue;
        }
        std::optional<CandidatoNome> candidato;
        // The first name word must also be within reach of the last title, or text from another
        // column could be taken for the name.
        if (a_portata(parole, token, ultima, s) && inizio_dopo_titolo(testo_di(token, s))) {
            const auto estensione = estendi_nome(parole, token, s, 3, maiuscole);
            // Initials alone are not enough after a title: at least one real name word must have
            // been counted.
            if (estensione.parole_nome > 0 && estensione.fine > s) {
                // The title is covered only when the whole run consists of the French forms. "Mme
                // Rossi" starts at Mme, but in "Mme Dr. Rossi" the Dr. breaks the condition and
                // the range starts at Rossi.
                const bool francese = std::all_of(token.begin() + static_cast<std::ptrdiff_t>(u),
                                                  token.begin() + static_cast<std::ptrdiff_t>(s),
                                                  [](const testo::TokenParola& k) {
                                                      return in_elenco(CORTESIA_FRANCESE, k.testo);
                                                  });
                candidato =
                    CandidatoNome{francese ? u : s, estensione.fine, RegolaNome::dopo_titolo};
            }
        }
        if (!candidato) {
            // Goes on at s rather than after it, because that token may itself be a title that
            // stood too far away to join the run.
            u = s;
            continue;
        }
        candidati.push_back(*candidato);
        // Skips the name just found; its end lies beyond s, so the loop advances.
        u = candidato->fine;
    }
}

// Rule cognome_virgola_nome: "Müller, Anna" with a listed first name.
void cognome_virgola(Parole parole, Token token, const MaiuscoleNome& maiuscole,
                     std::vector<CandidatoNome>& candidati) {
    const std::size_t n = token.size();
    // Comparing u + 1 with n keeps the loop from running on an empty line, where n - 1 would wrap
    // round.
    for (std::size_t u = 0; u + 1 < n; ++u) {
        const auto a = testo_di(token, u);
        const auto b = testo_di(token, u + 1);
        if (!a.ends_with(',')) continue;
        // The surname may be in capitals, but the first name may not: "MÜLLER, Anna" can pass and
        // "Müller, ANNA" cannot.
        if (!maiuscole[u] || !maiuscole[u + 1] || !parola_in_elenco(b) ||
            parola_tutta_maiuscola(b) || !a_portata(parole, token, u, u + 1))
            continue;
        // Looks for a word joined to the surname with no punctuation between them. It either shows
        // a list of names or widens the candidate to a double surname.
        const bool nome_prima = u > 0 && maiuscole[u - 1] &&
                                !punteggiatura_finale(testo_di(token, u - 1)) &&
                                a_portata(parole, token, u - 1, u);
        // Anna Müller, Peter is a list of names, not "Cognome, Nome".
        if (nome_prima && nome_battesimo_non_maiuscolo(testo_di(token, u - 1))) continue;
        // Müller, Anna Meier: the first name belongs to the next surname.
        if (!punteggiatura_finale(b) && u + 2 < n) {
            const auto c = testo_di(token, u + 2);
            // A following word that is itself a listed first name does not stop the rule, so a
            // second first name after Anna leaves "Müller, Anna" standing. The range still ends
            // after the first one.
            if (maiuscole[u + 2] && (!parola_in_elenco(c) || parola_tutta_maiuscola(c)) &&
                a_portata(parole, token, u + 1, u + 2))
                continue;
        }
        // A double surname before the comma (Müller Meier, Anna).
        candidati.push_back({nome_prima ? u - 1 : u, u + 2, RegolaNome::cognome_virgola_nome});
    }
}

// Counts letters rather than bytes, so a word like ÄÖÜ has three and is not over the limit.
bool lettere_oltre_tre(std::string_view parola) {
    std::size_t lettere = 0;
    for (std::size_t pos = 0; pos < parola.size();)
        lettere += testo::e_alfabetico(testo::prossimo_carattere(parola, pos)) ? 1 : 0;
    return lettere > 3;
}

// Rule con_iniziale: initials inside the run [u, e) beside a capitalised word.
void iniziali_nel_gruppo(Token token, const MaiuscoleNome& maiuscole, std::size_t u, std::size_t e,
                         std::vector<CandidatoNome>& candidati) {
    constexpr auto regola = RegolaNome::con_iniziale;
    std::size_t v = u;
    while (v < e) {
        if (!iniziale_nome(testo_di(token, v))) {
            ++v;
            continue;
        }
        // Gathers neighbouring initials into one block [v, ultima], so "H. P. Meier" gives one
        // candidate and not two.
        std::size_t ultima = v;
        while (ultima + 1 < e && iniziale_nome(testo_di(token, ultima + 1))) ++ultima;
        // w is the token after the block; it may equal e, so each use below tests that first.
        const std::size_t w = ultima + 1;
        const bool prima_maiuscola = v > u && maiuscole[v - 1];
        if (w >= e || !maiuscole[w]) {
            // Meier H.
            if (prima_maiuscola && !punteggiatura_finale(testo_di(token, v - 1)))
                candidati.push_back({v - 1, ultima + 1, regola});
            // Here w is neither an initial nor a capitalised name word, so it can be skipped as
            // well.
            v = w < e ? w + 1 : w;
            continue;
        }
        const auto dopo = testo_di(token, w);
        // A following word is strong when it is no common noun and is not a short word in
        // capitals, which may be an abbreviation. MEIER has five letters and is strong; a
        // three-letter BKS is weak.
        const bool forte =
            !parola_non_nome(dopo) && (!parola_tutta_maiuscola(dopo) || lettere_oltre_tre(dopo));
        // A weak word is still taken when no capitalised word stands before the initials, as there
        // is nothing else to attach them to.
        if (forte || !prima_maiuscola) {
            candidati.push_back({v, ultima + 2, regola});  // H. Meier, H.-P. MEIER
        } else if (!parola_non_nome(testo_di(token, v - 1))) {
            // In "Meier H. BKS" the initial goes to Meier, and BKS becomes a candidate of its own.
            candidati.push_back({v - 1, ultima + 1, regola});
            candidati.push_back({ultima + 1, ultima + 2, regola});
        } else {
            // The word before is a common noun, so the initials stay with the weak word after
            // them.
            candidati.push_back({v, ultima + 2, regola});
        }
        v = w + 1;
    }
}

// Rule di_battesimo: groups of capitalised words holding a listed first name; `posizioni` are
// the capitalised name words of the run [u, e).
void gruppi_di_battesimo(Token token, std::size_t u, std::size_t e,
                         std::span<const std::size_t> posizioni,
                         std::vector<CandidatoNome>& candidati) {
    constexpr auto regola = RegolaNome::di_battesimo;
    const std::size_t p = posizioni.size();
    // A short run is taken whole, from u to e, initials included. A group with fewer than two name
    // words is left to the other rules.
    if (p == 2 || p == 3) {
        // First names in capitals do not count, since a line in capitals offers no contrast
        // between names and other words.
        const bool battesimo = std::any_of(posizioni.begin(), posizioni.end(), [&](std::size_t k) {
            return nome_battesimo_non_maiuscolo(testo_di(token, k));
        });
        if (battesimo) candidati.push_back({u, e, regola});
        return;
    }
    if (p < 4) return;
    std::size_t k = 0;
    while (k < p) {
        // In a long run each group begins at a listed first name; name words before it are passed
        // over.
        if (!nome_battesimo_non_maiuscolo(testo_di(token, posizioni[k]))) {
            ++k;
            continue;
        }
        const std::size_t restanti = p - k;
        if (restanti == 1) {
            // A first name in last place is paired with the word before it. At least four
            // positions exist here, so k - 1 is valid.
            candidati.push_back({posizioni[k - 1], posizioni[k] + 1, regola});
            k += 3;
        } else if (restanti == 4) {
            // Four remaining words stay together, because taking three would leave one alone.
            candidati.push_back({posizioni[k], posizioni[k + 3] + 1, regola});
            k += 4;
        } else {
            // Otherwise a group has three words, or two when only two remain. With seven words and
            // first names at 0 and 3, the groups are 0 to 2 and then, as four remain, 3 to 6.
            const std::size_t m = restanti == 2 ? k + 1 : k + 2;
            candidati.push_back({posizioni[k], posizioni[m] + 1, regola});
            k += 3;
        }
    }
}

// Rules con_iniziale and di_battesimo over each run of capitalised words and initials.
void gruppi_maiuscoli(Parole parole, Token token, const MaiuscoleNome& maiuscole,
                      std::vector<CandidatoNome>& candidati) {
    const std::size_t n = token.size();
    std::size_t u = 0;
    std::vector<std::size_t> posizioni;
    while (u < n) {
        const auto t = testo_di(token, u);
        if (!maiuscole[u] && !iniziale_nome(t)) {
            ++u;
            continue;
        }
        // No limit is given here, unlike after a title, so the extension itself decides where the
        // run ends.
        const std::size_t e = estendi_nome(parole, token, u, std::nullopt, maiuscole).fine;
        posizioni.clear();
        for (std::size_t k = u; k < e; ++k) {
            // Initials are left out, so positions can have gaps while the run [u, e) does not.
            if (maiuscole[k]) posizioni.push_back(k);
        }
        iniziali_nel_gruppo(token, maiuscole, u, e, candidati);
        gruppi_di_battesimo(token, u, e, posizioni, candidati);
        // Guarantees progress even if the extension ends at u.
        u = std::max(e, u + 1);
    }
}

}  // namespace

std::vector<CandidatoNome> titoli_nome(Parole parole, Token token, ListaPubblicazioni lista,
                                       NotaDottrina dottrina) {
    // The flags are a temporary that lives until the inner call returns; callers reading several
    // lines can pass their own.
    return titoli_nome(parole, token, MaiuscoleNome(token), lista, dottrina);
}

std::vector<CandidatoNome> titoli_nome(Parole parole, Token token, const MaiuscoleNome& maiuscole,
                                       ListaPubblicazioni lista, NotaDottrina dottrina) {
    std::vector<CandidatoNome> candidati;
    dopo_titoli(parole, token, maiuscole, candidati);
    cognome_virgola(parole, token, maiuscole, candidati);
    gruppi_maiuscoli(parole, token, maiuscole, candidati);
    // Each index stands for a pair of neighbouring tokens, hence the range of two.
    for (const std::size_t i : elenco_cognomi_maiuscoli(token))
        candidati.push_back({i, i + 2, RegolaNome::di_battesimo});

    if (lista == ListaPubblicazioni::si) {
        const auto autori = cognome_con_iniziali(parole, token);
        std::vector<CandidatoNome> tenuti;
        std::vector<CandidatoNome> pezzi;
        for (const auto& c : candidati) {
            // True keeps the candidate as it is; otherwise only what the call puts into pezzi
            // remains of it.
            if (ritaglia_candidato(autori, token, c, pezzi)) tenuti.push_back(c);
        }
        tenuti.insert(tenuti.end(), pezzi.begin(), pezzi.end());
        // The author entries are added whole, after the candidates have been cut against them.
        for (const auto& [inizio, fine] : autori)
            tenuti.push_back({inizio, fine, RegolaNome::autore_iniziale});
        candidati = std::move(tenuti);
    }
    // Runs after the list has been replaced, so cited authors are not cut by the publication rule.
    if (dottrina == NotaDottrina::si) autori_citati(parole, token, candidati);
    return candidati;
}

// Returns the first line below that overlaps this one horizontally. It relies on the lines being
// ordered downwards by centro_y, since it gives up at the first one too far away.
std::optional<std::size_t> riga_sotto(std::span<const testo::RigaTesto> righe, std::size_t i) {
    if (i >= righe.size() || righe[i].parole.empty()) return std::nullopt;
    const auto riquadro = testo::riquadro_riga(righe[i]);
    const double h = testo::altezza(riquadro);
    // Written as a negation so that a height that is not a number is refused too.
    if (!(h > 0.0)) return std::nullopt;
    for (std::size_t p = i + 1; p < righe.size(); ++p) {
        const double d = righe[p].centro_y - righe[i].centro_y;
        // With a height of 10, lines whose centre lies 6 to 20 lower are considered. A smaller
        // distance is treated as the same row and skipped.
        if (d > 2.0 * h) return std::nullopt;
        if (d < 0.6 * h || righe[p].parole.empty()) continue;
        const auto altra = testo::riquadro_riga(righe[p]);
        // Edges that merely touch count as overlap. A line in another column is passed over and
        // the search goes on.
        if (altra.x0 <= riquadro.x1 && altra.x1 >= riquadro.x0) return p;
    }
    return std::nullopt;
}

// Any lower-case letter refuses the word, while digits and punctuation are ignored. Two letters
// are required, so "H." is not a word in capitals. The elided article is removed first, so
// l'AVVOCATO counts as one.
bool parola_tutta_maiuscola(std::string_view parola) {
    const auto t = togli_elisione(parola);
    std::size_t lettere = 0;
    for (std::size_t pos = 0; pos < t.size();) {
        const char32_t c = testo::prossimo_carattere(t, pos);
        if (testo::e_minuscola(c)) return false;
        if (testo::e_alfabetico(c)) ++lettere;
    }
    return lettere >= 2;
}

bool nome_battesimo_non_maiuscolo(std::string_view parola) {
    return parola_in_elenco(parola) && !parola_tutta_maiuscola(parola);
}

// Extends iniziale_nome with Chr. and Ch., whose lower-case letters that test refuses. Full stops
// are kept for the comparison; only a closing ; or , is removed.
bool iniziale_o_abbreviazione(std::string_view parola) {
    if (iniziale_nome(parola)) return true;
    parola = testo::senza_finali(parola, U";,");
    return parola == "Chr." || parola == "Ph." || parola == "Th." || parola == "Ch.";
}

bool anno_quattro_cifre(std::string_view parola) {
    constexpr std::u32string_view bordi = U"(),;.";
    // "(2019)," becomes 2019 and passes. Letters are not trimmed, so "2019a" keeps five characters
    // and fails, as does 1899 by its first two digits.
    parola = testo::togli_ai_bordi(parola, bordi, bordi);
    return parola.size() == 4 &&
           std::ranges::all_of(parola, [](char c) { return c >= '0' && c <= '9'; }) &&
           (parola.starts_with("19") || parola.starts_with("20"));
}

}  // namespace velocarta::nomi
