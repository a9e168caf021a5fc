#pragma once
// Loading PDFium: the library file is chosen (VELOCARTA_PDFIUM_LIB, else the candidates beside
// the executable), refused when it carries V8, loaded once per process and its entry points
// resolved into one table. The outcome, success or the failure text, is kept for the life of the
// process: a failed load is never retried.
#include <expected>
#include <filesystem>
#include <optional>

#include "pdfium/engine_error.hpp"
#include "pdfium/pdfium_api.hpp"

namespace velocarta::pdf {

inline constexpr const char* PDFIUM_LIBRARY_FILE = "libpdfium.so";

// Loads the library on the first call (concurrent first callers wait), then answers from the
// recorded outcome. The error is always LibraryUnavailable.
std::expected<void, PdfEngineError> load_pdfium_library();

// Where the library is expected: the first of the three candidates beside the running
// executable that is a regular file (links followed), else the first candidate; none when the
// executable's path cannot be read or has no folder.
std::optional<std::filesystem::path> pdfium_library_candidates();

// The same choice for a given executable folder: "../lib/velocarta", the folder itself,
// "../share/velocarta", each with libpdfium.so.
std::filesystem::path pdfium_library_candidate_in(const std::filesystem::path& executable_folder);

// The resolved entry points. Only valid after load_pdfium_library has succeeded; every PDFium
// call goes through it, under the global PDFium lock (pdfium_lock.hpp).
const api::PdfiumApi& pdfium_api();

}  // namespace velocarta::pdf
