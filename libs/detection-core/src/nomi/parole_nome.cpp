/*
 * Decides from a word's spelling and from fixed word lists whether it can belong to a person's
 * name, and whether a run of words ends in a name-field label. The tests build on one another:
 * parola_nome asks parola_maiuscola_nome for the shape, parola_non_nome for common or broken
 * words, and particella_minuscola for function words. Nothing is remembered between calls; only
 * fine_con_desinenza changes an argument, the caller's span of endings. Tests that depend on a
 * closing full stop or colon get the word as written, while list lookups get it trimmed and
 * lower-cased or folded.
 */
#include "nomi/parole_nome.hpp"

#include <algorithm>
#include <array>

#include "nomi/vocabolari_nome.hpp"
#include "testo/classi_parole.hpp"
#include "testo/elenchi_parole.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::nomi {

namespace {

using testo::prossimo_carattere;

constexpr std::array<std::string_view, 16> PARTICELLE_SCRITTE_MINUSCOLE{
    "y",   "de",  "di",  "le",  "la",  "du",  "zu",    "von",
    "van", "del", "dal", "des", "zur", "zum", "della", "dalla",
};

// Compared with folded text, so entries must be lower case and without accents: Prénom is found as
// "prenom".
constexpr std::array<std::string_view, 12> PRIMA_DI_NOME_IN_ETICHETTA{
    "nom",     "nome",    "name",     "prenom",   "cognome",   "vorname",
    "rufname", "surname", "nachname", "lastname", "firstname", "familienname",
};
// Words that may stand before a bare Name: label (Cognome e nome:, Full name:, Ihr Name:).
constexpr std::array<std::string_view, 23> PRIMA_DI_NOME_NUDO{
    "e",     "et",     "il",     "sur",     "vor",     "und",      "and",          "ihr",
    "suo",   "last",   "full",   "nach",    "mein",    "your",     "first",        "given",
    "votre", "family", "prenom", "cognome", "vorname", "nachname", "familienname",
};

}  // namespace

bool e_apostrofo(char32_t c) {
    return c == U'\'' || c == U'\u2019';
}

bool punteggiatura_finale(std::string_view token) {
    const auto c = testo::ultimo_carattere(token);
    if (!c) return false;
    return std::u32string_view(U",.:;!?)\"\u201D").find(*c) != std::u32string_view::npos;
}

bool tutto_minuscolo(std::string_view testo) {
    return testo::minuscolo(testo) == testo;
}

std::string minuscola_pulita(std::string_view parola) {
    return testo::minuscolo(testo::pulisci_bordi(parola));
}

std::string piegata_pulita(std::string_view parola) {
    return testo::minuscolo_senza_accenti(testo::pulisci_bordi(parola));
}

// Trimming comes first, so "von," still passes. Comparing the trimmed word with its own lower-case
// form is what refuses "Von" and "DE", although both are in the list once lower-cased.
bool particella_in_minuscolo(std::string_view parola) {
    const auto t = testo::pulisci_bordi(parola);
    const auto l = testo::minuscolo(t);
    return in_elenco(PARTICELLE_SCRITTE_MINUSCOLE, l) && l == t;
}

// The full stop is part of what is compared, so only , : ; are stripped: "Ph.," passes and "Ph"
// does not.
bool abbreviazione_ph_th(std::string_view parola) {
    const auto resto = testo::senza_finali(parola, U",:;");
    return resto == "Ph." || resto == "Th.";
}

// Ph. and Th. are taken first because their lower-case h would fail the capitals-only loop below.
bool iniziale_nome(std::string_view parola) {
    if (abbreviazione_ph_th(parola)) return true;
    const auto w = testo::senza_finali(parola, U",:;");
    // The limit is in bytes, not characters: an accented capital such as É counts as two.
    if (w.empty() || w.size() > 8) return false;
    std::size_t lettere = 0;
    for (std::size_t pos = 0; pos < w.size();) {
        const char32_t c = prossimo_carattere(w, pos);
        if (testo::e_alfabetico(c)) ++lettere;
        if (!(testo::e_maiuscola(c) || c == U'-' || c == U'.')) return false;
    }
    // A closing full stop is required, so a bare H or a short word in capitals is not an initial.
    if (lettere == 0 || lettere > 3 || !w.ends_with('.')) return false;
    // Every part between "-" and "." is one letter at most: H.-P. yes, Hp. no.
    std::size_t nella_parte = 0;
    // Traced on H.-P.: H makes 1, the stop and the hyphen reset to 0, P makes 1 again, so it
    // passes. HP. reaches 2 at the P and is refused.
    for (std::size_t pos = 0; pos < w.size();) {
        const char32_t c = prossimo_carattere(w, pos);
        nella_parte = (c == U'-' || c == U'.') ? 0 : nella_parte + 1;
        if (nella_parte > 1) return false;
    }
    return true;
}

bool titolo_cortesia(std::string_view parola) {
    // Compared untrimmed and in exact case, before the list is asked, so this shortcut does not
    // accept "me" or "ME".
    if (parola == "M." || parola == "Me") return true;
    const auto t = testo::pulisci_bordi(parola);
    const auto l = testo::minuscolo(t);
    // A listed word still needs one more sign that it is a title: a closing full stop, a capital,
    // or enough length. The length is in bytes, so "herr" with 4 fails and "monsieur" with 8
    // passes.
    if (!TITOLI_CORTESIA.contiene(l)) return false;
    if (parola.ends_with('.')) return true;
    if (testo::inizia_maiuscola(t)) return true;
    // In lower case only the long forms are titles: monsieur, signora; not herr, avv.
    return l.size() > 4;
}

// Counts the leading lower-case letters, then wants an apostrophe and a capital. In l'Avvocato the
// count is 1 and Avvocato is returned; dell'avvocato comes back whole because its rest starts in
// lower case. The result is a view and owns no text.
std::string_view togli_elisione(std::string_view parola) {
    const auto t = testo::pulisci_bordi(parola);
    std::size_t pos = 0;
    std::size_t minuscole = 0;
    while (pos < t.size()) {
        // Reading moves dopo, not pos, so after the break pos still stands on the character that
        // ended the lower-case run.
        std::size_t dopo = pos;
        const char32_t c = prossimo_carattere(t, dopo);
        if (!testo::e_minuscola(c)) break;
        ++minuscole;
        pos = dopo;
    }
    if (minuscole < 1 || minuscole > 4 || pos >= t.size()) return t;
    std::size_t dopo_apostrofo = pos;
    if (!e_apostrofo(prossimo_carattere(t, dopo_apostrofo))) return t;
    const auto resto = t.substr(dopo_apostrofo);
    return testo::inizia_maiuscola(resto) ? resto : t;
}

bool parola_maiuscola_nome(std::string_view parola) {
    // Most words of a page begin with a lower-case ASCII letter or a digit and hold no
    // apostrophe: no trim or elision can give them a capital.
    if (!parola.empty() &&
        ((parola.front() >= 'a' && parola.front() <= 'z') ||
         (parola.front() >= '0' && parola.front() <= '9')) &&
        parola.find('\'') == std::string_view::npos &&
        parola.find("\u2019") == std::string_view::npos)
        return false;
    // These two count as initials in iniziale_nome, so they are refused here while their full stop
    // can still be seen.
    if (abbreviazione_ph_th(parola)) return false;
    const auto t = togli_elisione(parola);
    // Counted in characters, so a lone É is too short although it takes two bytes.
    if (t.empty() || !testo::inizia_maiuscola(t) || testo::conta_caratteri(t) < 2) return false;
    for (std::size_t pos = 0; pos < t.size();) {
        const char32_t c = prossimo_carattere(t, pos);
        if (!(testo::e_alfabetico(c) || c == U'\'' || c == U'-')) return false;
    }
    // The role and organisation lists are asked with the elision removed. The label, street and
    // title tests get the word as written and do their own trimming, since titolo_cortesia needs
    // to see a closing full stop.
    const auto l = testo::minuscolo(t);
    if (NOMI_DI_RUOLO.contiene(l)) return false;
    if (testo::etichette_modulo().contains(piegata_pulita(parola))) return false;
    if (PAROLE_ORGANIZZAZIONE.contiene(l)) return false;
    if (testo::parola_tipo_via(parola)) return false;
    return !titolo_cortesia(parola);
}

bool parola_non_nome(std::string_view parola) {
    // A word broken at the line end (Gesell-) is not a name.
    const auto senza_chiusa = testo::senza_finali(parola, U",.!:;?");
    // Punctuation is stripped first so that "Gesell-," is recognised as well.
    if (senza_chiusa.ends_with('-')) return true;
    const auto t = testo::pulisci_bordi(parola);
    // An elided article before a lower-case word: dell'avvocato, l’ufficio.
    std::size_t pos = 0;
    // An apostrophe as the very first character has no article before it, so the search for an
    // elision ends there.
    bool primo = true;
    while (pos < t.size()) {
        const char32_t c = prossimo_carattere(t, pos);
        if (e_apostrofo(c)) {
            if (primo) break;
            // Repeated apostrophes are skipped. In dell'avvocato the next character is a
            // lower-case a, so the word is no name; in D'Angelo it is a capital, and the list
            // tests below decide.
            while (pos < t.size()) {
                const char32_t dopo = prossimo_carattere(t, pos);
                if (e_apostrofo(dopo)) continue;
                if (testo::e_minuscola(dopo)) return true;
                break;
            }
            break;
        }
        primo = false;
    }
    const auto l = testo::minuscolo(t);
    if (PAROLE_COMUNI.contiene(l)) return true;
    // Hyphenated words are spared the ending test, so a double name is not refused for how its
    // last part ends.
    if (l.find('-') != std::string::npos) return false;
    // A local span is needed because fine_con_desinenza shortens the span it is given.
    std::span<const std::string_view> desinenze(DESINENZE_NOMI_COMUNI);
    return testo::conta_caratteri(l) >= 9 && fine_con_desinenza(desinenze, l);
}

// The cases go by length in bytes, which is why "à", one character but two bytes, stands in case
// 2. An empty word reaches the default, so front() is not called on it.
bool particella_minuscola(std::string_view l) {
    if (PAROLE_COMUNI.contiene(l)) return true;
    switch (l.size()) {
        case 1:
            return std::string_view("adeloy").find(l.front()) != std::string_view::npos;
        case 2:
            return l == "le" || l == "la" || l == "du" || l == "de" || l == "di" || l == "da" ||
                   l == "zu" || l == "\u00E0";
        case 3:
            return l == "des" || l == "del" || l == "dal" || l == "von" || l == "van" ||
                   l == "zur" || l == "zum";
        case 5:
            return l == "della" || l == "dalla";
        default:
            return false;
    }
}

bool parola_nome(std::string_view parola) {
    if (parola.ends_with(':')) return false;  // a label, not a name
    if (!parola_maiuscola_nome(parola)) return false;
    if (parola_non_nome(parola)) return false;
    // Lower-casing before the test also removes a capitalised particle, such as Von at the start
    // of a sentence.
    return !particella_minuscola(minuscola_pulita(parola));
}

bool parola_in_elenco(std::string_view parola) {
    const auto l = testo::minuscolo(togli_elisione(parola));
    if (testo::e_nome_battesimo(l)) return true;
    // Without a hyphen there are no parts to try. In a hyphenated word one listed part is enough,
    // and parts of one or two characters are passed over.
    if (l.find('-') == std::string::npos) return false;
    return std::ranges::any_of(testo::dividi_su_carattere(l, U'-'), [](std::string_view parte) {
        return testo::conta_caratteri(parte) > 2 && testo::e_nome_battesimo(parte);
    });
}

bool parola_organizzazione(std::span<const testo::TokenParola> token, std::size_t inizio,
                           std::size_t fine) {
    // Testing inizio > 0 first keeps inizio - 1 from wrapping round when the span starts the line.
    if (inizio > 0 && inizio - 1 < token.size() &&
        PAROLE_ORGANIZZAZIONE.contiene(minuscola_pulita(token[inizio - 1].testo)))
        return true;
    return fine < token.size() &&
           PAROLE_ORGANIZZAZIONE.contiene(minuscola_pulita(token[fine].testo));
}

std::optional<std::string> parola_precedente_piegata(std::span<const std::string_view> parole,
                                                     std::size_t n, std::size_t k) {
    // Refuses positions before the first word and an n beyond the list. With n = 3, k = 1 reads
    // parole[1], and k = 3 gives no value.
    if (k >= n || n > parole.size()) return std::nullopt;
    return piegata_pulita(parole[n - 1 - k]);
}

bool etichetta_campo_nome(std::span<const std::string_view> parole) {
    std::size_t n = parole.size();
    if (n == 0 || !parole[n - 1].ends_with(':')) return false;
    // A colon standing alone labels the word before it (Name :).
    if (testo::pulisci_bordi(parole[n - 1]).empty()) {
        // A line holding only a colon has no word to label.
        if (n == 1) return false;
        --n;
    }
    // The pieces are views into f, so f must stay alive and unchanged until the last comparison.
    const std::string f = piegata_pulita(parole[n - 1]);
    std::vector<std::string_view> pezzi;
    std::size_t inizio = std::string::npos;
    for (std::size_t pos = 0; pos < f.size();) {
        const std::size_t qui = pos;
        const char32_t c = prossimo_carattere(f, pos);
        const bool di_parola = c == U'-' || testo::e_alfabetico(c);
        if (di_parola && inizio == std::string::npos) inizio = qui;
        // A character that is neither letter nor hyphen closes the open piece: "vorname/name"
        // gives "vorname" and "name". The piece still open at the end is added after the loop.
        if (!di_parola && inizio != std::string::npos) {
            pezzi.push_back(std::string_view(f).substr(inizio, qui - inizio));
            inizio = std::string::npos;
        }
    }
    if (inizio != std::string::npos) pezzi.push_back(std::string_view(f).substr(inizio));
    if (pezzi.empty()) return false;

    const std::string_view z = pezzi.back();
    if (in_elenco(ETICHETTE_PARTE_NOME, z)) return true;
    // "famille" counts only as the end of "nom de famille"; the two words before it are read back
    // from n, which no longer counts a lone colon.
    if (z == "famille") {
        return parola_precedente_piegata(parole, n, 1) == "de" &&
               parola_precedente_piegata(parole, n, 2) == "nom";
    }
    // The remaining words are ambiguous alone, so what stands before them decides: the previous
    // piece of the same word, or else the previous word. "Ihr Name:" passes through "ihr", while a
    // preceding word outside the list refuses the label.
    if (z != "nom" && z != "nome" && z != "name") return false;
    // Name/Vorname:, Nom/Prénom:
    if (pezzi.size() > 1) return in_elenco(PRIMA_DI_NOME_IN_ETICHETTA, pezzi[pezzi.size() - 2]);
    const auto precedente = parola_precedente_piegata(parole, n, 1);
    if (!precedente) return true;  // Name: at the start of a line
    return in_elenco(PRIMA_DI_NOME_NUDO, *precedente);
}

std::string nucleo_minuscolo(std::string_view parola) {
    return testo::minuscolo(testo::nucleo(parola));
}

bool fine_con_desinenza(std::span<const std::string_view>& desinenze, std::string_view parola) {
    while (!desinenze.empty()) {
        const auto desinenza = desinenze.front();
        // The span is shortened before the test, so a match is already used up on return: with
        // three endings and a match on the second, only the third is left.
        desinenze = desinenze.subspan(1);
        if (parola.ends_with(desinenza)) return true;
    }
    return false;
}

}  // namespace velocarta::nomi
