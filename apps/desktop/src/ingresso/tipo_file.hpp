#pragma once
// The kind of a file, told from its first bytes and never from its name, and the names of the
// system's junk files that the intake skips.
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace velocarta::ingresso {

// Only this many first bytes decide the kind.
inline constexpr std::size_t BYTE_RICONOSCIMENTO = 4096;

enum class GenereFile : std::uint8_t {
    pdf,               // taken as a document
    jpeg,              // converted to a PDF
    png,               // converted to a PDF
    zip,               // walked
    non_supportato,    // a known kind the system does not handle; see the label
    non_riconosciuto,  // none of the above
};

struct TipoFile {
    GenereFile genere = GenereFile::non_riconosciuto;
    // For `non_supportato`: the kind's label ("RAR", "HEIC", "Word"), the item's detail.
    std::string etichetta;
    friend bool operator==(const TipoFile&, const TipoFile&) = default;
};

void PrintTo(const TipoFile& tipo, std::ostream* os);

// The kind of a content from up to its first BYTE_RICONOSCIMENTO bytes (more are ignored).
TipoFile sniff_file_kind(std::span<const std::uint8_t> inizio);

// ".DS_Store", "Thumbs.db", "desktop.ini", "__MACOSX", or a name of two bytes or more starting
// with "._" (byte for byte, case counts).
bool junk_file_name(std::string_view nome);

}  // namespace velocarta::ingresso
