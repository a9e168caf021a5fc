/*
 * Turns a written card number into its bare digits, or refuses it. One pass over the characters
 * fills two fixed buffers, the digits and the sizes of the groups between separators. The grouping
 * is checked first, then the circuit's prefix and length, then the Luhn sum, and a string is built
 * only for an accepted number.
 */
#include "validators/carta.hpp"

#include <algorithm>

#include "testo/unicode.hpp"
#include "validators/compatto.hpp"

namespace velocarta::validators {

namespace {

// The longest number of any circuit: the buffer never needs more.
constexpr std::size_t CARTA_MASSIMA = 19;
// A circuit with a longer number fails the build here; otherwise carta_valida would refuse its
// numbers before ever looking at the circuit.
static_assert(std::ranges::all_of(CIRCUITI_CARTA, [](const CircuitoCarta& circuito) {
    return std::ranges::max(circuito.lunghezze) <= CARTA_MASSIMA;
}));
// The groups a card number is written in; more is no card.
constexpr std::size_t GRUPPI_MASSIMI = CARTA_MASSIMA;

// Needs at least one group, since it reads the last. A single group passes at any size because
// circuito_noto checks the total later; 4-4-4-4-3 passes too, while 4-4-5 does not.
bool gruppi_ammessi(std::span<const std::size_t> lunghezze) {
    if (lunghezze.size() == 1) return true;
    if (lunghezze.size() == 3 && lunghezze[0] == 4 && lunghezze[1] == 6 && lunghezze[2] == 5)
        return true;
    const auto ultimo = lunghezze.back();
    if (ultimo < 1 || ultimo > 4) return false;
    return std::ranges::all_of(lunghezze.first(lunghezze.size() - 1),
                               [](std::size_t n) { return n == 4; });
}

bool circuito_noto(std::string_view cifre) {
    return std::ranges::any_of(CIRCUITI_CARTA, [&](const CircuitoCarta& circuito) {
        return std::ranges::find(circuito.lunghezze, cifre.size()) != circuito.lunghezze.end() &&
               std::ranges::any_of(circuito.prefissi,
                                   [&](std::string_view p) { return cifre.starts_with(p); });
    });
}

// Doubles every second digit from the right, leaving the last digit as it is. A doubled 8 gives
// 16, and 16 - 9 = 7 equals the sum of its digits 1 + 6.
bool luhn(std::string_view cifre) {
    unsigned somma = 0;
    bool raddoppia = false;
    for (auto it = cifre.rbegin(); it != cifre.rend(); ++it) {
        unsigned d = static_cast<unsigned>(*it - '0');
        if (raddoppia) {
            d *= 2;
            if (d > 9) d -= 9;
        }
        somma += d;
        raddoppia = !raddoppia;
    }
    return somma % 10 == 0;
}

}  // namespace

std::optional<std::string> carta_valida(std::string_view testo) {
    // Any character but a digit or a separator refuses the text, so the first one decides most.
    const char32_t primo = caratteri_iniziali<1>(testo, U'-').caratteri[0];
    if (primo < '0' || primo > '9') return std::nullopt;
    std::array<std::size_t, GRUPPI_MASSIMI> gruppi{};
    std::size_t numero_gruppi = 0;
    std::size_t corrente = 0;
    std::array<char, CARTA_MASSIMA> cifre{};
    std::size_t numero_cifre = 0;
    bool altro = false;  // a character that is neither digit nor separator
    // Ends the current group. An empty group is ignored, so leading, trailing or repeated
    // separators add nothing; false means that the group table is full.
    const auto chiudi = [&] {
        if (corrente == 0) return true;
        if (numero_gruppi == gruppi.size()) return false;
        gruppi[numero_gruppi++] = corrente;
        corrente = 0;
        return true;
    };
    for (std::size_t pos = 0; pos < testo.size();) {
        const char32_t c = testo::prossimo_carattere(testo, pos);
        if (testo::e_spazio_bianco(c) || c == '-') {
            if (!chiudi()) return std::nullopt;
            continue;
        }
        ++corrente;
        if (c < '0' || c > '9') {
            altro = true;
        } else if (numero_cifre < cifre.size()) {
            cifre[numero_cifre++] = static_cast<char>(c);
        } else {
            return std::nullopt;  // more digits than any circuit allows
        }
    }
    // The last group may have no separator after it, so it is closed here.
    if (!chiudi() || numero_gruppi == 0) return std::nullopt;
    if (!gruppi_ammessi(std::span<const std::size_t>(gruppi).first(numero_gruppi)))
        return std::nullopt;
    if (altro) return std::nullopt;
    const std::string_view numero(cifre.data(), numero_cifre);
    if (!circuito_noto(numero) || !luhn(numero)) return std::nullopt;
    return std::string(numero);
}

}  // namespace velocarta::validators
