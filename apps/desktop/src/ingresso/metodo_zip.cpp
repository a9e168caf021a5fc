/*
 * Answers from two independent sources: libzip says whether a method can be read, the table only
 * what it is called, so a method may have a name and still be unreadable.
 */
#include "ingresso/metodo_zip.hpp"

#include <zip.h>

#include <array>
#include <string_view>

namespace velocarta::ingresso {
namespace {

struct Metodo {
    std::uint16_t numero;
    std::string_view nome;
};

// The methods the ZIP format names (APPNOTE 4.4.5); 99 is WinZip's AES, handled as encryption.
constexpr std::array<Metodo, 21> METODI{{
    {0, "Store"},      {1, "Shrink"},
    {2, "Reduce"},     {3, "Reduce"},
    {4, "Reduce"},     {5, "Reduce"},
    {6, "Implode"},    {8, "Deflate"},
    {9, "Deflate64"},  {10, "PKWARE DCL Implode"},
    {12, "BZIP2"},     {14, "LZMA"},
    {18, "IBM TERSE"}, {19, "IBM LZ77"},
    {20, "Zstandard"}, {93, "Zstandard"},
    {94, "MP3"},       {95, "XZ"},
    {96, "JPEG"},      {97, "WavPack"},
    {98, "PPMd"},
}};

}  // namespace

bool metodo_leggibile(std::uint16_t metodo) {
    // The 0 asks about decompression; a nonzero value would ask about compression.
    return zip_compression_method_supported(static_cast<zip_int32_t>(metodo), 0) != 0;
}

std::string nome_metodo(std::uint16_t metodo) {
    for (const Metodo& noto : METODI) {
        if (noto.numero == metodo) return std::string(noto.nome);
    }
    // Reached by numbers absent from the table: 7 gives "7", while 2 to 5 all give "Reduce".
    return std::to_string(metodo);
}

}  // namespace velocarta::ingresso
