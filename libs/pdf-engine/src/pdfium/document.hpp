#pragma once
// PdfDocument: an open PDF document, read through PDFium from the file it was opened from.
//
// PDFium reads the file lazily through a custom file-access record, and keeps a pointer to the
// form-fill information record for as long as the form environment exists; both therefore live
// in one heap record that stays put while the document is open, however the PdfDocument moves.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "pdfium/engine_error.hpp"
#include "pdfium/pdfium_api.hpp"
#include "pdfium/pdfium_lock.hpp"

namespace velocarta::pdf {

class PdfDocument {
  public:
    PdfDocument();  // a closed document
    PdfDocument(PdfDocument&& other) noexcept;
    // Closes this document first when it is open, as the destructor does.
    PdfDocument& operator=(PdfDocument&& other) noexcept;
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;
    // An open document is closed as close_pdf_document does: under the global PDFium lock, taken
    // here unless this thread already holds it.
    ~PdfDocument();

    bool is_open() const { return document_ != nullptr; }
    api::FPDF_DOCUMENT handle() const { return document_; }
    // Null when the document has no interactive form, or when its form was left out.
    api::FPDF_FORMHANDLE form_handle() const { return form_; }
    // True when the document has a form whose field tree is far larger than any real form's:
    // PDFium would stall building it, so the document is read without its form environment.
    // Its pages show their annotations drawn into their content (page.cpp), so its filled
    // fields are seen and read as the page draws them, not as fields.
    bool form_left_out() const { return form_left_out_; }
    // True when page `index`'s content decodes to more than contenuti's limit: PDFium would
    // hold it whole at every load. Measured once per content stream for the document, by a
    // second reader of the same file. The caller holds the lock.
    bool content_too_large(const PdfiumLock& lock, PageIndex index) const;

    // The file-access record, the file it reads and the form-fill information record.
    struct Resources;

  private:
    friend std::expected<PdfDocument, PdfEngineError> load_pdf_file(
        const PdfiumLock&, const std::filesystem::path&, std::optional<std::string_view>);
    friend void close_pdf_document(const PdfiumLock&, PdfDocument&);
    void release_under_lock();
    void discard();

    api::FPDF_DOCUMENT document_ = nullptr;
    api::FPDF_FORMHANDLE form_ = nullptr;
    bool form_left_out_ = false;
    std::unique_ptr<Resources> resources_;
};

// Opens `path` with the password (none is the empty password). The caller holds the lock and has
// loaded the library; nothing stays open after a failure.
std::expected<PdfDocument, PdfEngineError> load_pdf_file(const PdfiumLock& lock,
                                                         const std::filesystem::path& path,
                                                         std::optional<std::string_view> password);

// load_pdf_file with no password, under the lock it takes itself.
std::expected<PdfDocument, PdfEngineError> open_pdf_file(const std::filesystem::path& path);

// Closes an open document; a closed one is left alone. Takes the lock.
void close_pdf_document(PdfDocument& document);
// The same for a caller that already holds the lock.
void close_pdf_document(const PdfiumLock& lock, PdfDocument& document);

// The page count, 0 for a closed document or when PDFium reports an error. Takes the lock.
std::uint32_t pdf_page_count(const PdfDocument& document);

// Sets up the form-fill environment of `document` with `info` (version 2, no callbacks), which
// must outlive the handle. Answers the handle when the document has a form, else null (an
// environment made for a document without form is exited again).
api::FPDF_FORMHANDLE init_form_environment(const PdfiumLock& lock, api::FPDF_DOCUMENT document,
                                           api::FPDF_FORMFILLINFO& info);

}  // namespace velocarta::pdf
