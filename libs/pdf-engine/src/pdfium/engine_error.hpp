#pragma once
// PdfEngineError: the one error type of the PDF engine. Every engine operation answers it; the
// command layer, the analysis and the self-check show it through messaggio.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace velocarta::pdf {

// A page number counted from 0.
using PageIndex = std::uint32_t;

enum class PdfEngineErrorKind : std::uint8_t {
    FileNotFound,
    UnsupportedFormat,
    Protected,
    Malformed,
    NoPages,
    PageIndex,
    // A page the document has, which PDFium cannot load (a page-tree entry that is no page).
    PageNotLoadable,
    RenderFailed,
    ExtractionFailed,
    LibraryUnavailable,
    OcrUnavailable,
    OcrFailed,
    Pdfium,
};

// An operating-system error: its number (errno) and its display text.
struct OsError {
    int code = 0;
    std::string text;
    friend bool operator==(const OsError&, const OsError&) = default;
};

// The error of the platform for `errno_value`, with the platform's own text.
OsError os_error(int errno_value);

// A path as the engine's messages show it: its bytes, with ill-formed UTF-8 replaced by U+FFFD,
// so that every message is valid UTF-8 whatever bytes a file name holds.
std::string displayed_path(const std::filesystem::path& path);

// One record for every variant; each variant reads only the fields its display text names.
struct PdfEngineError {
    PdfEngineErrorKind kind = PdfEngineErrorKind::Pdfium;
    std::string text;                            // RenderFailed … Pdfium
    std::string path;                            // FileNotFound
    OsError error;                               // FileNotFound
    PageIndex index = 0;                         // PageIndex, PageNotLoadable
    std::uint32_t count = 0;                     // PageIndex
    std::vector<std::string> missing_languages;  // OcrUnavailable, not part of the display text
    friend bool operator==(const PdfEngineError&, const PdfEngineError&) = default;
};

PdfEngineError file_not_found(std::string path, OsError error);
PdfEngineError page_index_error(PageIndex index, std::uint32_t count);
PdfEngineError page_not_loadable_error(PageIndex index);
// A variant without fields (UnsupportedFormat, Protected, Malformed, NoPages).
PdfEngineError simple_error(PdfEngineErrorKind kind);
// A variant carrying one text (RenderFailed, ExtractionFailed, LibraryUnavailable, OcrFailed,
// Pdfium; OcrUnavailable with its missing languages).
PdfEngineError text_error(PdfEngineErrorKind kind, std::string text,
                          std::vector<std::string> missing_languages = {});

std::string messaggio(const PdfEngineError& error);

void PrintTo(const PdfEngineError& error, std::ostream* os);

}  // namespace velocarta::pdf
