#include "pdfium/page.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "contenuti/dimensione_contenuti.hpp"
#include "pdfium/library.hpp"

namespace velocarta::pdf {

LoadedPage::LoadedPage(LoadedPage&& other) noexcept
    : page_handle_(std::exchange(other.page_handle_, nullptr)),
      form_handle_(std::exchange(other.form_handle_, nullptr)),
      document_handle_(std::exchange(other.document_handle_, nullptr)) {}

namespace {
// A page of a document with a form is announced to the form environment when it is loaded and
// withdrawn before it closes: only then does PDFium know the page's widgets as fields, so the
// first text extraction sees every filled field, not only those the render has touched.
void close_page(api::FPDF_PAGE page, api::FPDF_FORMHANDLE form) {
    if (page == nullptr) return;
    if (form != nullptr) pdfium_api().FORM_OnBeforeClosePage(page, form);
    pdfium_api().FPDF_ClosePage(page);
}
}  // namespace

LoadedPage& LoadedPage::operator=(LoadedPage&& other) noexcept {
    if (this != &other) {
        close_page(page_handle_, form_handle_);
        page_handle_ = std::exchange(other.page_handle_, nullptr);
        form_handle_ = std::exchange(other.form_handle_, nullptr);
        document_handle_ = std::exchange(other.document_handle_, nullptr);
    }
    return *this;
}

// Nothing is ever written back to the file, so closing saves nothing.
LoadedPage::~LoadedPage() {
    close_page(page_handle_, form_handle_);
}

void PrintTo(const PageGeometry& g, std::ostream* os) {
    *os << "[" << g.x0 << ", " << g.y0 << ", " << g.x1 << ", " << g.y1 << "] rotation "
        << int(g.rotation);
}

namespace {

// The box PDFium shows of a page: its crop box cut to its media box, the media box when the
// crop box is missing or empty, a letter-size page (612 x 792) when the media box is empty too,
// each box inherited from the page tree when the page has none of its own. Readers show such
// pages this way, and PDFium maps exactly this box onto the bitmap it renders into.
bool page_box(api::FPDF_PAGE page, api::FS_RECTF& box) {
    return pdfium_api().FPDF_GetPageBoundingBox(page, &box) && box.right > box.left &&
           box.top > box.bottom;
}

// A crop box wholly outside its media box leaves PDFium nothing to show, where readers show
// the media box: PDFium's copy of the page (never the file) is given a crop box that spans
// every coordinate, which PDFium cuts to the media box. A page loaded again keeps it.
void give_usable_page_box(api::FPDF_PAGE page) {
    api::FS_RECTF box{};
    if (page_box(page, box)) return;
    constexpr float everywhere = 1e30f;
    pdfium_api().FPDFPage_SetCropBox(page, -everywhere, -everywhere, everywhere, everywhere);
}

// Without a form environment PDFium draws no widget, not even with FPDF_ANNOT. A page of a
// document whose form was left out has its annotations drawn into its content as they show on
// screen (in PDFium's copy, never in the file), so its filled fields are seen, read and
// exported as the page shows them; the page is loaded again to read its new content. A page
// loaded again later has nothing left to draw in.
api::FPDF_PAGE draw_in_annotations(const PdfDocument& document, api::FPDF_PAGE page,
                                   int page_number) {
    const auto& pdfium = pdfium_api();
    if (pdfium.FPDFPage_Flatten(page, api::FLAT_NORMALDISPLAY) != api::FLATTEN_SUCCESS) return page;
    pdfium.FPDF_ClosePage(page);
    return pdfium.FPDF_LoadPage(document.handle(), page_number);
}

std::uint32_t page_count_now(const PdfDocument& document) {
    const int count = pdfium_api().FPDF_GetPageCount(document.handle());
    return count < 0 ? 0 : static_cast<std::uint32_t>(count);
}
}  // namespace

std::expected<LoadedPage, PdfEngineError> load_pdf_page(const PdfiumLock& lock,
                                                        const PdfDocument& document,
                                                        PageIndex index) {
    if (!document.is_open())
        return std::unexpected(
            text_error(PdfEngineErrorKind::Pdfium, "documento PDFium gia' chiuso"));
    const auto& pdfium = pdfium_api();
    // PDFium numbers pages with a signed 32-bit int.
    constexpr PageIndex largest_page_number = 0x7fffffff;
    const int page_number = static_cast<int>(std::min(index, largest_page_number));
    if (page_number >= pdfium.FPDF_GetPageCount(document.handle()))
        return std::unexpected(page_index_error(index, page_count_now(document)));
    // Loading would decode the whole content into memory, however large.
    if (document.content_too_large(lock, index)) {
        return std::unexpected(
            text_error(PdfEngineErrorKind::Pdfium,
                       fmt::format("pagina {} non caricata: {}", std::uint64_t{index} + 1,
                                   contenuti::testo_contenuto_eccessivo())));
    }
    api::FPDF_PAGE page = pdfium.FPDF_LoadPage(document.handle(), page_number);
    if (page != nullptr && document.form_left_out())
        page = draw_in_annotations(document, page, page_number);
    if (page == nullptr) return std::unexpected(page_not_loadable_error(index));
    give_usable_page_box(page);
    if (document.form_handle() != nullptr)
        pdfium.FORM_OnAfterLoadPage(page, document.form_handle());
    return LoadedPage(page, document.form_handle(), document.handle());
}

void close_pdf_page(LoadedPage page) {
    (void)page;
}

std::expected<PageGeometry, PdfEngineError> loaded_page_geometry(const PdfiumLock&,
                                                                 const LoadedPage& page) {
    const auto& pdfium = pdfium_api();
    api::FS_RECTF box{};
    // The box PDFium renders; should PDFium not answer one, the page size from the origin.
    if (!page_box(page.page_handle(), box)) {
        box.left = 0;
        box.bottom = 0;
        box.right = pdfium.FPDF_GetPageWidthF(page.page_handle());
        box.top = pdfium.FPDF_GetPageHeightF(page.page_handle());
    }
    PageGeometry geometry;
    geometry.x0 = std::min<double>(box.left, box.right);
    geometry.x1 = std::max<double>(box.left, box.right);
    geometry.y0 = std::min<double>(box.bottom, box.top);
    geometry.y1 = std::max<double>(box.bottom, box.top);
    const int rotation = pdfium.FPDFPage_GetRotation(page.page_handle());
    if (rotation < 0 || rotation > 3)
        return std::unexpected(
            text_error(PdfEngineErrorKind::RenderFailed, "UnknownBitmapRotation"));
    geometry.rotation = static_cast<std::uint8_t>(rotation);
    return geometry;
}

std::expected<PageGeometry, PdfEngineError> read_page_geometry(const PdfiumLock& lock,
                                                               const PdfDocument& document,
                                                               PageIndex index) {
    auto page = load_pdf_page(lock, document, index);
    if (!page) return std::unexpected(page.error());
    return loaded_page_geometry(lock, *page);
}

std::expected<PageGeometry, PdfEngineError> page_geometry(const PdfDocument& document,
                                                          PageIndex index) {
    PdfiumLock lock;
    return read_page_geometry(lock, document, index);
}

testo::DocumentRect rotate_box(const PageGeometry& g, double x0, double y0, double x1, double y1) {
    struct Point {
        double x, y;
    };
    const auto map = [&g](double x, double y) -> Point {
        switch (g.rotation) {
            case 0:
                return {x - g.x0, g.y1 - y};
            case 1:
                return {y - g.y0, x - g.x0};
            case 2:
                return {g.x1 - x, y - g.y0};
            default:
                return {g.y1 - y, g.x1 - x};  // 3; larger values do not occur
        }
    };
    const Point a = map(x0, y0);
    const Point b = map(x1, y1);
    return {testo::minimo(a.x, b.x), testo::minimo(a.y, b.y), testo::massimo(a.x, b.x),
            testo::massimo(a.y, b.y)};
}

double displayed_width(const PageGeometry& g) {
    return g.rotation % 2 == 1 ? g.y1 - g.y0 : g.x1 - g.x0;
}
double displayed_height(const PageGeometry& g) {
    return g.rotation % 2 == 1 ? g.x1 - g.x0 : g.y1 - g.y0;
}

}  // namespace velocarta::pdf
