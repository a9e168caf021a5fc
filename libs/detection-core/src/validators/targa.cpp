#include "validators/targa.hpp"

#include <algorithm>
#include <array>

#include "localita/sigle_cantoni.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::validators {

namespace {

constexpr std::array<std::string_view, 3> SIGLE_DIPLOMATICHE{"CD", "CC", "AT"};

// 1..massimo characters, all ASCII digits.
bool numero_targa(std::string_view testo, std::size_t massimo) {
    return !testo.empty() && testo.size() <= massimo &&
           std::ranges::all_of(testo, [](char c) { return c >= '0' && c <= '9'; });
}

// The first character after leading white space is A-Z.
bool inizia_con_maiuscola_ascii(std::string_view testo) {
    for (std::size_t pos = 0; pos < testo.size();) {
        const char32_t c = testo::prossimo_carattere(testo, pos);
        if (!testo::e_spazio_bianco(c)) return c >= 'A' && c <= 'Z';
    }
    return false;
}

}  // namespace

bool targa_cantonale(std::string_view testo) {
    std::array<std::string_view, 2> pezzi;
    std::size_t n = 0;
    std::size_t inizio = 0;
    for (std::size_t pos = 0; pos <= testo.size();) {
        const std::size_t qui = pos;
        bool separatore = true;
        if (pos < testo.size()) {
            const char32_t c = testo::prossimo_carattere(testo, pos);
            separatore = c == '-' || testo::e_spazio_bianco(c);
        } else {
            ++pos;
        }
        if (!separatore) continue;
        if (qui > inizio) {
            if (n == pezzi.size()) return false;  // a third piece
            pezzi[n++] = testo.substr(inizio, qui - inizio);
        }
        inizio = pos;
    }
    return n == 2 && localita::sigla_cantone(pezzi[0]) && numero_targa(pezzi[1], 7);
}

bool targa_speciale(std::string_view testo) {
    // Every special plate begins with "M" or a canton code: spare other texts the split.
    if (!inizia_con_maiuscola_ascii(testo)) return false;
    const auto parole = testo::dividi_parole(testo);
    if (parole.size() == 2) return parole[0] == "M" && numero_targa(parole[1], 6);  // military
    if (parole.size() != 3) return false;
    if (!localita::sigla_cantone(parole[0])) return false;
    if (parole[2] == "U") return numero_targa(parole[1], 5);  // professional
    // Diplomatic: the number is two digit groups around one dot.
    if (std::ranges::find(SIGLE_DIPLOMATICHE, parole[2]) == SIGLE_DIPLOMATICHE.end()) return false;
    const auto parti = testo::dividi_su_carattere(parole[1], U'.');
    return parti.size() == 2 && numero_targa(parti[0], parti[0].size()) && numero_targa(parti[1], parti[1].size());
}

}  // namespace velocarta::validators
