/*
 * Decides whether the records behind a label begin with a value and how many of them belong to it.
 * The shape of the first core fixes the length, the cores of that many records are joined with
 * blanks, and the joined text is tested against the label's rule bits. The length is settled
 * before the rules run and is not shortened to satisfy them: a value that fails is refused whole.
 * The joined text serves the tests alone; the caller receives a record count.
 */
#include "riferimenti/forma_valore.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "riferimenti/etichette_riferimento.hpp"
#include "riferimenti/forme_numero.hpp"
#include "testo/classi_ascii.hpp"
#include "testo/elenchi_parole.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::riferimenti {

namespace {

// Capital codes that are units, currencies, list words or other identifiers, never the
// letters of a file number.
constexpr std::array<std::string_view, 22> SIGLE_ESCLUSE{
    "FR",  "NR",  "NO",  "QR",  "MM",  "CM",  "KM",  "KG",  "CHF", "EUR", "USD",
    "SFR", "ART", "ABS", "AHV", "AVS", "UID", "TEL", "FAX", "PDF", "ISO", "SMS",
};

bool gruppo_breve(std::optional<std::string_view> nucleo) {
    return nucleo && nucleo->size() <= 4 && testo::solo_cifre(*nucleo);
}

// Compared with the original text, since "–" and "—" have no core while "-" and "/" do. "1 - 2"
// therefore joins to five characters and "1 – 2" to "1 2", three, which matters to the length
// rules.
bool trattino(std::string_view testo) {
    return testo == "-" || testo == "/" || testo == "–" || testo == "—";
}

// The value's records: 0 when no value begins here.
std::size_t lunghezza_valore(std::span<const TokenRiferimento* const> token, std::string_view c0,
                             std::uint16_t regole) {
    const std::size_t n = token.size();
    if (!testo::ha_cifra_ascii(c0)) {
        // Letters first: a capital code and a number (AZ 12345, AZ 12 345).
        if (n < 2 || !sigla_maiuscola(c0)) return 0;
        const auto c1 = nucleo_di(token, 1);
        // The number needs two digits and must not be a date, so "AZ 5" gives no value. "AZ 12
        // 345" takes three records because both groups have at most four digits; "AZ 12345" takes
        // two.
        if (!c1 || testo::conta_cifre(*c1) < 2 || e_data(*c1)) return 0;
        return n >= 3 && gruppo_breve(c1) && gruppo_breve(nucleo_di(token, 2)) ? 3 : 2;
    }
    if (n == 1) return 1;
    if (n >= 3 && (regole & regola::elenco) == 0 && trattino(token[1]->testo)) {
        // 123 - 456: a list label reads the dash as between two values instead.
        const auto c2 = nucleo_di(token, 2);
        // If the part behind the dash is a date or has no digit, the value ends before the dash:
        // "123 - 01.02.2020" yields 123 alone.
        return c2 && testo::ha_cifra_ascii(*c2) && !e_data(*c2) ? 3 : 1;
    }
    // The first core holds a digit here, so this can match codes like B1 but not AZ: "B1 12 345"
    // takes three records, "B1 12345" just the first.
    return sigla_maiuscola(c0) && n >= 3 && gruppo_breve(nucleo_di(token, 1)) &&
                   gruppo_breve(nucleo_di(token, 2))
               ? 3
               : 1;
}

bool regole_soddisfatte(std::string_view valore, std::string_view c0, std::size_t lunghezza,
                        std::string_view grezzo, std::uint16_t regole) {
    const auto ha = [regole](std::uint16_t bit) { return (regole & bit) != 0; };
    const std::size_t caratteri = testo::conta_caratteri(valore);
    if (!ha(regola::elenco | regola::senza_lettere | regola::dalla_etichetta) &&
        testo::conta_cifre(valore) < 2)
        return false;
    // Needs the original text: the core of "12." is "12", which no longer shows the period.
    if (ha(regola::maiuscola_non_elenco) && numero_elenco(grezzo)) return false;
    if (ha(regola::lettera_e_cifre) &&
        !(testo::ha_lettera_ascii(valore) && testo::conta_cifre(valore) >= 2 && caratteri > 3))
        return false;
    if (ha(regola::senza_lettere) && !(lunghezza == 1 && !testo::ha_lettera_ascii(c0)))
        return false;
    // Joining blanks count as characters. "1234" is refused and "12345" passes.
    if (ha(regola::oltre_quattro) && caratteri <= 4) return false;
    if (ha(regola::conto_postale) && !(lunghezza == 1 && forma_conto_postale(c0))) return false;
    // Applies to a single record: "2019" is refused, while "2019 - 45" spans three and passes.
    if (ha(regola::non_anno) && lunghezza == 1 && testo::anno_moderno(c0)) return false;
    // "123" and "4/5" pass; "45" is too short and "A123" begins with a letter.
    if (ha(regola::primo_lungo) &&
        !((c0.size() > 2 || c0.find_first_of("./") != std::string_view::npos) &&
          (!testo::ha_lettera_ascii(c0) || testo::cifra(c0.front()))))
        return false;
    return true;
}

}  // namespace

std::optional<std::string_view> nucleo_di(std::span<const TokenRiferimento* const> token,
                                          std::size_t i) {
    // An index past the end gives an absent core, so callers can look ahead, or start on an empty
    // list, without checking first.
    if (i >= token.size()) return std::nullopt;
    return nucleo_riferimento(token[i]->testo);
}

EsitoValore forma_valore(std::span<const TokenRiferimento* const> token, std::uint16_t regole) {
    const auto c0 = nucleo_di(token, 0);
    if (!c0 || e_data(*c0)) return {};
    const std::size_t lunghezza = lunghezza_valore(token, *c0, regole);
    if (lunghezza == 0) return {};
    std::string valore;
    for (std::size_t i = 0; i < lunghezza; ++i) {
        const auto nucleo = nucleo_di(token, i);
        if (!nucleo) continue;  // a dash that is no core ("–")
        if (!valore.empty()) valore.push_back(' ');
        valore.append(*nucleo);
    }
    if (!regole_soddisfatte(valore, *c0, lunghezza, token[0]->testo, regole)) return {};
    return {true, lunghezza};
}

bool sigla_maiuscola(std::string_view testo) {
    const std::size_t lettere =
        static_cast<std::size_t>(std::ranges::find_if_not(testo, testo::lettera) - testo.begin());
    const std::string_view sigla = testo.substr(0, lettere);
    const std::string_view resto = testo.substr(lettere);
    if (sigla.empty() || sigla.size() > 3 || !std::ranges::all_of(sigla, testo::maiuscola))
        return false;
    if (!resto.empty() && !(resto.size() == 1 && testo::cifra(resto[0]))) return false;
    // The letters are looked up without the digit, so "NO1" is refused like "NO".
    return !testo::in_elenco(SIGLE_ESCLUSE, sigla);
}

bool forma_conto_postale(std::string_view testo) {
    if (std::ranges::count(testo, '-') != 2) return false;
    const auto parti = testo::dividi_su_carattere(testo, U'-');
    return parti.size() == 3 && parti[0].size() == 2 && testo::solo_cifre(parti[0]) &&
           parti[1].size() <= 6 && testo::solo_cifre(parti[1]) && parti[2].size() == 1 &&
           testo::solo_cifre(parti[2]);
}

bool numero_elenco(std::string_view testo) {
    if (testo.empty() || testo.size() > 3 || !testo.ends_with('.')) return false;
    testo = testo::senza_punti_finali(testo);
    // The size is tested again after stripping because "..." leaves nothing.
    return (testo.size() == 1 || testo.size() == 2) && testo::solo_cifre(testo);
}

}  // namespace velocarta::riferimenti
