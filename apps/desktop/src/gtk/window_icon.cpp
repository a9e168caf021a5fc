#include "gtk/window_icon.hpp"

// The build names the PNG file (VELOCARTA_ICONA_FINESTRA); the assembler copies its bytes into
// the read-only data.
asm(".section .rodata\n"
    ".balign 16\n"
    ".globl velocarta_icona_finestra\n"
    ".hidden velocarta_icona_finestra\n"
    "velocarta_icona_finestra:\n"
    ".incbin \"" VELOCARTA_ICONA_FINESTRA
    "\"\n"
    ".globl velocarta_icona_finestra_fine\n"
    ".hidden velocarta_icona_finestra_fine\n"
    "velocarta_icona_finestra_fine:\n"
    ".previous\n");

extern "C" __attribute__((visibility("hidden"))) const std::uint8_t velocarta_icona_finestra[];
extern "C" __attribute__((visibility("hidden"))) const std::uint8_t velocarta_icona_finestra_fine[];

namespace velocarta::gtk {

std::span<const std::uint8_t> window_icon_png() {
    return {velocarta_icona_finestra, velocarta_icona_finestra_fine};
}

}  // namespace velocarta::gtk
