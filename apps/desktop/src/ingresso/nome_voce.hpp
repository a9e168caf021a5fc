#pragma once
// How the intake reads an archive entry's name: the origin shown to the user, the base name, and
// the names that must never be extracted. Extracted files are never named after an entry, so
// these rules decide only what is refused and how it is shown.
//
// A name's folders are parted by "/"; writers on DOS and Windows also use "\", which on Unix is
// a letter like any other ("Akte a\b.pdf" is one file there). A name is shown and taken apart by
// the separators of the system that made it; whether it is dangerous is judged by both, since
// what a name means on another system is what could go wrong with it.
#include <cstdint>
#include <string>
#include <string_view>

namespace velocarta::ingresso {

enum class Separatori : std::uint8_t {
    barra,             // "/" only: a name made on Unix (or macOS)
    barra_e_rovescia,  // "/" and "\": a name made anywhere else
};

// The separators of a name made on `sistema` (the upper byte of "version made by", ZIP_OPSYS_*).
Separatori separatori_di(std::uint8_t sistema);

// The archive's origin, " › " and the entry's name, every separator written as "/".
std::string origine_voce(std::string_view origine_archivio, std::string_view nome,
                         Separatori separatori);

// The part after the last separator.
std::string_view nome_base_voce(std::string_view nome, Separatori separatori);

// A folder entry: the name ends with a separator.
bool voce_cartella(std::string_view nome, Separatori separatori);

// Some component is a system junk name.
bool voce_residua(std::string_view nome, Separatori separatori);

// True for a name holding a NUL byte, starting with "/" or "\", holding ":" anywhere, or having a
// ".." component (split on "/" and "\", whoever made it).
bool dangerous_entry_name(std::string_view nome);

}  // namespace velocarta::ingresso
