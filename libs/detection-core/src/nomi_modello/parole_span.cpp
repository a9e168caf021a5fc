/*
 * Tests words and short word sequences of a span against word lists and letter patterns, holding
 * no state of its own. The tests build on one another: da_rifilare falls back on nome_di_ruolo,
 * which first cuts an elided article with senza_elisione, and prova_maiuscola combines the
 * placeholder, abbreviation and initial tests. prova_forma is the one that reads the score; it
 * uses parola_di_ruolo, which goes by word endings and acronyms and not by the lists of
 * nome_di_ruolo. The view returned by senza_elisione points into the caller's text, which must
 * outlive it.
 */
#include "nomi_modello/parole_span.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "aziende/parole_azienda.hpp"
#include "nomi/parole_nome.hpp"
#include "testo/classi_parole.hpp"
#include "testo/elenchi_parole.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::nomi_modello {

namespace {

// Articles and prepositions that elide before a vowel.
constexpr std::array<std::string_view, 8> ELISIONI{"l",    "d",    "un",   "all",
                                                   "dell", "dall", "nell", "sull"};
constexpr std::array<std::string_view, 4> CONGIUNZIONI{"et", "und", "e", "ed"};
// Endings of words that name a body or a party rather than a person.
constexpr std::array<std::string_view, 11> RADICI_RUOLO{
    "vorstand", "pflichtige", "pflichtiger", "pflichtigen", "pflichtiges", "behörde",
    "behörden", "kommission", "verwaltung",  "gericht",     "amt",
};
// What follows a legal form when it ends a sentence or a quotation.
constexpr std::u32string_view CHIUSURA_FORMA = U",.:;!?\"'\u201C\u201D\u00BB";
constexpr std::u32string_view CHIUSURA_ELENCO = U",:;";
// A dotted initial: one letter and a period.
constexpr std::size_t caratteri_iniziale = 2;
constexpr std::size_t massimo_sigla = 3;
constexpr std::size_t minimo_segnaposto = 3;

// Asks for a letter, unlike non_ascii below: a word whose one non-ASCII character is a typographic
// quote is true there and false here, and so is not folded for the role test.
bool ha_lettera_non_ascii(std::string_view parola) {
    for (std::size_t pos = 0; pos < parola.size();) {
        const char32_t c = testo::prossimo_carattere(parola, pos);
        if (c >= 0x80 && testo::e_alfabetico(c)) return true;
    }
    return false;
}

bool non_ascii(std::string_view parola) {
    return std::ranges::any_of(parola,
                               [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool lettera_maiuscola(char32_t c) {
    return testo::e_alfabetico(c) && testo::e_maiuscola(c);
}

// The normal form a role test compares: folded as well when the word has accented letters.
std::string forma_ruolo(std::string_view parola, bool piegata) {
    auto n = testo::chiave_alfanumerica(parola);
    return piegata ? testo::minuscolo_senza_accenti(n) : n;
}

// After an elision the professions are not consulted, so a match then needs an office or a title.
// The accent-free list is tried only for a folded word, since n has lost its accents by then.
bool ruolo_in_elenco(const std::string& n, bool elisa, bool piegata) {
    if (testo::cariche_pubbliche().contains(n) || testo::titoli().contains(n)) return true;
    if (elisa) return false;
    return testo::professioni().contains(n) ||
           (piegata && testo::titoli_cariche_senza_accenti().contains(n));
}

}  // namespace

std::u32string caratteri_di(std::string_view testo) {
    std::u32string c;
    c.reserve(testo.size());
    for (std::size_t pos = 0; pos < testo.size();)
        c.push_back(testo::prossimo_carattere(testo, pos));
    return c;
}

SenzaElisione senza_elisione(std::string_view parola) {
    std::size_t inizio = std::string_view::npos;
    std::size_t fine = 0;
    // The loop runs to the end so that the last apostrophe wins, and the text before it must be an
    // elision as a whole. "dell'Arte" gives "Arte" and true; "O'Neill" comes back whole with
    // false, because "o" is not listed.
    for (std::size_t pos = 0; pos < parola.size();) {
        const std::size_t qui = pos;
        if (nomi::e_apostrofo(testo::prossimo_carattere(parola, pos))) {
            inizio = qui;
            fine = pos;
        }
    }
    if (inizio == std::string_view::npos) return {parola, false};
    const std::string prima = testo::minuscolo(parola.substr(0, inizio));
    if (!testo::in_elenco(ELISIONI, prima)) return {parola, false};
    return {parola.substr(fine), true};
}

bool nome_di_ruolo(std::string_view parola) {
    const auto [resto, elisa] = senza_elisione(parola);
    const bool piegata = ha_lettera_non_ascii(resto);
    const std::string n = forma_ruolo(resto, piegata);
    if (n.empty()) return false;
    if (ruolo_in_elenco(n, elisa, piegata)) return true;
    // Titles written together with periods (Dr.iur., Prof.Dr.); the empty piece after a final
    // period is no piece.
    std::vector<std::string_view> pezzi;
    for (const auto pezzo : testo::dividi_su_carattere(resto, U'.')) {
        if (!pezzo.empty()) pezzi.push_back(pezzo);
    }
    // One piece alone was already looked up above as the whole word. Every piece must be on a
    // list, so "Dr.Keller" passes here only if keller is listed too. Pieces are folded when the
    // whole word is, even those without accents.
    if (pezzi.size() >= 2 && std::ranges::all_of(pezzi, [&](std::string_view pezzo) {
            return ruolo_in_elenco(forma_ruolo(pezzo, piegata), elisa, piegata);
        }))
        return true;
    if (elisa) return false;
    // A compound ending in a long profession (Bezirksrichterin, Oberstaatsanwalt); a word that
    // ends with the profession is longer in characters exactly when it is longer in bytes.
    return std::ranges::any_of(testo::professioni_lunghe(), [&](const std::string& professione) {
        return n.size() > professione.size() && n.ends_with(professione);
    });
}

bool da_rifilare(std::string_view parola, UltimaParola ultima, Rifilatura modo) {
    const std::string n = testo::chiave_alfanumerica(parola);
    // A word without a letter, such as a number or a lone dash, is cut in both modes.
    if (n.empty() || !testo::ha_lettera(parola)) return true;
    if (testo::titoli().contains(n) || testo::professioni().contains(n) ||
        testo::parole_funzione_de().contains(n))
        return true;
    // A particle begins a surname (von Arx) but cannot end one.
    if (ultima == UltimaParola::si && testo::particelle_nome().contains(n)) return true;
    if (modo == Rifilatura::larga) return false;
    if (nome_di_ruolo(parola)) return true;
    // The accent-free list is consulted only when the word has a non-ASCII character, so a plain
    // ASCII word is not cut for matching a folded form.
    const auto resto = senza_elisione(parola).resto;
    return non_ascii(resto) &&
           testo::parole_funzione_de_senza_accenti().contains(
               testo::minuscolo_senza_accenti(testo::chiave_alfanumerica(resto)));
}

bool segnaposto(std::string_view parola) {
    if (parola.find("___") != std::string_view::npos) return true;
    std::u32string c = caratteri_di(parola);
    const auto lettera_latin1 = [](char32_t x) {
        return (x >= U'A' && x <= U'Z') || (x >= U'a' && x <= U'z') || (x >= 0xC0 && x <= 0xFF);
    };
    // The length bound leaves a plain initial alone: "B.." has three characters and is a
    // placeholder, "B." has two and is not.
    if (c.size() >= minimo_segnaposto && lettera_latin1(c.front()) &&
        std::all_of(c.begin() + 1, c.end(), [](char32_t x) { return x == U'_' || x == U'.'; }))
        return true;
    // A final period is dropped before counting, so "XXX." matches and "XX." does not.
    if (!c.empty() && c.back() == U'.') c.pop_back();
    return c.size() >= minimo_segnaposto &&
           std::ranges::all_of(c, [](char32_t x) { return x == U'X' || x == U'x'; });
}

bool sigla_maiuscola(std::string_view parola) {
    std::u32string c = caratteri_di(parola);
    if (!c.empty() && c.back() == U'.') c.pop_back();
    // The empty word is refused first, because all_of is true on nothing.
    return !c.empty() && c.size() <= massimo_sigla && std::ranges::all_of(c, lettera_maiuscola);
}

bool doppia_iniziale(std::string_view parola) {
    std::u32string c = caratteri_di(parola);
    if (!c.empty() && c.back() == U'.') c.pop_back();
    // "H.-P." loses its last period above and its second character here, leaving "H-P" for the
    // three-character test.
    if (c.size() == 4 && c[1] == U'.') c.erase(1, 1);
    return c.size() == 3 && lettera_maiuscola(c[0]) && c[1] == U'-' && lettera_maiuscola(c[2]);
}

bool prova_maiuscola(std::span<const std::string_view> parole) {
    // Also the way out for an empty list, on which all_of is true.
    if (std::ranges::all_of(parole, segnaposto)) return false;
    return std::ranges::any_of(parole, [](std::string_view p) {
        return testo::inizia_maiuscola(p) && !segnaposto(p) && !sigla_maiuscola(p) &&
               !doppia_iniziale(p);
    });
}

bool prova_conferma(std::span<const std::string_view> parole, const ParoleConferma& conferma) {
    std::vector<std::string> normali;
    normali.reserve(parole.size());
    for (const auto p : parole) normali.push_back(testo::chiave_alfanumerica(p));
    // A single character does not confirm, even if the list holds it, so the initial "A." proves
    // nothing here.
    if (std::ranges::any_of(normali, [](const std::string& n) {
            return testo::conta_caratteri(n) > 1 && testo::nomi_battesimo().contains(n);
        }))
        return true;
    return std::ranges::any_of(normali, [&](const std::string& n) { return conferma.contains(n); });
}

bool parola_di_ruolo(std::string_view parola) {
    const std::string_view centro = testo::nucleo(parola);
    const std::string minuscola = testo::minuscolo(centro);
    if (std::ranges::any_of(RADICI_RUOLO,
                            [&](std::string_view radice) { return minuscola.ends_with(radice); }))
        return true;
    // The first hyphen decides. "SBB-Direktion" has three capitals before it and a letter after
    // it; "H-P" has one capital before it and is left alone.
    const std::size_t trattino = centro.find('-');
    if (trattino == std::string_view::npos) return false;
    const std::u32string sigla = caratteri_di(centro.substr(0, trattino));
    const auto dopo = testo::primo_carattere(centro.substr(trattino + 1));
    return (sigla.size() == 2 || sigla.size() == 3) &&
           std::ranges::all_of(sigla, lettera_maiuscola) && dopo && testo::e_alfabetico(*dopo);
}

bool prova_forma(std::span<const std::string_view> parole, float punteggio) {
    // Written as a negation so that a NaN score, for which >= is false, is refused too.
    if (!(punteggio >= PUNTEGGIO_FORMA)) return false;
    while (!parole.empty() && parola_di_ruolo(parole.front())) parole = parole.subspan(1);
    while (!parole.empty() && parola_di_ruolo(parole.back()))
        parole = parole.first(parole.size() - 1);
    std::size_t lunghe = 0;
    for (const auto p : parole) {
        const auto parola = testo::togli_ai_bordi(p, U"", CHIUSURA_ELENCO);
        if (parola.empty()) return false;
        if (testo::ha_numerico(parola) || parola.find_first_of("_/") != std::string_view::npos)
            return false;
        const bool iniziale = testo::conta_caratteri(parola) == caratteri_iniziale &&
                              parola.ends_with('.') && testo::ha_lettera(parola);
        // "J." passes as an initial, while "St." has three characters and refuses the whole span.
        // The trimming above leaves periods in place, since an initial is recognised by its own.
        if (parola.find('.') != std::string_view::npos && !iniziale) return false;
        if (parola_di_ruolo(parola)) return false;
        if (!testo::inizia_maiuscola(parola) && !testo::particelle_nome().contains(parola))
            return false;
        if (testo::conta_lettere(parola) > 1) ++lunghe;
    }
    // Initials were not counted: "Anna M. Keller" reaches two, "A. Keller" stays at one and fails.
    // A span emptied by the cuts at its ends has zero and fails as well.
    return lunghe >= 2;
}

bool congiunzione(std::string_view parola) {
    return testo::in_elenco(CONGIUNZIONI, testo::chiave_alfanumerica(parola));
}

std::size_t forma_giuridica_finale(std::span<const std::string_view> parole) {
    std::size_t migliore = 0;
    for (const auto& forma : aziende::FORME_GIURIDICHE) {
        // The size test comes first because last() must not be asked for more words than there
        // are; a form no longer than the best one so far cannot improve it.
        if (forma.numero > parole.size() || forma.numero <= migliore) continue;
        const auto coda = parole.last(forma.numero);
        bool uguale = true;
        for (std::size_t i = 0; i < forma.numero && uguale; ++i)
            uguale = testo::togli_ai_bordi(coda[i], U"", CHIUSURA_FORMA) == forma.parole[i];
        if (uguale) migliore = forma.numero;
    }
    return migliore;
}

bool solo_etichette_nome(std::span<const std::string_view> parole) {
    bool qualcuna = false;
    for (const auto p : parole) {
        const std::string n = testo::minuscolo_senza_accenti(testo::chiave_alfanumerica(p));
        // Skipped words decide nothing, so a list of digits and punctuation alone ends false
        // through qualcuna.
        if (n.empty() || testo::ha_numerico(p)) continue;
        if (!testo::etichette_nome().contains(n)) return false;
        qualcuna = true;
    }
    return qualcuna;
}

}  // namespace velocarta::nomi_modello
