/*
 * Checks IBANs in stages, the cheap tests first. inizio_iban looks at the first four characters
 * outside white space and turns most other text away; Compatto then gives the compact form, whose
 * length is compared with the country's entry in LUNGHEZZE_IBAN or with the fixed Swiss length.
 * The mod 97 remainder comes last and must be 1. comincia_come_iban exposes the first stage alone,
 * so a true answer there says nothing about length or check digits.
 */
#include "validators/iban.hpp"

#include <algorithm>

#include "testo/classi_ascii.hpp"
#include "validators/compatto.hpp"

namespace velocarta::validators {

namespace {

// The Swiss IBAN: "CH", two check digits, the five-digit bank number, twelve account characters.
constexpr std::size_t IBAN_CH = 21;

// Every IBAN is longer than its country code and check digits, which iban_valido reads once the
// length matched.
static_assert(std::ranges::all_of(LUNGHEZZE_IBAN,
                                  [](const LunghezzaIban& riga) { return riga.lunghezza > 4; }));
// The bisection in lunghezza_paese needs this order; a row added out of place stops the build
// instead of hiding countries.
static_assert(std::ranges::is_sorted(LUNGHEZZE_IBAN, {}, &LunghezzaIban::paese));

enum class Paese : bool { qualsiasi, svizzera };

// The compact form begins with two ASCII letters ("CH" for the Swiss form, in either case) and
// two digits.
bool inizio_iban(std::string_view testo, Paese paese) {
    const auto iniziali = caratteri_iniziali<4>(testo);
    if (iniziali.numero < 4) return false;
    const auto& [a, b, c, d] = iniziali.caratteri;
    if (paese == Paese::svizzera && !((a == 'C' || a == 'c') && (b == 'H' || b == 'h')))
        return false;
    return testo::lettera(a) && testo::lettera(b) && testo::cifra(c) && testo::cifra(d);
}

std::optional<std::uint8_t> lunghezza_paese(std::string_view paese) {
    const auto riga = std::ranges::lower_bound(LUNGHEZZE_IBAN, paese, {}, &LunghezzaIban::paese);
    // lower_bound gives the first row not below the code, so the unlisted "AA" lands on "AD" and
    // must be told apart here.
    if (riga == LUNGHEZZE_IBAN.end() || riga->paese != paese) return std::nullopt;
    return riga->lunghezza;
}

}  // namespace

std::optional<std::uint32_t> mod97_iban(std::string_view testo) {
    const std::size_t testa = std::min<std::size_t>(4, testo.size());
    std::uint32_t r = 0;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        // Reads from the fifth character and wraps round to the first four: with 21 characters, i
        // = 0 reads index 4 and i = 17 reads index 0.
        const char c = testo[(i + testa) % testo.size()];
        if (testo::cifra(c)) {
            r = (10 * r + static_cast<std::uint32_t>(c - '0')) % 97;
        } else if (testo::lettera(c)) {
            const std::uint32_t valore =
                static_cast<std::uint32_t>(testo::in_minuscolo(c) - 'a') + 10;
            // A letter counts as two decimal digits, A = 10 to Z = 35, so "C" feeds 1 and then 2.
            // Reducing after each digit keeps r below 97.
            r = (10 * r + valore / 10) % 97;
            r = (10 * r + valore % 10) % 97;
        } else {
            return std::nullopt;
        }
    }
    return r;
}

bool iban_valido(std::string_view testo) {
    if (!inizio_iban(testo, Paese::qualsiasi)) return false;
    const auto compatto = Compatto<IBAN_MASSIMO>::da(testo);
    if (!compatto) return false;
    const auto iban = compatto->testo();
    if (!std::ranges::all_of(iban, [](char c) { return testo::cifra(c) || testo::lettera(c); }))
        return false;
    if (iban.size() < 2 || !testo::lettera(iban[0]) || !testo::lettera(iban[1])) return false;
    const auto lunghezza = lunghezza_paese(iban.substr(0, 2));
    if (!lunghezza || iban.size() != *lunghezza) return false;
    if (!testo::cifra(iban[2]) || !testo::cifra(iban[3])) return false;
    return mod97_iban(iban) == 1U;
}

bool iban_ch_valido(std::string_view testo) {
    if (!inizio_iban(testo, Paese::svizzera)) return false;
    const auto compatto = Compatto<IBAN_CH>::da(testo);
    if (!compatto) return false;
    const auto iban = compatto->testo();
    if (iban.size() != IBAN_CH || !iban.starts_with("CH")) return false;
    // The two check digits and the five of the bank number; the twelve account characters after
    // them may be letters.
    if (!std::ranges::all_of(iban.substr(2, 7), testo::cifra)) return false;
    return mod97_iban(iban) == 1U;
}

bool comincia_come_iban(std::string_view testo) {
    return inizio_iban(testo, Paese::qualsiasi);
}

}  // namespace velocarta::validators
