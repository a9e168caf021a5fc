#pragma once
// Pages of an open document: loading one page for the length of one engine operation, its
// geometry (page box and rotation), and the turn of PDF user-space boxes into display
// coordinates, the coordinates of every box the rest of the system sees.
#include <cstdint>
#include <expected>
#include <ostream>

#include "pdfium/document.hpp"
#include "pdfium/engine_error.hpp"
#include "pdfium/pdfium_lock.hpp"
#include "testo/rettangolo.hpp"

namespace velocarta::pdf {

// One loaded page. It is closed when it goes (or by close_pdf_page), which must happen inside
// the same hold of the global PDFium lock in which it was loaded.
class LoadedPage {
  public:
    LoadedPage(api::FPDF_PAGE page, api::FPDF_FORMHANDLE form, api::FPDF_DOCUMENT document)
        : page_handle_(page), form_handle_(form), document_handle_(document) {}
    LoadedPage(LoadedPage&& other) noexcept;
    LoadedPage& operator=(LoadedPage&& other) noexcept;
    LoadedPage(const LoadedPage&) = delete;
    LoadedPage& operator=(const LoadedPage&) = delete;
    ~LoadedPage();

    api::FPDF_PAGE page_handle() const { return page_handle_; }
    api::FPDF_FORMHANDLE form_handle() const { return form_handle_; }  // null without a form
    api::FPDF_DOCUMENT document_handle() const { return document_handle_; }

  private:
    api::FPDF_PAGE page_handle_ = nullptr;
    api::FPDF_FORMHANDLE form_handle_ = nullptr;
    api::FPDF_DOCUMENT document_handle_ = nullptr;
};

struct PageGeometry {
    // The page box in PDF points (user space, y upwards), x0 <= x1 and y0 <= y1.
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    std::uint8_t rotation = 0;  // quarter turns clockwise, 0 to 3
    friend bool operator==(const PageGeometry&, const PageGeometry&) = default;
};

void PrintTo(const PageGeometry& geometry, std::ostream* os);

// The caller holds the lock for these four.
std::expected<LoadedPage, PdfEngineError> load_pdf_page(const PdfiumLock& lock,
                                                        const PdfDocument& document,
                                                        PageIndex index);
void close_pdf_page(LoadedPage page);
std::expected<PageGeometry, PdfEngineError> read_page_geometry(const PdfiumLock& lock,
                                                               const PdfDocument& document,
                                                               PageIndex index);
// The geometry of a page already loaded (what read_page_geometry reads after loading it).
std::expected<PageGeometry, PdfEngineError> loaded_page_geometry(const PdfiumLock& lock,
                                                                 const LoadedPage& page);

// read_page_geometry under the lock it takes itself.
std::expected<PageGeometry, PdfEngineError> page_geometry(const PdfDocument& document,
                                                          PageIndex index);

// A box in PDF user space (corners in any order) on the displayed page: origin top left, y
// downwards, the page's rotation applied; normalised.
testo::DocumentRect rotate_box(const PageGeometry& geometry, double x0, double y0, double x1,
                               double y1);

// Width and height of the displayed page in points (swapped for rotation 1 and 3).
double displayed_width(const PageGeometry& geometry);
double displayed_height(const PageGeometry& geometry);

}  // namespace velocarta::pdf
