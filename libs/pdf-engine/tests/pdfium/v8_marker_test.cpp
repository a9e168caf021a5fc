/*
 * Checks the search for the byte sequence "v8::", first in memory and then in files.
 * V8MarkerMatcher takes the bytes in chunks and remembers a partial match between calls, which
 * lets scan_for_v8_marker read a file piece by piece without missing a marker that straddles two
 * pieces. The tests therefore place the marker across every split and around the 64 KiB
 * boundaries. Files that cannot be opened or read must give an error with its reason.
 */
#include "pdfium/v8_marker.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/pdf_fixture.hpp"

namespace velocarta::pdf {
namespace {

std::span<const std::uint8_t> byte_di(std::string_view testo) {
    return {reinterpret_cast<const std::uint8_t*>(testo.data()), testo.size()};
}

struct Caso {
    std::string_view byte;
    bool trovato;
    const char* perche;
};
// After a mismatch the current byte may itself begin a new match. In "vv8::" the second v breaks
// the first attempt and starts the one that succeeds; in "v8:v8::" the same happens after three
// matched bytes.
constexpr Caso casi[] = {
    {"v8::", true, "the marker alone"},
    {"xxv8::Isolate", true, "inside other bytes"},
    {"vv8::", true, "preceded by an extra v"},
    {"v8:v8::", true, "preceded by its own first three bytes"},
    {"v8:", false, "its first three bytes at the very end"},
    {"v8;:", false, "a semicolon in third place"},
    {"V8::", false, "a capital V"},
    {"v8:x:", false, "broken by another byte"},
    {"v88::", false, "a second 8"},
    {"", false, "nothing"},
};

TEST(V8MarkerMatcherTest, WholeAndSplitAtEveryPosition) {
    for (const auto& caso : casi) {
        V8MarkerMatcher intero;
        EXPECT_EQ(intero.feed(byte_di(caso.byte)), caso.trovato) << caso.perche;
        // The state carries over from one chunk to the next.
        for (std::size_t taglio = 0; taglio <= caso.byte.size(); ++taglio) {
            // Splits at 0 and at the full length feed one empty chunk, which must leave the state
            // as it was.
            V8MarkerMatcher diviso;
            diviso.feed(byte_di(caso.byte.substr(0, taglio)));
            diviso.feed(byte_di(caso.byte.substr(taglio)));
            // The result is read from found() and not from the second feed, since the marker may
            // already be complete in the first chunk.
            EXPECT_EQ(diviso.found(), caso.trovato) << caso.perche << ", split at " << taglio;
        }
    }
}

TEST(V8MarkerScanTest, FilesReadInChunksOf64KiB) {
    fixture::CartellaTemporanea cartella;
    struct CasoFile {
        std::size_t prima;  // bytes before the text
        std::string_view testo;
        V8Scan atteso;
        const char* perche;
    };
    // A chunk is 65536 bytes. With 65534 bytes before it, "v8" ends the first chunk and "::" opens
    // the second. In the fourth case the extra v is byte 131071, the last of the second chunk, and
    // the real marker begins the third. The filler is x, which cannot start a match.
    constexpr CasoFile casi_file[] = {
        {65534, "v8::", V8Scan::marker_found, "two bytes in each chunk"},
        {65535, "v8::", V8Scan::marker_found, "one byte in the first chunk"},
        {65533, "v8::", V8Scan::marker_found, "one byte in the second chunk"},
        {65536 * 2 - 1, "vv8::", V8Scan::marker_found, "an extra v across the second boundary"},
        {65533, "v8:", V8Scan::clean, "three bytes at the end of the file"},
        {65534, "v8;:", V8Scan::clean, "a near miss across the boundary"},
        {0, "", V8Scan::clean, "an empty file"},
    };
    for (const auto& caso : casi_file) {
        const auto percorso = cartella / "lib.so";
        fixture::scrivi_file(percorso, std::string(caso.prima, 'x') + std::string(caso.testo));
        const auto esito = scan_for_v8_marker(percorso);
        ASSERT_TRUE(esito.has_value()) << caso.perche;
        EXPECT_EQ(*esito, caso.atteso) << caso.perche;
    }
}

TEST(V8MarkerScanTest, FilesThatCannotBeRead) {
    fixture::CartellaTemporanea cartella;
    const auto mancante = cartella / "mancante.so";
    EXPECT_EQ(scan_for_v8_marker(mancante).error(),
              "impossibile ispezionare " + mancante.string() + ": No such file or directory");
    // The byte FF is not valid UTF-8, so the message shows the replacement character U+FFFD,
    // encoded as EF BF BD, in its place.
    EXPECT_EQ(scan_for_v8_marker(cartella / "lib\xFF.so").error(),
              "impossibile ispezionare " + (cartella / "lib\xEF\xBF\xBD.so").string() +
                  ": No such file or directory");
    // A folder opens but cannot be read.
    EXPECT_EQ(scan_for_v8_marker(cartella.percorso()).error(),
              "lettura di " + cartella.percorso().string() + " fallita: Is a directory");
}

}  // namespace
}  // namespace velocarta::pdf
