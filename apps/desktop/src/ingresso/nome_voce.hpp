#pragma once
// How the intake reads an archive entry's name: the origin shown to the user, the base name, and
// the names that must never be extracted. Extracted files are never named after an entry, so
// these rules decide only what is refused and how it is shown.
#include <string>
#include <string_view>

namespace velocarta::ingresso {

// The archive's origin, " › " and the entry's name with every "\" written as "/".
std::string origine_voce(std::string_view origine_archivio, std::string_view nome);

// The part after the last "/" or "\".
std::string_view nome_base_voce(std::string_view nome);

// A folder entry: the name ends with "/" or "\".
bool voce_cartella(std::string_view nome);

// Some component (split on "/" and "\") is a system junk name.
bool voce_residua(std::string_view nome);

// True for a name holding a NUL byte, starting with "/" or "\", holding ":" anywhere, or having a
// ".." component (split on "/" and "\").
bool dangerous_entry_name(std::string_view nome);

}  // namespace velocarta::ingresso
