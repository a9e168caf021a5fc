#pragma once
// The compression methods of ZIP entries: which ones the linked libzip can read, and the names
// the user knows them by. 7-Zip and Windows write Deflate64 for large files, Python's zipfile
// and 7-Zip can write LZMA; an entry of a method that cannot be read is not damaged, and the
// user is told which method it is.
#include <cstdint>
#include <string>

namespace velocarta::ingresso {

// What a record of a WinZip AES entry gives as its method; the real one is in its AES field.
inline constexpr std::uint16_t METODO_AES = 99;

// The linked libzip can decompress entries of this method.
bool metodo_leggibile(std::uint16_t metodo);

// The method's usual name ("Deflate64", "LZMA", "Zstandard"), or its number for one the ZIP
// format does not name.
std::string nome_metodo(std::uint16_t metodo);

}  // namespace velocarta::ingresso
