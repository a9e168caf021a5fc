/*
 * Checks how a file's kind is told from its leading bytes, and which names count as system junk.
 * The main table pairs byte strings with the kind and label expected; one loop turns each string
 * into bytes with prova::byte_di, calls sniff_file_kind and compares the whole result. Two further
 * tests cover inputs longer than 4,096 bytes and a list of names for junk_file_name. The cases
 * share no state, so a row can be added or moved freely.
 */
#include "ingresso/tipo_file.hpp"

#include <gtest/gtest.h>

#include <string>

#include "prova_ingresso.hpp"

namespace velocarta::ingresso {
namespace {

using namespace std::string_literals;

struct CasoTipo {
    std::string byte;
    GenereFile genere;
    std::string_view etichetta;
    std::string_view perche;
};

// The filler is the letter x, so `dopo` starts exactly at offset `davanti`. With 1019 fillers the
// five bytes "%PDF-" take offsets 1019 to 1023 and still count; with 1020 the hyphen falls at
// offset 1024 and the file is no longer a PDF.
std::string con_spazzatura(std::size_t davanti, std::string_view dopo) {
    return std::string(davanti, 'x') + std::string(dopo);
}

TEST(SniffFileKind, RecognisesKindsByTheirFirstBytesOnly) {
    // Rows with NUL bytes need an explicit length or the s suffix, since a string made from a
    // plain literal stops at the first NUL. The literals are split after \x18 because a hex escape
    // swallows every hex digit that follows, and the f of ftyp is one.
    const CasoTipo casi[] = {
        {"PK\x03\x04rest", GenereFile::zip, "", "local header"},
        {"PK\x05\x06", GenereFile::zip, "", "empty archive"},
        {"%PDF-1.7", GenereFile::pdf, "", "at offset 0"},
        {con_spazzatura(600, "%PDF-1.4"), GenereFile::pdf, "", "junk before the header"},
        {con_spazzatura(1019, "%PDF-1.4"), GenereFile::pdf, "", "ends at byte 1,024"},
        {con_spazzatura(1020, "%PDF-1.4"), GenereFile::non_riconosciuto, "", "ends at 1,025"},
        {"%PDF", GenereFile::non_riconosciuto, "", "four bytes are no PDF"},
        {"\xFF\xD8\xFF\xE0", GenereFile::jpeg, "", "JPEG"},
        {"\xFF\xD8\xFF%PDF-", GenereFile::pdf, "", "the PDF rule comes first"},
        {"\x89PNG\r\n\x1A\n", GenereFile::png, "", "PNG"},
        {std::string("\0\0\0\x18"
                     "ftypheic",
                     12),
         GenereFile::non_supportato, "HEIC", "HEIC"},
        {std::string("\0\0\0\x18"
                     "ftypmif1",
                     12),
         GenereFile::non_supportato, "HEIC", "mif1"},
        {std::string("\0\0\0\x18"
                     "ftypavif",
                     12),
         GenereFile::non_supportato, "AVIF", "AVIF"},
        {std::string("\0\0\0\x18"
                     "ftypisom",
                     12),
         GenereFile::non_supportato, "Video", "MP4"},
        {std::string("\0\0\0\x18"
                     "ftyp",
                     8),
         GenereFile::non_supportato, "Video", "no brand"},
        {std::string("II*\0", 4), GenereFile::non_supportato, "TIFF", "little-endian TIFF"},
        {std::string("MM\0*", 4), GenereFile::non_supportato, "TIFF", "big-endian TIFF"},
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", GenereFile::non_supportato, "Office (formato vecchio)",
         "OLE compound file"},
        {"GIF89a", GenereFile::non_supportato, "GIF", "GIF"},
        {"RIFF\x10\0\0\0WEBPVP8 "s, GenereFile::non_supportato, "WebP", "WebP"},
        {"RIFF\x10\0\0\0WAVE"s, GenereFile::non_riconosciuto, "", "a RIFF that is no WebP"},
        {"Rar!\x1A\x07\x01", GenereFile::non_supportato, "RAR", "RAR"},
        {"7z\xBC\xAF\x27\x1C", GenereFile::non_supportato, "7-Zip", "7-Zip"},
        {"\x1F\x8B\x08", GenereFile::non_supportato, "gzip", "gzip"},
        {"{\\rtf1", GenereFile::non_supportato, "RTF", "RTF"},
        {"hello, world", GenereFile::non_riconosciuto, "", "text"},
        {"P", GenereFile::non_riconosciuto, "", "one byte"},
        {"", GenereFile::non_riconosciuto, "", "empty"},
    };
    for (const auto& caso : casi) {
        const auto byte = prova::byte_di(caso.byte);
        // Kind and label are compared together, so a recognised kind that comes with an unexpected
        // label fails as well.
        EXPECT_EQ(sniff_file_kind(byte), (TipoFile{caso.genere, std::string(caso.etichetta)}))
            << caso.perche;
    }
}

TEST(SniffFileKind, LooksAtTheFirst4096BytesOnly) {
    // Here the PDF header starts at offset 4096, behind nothing but filler. The ZIP below is 8,004
    // bytes long and must still be known by its first four.
    const auto byte = prova::byte_di(con_spazzatura(4096, "%PDF-1.4"));
    EXPECT_EQ(sniff_file_kind(byte).genere, GenereFile::non_riconosciuto);
    const auto zip = prova::byte_di("PK\x03\x04" + std::string(8000, 'z'));
    EXPECT_EQ(sniff_file_kind(zip).genere, GenereFile::zip);
}

TEST(JunkFileName, SystemJunkByteForByte) {
    // Thumbs.db and thumbs.db differ only in case and get opposite answers. The two bytes "._" are
    // enough even with nothing after them, while "_a.pdf" lacks the dot.
    const std::pair<std::string_view, bool> casi[] = {
        {".DS_Store", true},  {"Thumbs.db", true},  {"desktop.ini", true}, {"__MACOSX", true},
        {"._a.pdf", true},    {"._", true},         {".", false},          {"_a.pdf", false},
        {"thumbs.db", false}, {".ds_store", false}, {"a.pdf", false},      {"", false},
    };
    for (const auto& [nome, residuo] : casi) EXPECT_EQ(junk_file_name(nome), residuo) << nome;
}

}  // namespace
}  // namespace velocarta::ingresso
