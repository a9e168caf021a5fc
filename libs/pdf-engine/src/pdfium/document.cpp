#include "pdfium/document.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "contenuti/dimensione_contenuti.hpp"
#include "pdfium/library.hpp"
#include "sistema/descrittore.hpp"

namespace velocarta::pdf {

struct PdfDocument::Resources {
    api::FPDF_FILEACCESS access{};
    sistema::Descrittore file;
    api::FPDF_FORMFILLINFO form_info{};
    // Made when first needed (the form's measure, a page load), under the lock every load
    // holds.
    std::unique_ptr<contenuti::DimensioneContenuti> content_sizes;

    contenuti::DimensioneContenuti& sizes() {
        if (!content_sizes)
            content_sizes = std::make_unique<contenuti::DimensioneContenuti>(file.fd());
        return *content_sizes;
    }
};

bool PdfDocument::content_too_large(const PdfiumLock&, PageIndex index) const {
    if (!resources_) return false;
    return contenuti::contenuto_eccessivo(resources_->sizes(), index);
}

namespace {

// PDFium's block reader: the block of `size` bytes at `position`. Answers the bytes read, 0 when
// the read fails. A short read is continued, and a block that cannot be filled whole counts as
// failed, so PDFium never works on a partly filled block it believes complete.
int read_block(void* param, unsigned long position, unsigned char* buffer, unsigned long size) {
    const auto* resources = static_cast<const PdfDocument::Resources*>(param);
    unsigned long done = 0;
    while (done < size) {
        const ssize_t read_bytes = ::pread(resources->file.fd(), buffer + done, size - done,
                                           static_cast<off_t>(position + done));
        if (read_bytes < 0 && errno == EINTR) continue;
        if (read_bytes <= 0) return 0;
        done += static_cast<unsigned long>(read_bytes);
    }
    constexpr unsigned long largest = 0x7fffffffUL;
    return size == 0 ? 1 : static_cast<int>(size < largest ? size : largest);
}

PdfEngineError load_error(unsigned long code, const std::filesystem::path& path) {
    switch (code) {
        case api::FPDF_ERR_FILE:
            return file_not_found(displayed_path(path),
                                  OsError{ENOENT, "PDFium ha segnalato un errore di file"});
        case api::FPDF_ERR_FORMAT:
        case api::FPDF_ERR_PAGE:
            return simple_error(PdfEngineErrorKind::Malformed);
        case api::FPDF_ERR_PASSWORD:
        case api::FPDF_ERR_SECURITY:
            return simple_error(PdfEngineErrorKind::Protected);
        default:
            return text_error(PdfEngineErrorKind::Pdfium, "errore PDFium sconosciuto");
    }
}

}  // namespace

PdfDocument::PdfDocument() = default;

PdfDocument::PdfDocument(PdfDocument&& other) noexcept
    : document_(std::exchange(other.document_, nullptr)),
      form_(std::exchange(other.form_, nullptr)),
      form_left_out_(std::exchange(other.form_left_out_, false)),
      resources_(std::move(other.resources_)) {}

PdfDocument& PdfDocument::operator=(PdfDocument&& other) noexcept {
    if (this != &other) {
        discard();
        document_ = std::exchange(other.document_, nullptr);
        form_ = std::exchange(other.form_, nullptr);
        form_left_out_ = std::exchange(other.form_left_out_, false);
        resources_ = std::move(other.resources_);
    }
    return *this;
}

PdfDocument::~PdfDocument() {
    discard();
}

api::FPDF_FORMHANDLE init_form_environment(const PdfiumLock&, api::FPDF_DOCUMENT document,
                                           api::FPDF_FORMFILLINFO& info) {
    const auto& pdfium = pdfium_api();
    info = api::FPDF_FORMFILLINFO{};
    info.version = 2;
    api::FPDF_FORMHANDLE form = pdfium.FPDFDOC_InitFormFillEnvironment(document, &info);
    if (form == nullptr) return nullptr;
    // 1 AcroForm, 2 full XFA, 3 foreground XFA; 0 means no form to draw or read.
    if (pdfium.FPDF_GetFormType(document) == 0) {
        pdfium.FPDFDOC_ExitFormFillEnvironment(form);
        return nullptr;
    }
    return form;
}

std::expected<PdfDocument, PdfEngineError> load_pdf_file(const PdfiumLock& lock,
                                                         const std::filesystem::path& path,
                                                         std::optional<std::string_view> password) {
    // The callers load the library first; a forgotten load answers its error instead of a crash.
    if (auto loaded = load_pdfium_library(); !loaded) return std::unexpected(loaded.error());
    const auto& pdfium = pdfium_api();

    auto resources = std::make_unique<PdfDocument::Resources>();
    resources->file = sistema::Descrittore(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!resources->file.aperto())
        return std::unexpected(file_not_found(displayed_path(path), os_error(errno)));
    const off_t length = ::lseek(resources->file.fd(), 0, SEEK_END);
    resources->access.m_FileLen = length < 0 ? 0 : static_cast<unsigned long>(length);
    resources->access.m_GetBlock = read_block;
    resources->access.m_Param = resources.get();

    const std::string password_text(password.value_or(std::string_view{}));
    api::FPDF_DOCUMENT handle =
        pdfium.FPDF_LoadCustomDocument(&resources->access, password_text.c_str());
    if (handle == nullptr) {
        unsigned long code = pdfium.FPDF_GetLastError();
        if (code < api::FPDF_ERR_UNKNOWN || code > api::FPDF_ERR_PAGE) code = api::FPDF_ERR_UNKNOWN;
        return std::unexpected(load_error(code, path));
    }

    PdfDocument document;
    document.document_ = handle;
    document.resources_ = std::move(resources);
    // PDFium builds its form from the whole field tree at the first page announced to the form
    // environment, and would stall there on a tree of shared kids: such a form is left out.
    PdfDocument::Resources& held = *document.resources_;
    if (pdfium.FPDF_GetFormType(handle) != 0 && contenuti::modulo_eccessivo(held.sizes())) {
        document.form_left_out_ = true;
    } else {
        document.form_ = init_form_environment(lock, handle, held.form_info);
    }
    return document;
}

std::expected<PdfDocument, PdfEngineError> open_pdf_file(const std::filesystem::path& path) {
    PdfiumLock lock;
    return load_pdf_file(lock, path, std::nullopt);
}

void PdfDocument::release_under_lock() {
    if (!is_open()) return;
    const auto& pdfium = pdfium_api();
    if (form_ != nullptr) pdfium.FPDFDOC_ExitFormFillEnvironment(form_);
    pdfium.FPDF_CloseDocument(document_);
    form_ = nullptr;
    form_left_out_ = false;
    document_ = nullptr;
    resources_.reset();  // closes the file
}

void PdfDocument::discard() {
    if (!is_open()) return;
    // Discarded inside a hold of the lock (an early return of a caller that holds it): closed
    // under that hold rather than waiting for ever on the lock.
    if (pdfium_lock_held_by_this_thread()) {
        release_under_lock();
    } else {
        PdfiumLock lock;
        release_under_lock();
    }
}

void close_pdf_document(const PdfiumLock&, PdfDocument& document) {
    document.release_under_lock();
}

void close_pdf_document(PdfDocument& document) {
    if (!document.is_open()) return;
    PdfiumLock lock;
    close_pdf_document(lock, document);
}

std::uint32_t pdf_page_count(const PdfDocument& document) {
    PdfiumLock lock;
    if (!document.is_open()) return 0;
    const int count = pdfium_api().FPDF_GetPageCount(document.handle());
    return count < 0 ? 0 : static_cast<std::uint32_t>(count);
}

}  // namespace velocarta::pdf
