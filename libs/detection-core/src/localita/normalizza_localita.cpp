#include "localita/normalizza_localita.hpp"

#include <array>

#include "testo/unicode.hpp"

namespace velocarta::localita {

namespace {

// Indexed by code point minus U+00E0; 0 drops the character (æ ð ÷ ø ý þ ÿ). It differs from the
// word fold of testo/normalizza.cpp on purpose: the locality tables hold a-z only, so ý and ÿ go.
constexpr std::array<char, 32> piega{
    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c',  // à á â ã ä å æ ç
    'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // è é ê ë ì í î ï
    0,   'n', 'o', 'o', 'o', 'o', 'o', 0,    // ð ñ ò ó ô õ ö ÷
    0,   'u', 'u', 'u', 'u', 0,   0,   0,    // ø ù ú û ü ý þ ÿ
};

}  // namespace

std::string normalizza_localita(std::string_view testo) {
    const std::string minuscole = testo::minuscolo(testo);
    std::string risultato;
    risultato.reserve(minuscole.size());
    for (std::size_t pos = 0; pos < minuscole.size();) {
        const char32_t c = testo::prossimo_carattere(minuscole, pos);
        if (c >= 'a' && c <= 'z') {
            risultato.push_back(static_cast<char>(c));
        } else if (c >= 0xE0 && c <= 0xFF && piega[c - 0xE0] != 0) {
            risultato.push_back(piega[c - 0xE0]);
        }
    }
    return risultato;
}

std::vector<std::string> parole_normalizzate(std::string_view testo) {
    std::vector<std::string> parti;
    std::size_t inizio = 0;
    for (std::size_t pos = 0; pos <= testo.size(); ++pos) {
        if (pos < testo.size() && testo[pos] != '-' && testo[pos] != '/') continue;
        std::string parte = normalizza_localita(testo.substr(inizio, pos - inizio));
        if (!parte.empty()) parti.push_back(std::move(parte));
        inizio = pos + 1;
    }
    return parti;
}

}  // namespace velocarta::localita
