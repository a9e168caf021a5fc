#pragma once
// The export core: an open document and its redactions become a new PDF that holds nothing but
// one black-barred picture per page. Every page is rendered, its detected-text redactions are
// lengthened along their lines, the bars are painted, and the pages stream through the
// raster-only writer into a temporary file beside the destination, which is inspected and only
// then published. No text, annotation, form, outline or metadata of the original can reach the
// output: it is made from pixels alone.
//
// Rendering and the page words need PDFium, which serves one thread at a time, so they stay on
// the caller's thread; painting the bars and compressing a page's image need only its pixels and
// run on worker threads while the next pages render. The writer takes the pages in page order,
// so the file is byte for byte the one a single thread writes, and the first error in page order
// is the one answered. At most `lavoratori` pages are rendered and not yet painted and
// compressed, and at most twice that many wait to be written.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <stop_token>
#include <vector>

#include "esportazione/record_export.hpp"
#include "esportazione/scrittore_pdf.hpp"
#include "estrazione_parole/extra_words.hpp"
#include "pdfium/document.hpp"
#include "redazione/redaction.hpp"
#include "sistema/lavori_in_ordine.hpp"

namespace velocarta::redazione {

// How an export spreads its pages over threads. The written file is the same whatever it is.
struct LavoroEsportazione {
    // Pages painted and compressed at once, one a core by default and never more than the
    // document has; 1 does every step on the caller's thread.
    std::size_t lavoratori = sistema::lavoratori_predefiniti();
    // zlib at level 6; a test puts a failing one here.
    esportazione::Compressore comprimi = esportazione::comprimi_zlib;
    // Asked to stop, the export renders no further page and ends with `Interrupted`, the pages
    // under way finished first; by default it cannot be stopped.
    std::stop_token fermata = {};
};

// Runs to the end, to the first error or to a stop; after an error the destination is as it
// was, no temporary file remains and no worker thread is left. Each engine call takes the global
// PDFium lock by itself; the caller keeps the document, its redactions and its extra words
// unchanged for the whole call.
std::expected<esportazione::ExportOutcome, esportazione::ExportError> export_redacted_pdf(
    const pdf::PdfDocument& documento, const estrazione_parole::ExtraWords& parole_extra,
    const std::filesystem::path& originale, const std::vector<Redaction>& redazioni,
    std::uint32_t dpi, const esportazione::ExportOptions& opzioni,
    const std::filesystem::path& destinazione, const LavoroEsportazione& lavoro = {});

}  // namespace velocarta::redazione
