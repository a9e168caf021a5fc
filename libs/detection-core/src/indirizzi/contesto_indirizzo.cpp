/*
 * Answers yes-or-no and position questions about tokens and lines, emitting nothing and keeping no
 * state between calls. For a four-digit number, contesto_non_indirizzo looks ahead through
 * segue_localita and behind through the word lists, and true means the number is ruled out as a
 * postcode. The cell search compares word boxes on one page, while the remaining tests judge the
 * shape of a token. Most shape tests strip the edges first and return to the raw token where a
 * stripped sign matters, such as a closing colon or comma. The word lists are lower case, so a
 * word is lowered before lookup, or must arrive lowered from the caller.
 */
#include "indirizzi/contesto_indirizzo.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "indirizzi/forme_parola.hpp"
#include "indirizzi/parole_indirizzo.hpp"
#include "indirizzi/righe_indirizzo.hpp"
#include "localita/localita.hpp"
#include "localita/sigle_cantoni.hpp"
#include "nomi/parole_nome.hpp"
#include "nomi/titoli_nome.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::indirizzi {

namespace {

// Before a year-like number and no locality after it, these make it a year: "seit 1998".
constexpr std::array<std::string_view, 14> PREPOSIZIONI_ANNO{
    "du",  "le",   "al",   "dal",  "nel",  "bis",   "von",
    "dès", "seit", "fino", "jahr", "anno", "entre", "depuis",
};
// Of those, the ones that make it a year even before a locality: "bis 2005 Zürich" is a span.
constexpr std::array<std::string_view, 3> PREPOSIZIONI_ANNO_FORTI{"al", "bis", "fino"};
// Before a year-like number, a year only when no locality follows: "zwischen 2000 Bern".
constexpr std::array<std::string_view, 6> PAROLE_ANNI{
    "ab", "vom", "anni", "jahre", "année", "zwischen",
};
// Capitalised words that are no locality: countries, form labels, public bodies.
constexpr std::array<std::string_view, 35> NON_LOCALITA_MAIUSCOLE{
    "date",          "data",         "datum",       "svizzera",    "schweiz",      "suisse",
    "germania",      "deutschland",  "allemagne",   "france",      "frankreich",   "francia",
    "italia",        "italien",      "italie",      "autriche",    "austria",      "österreich",
    "liechtenstein", "nationalität", "nationalité", "nazionalità", "beruf",        "profession",
    "professione",   "frais",        "kosten",      "costi",       "gemeinde",     "comune",
    "commune",       "kanton",       "canton",      "cantone",     "geburtsdatum",
};
// Elided or short prepositions that are no body word of a clause.
constexpr std::array<std::string_view, 7> PREPOSIZIONI_CORPO{
    "dell", "dans", "dall", "della", "delle", "dello", "dalla",
};

// Hyphen and slash are not stripped, so "2019-2020" keeps its nine characters and fails
// quattro_cifre.
constexpr std::u32string_view bordi_contesto = U"()[]'.,;:\"";

std::string_view pulisci_contesto(std::string_view parola) {
    return testo::togli_ai_bordi(parola, bordi_contesto, bordi_contesto);
}

// Bytes can be counted here because an ASCII digit takes one byte; a longer number or one with a
// letter fails.
bool quattro_cifre(std::string_view c) {
    return c.size() == 4 && std::ranges::all_of(c, [](char x) { return x >= '0' && x <= '9'; });
}

// The first `j` following tokens name a known locality; a lone lower-case particle does not.
bool localita_seguente(std::span<const std::string_view> seguenti, std::size_t j) {
    // With fewer than j tokens left, those present are joined; none at all is no locality.
    const std::size_t n = std::min(j, seguenti.size());
    if (n == 0) return false;
    std::string unite;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) unite.push_back(' ');
        // Each word is cleaned and lowered by itself, then joined with single spaces, so signs
        // between the words of a name do not hinder the lookup.
        unite += testo::minuscolo(pulisci_contesto(seguenti[i]));
    }
    if (n == 1 && nomi::particella_minuscola(unite)) return false;
    return localita::e_localita(unite);
}

// Looks up the first one, two, three and then four following words as one name, stopping at the
// first hit. That result counts only when the first word is in lower case, since the tests at the
// end settle the other cases.
bool segue_localita(std::span<const std::string_view> seguenti) {
    bool segue = false;
    if (seguenti.size() == 1) {
        segue = localita_seguente(seguenti, 1);
    } else if (seguenti.size() > 1) {
        for (std::size_t j = 1; j <= std::min<std::size_t>(3, seguenti.size()) && !segue; ++j)
            segue = localita_seguente(seguenti, j);
        if (!segue) segue = localita_seguente(seguenti, std::min<std::size_t>(seguenti.size(), 4));
    }
    // The first following word decides over the lookup: a capitalised word may be a locality
    // the lists lack, a number or a sign is none.
    if (seguenti.empty() || seguenti.front().empty()) return false;
    if (inizia_maiuscola(seguenti.front())) return true;
    if (!inizia_minuscola(seguenti.front())) return false;
    // Only a lower-case first word gets this far: "2019 wurde" depends on the lists, while "2019
    // Wurde" has already been answered with true.
    return segue;
}

// A line without words gives minus infinity, which would pass as left of everything, so
// cella_a_sinistra skips such lines before asking.
double bordo_destro(const testo::RigaTesto& riga) {
    double x = -INFINITY;
    for (const auto* parola : riga.parole) x = std::max(x, parola->riquadro.x1);
    return x;
}

}  // namespace

// The order of the tests matters. The month test comes before the 19/20 test, so after a month
// name even 8001 is ruled out, while elsewhere a number outside 1900-2099 stays a postcode
// whatever surrounds it.
bool contesto_non_indirizzo(std::optional<std::string_view> precedente, std::string_view token,
                            std::span<const std::string_view> seguenti) {
    seguenti = seguenti.first(std::min<std::size_t>(seguenti.size(), 4));
    const auto c = pulisci_contesto(token);
    if (!quattro_cifre(c)) return false;
    if (precedente && in_elenco(MESI, testo::minuscolo(pulisci_contesto(*precedente)))) return true;
    if (!c.starts_with("19") && !c.starts_with("20")) return false;

    const bool segue = segue_localita(seguenti);
    // A year inside running text: "2019 wurde".
    if (!seguenti.empty() && inizia_minuscola(seguenti.front()) && !segue) return true;

    // The closing sign is read from the raw token because `c` has already lost it.
    const char ultimo = token.empty() ? '\0' : token.back();
    if (ultimo == ',' || ultimo == '.' || ultimo == ':' || ultimo == ';') {
        // A full stop, colon or semicolon rules the number out even before a locality; a comma
        // does so only when no locality follows.
        if (!segue || ultimo != ',') return true;
        // "2019, Zürich": a postcode only after a house number or a closed clause.
        if (!precedente) return false;
        const std::string_view p = *precedente;
        if (p.empty()) return true;
        // After "12", "2000, Neuchâtel" stays a postcode; "12." fails this test and is ruled out
        // by the next one for its digit.
        if (testo::numero_civico(p) && !p.ends_with('.') && ha_alfanumerico(p)) return false;
        if (!ha_alfanumerico(p) || ha_cifra_ascii(p)) return true;
        const std::string_view q = testo::senza_finali(p, U"])");
        return q.ends_with(',') || q.ends_with('.');
    }
    if (!precedente) return false;
    const std::string w = testo::minuscolo(pulisci_contesto(*precedente));
    // "seit 1998" is ruled out, but "seit 2000 Neuchâtel" is kept, because a capitalised word
    // follows and "seit" is not among the strong prepositions.
    if (in_elenco(PREPOSIZIONI_ANNO, w)) return !segue || in_elenco(PREPOSIZIONI_ANNO_FORTI, w);
    if (in_elenco(PAROLE_ANNI, w)) return !segue;
    return false;
}

// Scans all lines on each call. The reference is the left edge and the tallest word of line
// `indice`, so a line without words, or an index past the end, has no cell.
std::optional<std::size_t> cella_a_sinistra(std::span<const testo::RigaTesto> righe,
                                            std::size_t indice) {
    if (indice >= righe.size() || righe[indice].parole.empty()) return std::nullopt;
    const auto& riga = righe[indice];
    double sinistra = INFINITY;
    double alta = 0.0;
    for (const auto* parola : riga.parole) {
        sinistra = std::min(sinistra, parola->riquadro.x0);
        alta = std::max(alta, testo::altezza(parola->riquadro));
    }
    std::optional<std::size_t> migliore;
    double destra_migliore = 0.0;
    for (std::size_t j = 0; j < righe.size(); ++j) {
        if (j == indice || righe[j].parole.empty()) continue;
        if (testo::pagina_riga(righe[j]) != testo::pagina_riga(riga)) continue;
        const double destra = bordo_destro(righe[j]);
        // Cells may touch but not overlap, and the line centres may differ by half the tallest
        // word: 6 points for a height of 12. The negated comparisons also drop a line whose centre
        // is NaN.
        if (!(destra <= sinistra) || !(std::abs(righe[j].centro_y - riga.centro_y) <= 0.5 * alta))
            continue;
        // The `>=` lets a later line replace an earlier one with the same right edge;
        // `destra_migliore` has no meaning until `migliore` is set.
        if (!migliore || destra >= destra_migliore) {
            migliore = j;
            destra_migliore = destra;
        }
    }
    return migliore;
}

bool riga_con_nome(Parole parole) {
    if (parole.empty()) return false;
    const auto token = testo::token_parole(parole);
    // A lone token must itself be a listed word before the title and name rules are tried.
    if (token.size() == 1 && !nomi::parola_in_elenco(token[0].testo)) return false;
    const auto candidati =
        nomi::titoli_nome(parole, token, nomi::ListaPubblicazioni::no, nomi::NotaDottrina::no);
    // One candidate that is no organisation is enough, even when others on the line are.
    return std::ranges::any_of(candidati, [&](const nomi::CandidatoNome& c) {
        return !nomi::parola_organizzazione(token, c.inizio, c.fine);
    });
}

bool ha_civico(Token token) {
    return posizione_civico(token).has_value();
}

bool candidata_localita(std::string_view token) {
    std::string_view w = testo::pulisci_bordi(token);
    // Buchs/SG, Biel/Bienne: only the name before the slash is judged.
    if (const auto barra = w.find('/'); barra != std::string_view::npos) {
        const auto resto = w.substr(barra + 1);
        // The part after the slash must be a canton code or a capitalised word of at least four
        // characters made of letters and hyphens. Otherwise the slash stays in `w` and the shape
        // test below refuses the token.
        const bool nome =
            testo::conta_caratteri(resto) >= 4 && inizia_maiuscola(resto) &&
            solo_caratteri(resto, [](char32_t c) { return c == '-' || testo::e_alfabetico(c); });
        if (localita::sigla_cantone(resto) || nome) w = w.substr(0, barra);
    }
    if (!inizia_maiuscola(w)) return false;
    const bool forma = solo_caratteri(
        w, [](char32_t c) { return c == '\'' || c == '-' || c == '.' || testo::e_alfabetico(c); });
    if (!forma || token.ends_with(':') || ha_parentesi(token) || !parola_piena(token)) return false;
    // The name is compared after the cut at the slash, so "Schweiz/Suisse" is refused as
    // "schweiz".
    return !in_elenco(NON_LOCALITA_MAIUSCOLE, testo::minuscolo(w));
}

bool parola_nome_via(std::string_view token) {
    if (!parola_piena(token) || ha_parentesi(token)) return false;
    const auto w = testo::pulisci_bordi(token);
    if (inizia_maiuscola(w)) return true;
    const std::string minuscole = testo::minuscolo(w);
    const std::string_view m = minuscole;
    // Finding "ell'" anywhere covers "dell'acqua" as well as "nell'" and "sull'"-like forms only
    // where those exact letters occur.
    return in_elenco(PARTICELLE_VIA, m) || m.starts_with("l'") || m.starts_with("d'") ||
           m.find("ell'") != std::string_view::npos;
}

// Expects words already lowered. Prefixes take in inflected forms such as "bürgerin" or
// "attinente", "origin" may stand anywhere in the word, and "cité" must be the whole word. The
// domicile rules pass the words of the trigger and read a list of further places when this holds.
bool parola_origine(std::span<const std::string> parole) {
    return std::ranges::any_of(parole, [](std::string_view w) {
        return w.starts_with("heimat") || w.find("origin") != std::string_view::npos ||
               w == "cité" ||
               (w.size() >= 7 && (w.starts_with("bürger") || w.starts_with("attinen"))) ||
               (w.size() >= 13 && w.starts_with("ressortissant"));
    });
}

bool parola_minuscola_o_cifre(std::string_view token) {
    const auto w = testo::pulisci_bordi(token);
    if (inizia_minuscola(w) && solo_caratteri(w, [](char32_t c) {
            return c == '\'' || c == U'\u2019' || c == '-' || testo::e_alfabetico(c);
        }))
        return true;
    // The digit is required because a lone "-" would otherwise pass as a number. "12.3.1980"
    // passes; "12b" fails both tests.
    return ha_cifra_ascii(w) && std::ranges::all_of(w, [](char c) {
               return (c >= '0' && c <= '9') || c == ',' || c == '-' || c == '.' || c == '/';
           });
}

// The length test drops words of up to three letters, and the list drops longer prepositions. A
// capitalised word is refused except "schweizer": "deutscher" passes, "Deutscher" does not.
bool parola_corpo_nazionalita(std::string_view parola, bool maiuscola) {
    if (conta_lettere(parola) <= 3 || ha_parentesi(parola)) return false;
    if (in_elenco(PREPOSIZIONI_CORPO, parola)) return false;
    return !maiuscola || parola == "schweizer";
}

bool numero_con_barra(std::string_view token) {
    if (ha_parentesi(token)) return false;
    const auto w = testo::pulisci_bordi(token);
    // Counts the leading digits, giving the full length when there is nothing else.
    const auto cifre = [](std::string_view s) {
        return static_cast<std::size_t>(
            std::ranges::find_if(s, [](char c) { return c < '0' || c > '9'; }) - s.begin());
    };
    const std::size_t prima = cifre(w);
    // The length check must come before `w[prima]`, since a token of digits alone has no character
    // there. For "12/345", `prima` is 2 and the rest "345" gives 3, so it passes; "12/34" fails
    // with 2.
    if (prima < 1 || prima > 4 || prima >= w.size() || w[prima] != '/') return false;
    const auto resto = w.substr(prima + 1);
    const std::size_t dopo = cifre(resto);
    return dopo == resto.size() && dopo >= 3 && dopo <= 4;
}

bool lettera_dopo_civico(Parole parole, Token token, std::size_t posizione) {
    if (posizione + 1 >= token.size()) return false;
    const std::string_view lettera = token[posizione + 1].testo;
    std::size_t pos = 0;
    // Decoding one character must use up the whole token, so "é" counts as one letter despite its
    // two bytes, while "B," does not.
    const bool una = !lettera.empty() &&
                     testo::e_alfabetico(testo::prossimo_carattere(lettera, pos)) &&
                     pos == lettera.size();
    // A comma after the number or a gap between the two tokens separates the letter: "12 B"
    // passes, "12, B" does not.
    return una && !finisce_con_virgola(token[posizione].testo) &&
           !salto_tra_token(parole, token, posizione, posizione + 1);
}

bool seguito_civico(Parole parole, Token token, std::size_t posizione, std::string_view testo) {
    if (!civico_senza_parentesi(testo) && !numero_con_barra(testo)) return false;
    // The first token of a line has none before it, so the gap test is skipped and the shape alone
    // decides.
    return !(posizione >= 1 && posizione < token.size() &&
             salto_tra_token(parole, token, posizione - 1, posizione));
}

}  // namespace velocarta::indirizzi
