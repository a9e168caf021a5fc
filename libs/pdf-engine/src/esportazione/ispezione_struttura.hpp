#pragma once
// The structure inspection of a PDF file, read with qpdf (never with PDFium, so it takes no lock
// and runs beside any engine work). It refuses to report on a file it cannot see completely.
#include <expected>
#include <filesystem>

#include "esportazione/rapporto_struttura.hpp"

namespace velocarta::esportazione {

// Reads the file through qpdf, object by object as asked for (no copy of the file is held), and
// reports its page count and structure flags.
// Errors: `Unreadable` (reading or parsing failed), `NotFullyInspectable` (encrypted, also with
// an empty user password, or an object announced by the cross-reference table did not load),
// `TooManyPages`.
std::expected<StructureReport, InspectError> inspect_pdf_structure(
    const std::filesystem::path& percorso);

}  // namespace velocarta::esportazione
