#pragma once
// The export core: an open document and its redactions become a new PDF that holds nothing but
// one black-barred picture per page. Every page is rendered, its detected-text redactions are
// lengthened along their lines, the bars are painted, and the pages stream one at a time through
// the raster-only writer into a temporary file beside the destination, which is inspected and
// only then published. No text, annotation, form, outline or metadata of the original can reach
// the output: it is made from pixels alone.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <vector>

#include "esportazione/record_export.hpp"
#include "estrazione_parole/extra_words.hpp"
#include "pdfium/document.hpp"
#include "redazione/redaction.hpp"

namespace velocarta::redazione {

// Runs to the end or to the first error; after an error the destination is as it was and no
// temporary file remains. Each engine call takes the global PDFium lock by itself; the caller
// keeps the document, its redactions and its extra words unchanged for the whole call.
std::expected<esportazione::ExportOutcome, esportazione::ExportError> export_redacted_pdf(
    const pdf::PdfDocument& documento, const estrazione_parole::ExtraWords& parole_extra,
    const std::filesystem::path& originale, const std::vector<Redaction>& redazioni,
    std::uint32_t dpi, const esportazione::ExportOptions& opzioni,
    const std::filesystem::path& destinazione);

}  // namespace velocarta::redazione
