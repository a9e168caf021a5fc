#pragma once
// The raster-only PDF writer: the program's own minimal PDF, per page one page object, one RGB
// image (Flate, zlib level 6) and one content stream that draws the image over the whole page.
// Nothing else is written: no /Info, /ID, /Metadata, outlines, annotations, forms, fonts, text or
// encryption.
//
// Layout, n pages, page i counted from 0 and k = 3 + 3i:
//   header "%PDF-1.7" LF "%" 0x80 0x80 0x80 0x80 LF LF
//   1 catalog << /Type /Catalog /Pages 2 0 R >>
//   2 page tree << /Type /Pages /Kids [3 0 R 6 0 R ...] /Count n >>
//   k page << /Type /Page /MediaBox [0 0 Wp Hp] /Parent 2 0 R /Contents k+2 0 R
//             /Resources << /XObject << /Im0 k+1 0 R >> >> >>
//   k+1 image stream << /Length /Type /XObject /Subtype /Image /Filter /FlateDecode /Width
//             /Height /ColorSpace /DeviceRGB /BitsPerComponent 8 >>, the pixels as one zlib stream
//   k+2 content stream << /Length >>, "q" LF "Wp 0 0 Hp 0 0 cm" LF "/Im0 Do" LF "Q"
//   classic cross-reference table of objects 0 to 2 + 3n, trailer << /Size 3 + 3n /Root 1 0 R >>,
//   startxref, %%EOF
// Wp and Hp are the page size in points as 32-bit floats.
//
// The writer streams: the page count is known up front, so the catalog and the page tree go
// first, then each page is asked for, written and released before the next. A page comes to it
// already compressed, so that the compression of several pages can run side by side while the
// writer appends them in order; the file is the same however the pages were compressed.
#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "esportazione/record_export.hpp"

namespace velocarta::esportazione {

// Takes the file's bytes piece by piece, in order. Its error ends the writing unchanged.
using UscitaPdf = std::function<std::expected<void, ExportError>(std::string_view byte)>;

// Gives page `indice` (counted from 0). The writer asks once per page, in page order, and drops
// the page once written; an error (a failed render, say) ends the writing unchanged.
using FornitorePagina = std::function<std::expected<RasterPage, ExportError>(std::uint32_t indice)>;

// One zlib stream (RFC 1950) of the pixels, or the zlib code of the failure.
using Compressore =
    std::function<std::expected<std::vector<std::uint8_t>, int>(std::span<const std::uint8_t>)>;

// zlib's compress2 at level 6. Memory that cannot be had for the result is Z_MEM_ERROR, as
// inside zlib.
std::expected<std::vector<std::uint8_t>, int> comprimi_zlib(std::span<const std::uint8_t> pixel);

// One page as the writer appends it: its image compressed, with the sizes of the raster it came
// from.
struct PaginaCompressa {
    std::vector<std::uint8_t> immagine;  // one zlib stream of the RGB8 pixels
    double width_pt = 0;
    double height_pt = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Checks page `indice` (counted from 0) and compresses its image; safe to call for several pages
// at once. Errors: `PageTooLarge` when its pixel width or height is 0 or not below 2^31, when
// its size in points is not positive and finite as a 32-bit float, or when its compressed image
// would not fit a stream's /Length; `RasterMismatch` when its pixel count is not
// 3 x width x height; `CompressionFailed` when the compressor fails.
std::expected<PaginaCompressa, ExportError> comprimi_pagina(
    const RasterPage& raster, std::uint32_t indice, const Compressore& comprimi = comprimi_zlib);

// Gives page `indice` compressed, asked for as `FornitorePagina` is.
using FornitorePaginaCompressa =
    std::function<std::expected<PaginaCompressa, ExportError>(std::uint32_t indice)>;

// Writes a document of `pagine` pages to `uscita` and answers the number of bytes written.
// Errors: `NoPages` for 0 pages (nothing written); `PageTooLarge` for a page whose position in
// the file exceeds what the file's numbers can state; and the errors of `pagina` and `uscita`.
// After an error the bytes already given to `uscita` are an incomplete file, to be discarded.
std::expected<std::uint64_t, ExportError> write_raster_pdf(std::uint32_t pagine,
                                                           const FornitorePaginaCompressa& pagina,
                                                           const UscitaPdf& uscita);

// The same from pages not yet compressed, each compressed by `comprimi_pagina` as it comes.
std::expected<std::uint64_t, ExportError> write_raster_pdf(std::uint32_t pagine,
                                                           const FornitorePagina& pagina,
                                                           const UscitaPdf& uscita);

// `CompressionFailed` for page `indice` (counted from 0) whose image zlib's compress2 refused
// with `codice_zlib`.
ExportError errore_compressione(int codice_zlib, std::uint32_t indice);

// The same file built whole in memory, from pages already painted.
std::expected<std::string, ExportError> write_raster_pdf(std::span<const RasterPage> pagine);

}  // namespace velocarta::esportazione
