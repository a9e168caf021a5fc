#include "pdfium/library.hpp"

#include <dlfcn.h>

#include <fmt/format.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "pdfium/v8_marker.hpp"
#include "piattaforma/percorsi.hpp"

namespace velocarta::pdf {
namespace {

// The loader's flags. RTLD_DEEPBIND makes PDFium's calls to its bundled FreeType bind inside
// the library even when the system's FreeType is already loaded (GTK loads it). The address and
// thread sanitizers refuse RTLD_DEEPBIND outright, so sanitizer builds load without it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int LOADER_FLAGS = RTLD_LAZY | RTLD_LOCAL;
#else
constexpr int LOADER_FLAGS = RTLD_LAZY | RTLD_LOCAL | RTLD_DEEPBIND;
#endif

struct LoadOutcome {
    std::optional<std::string> failure;  // display text of the LibraryUnavailable; none when loaded
};

api::PdfiumApi& binding() {
    static api::PdfiumApi table;
    return table;
}

std::atomic<bool>& binding_registered() {
    static std::atomic<bool> registered{false};
    return registered;
}

std::optional<std::filesystem::path> library_path() {
    // Present even when empty: an empty value is an empty path, not "look elsewhere".
    if (const char* from_environment = std::getenv("VELOCARTA_PDFIUM_LIB")) {
        return std::filesystem::path(from_environment);
    }
    return pdfium_library_candidates();
}

std::string loader_diagnostic() {
    const char* text = ::dlerror();
    return text != nullptr ? std::string(text)
                           : std::string("errore del caricatore dinamico sconosciuto");
}

// Resolves every entry point of the list into `table`; the text names the first missing one.
std::expected<void, std::string> resolve_entry_points(void* library, api::PdfiumApi& table) {
#define VELOCARTA_PDFIUM_RESOLVE(name, result, parameters)                                     \
    {                                                                                          \
        ::dlerror();                                                                           \
        void* address = ::dlsym(library, #name);                                               \
        if (address == nullptr) {                                                              \
            return std::unexpected(                                                            \
                fmt::format("funzione PDFium mancante: {} ({})", #name, loader_diagnostic())); \
        }                                                                                      \
        table.name = reinterpret_cast<decltype(table.name)>(address);                          \
    }
    VELOCARTA_PDFIUM_FUNCTIONS(VELOCARTA_PDFIUM_RESOLVE)
#undef VELOCARTA_PDFIUM_RESOLVE
    return {};
}

// The load, step by step; the error is the step's text.
std::expected<void, std::string> perform_load() {
    const auto path = library_path();
    if (!path)
        return std::unexpected(
            std::string("percorso obbligatorio: impossibile verificare una libreria di sistema"));

    const auto scan = scan_for_v8_marker(*path);
    if (!scan) return std::unexpected(scan.error());
    if (*scan == V8Scan::marker_found) {
        return std::unexpected(
            fmt::format("build PDFium con V8 rifiutata: {} contiene il motore JavaScript",
                        displayed_path(*path)));
    }

    // The library stays loaded until the process ends: it is never closed.
    void* library = ::dlopen(path->c_str(), LOADER_FLAGS);
    if (library == nullptr) return std::unexpected(loader_diagnostic());

    api::PdfiumApi table;
    if (auto resolved = resolve_entry_points(library, table); !resolved) return resolved;

    table.FPDF_InitLibrary();
    // Registered exactly once: the one-time initialiser runs this at most once per process.
    binding() = table;
    binding_registered().store(true, std::memory_order_release);
    return {};
}

const LoadOutcome& outcome() {
    static std::once_flag once;
    static LoadOutcome recorded;
    std::call_once(once, [] {
        if (auto loaded = perform_load(); !loaded) {
            recorded.failure = messaggio(
                text_error(PdfEngineErrorKind::LibraryUnavailable, std::move(loaded.error())));
        }
    });
    return recorded;
}

}  // namespace

std::expected<void, PdfEngineError> load_pdfium_library() {
    const auto& recorded = outcome();
    // The recorded text already carries the variant's prefix, so its display repeats it.
    if (recorded.failure)
        return std::unexpected(
            text_error(PdfEngineErrorKind::LibraryUnavailable, *recorded.failure));
    return {};
}

std::filesystem::path pdfium_library_candidate_in(const std::filesystem::path& executable_folder) {
    if (auto found = piattaforma::trova_libreria(executable_folder, PDFIUM_LIBRARY_FILE))
        return *found;
    return piattaforma::cartelle_librerie(executable_folder).front() / PDFIUM_LIBRARY_FILE;
}

std::optional<std::filesystem::path> pdfium_library_candidates() {
    const auto executable_folder = piattaforma::cartella_eseguibile();
    if (!executable_folder) return std::nullopt;
    return pdfium_library_candidate_in(*executable_folder);
}

const api::PdfiumApi& pdfium_api() {
    if (!binding_registered().load(std::memory_order_acquire)) {
        // A programming error: every opener loads the library first.
        std::fputs("velocarta: PDFium usato prima del caricamento\n", stderr);
        std::abort();
    }
    return binding();
}

}  // namespace velocarta::pdf
