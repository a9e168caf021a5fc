/*
 * Finds personal data in a file name by its shape, and for IBANs by checksum, and appends each hit
 * as a range of the name with its class. The digit, IBAN and UID detectors scan the folded
 * characters, so their hits go back to name positions through intervallo_nel_nome. The plate and
 * e-mail detectors scan the name itself and store their positions directly. The detectors share
 * nothing but the vector they append to, and none looks at what is already in it, so ranges from
 * different detectors can overlap.
 */
#include "blocco/rilevatori_nome_file.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "localita/sigle_cantoni.hpp"
#include "testo/classi_ascii.hpp"
#include "testo/unicode.hpp"
#include "validators/iban.hpp"

namespace velocarta::blocco {
namespace {

// Eight digits as a date of birth: DDMMYYYY when the first four read below 1900, else YYYYMMDD;
// nobody born after 2012 has documents of their own in a court file.
bool data_nascita(std::u32string_view cifre) {
    const bool giorno_prima = testo::valore_cifre(cifre.substr(0, 4)) < 1900;
    const auto giorno = testo::valore_cifre(giorno_prima ? cifre.substr(0, 2) : cifre.substr(6, 2));
    const auto mese = testo::valore_cifre(giorno_prima ? cifre.substr(2, 2) : cifre.substr(4, 2));
    const auto anno = testo::valore_cifre(giorno_prima ? cifre.substr(4, 4) : cifre.substr(0, 4));
    return giorno >= 1 && giorno <= 31 && mese >= 1 && mese <= 12 && anno >= 1900 && anno <= 2012;
}

// Expects one whole run of digits: its length picks the case, then the prefix decides. 0791234567
// has ten digits and a 7 after the 0, so it is a phone number; 0041791234567 has thirteen and
// begins with 0041, so it is one too. Any other length or prefix gives no class.
std::optional<std::uint8_t> classe_cifre(std::u32string_view cifre) {
    switch (cifre.size()) {
        case 8:
            if (data_nascita(cifre)) return CLASSE_DATA_NASCITA;
            break;
        case 10:  // a Swiss number with its trunk 0
            if (cifre[0] == U'0' && cifre[1] != U'0') return CLASSE_TELEFONO;
            break;
        case 11:
            if (cifre.starts_with(U"41")) return CLASSE_TELEFONO;
            break;
        case 13:
            if (cifre.starts_with(U"756")) return CLASSE_AVS;
            if (cifre.starts_with(U"0041")) return CLASSE_TELEFONO;
            break;
        default:
            break;
    }
    return std::nullopt;
}

// The countries whose IBANs a Swiss file name carries, with the lengths of the IBAN table.
constexpr std::uint8_t lunghezza_iban(std::string_view paese) {
    // Evaluated at compile time for the table below; a country absent from LUNGHEZZE_IBAN gives 0,
    // which the static_assert refuses.
    const auto riga =
        std::ranges::find(validators::LUNGHEZZE_IBAN, paese, &validators::LunghezzaIban::paese);
    return riga == validators::LUNGHEZZE_IBAN.end() ? 0 : riga->lunghezza;
}
constexpr std::array<validators::LunghezzaIban, 6> PAESI_IBAN{{
    {"AT", lunghezza_iban("AT")},
    {"CH", lunghezza_iban("CH")},
    {"DE", lunghezza_iban("DE")},
    {"FR", lunghezza_iban("FR")},
    {"IT", lunghezza_iban("IT")},
    {"LI", lunghezza_iban("LI")},
}};
// Sizes the fixed buffer in rileva_iban, which is filled up to the country's length without a
// further bounds check.
constexpr std::size_t IBAN_PIU_LUNGO = 27;
// Adding a country that is longer than the buffer, or missing from the IBAN table (length 0),
// stops the build here instead of overrunning the buffer or being silently skipped.
static_assert(std::ranges::all_of(PAESI_IBAN, [](const validators::LunghezzaIban& p) {
    return p.lunghezza > 4 && p.lunghezza <= IBAN_PIU_LUNGO;
}));

// Answers 0 for a country not in PAESI_IBAN, which rileva_iban takes as "no IBAN starts here".
// Both letters are raised to capitals first because the folded name is in lower case and the table
// is not.
std::uint8_t lunghezza_paese(char32_t a, char32_t b) {
    const std::array<char, 2> paese{static_cast<char>(testo::in_maiuscolo(a)),
                                    static_cast<char>(testo::in_maiuscolo(b))};
    const std::string_view codice(paese.data(), paese.size());
    for (const auto& riga : PAESI_IBAN) {
        if (riga.paese == codice) return riga.lunghezza;
    }
    return 0;
}

// The 26 canton codes are ASCII capitals; a lower-cased word's first two characters are one.
bool sigla(char32_t a, char32_t b) {
    // This test must precede the casts to char: a wide character cut down to one byte could
    // otherwise turn into a letter of some canton code.
    if (!testo::minuscola(a) || !testo::minuscola(b)) return false;
    const std::array<char, 2> codice{static_cast<char>(testo::in_maiuscolo(a)),
                                     static_cast<char>(testo::in_maiuscolo(b))};
    return localita::sigla_cantone(std::string_view(codice.data(), codice.size()));
}

// 3 to 6 digits, but not a four-digit year: "ZH 2019" names a year of Zurich files.
bool numero_targa(std::u32string_view testo) {
    // The length and digit tests come first, so valore_cifre only sees four digits. 2019 falls
    // within 1900 to 2100 and is refused, while 1899 and 2101 pass as plate numbers.
    if (testo.size() < 3 || testo.size() > 6 || !std::ranges::all_of(testo, testo::cifra))
        return false;
    if (testo.size() != 4) return true;
    const auto anno = testo::valore_cifre(testo);
    return anno < 1900 || anno > 2100;
}

// `inizio` and `fine` (one past the end) index the name as given. They, not the length of
// `minuscola`, give the range to report.
struct Parola {
    std::uint32_t inizio = 0;
    std::uint32_t fine = 0;
    std::u32string minuscola;
};

std::vector<Parola> parole_minuscole(std::u32string_view nome) {
    std::vector<Parola> parole;
    for (std::size_t i = 0; i < nome.size();) {
        if (separatore_nome(nome[i])) {
            ++i;
            continue;
        }
        Parola parola;
        parola.inizio = static_cast<std::uint32_t>(i);
        // Moves the same index as the outer loop, which therefore has no step of its own; `i` ends
        // on the separator or at the end of the name.
        for (; i < nome.size() && !separatore_nome(nome[i]); ++i)
            testo::aggiungi_minuscolo(parola.minuscola, nome[i]);
        parola.fine = static_cast<std::uint32_t>(i);
        parole.push_back(std::move(parola));
    }
    return parole;
}

// Neither this set nor the domain's holds "@", so both scans in rileva_email stop at a
// neighbouring one.
bool carattere_locale(char32_t c) {
    return testo::e_alfanumerico(c) || c == U'%' || c == U'+' || c == U'-' || c == U'.' ||
           c == U'_';
}
bool carattere_dominio(char32_t c) {
    return testo::e_alfanumerico(c) || c == U'-' || c == U'.';
}

}  // namespace

// Each run is taken at its full length and classified once, so a phone number inside a longer run
// of digits is not reported.
void rileva_numeri(const NomePiegato& piegato, std::vector<IntervalloNome>& trovati) {
    const std::u32string_view c = piegato.caratteri;
    for (std::size_t i = 0; i < c.size();) {
        if (!testo::cifra(c[i])) {
            ++i;
            continue;
        }
        std::size_t fine = i;
        while (fine < c.size() && testo::cifra(c[fine])) ++fine;
        if (const auto classe = classe_cifre(c.substr(i, fine - i)))
            trovati.push_back(intervallo_nel_nome(piegato, i, fine, *classe));
        // Going on after the run keeps its tail from being read as a shorter number.
        i = fine;
    }
}

void rileva_iban(const NomePiegato& piegato, std::vector<IntervalloNome>& trovati) {
    const std::u32string_view c = piegato.caratteri;
    std::array<char, IBAN_PIU_LUNGO> iban{};
    // Written as a sum because c.size() - 4 would wrap around for a name of fewer than four
    // characters. Every position is tried, so an IBAN is also found when letters stand directly
    // before it.
    for (std::size_t i = 0; i + 4 <= c.size(); ++i) {
        if (!testo::minuscola(c[i]) || !testo::minuscola(c[i + 1]) || !testo::cifra(c[i + 2]) ||
            !testo::cifra(c[i + 3]))
            continue;
        const std::size_t lunghezza = lunghezza_paese(c[i], c[i + 1]);
        // The second test keeps c[i + k] inside the name: a Swiss IBAN needs 21 characters from
        // `i`, and with fewer left there can be none.
        if (lunghezza == 0 || i + lunghezza > c.size()) continue;
        bool ascii = true;
        // Stops at the first character that is neither digit nor letter. The buffer is then only
        // partly renewed, which does no harm because the candidate is dropped before the checksum
        // reads it.
        for (std::size_t k = 0; k < lunghezza && ascii; ++k) {
            const char32_t x = c[i + k];
            ascii = testo::cifra(x) || testo::minuscola(x);
            iban[k] = static_cast<char>(testo::in_maiuscolo(x));
        }
        if (!ascii) continue;
        // Only the first `lunghezza` characters are passed, since the rest of the buffer may hold
        // an earlier, longer candidate. A valid IBAN leaves the remainder 1.
        if (validators::mod97_iban(std::string_view(iban.data(), lunghezza)) == 1U)
            trovati.push_back(intervallo_nel_nome(piegato, i, i + lunghezza, CLASSE_IBAN));
    }
}

void rileva_uid(const NomePiegato& piegato, std::vector<IntervalloNome>& trovati) {
    const std::u32string_view c = piegato.caratteri;
    constexpr std::size_t lunghezza = 3 + 9;
    for (std::size_t i = c.find(U"che"); i != std::u32string_view::npos;
         i = c.find(U"che", i + 1)) {
        // Later matches start further right and have even less room, so the search can end here.
        if (i + lunghezza > c.size()) break;
        if (!std::ranges::all_of(c.substr(i + 3, 9), testo::cifra)) continue;
        // A tenth digit means a longer number: che123456789 is taken, che1234567890 is not.
        if (i + lunghezza < c.size() && testo::cifra(c[i + lunghezza])) continue;
        trovati.push_back(intervallo_nel_nome(piegato, i, i + lunghezza, CLASSE_UID));
    }
}

void rileva_targhe(std::u32string_view nome, std::vector<IntervalloNome>& trovati) {
    const auto parole = parole_minuscole(nome);
    for (std::size_t k = 0; k < parole.size(); ++k) {
        const auto& parola = parole[k];
        const std::u32string_view m = parola.minuscola;
        // Words have at least one separator between them, so this bound allows exactly one. In "ZH
        // 123456" the first word ends at 2 and the next starts at 3, which passes; with two spaces
        // it would start at 4 and fail.
        if (m.size() == 2 && sigla(m[0], m[1]) && k + 1 < parole.size() &&
            parole[k + 1].inizio <= parola.fine + 1 && numero_targa(parole[k + 1].minuscola)) {
            trovati.push_back({parola.inizio, parole[k + 1].fine, CLASSE_TARGA});
        } else if (m.size() > 2 && sigla(m[0], m[1]) && numero_targa(m.substr(2))) {
            // The joined form, "ZH123456": what follows the two letters must be a plate number by
            // itself, so "ZH2019" is left alone as a year.
            trovati.push_back({parola.inizio, parola.fine, CLASSE_TARGA});
        }
    }
}

void rileva_email(std::u32string_view nome, std::vector<IntervalloNome>& trovati) {
    for (std::size_t chiocciola = nome.find(U'@'); chiocciola != std::u32string_view::npos;
         chiocciola = nome.find(U'@', chiocciola + 1)) {
        // Widens from the "@" to both sides for as long as the characters may belong to an
        // address.
        std::size_t inizio = chiocciola;
        while (inizio > 0 && carattere_locale(nome[inizio - 1])) --inizio;
        std::size_t fine = chiocciola + 1;
        while (fine < nome.size() && carattere_dominio(nome[fine])) ++fine;
        // Punctuation after the address is not part of it: a domain read as "y.ch-" is cut to
        // "y.ch". The lower bound stops the cut at the "@", so the length of `dominio` below
        // cannot wrap.
        while (fine > chiocciola + 1 &&
               (nome[fine - 1] == U'-' || nome[fine - 1] == U'.' || nome[fine - 1] == U'_'))
            --fine;
        const auto dominio = nome.substr(chiocciola + 1, fine - chiocciola - 1);
        // Tested after the cut, so a domain whose only dot was its last character no longer counts
        // as having one.
        if (inizio == chiocciola || dominio.find(U'.') == std::u32string_view::npos) continue;
        trovati.push_back(
            {static_cast<std::uint32_t>(inizio), static_cast<std::uint32_t>(fine), CLASSE_EMAIL});
    }
}

}  // namespace velocarta::blocco
