#pragma once
// The one-page PDF a photo becomes: the image at 300 dpi over the whole page, lossless (Flate,
// RGB), with nothing else in the file: no /Info, no /ID, no metadata.
//
//   header "%PDF-1.7" LF "%" 80 80 80 80 LF LF
//   1 << /Type /Catalog /Pages 2 0 R >>
//   2 << /Type /Pages /Kids [3 0 R] /Count 1 >>
//   3 << /Type /Page /MediaBox [0 0 w h] /Parent 2 0 R /Contents 4 0 R
//        /Resources << /XObject << /Foto 5 0 R >> >> >>
//   4 << /Length >> "q" LF "w 0 0 h 0 0 cm" LF "/Foto Do" LF "Q"
//   5 << /Length /Type /XObject /Subtype /Image /Filter /FlateDecode /Width W /Height H
//        /ColorSpace /DeviceRGB /BitsPerComponent 8 >>, the pixels as one zlib stream
//   cross-reference table of objects 0 to 5, trailer << /Size 6 /Root 1 0 R >>
// with w = W x 72 / 300 and h = H x 72 / 300 points in 32-bit floating point.
#include <cstdint>
#include <expected>
#include <limits>
#include <span>
#include <string>

#include "ingresso/decodifica_foto.hpp"

namespace velocarta::ingresso {

enum class ErrorePdfFoto : std::uint8_t {
    // The PDF would take more bytes than the caller allows: the compression stopped there, so
    // no more than about that many bytes were ever held.
    oltre_massimo,
    // No pixels, fewer or more pixels than the sides say, the compressor failed, or a size the
    // file cannot state.
    non_scrivibile,
};

inline constexpr std::uint64_t SENZA_MASSIMO = std::numeric_limits<std::uint64_t>::max();

// The PDF of an upright image of W x H RGB pixels (3 bytes each, rows top to bottom), of at most
// `massimo` bytes.
std::expected<std::string, ErrorePdfFoto> photo_to_pdf(std::uint32_t larghezza,
                                                       std::uint32_t altezza,
                                                       std::span<const std::uint8_t> rgb,
                                                       std::uint64_t massimo = SENZA_MASSIMO);

// The same for a decoded photo, turned upright by its orientation while its rows are compressed,
// so no second copy of the pixels is made.
std::expected<std::string, ErrorePdfFoto> pdf_foto(const FotoDecodificata& foto,
                                                   std::uint64_t massimo = SENZA_MASSIMO);

}  // namespace velocarta::ingresso
