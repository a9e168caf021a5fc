/*
 * Tells a file's kind by testing its leading bytes against signatures in a fixed order, the first
 * match winning. The kinds the intake takes come first, then ISO media files, the table of refused
 * kinds and WebP. Refused kinds carry a label, the others leave it empty. The junk-name test is
 * separate and looks at the name alone.
 */
#include "ingresso/tipo_file.hpp"

#include <algorithm>
#include <array>

namespace velocarta::ingresso {
namespace {

// "%PDF-" counts only when it lies wholly inside the first this many bytes.
constexpr std::size_t FINESTRA_PDF = 1024;

struct Firma {
    // The TIFF entries state their length because a view built from a bare literal ends at the
    // first zero byte: "MM\0*" would shrink to "MM".
    std::string_view byte;
    std::string_view etichetta;
};

// Recognised kinds the system does not take, tested in this order after the four it takes and
// the ISO media files.
constexpr std::array<Firma, 8> FIRME_NON_SUPPORTATE{{
    {{"II*\0", 4}, "TIFF"},
    {{"MM\0*", 4}, "TIFF"},
    {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "Office (formato vecchio)"},
    {"GIF8", "GIF"},
    {"Rar!\x1A\x07", "RAR"},
    {"7z\xBC\xAF\x27\x1C", "7-Zip"},
    {"\x1F\x8B", "gzip"},
    {"{\\rtf", "RTF"},
}};

constexpr std::array<std::string_view, 8> MARCHE_HEIC{"mif1", "msf1", "hevc", "hevx",
                                                      "heic", "heim", "heis", "heix"};

constexpr std::array<std::string_view, 4> NOMI_RESIDUI{".DS_Store", "Thumbs.db", "desktop.ini",
                                                       "__MACOSX"};

std::string_view come_testo(std::span<const std::uint8_t> byte) {
    return {reinterpret_cast<const char*>(byte.data()), byte.size()};
}

TipoFile non_supportato(std::string_view etichetta) {
    return {GenereFile::non_supportato, std::string(etichetta)};
}

// An ISO media file (bytes 4 to 7 "ftyp"), labelled by its brand.
TipoFile tipo_iso(std::string_view b) {
    // With 8 to 11 bytes the brand is incomplete, so the file gets the same label as an unknown
    // brand.
    if (b.size() < 12) return non_supportato("Video");
    const std::string_view marca = b.substr(8, 4);
    if (marca == "avif") return non_supportato("AVIF");
    if (std::find(MARCHE_HEIC.begin(), MARCHE_HEIC.end(), marca) != MARCHE_HEIC.end()) {
        return non_supportato("HEIC");
    }
    return non_supportato("Video");
}

}  // namespace

void PrintTo(const TipoFile& tipo, std::ostream* os) {
    // Indexed by the enumerator's value, so the order must follow GenereFile; a kind added there
    // without a name here makes at() throw.
    constexpr std::array<std::string_view, 6> nomi{"pdf", "jpeg",           "png",
                                                   "zip", "non_supportato", "non_riconosciuto"};
    *os << nomi.at(static_cast<std::size_t>(tipo.genere));
    if (!tipo.etichetta.empty()) *os << " \"" << tipo.etichetta << '"';
}

TipoFile sniff_file_kind(std::span<const std::uint8_t> inizio) {
    const std::string_view b =
        come_testo(inizio.first(std::min(inizio.size(), BYTE_RICONOSCIMENTO)));
    // Tested before PDF: an archive holding an uncompressed PDF can show "%PDF-" within the search
    // window and would be taken for a document.
    if (b.starts_with("PK\x03\x04") || b.starts_with("PK\x05\x06")) return {GenereFile::zip, {}};
    // A five-byte needle needs five bytes; "%PDF" alone is no PDF.
    if (b.size() >= 5 && b.substr(0, FINESTRA_PDF).find("%PDF-") != std::string_view::npos) {
        return {GenereFile::pdf, {}};
    }
    // Reached only without "%PDF-" in the window: a file with JPEG first bytes and that marker at
    // byte 200 has already been answered as PDF.
    if (b.starts_with("\xFF\xD8\xFF")) return {GenereFile::jpeg, {}};
    if (b.starts_with("\x89PNG\r\n\x1A\n")) return {GenereFile::png, {}};
    if (b.size() >= 8 && b.substr(4, 4) == "ftyp") return tipo_iso(b);
    for (const Firma& firma : FIRME_NON_SUPPORTATE) {
        if (b.starts_with(firma.byte)) return non_supportato(firma.etichetta);
    }
    // RIFF also opens WAV and AVI files, so bytes 8 to 11 decide; the other forms end as not
    // recognised.
    if (b.size() >= 12 && b.starts_with("RIFF") && b.substr(8, 4) == "WEBP") {
        return non_supportato("WebP");
    }
    return {GenereFile::non_riconosciuto, {}};
}

bool junk_file_name(std::string_view nome) {
    if (std::find(NOMI_RESIDUI.begin(), NOMI_RESIDUI.end(), nome) != NOMI_RESIDUI.end()) {
        return true;
    }
    return nome.size() >= 2 && nome.starts_with("._");
}

}  // namespace velocarta::ingresso
