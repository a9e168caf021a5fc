/*
 * Classifies the words of a text line so that company names can be cut out of it: legal form, word
 * that opens a name, name word, connector or stop. The tests share two trims, one for quotes and
 * brackets around a word and one for closing punctuation, and which of them ran first decides what
 * a later test still sees. Single-word tests feed classe_parola and interrompe_nome, and
 * riga_nome_azienda applies them to a whole short line. ag_non_societa then takes a form already
 * found and uses its neighbours to tell a company's AG from a plate, a general assembly or a
 * canton. No state is kept beyond constant tables.
 */
#include "aziende/parole_azienda.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "localita/localita.hpp"
#include "testo/classi_ascii.hpp"
#include "testo/classi_parole.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"
#include "validators/npa.hpp"
#include "validators/targa.hpp"

namespace velocarta::aziende {

namespace {

// Neither of the two quote sets holds a comma or a period, so after senza_virgolette "Muster,"
// keeps its comma and "S.A." its final period, which later tests rely on.
constexpr testo::InsiemeBordi virgolette_aperte{U"(\"'\u00AB\u201C\u201D\u201E"};
constexpr testo::InsiemeBordi virgolette_chiuse{U")\"'\u00BB\u201C\u201D"};
constexpr testo::InsiemeBordi nessuna_apertura{U""};
// Legal forms are compared after this trim, so "S.A." is looked up as "S.A"; a table entry ending
// in one of these characters could not match.
constexpr testo::InsiemeBordi chiusure{U"\"'),.:;\u201C\u201D\u00BB"};
// Two words of one name stand at most this many heights apart.
constexpr double altezze_distacco = 1.2;

bool comincia_con_maiuscola_o_cifra(std::string_view parola) {
    const auto primo = testo::primo_carattere(parola);
    return primo && (testo::e_maiuscola(*primo) || testo::cifra(*primo));
}

// Counting bytes is enough in UTF-8: no byte of a multi-byte character falls between '0' and '9'.
// The result can therefore be compared with size() to test for digits only.
std::size_t conta_cifre(std::string_view parola) {
    return static_cast<std::size_t>(
        std::ranges::count_if(parola, [](char c) { return c >= '0' && c <= '9'; }));
}

// The typographic apostrophe takes several bytes, so it is searched as a substring and not as one
// of a set of single bytes.
bool ha_separatore_numero(std::string_view parola) {
    return parola.find_first_of(",.'") != std::string_view::npos ||
           parola.find("\u2019") != std::string_view::npos;
}

// A short number (up to two digits) may be part of a name (Zone 3 AG); a longer one or a
// decimal may not.
bool numero_non_nome(std::string_view w) {
    // Expects a word without quotes. "12" passes as a possible name word, "120" is too long, and
    // "3." is refused despite its two bytes because the period counts as a separator.
    return e_numero(w) && (w.size() > 2 || ha_separatore_numero(w));
}

// The trims remove nothing at the start, so a token whose first byte begins no legal form is
// refused before it is trimmed.
constexpr std::array<bool, 256> iniziali_forme = [] {
    std::array<bool, 256> iniziali{};
    // Built from the table at compile time, so a form added there is admitted by the quick test
    // without a second list to maintain.
    for (const auto& forma : FORME_GIURIDICHE)
        iniziali[static_cast<unsigned char>(forma.parole[0].front())] = true;
    return iniziali;
}();

bool puo_iniziare_forma(std::string_view parola) {
    // The cast matters: a byte above 127 may be negative as a plain char and would index outside
    // the array.
    return !parola.empty() && iniziali_forme[static_cast<unsigned char>(parola.front())];
}

}  // namespace

// Lists searched with this result must hold lower-case entries without surrounding quotes.
std::string minuscolo_senza_virgolette(std::string_view parola) {
    return testo::minuscolo(senza_virgolette(parola));
}

bool comincia_con_lettera(std::string_view parola) {
    const auto primo = testo::primo_carattere(parola);
    return primo && testo::e_alfabetico(*primo);
}

bool comincia_con_cifra(std::string_view parola) {
    return !parola.empty() && testo::cifra(static_cast<unsigned char>(parola.front()));
}

std::string_view senza_virgolette(std::string_view parola) {
    return testo::togli_ai_bordi(parola, virgolette_aperte, virgolette_chiuse);
}

std::string_view senza_chiusura(std::string_view parola) {
    return testo::togli_ai_bordi(parola, nessuna_apertura, chiusure);
}

// Returns how many tokens the form takes, one or two, starting exactly at the given position. The
// comparison is case-sensitive.
std::optional<std::size_t> forma_giuridica(std::span<const testo::TokenParola> token,
                                           std::size_t posizione) {
    if (posizione >= token.size() || !puo_iniziare_forma(token[posizione].testo))
        return std::nullopt;
    // "S.à, r.l" is two words of a list, not one form.
    const bool seconda = posizione + 1 < token.size() && !chiude_elenco(token[posizione].testo);
    const std::array<std::string_view, 2> parole{
        senza_chiusura(token[posizione].testo),
        seconda ? senza_chiusura(token[posizione + 1].testo) : std::string_view()};
    // Table order decides: the first entry that fits wins, so a one-word form placed before a
    // two-word form with the same first word would hide the longer one.
    for (const auto& forma : FORME_GIURIDICHE) {
        if (parole[0] != forma.parole[0]) continue;
        if (forma.numero == 1) return 1;
        if (seconda && parole[1] == forma.parole[1]) return 2;
    }
    return std::nullopt;
}

bool forma_una_parola(std::string_view parola) {
    return std::ranges::any_of(FORME_GIURIDICHE, [&](const FormaGiuridica& forma) {
        return forma.numero == 1 && forma.parole[0] == parola;
    });
}

bool forma_iniziale(std::string_view parola) {
    return in_elenco(FORME_INIZIALI, parola);
}

bool chiude_elenco(std::string_view parola) {
    return parola.ends_with(',') || parola.ends_with(':') || parola.ends_with(';');
}

// Leaves a final period in place: "Sonnenhalde," becomes "Sonnenhalde", but "S.A.," becomes
// "S.A.".
std::string_view senza_punteggiatura_elenco(std::string_view parola) {
    return testo::senza_finali(parola, U",:;");
}

// A final period ends a sentence only after a word of at least four characters that is not a
// listed abbreviation. "Gare." ends one; "AG." is too short, and "S.p.A." is long enough but has
// inner periods.
bool fine_frase(std::string_view parola) {
    if (!parola.ends_with('.')) return false;
    // Brackets go too, so that "Bern)." is measured as "Bern".
    const std::string_view resto = testo::senza_finali(parola, U".)");
    if (testo::conta_caratteri(resto) < 4) return false;
    if (in_elenco(ABBREVIAZIONI_PUNTO, testo::minuscolo(resto))) return false;
    // Inner periods make an abbreviation (S.p.A.).
    return resto.find('.') == std::string_view::npos;
}

// Accepts grouped and decimal figures such as "1'200.50" as well as "12."; at least one digit is
// required, so separators alone are no number.
bool e_numero(std::string_view parola) {
    const std::string_view resto = testo::senza_finali(senza_virgolette(parola), U":;,.");
    if (resto.empty()) return false;
    bool cifre = false;
    for (std::size_t pos = 0; pos < resto.size();) {
        const char32_t c = testo::prossimo_carattere(resto, pos);
        if (testo::cifra(c)) {
            cifre = true;
        } else if (c != '\'' && c != U'\u2019' && c != ',' && c != '.') {
            return false;
        }
    }
    return cifre;
}

// True for an empty word, so callers must refuse that case themselves.
bool caratteri_nome(std::string_view parola) {
    for (std::size_t pos = 0; pos < parola.size();) {
        const char32_t c = testo::prossimo_carattere(parola, pos);
        if (testo::e_alfabetico(c) || testo::e_numerico(c)) continue;
        if (c != '&' && c != '\'' && c != '+' && c != '-' && c != '.' && c != U'\u2019')
            return false;
    }
    return true;
}

// The order of the tests matters. Connectors come first because a lower-case "und" would otherwise
// fail the capital test and stop the name. A comma left on the word makes it a stop through
// caratteri_nome, so a caller that wants "Sonnenhalde," as a name word must strip the list
// punctuation first.
ClasseParola classe_parola(std::string_view parola) {
    const std::string_view w = senza_virgolette(parola);
    const std::string l = testo::minuscolo(w);
    if (in_elenco(CONGIUNZIONI_AZIENDA, l)) return ClasseParola::congiunzione;
    if (in_elenco(PAROLE_ARRESTO_AZIENDA, l) || in_elenco(ARTICOLI_AZIENDA, l))
        return ClasseParola::arresto;
    if (!comincia_con_maiuscola_o_cifra(w)) return ClasseParola::arresto;
    // Up to four digits may stand inside a mixed word: "A1234" can still be a name word, "A12345"
    // cannot.
    if (conta_cifre(w) > 4) return ClasseParola::arresto;
    if (numero_non_nome(w)) return ClasseParola::arresto;
    return caratteri_nome(w) ? ClasseParola::nome : ClasseParola::arresto;
}

// Looks only at punctuation, digits and characters, not at word lists or capitals. A caller that
// accepts "eBay" can thus use it where classe_parola would answer arresto, but has to check the
// lists itself.
bool interrompe_nome(std::string_view parola) {
    if (chiude_elenco(parola) || fine_frase(parola)) return true;
    const std::string_view w = senza_virgolette(parola);
    if (w.empty() || conta_cifre(w) >= 5 || numero_non_nome(w)) return true;
    return !caratteri_nome(w);
}

// A word starting with a digit does not count as lower case, nor does one that is empty once its
// quotes are gone.
bool non_maiuscola(std::string_view parola) {
    const std::string_view w = senza_virgolette(parola);
    return !w.empty() && !comincia_con_maiuscola_o_cifra(w);
}

bool npa_registrato(std::string_view parola) {
    const std::string_view w = senza_virgolette(parola);
    // Both tests are needed: the length alone would admit letters, and the digit count alone would
    // admit "CH-5000".
    if (w.size() != 4 || conta_cifre(w) != 4) return false;
    const auto npa = validators::numero_npa(w);
    return npa && validators::npa_in_registro(*npa);
}

bool parole_staccate(std::span<const testo::ParolaPagina* const> parole,
                     const testo::TokenParola& a, const testo::TokenParola& b) {
    return testo::parole_staccate(parole, a, b, altezze_distacco);
}

namespace {

// "AG 1234" is a cantonal plate, unless the number is a postcode followed by its place.
bool ag_targa(std::span<const testo::TokenParola> token, std::size_t p) {
    if (p + 1 >= token.size()) return false;
    const std::string_view cifre = senza_chiusura(token[p + 1].testo);
    // The empty test comes first because zero digits in zero bytes would otherwise pass as digits
    // only.
    if (cifre.empty() || conta_cifre(cifre) != cifre.size()) return false;
    if (!validators::targa_cantonale("AG " + std::string(cifre))) return false;
    // In "AG 5000 Aarau", a registered postcode followed by a known locality reads as an address,
    // so the number is not taken as a plate.
    const bool indirizzo = npa_registrato(cifre) && p + 2 < token.size() &&
                           localita::e_localita(senza_virgolette(token[p + 2].testo));
    return !indirizzo;
}

// The French general assembly: "notre AG", "AG ordinaire", "AG du 12 mai" after a short name.
bool ag_assemblea(std::span<const testo::TokenParola> token, std::size_t p, std::size_t n) {
    const bool prima =
        p >= 1 && in_elenco(PRIMA_DI_AG, minuscolo_senza_virgolette(token[p - 1].testo));
    const std::string seguente =
        p + 1 < token.size() ? minuscolo_senza_virgolette(token[p + 1].testo) : std::string();
    const bool dopo = p + 1 < token.size() && in_elenco(DOPO_AG, seguente);
    // A word before AG from PRIMA_DI_AG decides alone; a word after it counts only with fewer than
    // two name words. "Muster AG ordinaire" is thus an assembly, while "Muster Bau AG ordinaire"
    // remains a company.
    if (dopo) return prima || n < 2;
    // A word such as "du" is too common to decide by itself, so the token after it must start with
    // a digit.
    const bool data = in_elenco(DATA_DOPO_AG, seguente) && p + 2 < token.size() &&
                      comincia_con_cifra(senza_virgolette(token[p + 2].testo));
    return prima || (data && n < 2);
}

// "Aarau AG", "5000 Aarau AG": the canton code after a locality.
bool ag_cantone(std::span<const testo::TokenParola> token, std::size_t s, std::size_t p,
                std::size_t n) {
    std::vector<std::size_t> nomi;
    for (std::size_t j = s; j < p; ++j) {
        if (classe_parola(token[j].testo) == ClasseParola::nome) nomi.push_back(j);
    }
    // Tries the last one, two and three name words as a place, since a locality can have several
    // words.
    for (std::size_t k = 1; k <= 3 && k <= nomi.size(); ++k) {
        const std::size_t primo = nomi.size() - k;
        std::string unite;
        for (std::size_t q = primo; q < nomi.size(); ++q) {
            if (!unite.empty()) unite.push_back(' ');
            unite.append(testo::senza_finali(senza_virgolette(token[nomi[q]].testo), U",."));
        }
        if (!localita::e_localita(unite)) continue;
        // The place must be the whole name. With "Muster Aarau AG", n is 2 and "Aarau" matches at
        // k = 1, so this test fails and the name can still be a company's.
        if (k == n) return true;
        // The postcode is looked up in the whole line, so it may stand before s, where the name
        // begins.
        if (nomi[primo] >= 1 && npa_registrato(token[nomi[primo] - 1].testo)) return true;
    }
    return false;
}

}  // namespace

// Does not check that the token at posizione is AG; the caller must have done so. parole_nome is
// the caller's count of name words and may be 0 when AG stands alone on its line.
bool ag_non_societa(std::span<const testo::TokenParola> token, std::size_t inizio,
                    std::size_t posizione, std::size_t parole_nome) {
    if (posizione >= token.size()) return false;
    return ag_targa(token, posizione) || ag_assemblea(token, posizione, parole_nome) ||
           ag_cantone(token, inizio, posizione, parole_nome);
}

// Returns the number of name words when the whole line, of one to three tokens, can be a company
// name, and nothing otherwise. Connectors are allowed but not counted: "Muster und Partner" gives
// 2.
std::optional<std::size_t> riga_nome_azienda(std::span<const testo::ParolaPagina* const> parole,
                                             std::span<const testo::TokenParola> token) {
    if (token.empty() || token.size() > 3) return std::nullopt;
    // The last word must be free of closing punctuation, since the name has to run on to the next
    // line.
    const std::string_view ultima = token.back().testo;
    if (chiude_elenco(ultima) || ultima.ends_with('.') || interrompe_nome(ultima))
        return std::nullopt;
    std::size_t nomi = 0;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const std::string_view t = token[i].testo;
        if (i > 0 && parole_staccate(parole, token[i - 1], token[i])) return std::nullopt;
        const std::string_view chiusa = senza_chiusura(t);
        // A line with a form of its own already yields a name there and must not be lent to
        // another line.
        if (forma_una_parola(chiusa) || forma_iniziale(chiusa)) return std::nullopt;
        switch (classe_parola(t)) {
            case ClasseParola::arresto:
                return std::nullopt;
            case ClasseParola::congiunzione:
                // A connector has to join two words, so it may be neither first nor last.
                if (i == 0 || i + 1 == token.size()) return std::nullopt;
                break;
            case ClasseParola::nome:
                if (non_maiuscola(t)) return std::nullopt;
                ++nomi;
                break;
        }
    }
    if (nomi == 0) return std::nullopt;
    // A given name makes the line a person's name.
    if (std::ranges::any_of(
            token, [](const testo::TokenParola& t) { return testo::nucleo_in_elenco(t.testo); }))
        return std::nullopt;
    return nomi;
}

}  // namespace velocarta::aziende
