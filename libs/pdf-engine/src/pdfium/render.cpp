/*
 * Draws one page of an open document through PDFium and hands it back as packed RGB bytes.
 * render_pdf_page_into does the work: it loads the page, derives the pixel size from its geometry
 * and the dpi, has PDFium paint a bitmap, checks that bitmap's layout and copies its rows into the
 * caller's vector. render_pdf_page calls it with an empty vector and offset 0, while
 * page_has_annotations only queries the page. A thread already inside a PdfiumLock must call none
 * of these three, as a second lock on the same thread aborts the program.
 */
#include "pdfium/render.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "pdfium/handles.hpp"
#include "pdfium/library.hpp"

namespace velocarta::pdf {

std::string invalid_dpi_message(std::uint32_t dpi) {
    return fmt::format("risoluzione non valida: {} dpi (ammesso {}-{})", dpi, MIN_DPI, MAX_DPI);
}

namespace {

// Both range tests come before the cast because converting a double outside the range of uint32_t
// is undefined behaviour in C++.
std::uint32_t saturate(double value) {
    if (!(value > 0.0)) return 0;  // also NaN
    if (value >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(value);
}

// PDFium takes sides as int, so a larger value would turn negative. After the pixel limit such a
// side can only occur beside a side of 0, whose product 0 passes the limit.
int pdfium_side(std::uint32_t side) {
    constexpr std::uint32_t largest = 0x7fffffff;
    return static_cast<int>(side < largest ? side : largest);
}

PdfEngineError render_failed(std::string text) {
    return text_error(PdfEngineErrorKind::RenderFailed, std::move(text));
}

// Bytes of one pixel in PDFium's bitmap formats; a format outside 1 to 4 counts as BGRA.
std::size_t bytes_per_pixel(int format) {
    switch (format) {
        case api::FPDFBitmap_Gray:
            return 1;
        case api::FPDFBitmap_BGR:
            return 3;
        default:
            return 4;
    }
}

// Rows of the bitmap into RGB rows without gap. With FPDF_REVERSE_BYTE_ORDER the colour bytes
// already come red, green, blue; the fourth byte is dropped (the background is opaque).
void copy_rows(const std::uint8_t* source, std::size_t stride, std::size_t bytes_per_source_pixel,
               std::uint32_t width, std::uint32_t height, std::uint8_t* target) {
    for (std::uint32_t y = 0; y < height; ++y) {
        // Source rows advance by stride, which may include padding, and target rows by exactly 3 ×
        // width: at width 100, row 2 starts at byte 600 of the target. The row number is widened
        // first so the products are not computed in 32 bits.
        const std::uint8_t* row = source + static_cast<std::size_t>(y) * stride;
        std::uint8_t* out = target + static_cast<std::size_t>(y) * width * 3;
        if (bytes_per_source_pixel == 1) {
            for (std::uint32_t x = 0; x < width; ++x) {
                out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = row[x];
            }
        } else if (bytes_per_source_pixel == 3) {
            std::memcpy(out, row, static_cast<std::size_t>(width) * 3);
        } else {
            for (std::uint32_t x = 0; x < width; ++x) {
                out[3 * x] = row[4 * x];
                out[3 * x + 1] = row[4 * x + 1];
                out[3 * x + 2] = row[4 * x + 2];
            }
        }
    }
}

}  // namespace

RasterSize raster_size(const PageGeometry& geometry, std::uint32_t dpi) {
    // Page sides are in points, 72 to the inch. A side of 595 at 300 dpi gives 2479.17 and is
    // rounded up to 2480, so a partly covered last pixel is kept.
    const double scale = static_cast<double>(dpi) / 72.0;
    return {saturate(std::ceil(scale * displayed_width(geometry))),
            saturate(std::ceil(scale * displayed_height(geometry)))};
}

std::expected<RasterSize, PdfEngineError> render_pdf_page_into(const PdfDocument& document,
                                                               PageIndex index, std::uint32_t dpi,
                                                               std::uint32_t flags,
                                                               std::vector<std::uint8_t>& out,
                                                               std::size_t offset) {
    // Declared first and therefore destroyed last: on every return path the page and the bitmap go
    // away while the lock is still held.
    PdfiumLock lock;
    auto page = load_pdf_page(lock, document, index);
    if (!page) return std::unexpected(page.error());
    const auto geometry = loaded_page_geometry(lock, *page);
    if (!geometry) return std::unexpected(geometry.error());

    // The size is settled before any bitmap exists. The product below is taken in 64 bits, where
    // two 32-bit sides cannot overflow; 16384 × 16384 is exactly the limit and still passes.
    const RasterSize size = raster_size(*geometry, dpi);
    // The bitmap PDFium would have to allocate is refused in the words of a bitmap it cannot make.
    if (static_cast<std::uint64_t>(size.width) * size.height > MAX_RENDER_PIXELS) {
        return std::unexpected(render_failed("PdfiumLibraryInternalError(Unknown)"));
    }
    const auto& pdfium = pdfium_api();
    const int width = pdfium_side(size.width);
    const int height = pdfium_side(size.height);
    // With a null buffer and stride 0 PDFium allocates the pixels and picks the row length itself,
    // which is why stride and format are read back after drawing.
    Bitmap bitmap(pdfium.FPDFBitmap_CreateEx(width, height, api::FPDFBitmap_BGRA, nullptr, 0));
    if (!bitmap) return std::unexpected(render_failed("PdfiumLibraryInternalError(Unknown)"));

    // Must precede the drawing, which paints over what the bitmap already holds. All four bytes
    // are 0xFF, so the value is opaque white in either byte order.
    pdfium.FPDFBitmap_FillRect(bitmap.get(), 0, 0, width, height, 0xFFFFFFFFu);
    // The reversed byte order is forced whatever the caller passes, because copy_rows never swaps
    // channels. The form drawing below gets the same flags, so its colours agree with the page's.
    const int render_flags = static_cast<int>(flags) | api::FPDF_REVERSE_BYTE_ORDER;
    pdfium.FPDF_RenderPageBitmap(bitmap.get(), page->page_handle(), 0, 0, width, height, 0,
                                 render_flags);
    // Form-field widgets are painted only by the form environment, over the page.
    if (page->form_handle() != nullptr) {
        pdfium.FPDF_FFLDraw(page->form_handle(), bitmap.get(), page->page_handle(), 0, 0, width,
                            height, 0, render_flags);
    }

    // This memory belongs to the bitmap, so the copy has to finish before the bitmap is destroyed.
    const auto* buffer =
        static_cast<const std::uint8_t*>(pdfium.FPDFBitmap_GetBuffer(bitmap.get()));
    // The stride is signed: the test for <= 0 comes before the cast to size_t, where a negative
    // value would become huge and pass as long enough. At width 100 with 4 bytes per pixel it must
    // be at least 400.
    const int stride = pdfium.FPDFBitmap_GetStride(bitmap.get());
    const std::size_t pixel_bytes = bytes_per_pixel(pdfium.FPDFBitmap_GetFormat(bitmap.get()));
    // Rows may be padded: each must hold at least its pixels, and the bitmap at least our size.
    if (buffer == nullptr || stride <= 0 ||
        static_cast<std::size_t>(stride) < pixel_bytes * size.width ||
        pdfium.FPDFBitmap_GetWidth(bitmap.get()) != width ||
        pdfium.FPDFBitmap_GetHeight(bitmap.get()) != height) {
        return std::unexpected(render_failed("ImageError"));
    }

    // Reached only once all checks have passed, which is what leaves `out` untouched on the
    // failures returned above. The data pointer is taken after resizing, since that may move the
    // storage.
    out.resize(offset + static_cast<std::size_t>(size.width) * size.height * 3);
    copy_rows(buffer, static_cast<std::size_t>(stride), pixel_bytes, size.width, size.height,
              out.data() + offset);
    return size;
}

std::expected<PageRaster, PdfEngineError> render_pdf_page(const PdfDocument& document,
                                                          PageIndex index, std::uint32_t dpi,
                                                          std::uint32_t flags) {
    PageRaster raster;
    const auto size = render_pdf_page_into(document, index, dpi, flags, raster.pixels, 0);
    if (!size) return std::unexpected(size.error());
    raster.width = size->width;
    raster.height = size->height;
    return raster;
}

std::expected<bool, PdfEngineError> page_has_annotations(const PdfDocument& document,
                                                         PageIndex index) {
    PdfiumLock lock;
    const auto page = load_pdf_page(lock, document, index);
    if (!page) return std::unexpected(page.error());
    // Reads just the count, without making a bitmap; a page that cannot be loaded is reported as
    // an error, not as false.
    return pdfium_api().FPDFPage_GetAnnotCount(page->page_handle()) != 0;
}

}  // namespace velocarta::pdf
