/*
 * Finds the first and last characters of UTF-8 text and trims white space at its ends, decoding
 * whole characters with prossimo_carattere, which moves the position past what it read. The trims
 * return views into the given text, which must outlive them.
 */
#include "testo/spazi.hpp"

#include "testo/unicode.hpp"

namespace velocarta::testo {

std::size_t inizio_ultimo_carattere(std::string_view testo) {
    // Without this, size() - 1 would wrap around.
    if (testo.empty()) return 0;
    // Continuation bytes are 10xxxxxx; at most three of them follow a lead byte.
    std::size_t inizio = testo.size() - 1;
    for (int passi = 0;
         passi < 3 && inizio > 0 && (static_cast<unsigned char>(testo[inizio]) & 0xC0) == 0x80;
         ++passi) {
        --inizio;
    }
    // A damaged sequence decodes as one replacement character per byte: then only the last
    // byte is the last character.
    std::size_t pos = inizio;
    prossimo_carattere(testo, pos);
    // For bytes C3 A9 A9 the walk back stops at 0, but decoding there ends at 2, not 3, so the
    // stray last byte at 2 is the answer.
    return pos == testo.size() ? inizio : testo.size() - 1;
}

std::optional<char32_t> primo_carattere(std::string_view testo) {
    if (testo.empty()) return std::nullopt;
    std::size_t pos = 0;
    return prossimo_carattere(testo, pos);
}

std::optional<char32_t> ultimo_carattere(std::string_view testo) {
    if (testo.empty()) return std::nullopt;
    std::size_t pos = inizio_ultimo_carattere(testo);
    return prossimo_carattere(testo, pos);
}

bool inizia_con_spazio(std::string_view testo) {
    const auto c = primo_carattere(testo);
    return c && e_spazio_bianco(*c);
}

bool finisce_con_spazio(std::string_view testo) {
    const auto c = ultimo_carattere(testo);
    return c && e_spazio_bianco(*c);
}

std::string_view senza_spazi_finali(std::string_view testo) {
    while (!testo.empty()) {
        const std::size_t inizio = inizio_ultimo_carattere(testo);
        std::size_t pos = inizio;
        if (!e_spazio_bianco(prossimo_carattere(testo, pos))) break;
        // Cutting at a character's start removes a multi-byte blank whole.
        testo = testo.substr(0, inizio);
    }
    return testo;
}

std::string_view senza_spazi(std::string_view testo) {
    std::size_t inizio = 0;
    while (inizio < testo.size()) {
        std::size_t pos = inizio;
        if (!e_spazio_bianco(prossimo_carattere(testo, pos))) break;
        inizio = pos;
    }
    // In an all-blank text inizio equals size(), which substr accepts, giving an empty view.
    return senza_spazi_finali(testo.substr(inizio));
}

}  // namespace velocarta::testo
