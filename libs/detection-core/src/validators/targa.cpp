#include "validators/targa.hpp"

#include <algorithm>
#include <array>

#include "localita/sigle_cantoni.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"
#include "validators/compatto.hpp"

namespace velocarta::validators {

namespace {

constexpr std::array<std::string_view, 3> SIGLE_DIPLOMATICHE{"CD", "CC", "AT"};

// 1..massimo characters, all ASCII digits.
bool numero_targa(std::string_view testo, std::size_t massimo) {
    return !testo.empty() && testo.size() <= massimo &&
           std::ranges::all_of(testo, [](char c) { return c >= '0' && c <= '9'; });
}

// The text's pieces between the given separators, empty pieces skipped, into `pezzi`; the count,
// or one more than its size when the text has more pieces.
template <std::size_t N, typename Separatore>
std::size_t dividi_pezzi(std::string_view testo, std::array<std::string_view, N>& pezzi,
                         Separatore separatore) {
    std::size_t n = 0;
    std::size_t inizio = 0;
    for (std::size_t pos = 0; pos <= testo.size();) {
        const std::size_t qui = pos;
        bool fine_pezzo = true;
        if (pos < testo.size()) {
            fine_pezzo = separatore(testo::prossimo_carattere(testo, pos));
        } else {
            ++pos;
        }
        if (!fine_pezzo) continue;
        if (qui > inizio) {
            if (n == N) return N + 1;
            pezzi[n++] = testo.substr(inizio, qui - inizio);
        }
        inizio = pos;
    }
    return n;
}

// White-space words, as dividi_parole gives them, without allocating.
template <std::size_t N>
std::size_t dividi_in_parole(std::string_view testo, std::array<std::string_view, N>& parole) {
    return dividi_pezzi(testo, parole, [](char32_t c) { return testo::e_spazio_bianco(c); });
}

}  // namespace

bool targa_cantonale(std::string_view testo) {
    // The first piece must be a canton code, in capitals.
    const char32_t primo = caratteri_iniziali<1>(testo, U'-').caratteri[0];
    if (primo < U'A' || primo > U'Z') return false;
    std::array<std::string_view, 2> pezzi;
    const auto n = dividi_pezzi(testo, pezzi,
                                [](char32_t c) { return c == '-' || testo::e_spazio_bianco(c); });
    return n == 2 && localita::sigla_cantone(pezzi[0]) && numero_targa(pezzi[1], 7);
}

bool targa_speciale(std::string_view testo) {
    // Every special plate begins with "M" or a canton code: spare other texts the split.
    const char32_t primo = caratteri_iniziali<1>(testo).caratteri[0];
    if (primo < U'A' || primo > U'Z') return false;
    std::array<std::string_view, 3> parole;
    const auto n = dividi_in_parole(testo, parole);
    if (n == 2) return parole[0] == "M" && numero_targa(parole[1], 6);  // military
    if (n != 3) return false;
    if (!localita::sigla_cantone(parole[0])) return false;
    if (parole[2] == "U") return numero_targa(parole[1], 5);  // professional
    // Diplomatic: the number is two digit groups around one dot.
    if (std::ranges::find(SIGLE_DIPLOMATICHE, parole[2]) == SIGLE_DIPLOMATICHE.end()) return false;
    const auto punto = parole[1].find('.');
    if (punto == std::string_view::npos) return false;
    const auto prima = parole[1].substr(0, punto);
    const auto dopo = parole[1].substr(punto + 1);
    return numero_targa(prima, prima.size()) && numero_targa(dopo, dopo.size());
}

}  // namespace velocarta::validators
