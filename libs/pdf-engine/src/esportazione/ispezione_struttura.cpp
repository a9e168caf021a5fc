#include "esportazione/ispezione_struttura.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "esportazione/descrittore_file.hpp"
#include "esportazione/qpdf.hpp"
#include "esportazione/scansione_dizionario.hpp"

// qpdf facts this file relies on (qpdf 11.3):
// - with recovery off, a damaged cross-reference table is not rebuilt by scanning the file, so
//   the table is read unchanged and an entry whose object is missing stays visible;
// - an object that fails to load (no "n g obj" at its offset, a broken stream) becomes null with
//   a warning instead of an exception, so the warnings raised while resolving tell the failure;
// - an object announced inside an object stream that the stream does not hold becomes null
//   without any warning;
// - a wrong password, or no password for a user-password file, is an exception with the code
//   qpdf_e_password; a file with an empty user password opens and reports itself encrypted.
namespace velocarta::esportazione {

namespace {

InspectError illeggibile(const std::filesystem::path& percorso, std::string errore) {
    return InspectError{InspectError::Unreadable{percorso, std::move(errore)}};
}

InspectError non_ispezionabile(std::string testo) {
    return InspectError{InspectError::NotFullyInspectable{std::move(testo)}};
}

struct ChiudiFlusso {
    void operator()(std::FILE* flusso) const { std::fclose(flusso); }
};
using Flusso = std::unique_ptr<std::FILE, ChiudiFlusso>;

// The file as a stdio stream for qpdf, which reads each object from it when it is asked for and
// never decodes an image here: the inspection holds no copy of the file, so its memory does not
// grow with the exported page count.
std::expected<Flusso, ErroreIo> apri_flusso(const std::filesystem::path& percorso) {
    auto file = apri_file(percorso, O_RDONLY | O_NOCTTY);
    if (!file) return std::unexpected(file.error());
    const int copia = ::fcntl(file->fd(), F_DUPFD_CLOEXEC, 0);
    if (copia < 0) return std::unexpected(errore_da_errno());
    std::FILE* flusso = ::fdopen(copia, "rb");
    if (flusso == nullptr) {
        const auto errore = errore_da_errno();
        ::close(copia);
        return std::unexpected(errore);
    }
    return Flusso(flusso);
}

// Resolves every in-use entry of the cross-reference table; answers the first that did not load.
std::optional<QPDFObjGen> primo_non_caricato(QPDF& pdf,
                                             const std::map<QPDFObjGen, QPDFXRefEntry>& xref) {
    pdf.getWarnings();  // start from a clean list: parsing the table may have warned already
    for (const auto& [numero, voce] : xref) {
        const int tipo = voce.getType();
        if (tipo != 1 && tipo != 2) continue;  // free entries are not looked at
        bool nullo = false;
        try {
            nullo = pdf.getObject(numero).isNull();  // asking forces the object to load
        } catch (const std::exception&) {
            return numero;  // a load that throws did not load
        }
        if (!pdf.getWarnings().empty()) return numero;
        // In an object stream a missing object and a stored null look the same: in doubt the
        // file is refused (our own writer never uses object streams).
        if (tipo == 2 && nullo) return numero;
    }
    return std::nullopt;
}

std::expected<StructureReport, InspectError> ispeziona(QPDF& pdf) {
    if (pdf.isEncrypted() || pdf.getTrailer().getDictAsMap().contains("/Encrypt")) {
        return std::unexpected(non_ispezionabile("documento cifrato"));
    }

    const auto xref = pdf.getXRefTable();
    if (const auto mancante = primo_non_caricato(pdf, xref)) {
        return std::unexpected(non_ispezionabile(
            fmt::format("l'oggetto {} {} dichiarato nella xref non e' stato caricato",
                        mancante->getObj(), mancante->getGen())));
    }

    QPDFObjectHandle trailer = pdf.getTrailer();
    const auto voci_trailer = trailer.getDictAsMap();
    std::size_t pagine = 0;
    QPDFObjectHandle radice = trailer.getKey("/Root");
    if (radice.isDictionary() && radice.getKey("/Pages").isDictionary()) {
        // qpdf's walk refuses loops in the page tree with an exception (handled by the caller).
        pagine = pdf.getAllPages().size();
    }
    if (pagine > std::numeric_limits<std::uint32_t>::max()) {
        return std::unexpected(InspectError{InspectError::TooManyPages{}});
    }

    StructureReport report;
    report.page_count = static_cast<std::uint32_t>(pagine);
    report.has_document_info = voci_trailer.contains("/Info");
    report.has_incremental_update = voci_trailer.contains("/Prev");
    scan_dictionary_flags(trailer, report);
    for (const auto& [numero, voce] : xref) {
        if (voce.getType() != 1 && voce.getType() != 2) continue;
        QPDFObjectHandle oggetto = pdf.getObject(numero);
        if (oggetto.isStream()) {
            scan_dictionary_flags(oggetto.getDict(), report);
        } else if (oggetto.isDictionary()) {
            scan_dictionary_flags(oggetto, report);
        }
    }
    return report;
}

}  // namespace

std::expected<StructureReport, InspectError> inspect_pdf_structure(
    const std::filesystem::path& percorso) {
    // Declared before qpdf's object, so it is closed after qpdf has finished reading it.
    const auto flusso = apri_flusso(percorso);
    if (!flusso) return std::unexpected(illeggibile(percorso, messaggio(flusso.error())));

    // Every exception of qpdf stops here; none is absorbed into a report.
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.setAttemptRecovery(false);
        try {
            // An empty description keeps qpdf's messages free of a second copy of the path.
            pdf.processFile("", flusso->get(), false);
        } catch (const QPDFExc& errore) {
            if (errore.getErrorCode() == qpdf_e_password) {
                return std::unexpected(non_ispezionabile("documento cifrato"));
            }
            throw;
        }
        return ispeziona(pdf);
    } catch (const std::exception& errore) {
        return std::unexpected(illeggibile(percorso, errore.what()));
    }
}

}  // namespace velocarta::esportazione
