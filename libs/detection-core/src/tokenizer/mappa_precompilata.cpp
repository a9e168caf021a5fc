/*
 * Decodes a compiled character map and rewrites text with it. leggi checks the bytes and splits
 * them into trie units and replacement strings. normalizza then walks the text, looking up plain
 * ASCII directly and passing other stretches to normalizza_regione, which cuts them into grapheme
 * clusters with ICU. Both rely on sostituzione, which walks the trie and returns a view into the
 * stored strings; a damaged verdict there stops the whole run with false.
 */
#include "tokenizer/mappa_precompilata.hpp"

#include "tokenizer/utf8.hpp"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <cstring>
#include <memory>

namespace velocarta::tokenizer {

namespace {

// The darts-clone unit layout.
bool ha_foglia(std::uint32_t unita) {
    return ((unita >> 8) & 1U) == 1U;
}
std::uint32_t valore(std::uint32_t unita) {
    return unita & 0x7FFF'FFFFU;
}
// Bit 31 is kept so that a unit with that bit set can never equal a byte: 0x80000041 stays as it
// is, differs from 0x41, and the walk stops.
std::uint32_t etichetta(std::uint32_t unita) {
    return unita & (0x8000'0000U | 0xFFU);
}
// Bit 9 selects a wider step by shifting the offset 8 more places: 0x0C00 gives 3, 0x0E00 gives
// 768.
std::uint32_t scarto(std::uint32_t unita) {
    return (unita >> 10) << ((unita & (1U << 9)) >> 6);
}

// A character break iterator for each thread: opening one costs far more than a short word.
struct IteratoreGrafemi {
    UBreakIterator* iteratore = nullptr;
    // Kept between calls so that utext_openUTF8 can reuse it instead of allocating.
    UText* testo = nullptr;
    IteratoreGrafemi() {
        UErrorCode stato = U_ZERO_ERROR;
        iteratore = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &stato);
        // A null iterator makes every later normalizza_regione call on this thread return false.
        if (U_FAILURE(stato)) iteratore = nullptr;
    }
    ~IteratoreGrafemi() {
        if (testo != nullptr) utext_close(testo);
        if (iteratore != nullptr) ubrk_close(iteratore);
    }
    IteratoreGrafemi(const IteratoreGrafemi&) = delete;
    IteratoreGrafemi& operator=(const IteratoreGrafemi&) = delete;
};

bool e_ascii(unsigned char byte) {
    return byte < 0x80;
}

}  // namespace

std::expected<MappaPrecompilata, std::string> MappaPrecompilata::leggi(std::string_view byte) {
    if (byte.size() < 4) return std::unexpected(std::string("meno di 4 byte"));
    const auto* dati = reinterpret_cast<const unsigned char*>(byte.data());
    // Bytes 08 00 00 00 mean an 8-byte trie: two units, with the strings starting at byte 12.
    const std::uint32_t dimensione_trie =
        static_cast<std::uint32_t>(dati[0]) | static_cast<std::uint32_t>(dati[1]) << 8 |
        static_cast<std::uint32_t>(dati[2]) << 16 | static_cast<std::uint32_t>(dati[3]) << 24;
    if (dimensione_trie > byte.size() - 4)
        return std::unexpected(std::string("trie più lungo della mappa"));
    // Zero is refused because sostituzione reads trie_[0] without a check.
    if (dimensione_trie % 4 != 0 || dimensione_trie == 0)
        return std::unexpected(std::string("dimensione del trie non multipla di 4"));
    MappaPrecompilata mappa;
    mappa.trie_.resize(dimensione_trie / 4);
    // Built byte by byte, so neither the host's byte order nor the alignment of the input matters.
    for (std::size_t i = 0; i < mappa.trie_.size(); ++i) {
        const unsigned char* u = dati + 4 + 4 * i;
        mappa.trie_[i] = static_cast<std::uint32_t>(u[0]) | static_cast<std::uint32_t>(u[1]) << 8 |
                         static_cast<std::uint32_t>(u[2]) << 16 |
                         static_cast<std::uint32_t>(u[3]) << 24;
    }
    mappa.sostituzioni_.assign(byte.substr(4 + dimensione_trie));
    if (!utf8_valido(mappa.sostituzioni_))
        return std::unexpected(std::string("sostituzioni non in UTF-8 valido"));
    return mappa;
}

// Each byte is XORed into the position to find its unit, whose label must equal the byte; the
// unit's offset then gives the base for the next one. The first leaf met ends the walk, so with
// keys "a" and "ab" the text "ab" gives the replacement of "a".
MappaPrecompilata::Ricerca MappaPrecompilata::sostituzione(std::string_view pezzo,
                                                           std::string_view& trovata) const {
    std::size_t posizione = scarto(trie_[0]);
    for (const char carattere : pezzo) {
        const auto byte = static_cast<unsigned char>(carattere);
        // Label zero leads to a key's value, so NUL cannot be part of a key.
        if (byte == 0) return Ricerca::assente;
        posizione ^= byte;
        if (posizione >= trie_.size()) return Ricerca::assente;
        const std::uint32_t unita = trie_[posizione];
        if (etichetta(unita) != byte) return Ricerca::assente;
        posizione ^= scarto(unita);
        if (ha_foglia(unita)) {
            // The leaf flag promised a value, so a bad index here means damage, not a missing key.
            if (posizione >= trie_.size()) return Ricerca::danneggiata;
            const std::size_t inizio = valore(trie_[posizione]);
            // An offset equal to the size is accepted and gives an empty replacement, which drops
            // the matched text.
            if (inizio > sostituzioni_.size()) return Ricerca::danneggiata;
            // A replacement that starts inside a character would cut it.
            if (inizio < sostituzioni_.size() &&
                (static_cast<unsigned char>(sostituzioni_[inizio]) & 0xC0) == 0x80)
                return Ricerca::danneggiata;
            const std::size_t nul = sostituzioni_.find('\0', inizio);
            const std::size_t fine = nul == std::string::npos ? sostituzioni_.size() : nul;
            trovata = std::string_view(sostituzioni_).substr(inizio, fine - inizio);
            return Ricerca::trovata;
        }
    }
    return Ricerca::assente;
}

bool MappaPrecompilata::normalizza_regione(std::string_view regione, std::string& uscita) const {
    thread_local IteratoreGrafemi grafemi;
    if (grafemi.iteratore == nullptr) return false;
    UErrorCode stato = U_ZERO_ERROR;
    grafemi.testo = utext_openUTF8(grafemi.testo, regione.data(),
                                   static_cast<std::int64_t>(regione.size()), &stato);
    if (U_FAILURE(stato)) return false;
    ubrk_setUText(grafemi.iteratore, grafemi.testo, &stato);
    if (U_FAILURE(stato)) return false;

    // For UTF-8 text ICU's boundaries are byte offsets, so they can index "regione" directly.
    std::int32_t inizio = ubrk_first(grafemi.iteratore);
    for (std::int32_t fine = ubrk_next(grafemi.iteratore); fine != UBRK_DONE;
         inizio = fine, fine = ubrk_next(grafemi.iteratore)) {
        const std::string_view grafema = regione.substr(static_cast<std::size_t>(inizio),
                                                        static_cast<std::size_t>(fine - inizio));
        std::string_view sostituto;
        if (grafema.size() < 6) {
            const Ricerca esito = sostituzione(grafema, sostituto);
            if (esito == Ricerca::danneggiata) return false;
            if (esito == Ricerca::trovata) {
                uscita += sostituto;
                continue;
            }
        }
        // Long clusters come here, and so do short ones with no key at their start. In the latter
        // the first character cannot match any more, but later ones may have keys of their own.
        for (std::size_t pos = 0; pos < grafema.size();) {
            const std::size_t lunghezza = lunghezza_carattere(grafema, pos);
            const std::string_view carattere = grafema.substr(pos, lunghezza);
            const Ricerca esito = sostituzione(carattere, sostituto);
            if (esito == Ricerca::danneggiata) return false;
            uscita += esito == Ricerca::trovata ? sostituto : carattere;
            pos += lunghezza;
        }
    }
    return true;
}

bool MappaPrecompilata::normalizza(std::string_view testo, std::string& uscita) const {
    // Two ASCII characters in a row (other than CR LF) always meet at a cluster boundary, so runs
    // of plain ASCII are looked up byte by byte and only the stretches around other characters go
    // through the break iterator.
    std::size_t pos = 0;
    while (pos < testo.size()) {
        const auto byte = static_cast<unsigned char>(testo[pos]);
        const bool ultimo = pos + 1 == testo.size();
        if (e_ascii(byte) && (ultimo || (e_ascii(static_cast<unsigned char>(testo[pos + 1])) &&
                                         !(byte == '\r' && testo[pos + 1] == '\n')))) {
            std::string_view sostituto;
            const std::string_view carattere = testo.substr(pos, 1);
            const Ricerca esito = sostituzione(carattere, sostituto);
            if (esito == Ricerca::danneggiata) return false;
            uscita += esito == Ricerca::trovata ? sostituto : carattere;
            ++pos;
            continue;
        }
        // In "abéz!" the "a" is looked up directly, "béz" forms one region, and "!" is direct
        // again. A letter next to a non-ASCII character joins the region because a combining mark
        // may attach to it.
        std::size_t fine = pos + 1;
        while (fine < testo.size()) {
            const auto qui = static_cast<unsigned char>(testo[fine]);
            const auto prima = static_cast<unsigned char>(testo[fine - 1]);
            // The cut falls between two ASCII bytes, so it never splits a character; CR LF stays
            // whole because it is one cluster.
            if (e_ascii(qui) && e_ascii(prima) && !(prima == '\r' && qui == '\n')) break;
            ++fine;
        }
        if (!normalizza_regione(testo.substr(pos, fine - pos), uscita)) return false;
        pos = fine;
    }
    return true;
}

}  // namespace velocarta::tokenizer
