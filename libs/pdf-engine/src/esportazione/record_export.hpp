#pragma once
// The records shared by the export and its callers: the options passed in, the outcome handed
// back, the error with its texts, and the painted page handed to the raster-only PDF writer.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "esportazione/errore_io.hpp"
#include "esportazione/rapporto_struttura.hpp"

namespace velocarta::esportazione {

struct ExportOptions {
    // A text redaction also swallows the words that follow it on its line without a gap of
    // 24 points or more.
    bool privacy_massima = false;
    // True (batch export): never replace an existing destination. False (single-document
    // export, self-check): an existing destination is replaced.
    bool no_clobber = false;
};

// How a finished file reaches its destination.
enum class Sovrascrittura {
    ammessa,  // rename over whatever file is there
    vietata,  // never replace an existing entry (hard link, or a create-new copy)
};
inline Sovrascrittura sovrascrittura(const ExportOptions& opzioni) {
    return opzioni.no_clobber ? Sovrascrittura::vietata : Sovrascrittura::ammessa;
}

struct ExportOutcome {
    std::filesystem::path path;  // the destination exactly as the caller gave it
    std::size_t redactions_requested = 0;
    std::size_t redactions_painted = 0;
    std::uint64_t bytes = 0;
    std::uint32_t pages = 0;
    std::uint32_t dpi = 0;
};

struct ExportError {
    struct DestinationIsOriginal {
        friend bool operator==(const DestinationIsOriginal&,
                               const DestinationIsOriginal&) = default;
    };
    struct OriginalChanged {
        friend bool operator==(const OriginalChanged&, const OriginalChanged&) = default;
    };
    // The engine's own error stays with the page as its display text: these records do not
    // depend on the PDFium binding, and the callers act on the page number alone.
    struct EnginePage {
        std::uint32_t page = 0;  // counted from 1
        std::string error;
        friend bool operator==(const EnginePage&, const EnginePage&) = default;
    };
    struct NoPages {
        friend bool operator==(const NoPages&, const NoPages&) = default;
    };
    struct RasterMismatch {
        std::uint32_t page = 0;  // counted from 1
        std::size_t actual = 0;
        std::size_t expected = 0;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        friend bool operator==(const RasterMismatch&, const RasterMismatch&) = default;
    };
    struct PageTooLarge {
        std::uint32_t page = 0;  // counted from 1
        friend bool operator==(const PageTooLarge&, const PageTooLarge&) = default;
    };
    struct NoParentDirectory {
        std::filesystem::path path;
        friend bool operator==(const NoParentDirectory&, const NoParentDirectory&) = default;
    };
    struct Io {
        std::filesystem::path path;
        ErroreIo error;
        friend bool operator==(const Io&, const Io&) = default;
    };
    struct NotVerifiable {
        InspectError error;
        friend bool operator==(const NotVerifiable&, const NotVerifiable&) = default;
    };
    struct VerificationFailed {
        std::vector<std::string> findings;
        StructureReport report;
        friend bool operator==(const VerificationFailed&, const VerificationFailed&) = default;
    };
    // The compressor refused a page's image (out of memory, for one): no size of the page is
    // at fault.
    struct CompressionFailed {
        std::uint32_t page = 0;  // counted from 1
        std::string reason;
        friend bool operator==(const CompressionFailed&, const CompressionFailed&) = default;
    };

    // The caller asked the export to end (the program is closing): nothing was published.
    struct Interrupted {
        friend bool operator==(const Interrupted&, const Interrupted&) = default;
    };

    std::variant<DestinationIsOriginal, OriginalChanged, EnginePage, NoPages, RasterMismatch,
                 PageTooLarge, NoParentDirectory, Io, NotVerifiable, VerificationFailed,
                 CompressionFailed, Interrupted>
        variante;
    friend bool operator==(const ExportError&, const ExportError&) = default;
};

// The whole message of the error. A page's engine error is said after its page; the wrapped
// I/O or inspection error is not appended.
std::string messaggio(const ExportError& errore);

// `Io` on its own copy of the path.
ExportError make_io_error(const std::filesystem::path& percorso, ErroreIo errore);

void PrintTo(const ExportError& errore, std::ostream* os);

// One painted page as the writer takes it.
struct RasterPage {
    std::vector<std::uint8_t> pixels;  // RGB8, rows top to bottom, 3 bytes a pixel, no row padding
    double width_pt = 0;               // the displayed page size in points (rotation applied)
    double height_pt = 0;
    std::uint32_t width = 0;  // pixels of the raster
    std::uint32_t height = 0;
};

}  // namespace velocarta::esportazione
