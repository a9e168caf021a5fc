/*
 * Builds PdfEngineError records and turns them into the Italian text shown for them. Each factory
 * starts from a default record and sets the kind plus the fields that belong to it; the rest keep
 * their defaults, so two errors built from the same values compare equal under the defaulted
 * operator==. messaggio later chooses the fields to show from the kind alone.
 */
#include "pdfium/engine_error.hpp"

#include <fmt/format.h>

#include <cstring>

#include "testo/unicode.hpp"

namespace velocarta::pdf {

OsError os_error(int errno_value) {
    char buffer[256];
    // The GNU strerror_r may answer a static text instead of filling the buffer.
    const char* text = ::strerror_r(errno_value, buffer, sizeof buffer);
    // OsError takes its own copy of the text here, which matters because the text may lie in the
    // local buffer that goes when this returns.
    return OsError{errno_value, text};
}

std::string displayed_path(const std::filesystem::path& path) {
    // native() hands over the raw bytes of the name, with no conversion that could fail on
    // ill-formed ones.
    return testo::utf8_ben_formato(path.native());
}

PdfEngineError file_not_found(std::string path, OsError error) {
    PdfEngineError result;
    result.kind = PdfEngineErrorKind::FileNotFound;
    result.path = std::move(path);
    result.error = std::move(error);
    return result;
}

PdfEngineError page_index_error(PageIndex index, std::uint32_t count) {
    PdfEngineError result;
    result.kind = PdfEngineErrorKind::PageIndex;
    result.index = index;
    result.count = count;
    return result;
}

PdfEngineError page_not_loadable_error(PageIndex index) {
    PdfEngineError result;
    result.kind = PdfEngineErrorKind::PageNotLoadable;
    result.index = index;
    return result;
}

// A kind that shows a text can be passed too, but its message would then end after the prefix,
// since text stays empty.
PdfEngineError simple_error(PdfEngineErrorKind kind) {
    PdfEngineError result;
    result.kind = kind;
    return result;
}

PdfEngineError text_error(PdfEngineErrorKind kind, std::string text,
                          std::vector<std::string> missing_languages) {
    PdfEngineError result;
    result.kind = kind;
    result.text = std::move(text);
    result.missing_languages = std::move(missing_languages);
    return result;
}

std::string messaggio(const PdfEngineError& e) {
    switch (e.kind) {
        case PdfEngineErrorKind::FileNotFound:
            return fmt::format("file non trovato: {} ({})", e.path, e.error.text);
        case PdfEngineErrorKind::UnsupportedFormat:
            return "formato non supportato";
        case PdfEngineErrorKind::Protected:
            return "documento cifrato o protetto";
        case PdfEngineErrorKind::Malformed:
            return "PDF malformato";
        case PdfEngineErrorKind::NoPages:
            return "il documento non contiene pagine";
        case PdfEngineErrorKind::PageIndex:
            // The index is written in its debug form, PageIndex(n).
            return fmt::format("pagina PageIndex({}) fuori intervallo: il documento ne ha {}",
                               e.index, e.count);
        // Index 4 reads "pagina 5" here, while the PageIndex case above shows it as PageIndex(4).
        // Widening to 64 bits before adding keeps even 4294967295 from wrapping to 0.
        case PdfEngineErrorKind::PageNotLoadable:
            // Counted from 1, as the reader counts; an existing page is below 2^31.
            return fmt::format("pagina {} illeggibile: il motore PDF non riesce a caricarla",
                               std::uint64_t{e.index} + 1);
        case PdfEngineErrorKind::RenderFailed:
            return fmt::format("fallimento di rendering: {}", e.text);
        case PdfEngineErrorKind::ExtractionFailed:
            return fmt::format("fallimento di estrazione: {}", e.text);
        case PdfEngineErrorKind::LibraryUnavailable:
            return fmt::format("libreria PDFium non caricabile: {}", e.text);
        case PdfEngineErrorKind::OcrUnavailable:
            return fmt::format("OCR non disponibile: {}", e.text);
        case PdfEngineErrorKind::OcrFailed:
            return fmt::format("OCR fallito: {}", e.text);
        case PdfEngineErrorKind::Pdfium:
            return fmt::format("errore PDFium: {}", e.text);
    }
    // Reached only when kind holds a value outside the enumerators, as every enumerator returns
    // inside the switch.
    return fmt::format("errore PDFium: {}", e.text);
}

// GoogleTest finds this overload through the argument's namespace and prints errors with it in
// failed assertions.
void PrintTo(const PdfEngineError& error, std::ostream* os) {
    *os << messaggio(error);
}

}  // namespace velocarta::pdf
