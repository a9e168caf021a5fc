/*
 * Builds the texts of export errors and wraps I/O failures into them. messaggio picks one sentence
 * per alternative through std::visit, and PrintTo starts from that sentence and adds the nested
 * cause in brackets. Detail left out of the sentence, such as the findings of a failed
 * verification, therefore shows up only in the PrintTo form.
 */
#include "esportazione/record_export.hpp"

#include <fmt/format.h>

namespace velocarta::esportazione {

namespace {
struct TestoExport {
    std::string operator()(const ExportError::DestinationIsOriginal&) const {
        return "la destinazione coincide con il PDF originale: scegli un altro file";
    }
    std::string operator()(const ExportError::OriginalChanged&) const {
        return "il PDF originale e' cambiato durante l'export: riaprilo e riprova";
    }
    // The page is printed as stored: the records already count from 1, so adding 1 here would name
    // the wrong page.
    std::string operator()(const ExportError::EnginePage& e) const {
        return fmt::format("il motore PDF ha fallito sulla pagina {}: {}", e.page, e.error);
    }
    std::string operator()(const ExportError::NoPages&) const {
        return "il documento non contiene pagine";
    }
    // A 10x10 page that arrives with 299 bytes reads as 299 instead of the 300 expected, 3 for
    // each pixel.
    std::string operator()(const ExportError::RasterMismatch& e) const {
        return fmt::format(
            "la pagina {} ha un raster di {} byte invece dei {} attesi per {}x{} pixel RGB8",
            e.page, e.actual, e.expected, e.width, e.height);
    }
    std::string operator()(const ExportError::PageTooLarge& e) const {
        return fmt::format("la pagina {} ha dimensioni fuori dai limiti rappresentabili", e.page);
    }
    std::string operator()(const ExportError::NoParentDirectory& e) const {
        return fmt::format("il percorso di destinazione non ha una directory padre: {}",
                           percorso_visibile(e.path));
    }
    std::string operator()(const ExportError::Io& e) const {
        return fmt::format("errore di I/O su {}", percorso_visibile(e.path));
    }
    std::string operator()(const ExportError::NotVerifiable&) const {
        return "l'artefatto prodotto non e' verificabile";
    }
    std::string operator()(const ExportError::VerificationFailed&) const {
        return "l'artefatto prodotto non ha superato la verifica strutturale";
    }
    std::string operator()(const ExportError::CompressionFailed& e) const {
        return fmt::format("la compressione dell'immagine della pagina {} non e' riuscita: {}",
                           e.page, e.reason);
    }
    std::string operator()(const ExportError::Interrupted&) const {
        return "export interrotto prima della fine: nessun file scritto";
    }
};
}  // namespace

std::string messaggio(const ExportError& errore) {
    return std::visit(TestoExport{}, errore.variante);
}

// The error is taken by value and moved into the record, so a caller that hands over a temporary
// pays for no copy of it.
ExportError make_io_error(const std::filesystem::path& percorso, ErroreIo errore) {
    return ExportError{ExportError::Io{percorso, std::move(errore)}};
}

void PrintTo(const ExportError& errore, std::ostream* os) {
    *os << messaggio(errore);
    // get_if answers null for an alternative that is not held, so at most one branch runs and the
    // other errors end with the plain sentence.
    if (const auto* io = std::get_if<ExportError::Io>(&errore.variante)) {
        *os << " [" << messaggio(io->error) << "]";
    } else if (const auto* nv = std::get_if<ExportError::NotVerifiable>(&errore.variante)) {
        *os << " [" << messaggio(nv->error) << "]";
    } else if (const auto* vf = std::get_if<ExportError::VerificationFailed>(&errore.variante)) {
        // Each finding gets its own brackets, in the order stored; an empty list adds nothing.
        for (const auto& rilievo : vf->findings) *os << " [" << rilievo << "]";
    }
}

}  // namespace velocarta::esportazione
