#include "ingresso/autoestraente.hpp"

#include <array>
#include <string_view>

#include "ingresso/directory_zip.hpp"

namespace velocarta::ingresso {
namespace {

// How executables begin: DOS and Windows (PE), ELF, Mach-O (32 and 64 bits, either byte order,
// and the universal kind).
constexpr std::array<std::string_view, 7> INIZI_PROGRAMMA{
    "MZ",
    "\x7F"
    "ELF",
    "\xFE\xED\xFA\xCE",
    "\xFE\xED\xFA\xCF",
    "\xCE\xFA\xED\xFE",
    "\xCF\xFA\xED\xFE",
    "\xCA\xFE\xBA\xBE",
};

bool programma(std::span<const std::uint8_t> inizio) {
    const std::string_view byte(reinterpret_cast<const char*>(inizio.data()), inizio.size());
    for (const std::string_view firma : INIZI_PROGRAMMA) {
        if (byte.starts_with(firma)) return true;
    }
    return false;
}

}  // namespace

bool archivio_autoestraente(int fd, std::span<const std::uint8_t> inizio) {
    return programma(inizio) && zip_in_coda(fd);
}

}  // namespace velocarta::ingresso
