/*
 * Builds the record the interface gets for an open document and turns it into JSON.
 * document_summary works in two phases: session_summary collects the id, name, page sizes and
 * flags while a ForegroundRequest is alive, and the file itself is read only after that request
 * has ended. The facts found in the bytes are kept in the session, so a later call finds them
 * there and skips the disk. They are then merged into the summary, which
 * serialize_document_summary writes out.
 */
#include "state/document_summary.hpp"

#include <fstream>
#include <optional>

#include "pdfium/page.hpp"
#include "pdfium/pdfium_lock.hpp"
#include "pdfium/signature_tail.hpp"
#include "state/numeri_json.hpp"

namespace velocarta::state {
namespace {

// Opening at the end lets tellg give the size before the buffer is allocated. A file that shrinks
// in between makes read fall short and gives nullopt, while an empty file gives an empty vector.
std::optional<std::vector<std::uint8_t>> leggi_file(const std::filesystem::path& percorso) {
    std::ifstream file(percorso, std::ios::binary | std::ios::ate);
    if (!file) return std::nullopt;
    const std::streamoff lunghezza = file.tellg();
    if (lunghezza < 0) return std::nullopt;
    std::vector<std::uint8_t> contenuto(static_cast<std::size_t>(lunghezza));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(contenuto.data()), lunghezza)) return std::nullopt;
    return contenuto;
}

}  // namespace

std::expected<DocumentSummary, ErroreComando> session_summary(const DocumentSession& sessione,
                                                              const testo::Uuid& id) {
    DocumentSummary summary;
    summary.id = id;
    summary.file_name = document_file_name(sessione);
    // A registered session counted its pages as it read them: the engine is not asked again.
    const std::uint32_t pagine = sessione.page_geometries.empty()
                                     ? pdf::pdf_page_count(sessione.pdf)
                                     : static_cast<std::uint32_t>(sessione.page_geometries.size());
    summary.pages.reserve(pagine);
    // Converts one page for both loops below. The first page whose geometry is an error ends the
    // summary with that error, so a partial page list is never returned.
    const auto aggiungi = [&](std::uint32_t i,
                              const auto& geometria) -> std::expected<void, ErroreComando> {
        if (!geometria) return std::unexpected(command_error_from_pdf(geometria.error()));
        summary.pages.push_back(
            {i, pdf::displayed_width(*geometria), pdf::displayed_height(*geometria)});
        return {};
    };
    // Also the branch for a count of zero: no stored geometries and no pages compare equal, the
    // loop does nothing and the engine lock is not taken.
    if (sessione.page_geometries.size() == pagine) {
        for (std::uint32_t i = 0; i < pagine; ++i) {
            if (auto fatto = aggiungi(i, sessione.page_geometries[i]); !fatto) {
                return std::unexpected(std::move(fatto.error()));
            }
        }
    } else {
        // One hold of the engine for every page: an export running beside takes it between
        // pages, and a reader that waited once per page would wait for the whole export.
        const pdf::PdfiumLock lock;
        for (std::uint32_t i = 0; i < pagine; ++i) {
            if (auto fatto = aggiungi(i, pdf::read_page_geometry(lock, sessione.pdf, i)); !fatto) {
                return std::unexpected(std::move(fatto.error()));
            }
        }
    }
    summary.privacy_massima = sessione.privacy_massima;
    // A form left out for its monstrous field tree is read as drawn, not as fields: the user is
    // told the file looks damaged and to check the result.
    summary.troncato = sessione.pdf.form_left_out();
    return summary;
}

FattiFile read_file_facts(const std::filesystem::path& percorso) {
    FattiFile fatti;
    if (const auto contenuto = leggi_file(percorso)) {
        const auto esito = pdf::check_signature_and_tail(*contenuto);
        fatti.firmato = esito.firmato;
        fatti.troncato = esito.troncato;
    }
    return fatti;
}

void apply_file_facts(DocumentSummary& summary, const FattiFile& fatti) {
    summary.firmato = fatti.firmato;
    // Joined with "or" so that a form left out, already flagged by session_summary, is not cleared
    // by a file whose bytes look complete.
    summary.troncato = summary.troncato || fatti.troncato;
}

std::expected<DocumentSummary, ErroreComando> document_summary(AppState& stato,
                                                               const testo::Uuid& id) {
    std::expected<DocumentSummary, ErroreComando> summary;
    std::filesystem::path percorso;
    std::optional<FattiFile> noti;
    {
        ForegroundRequest richiesta(stato);
        const DocumentSession* sessione = richiesta.data().find(id);
        if (sessione == nullptr) return std::unexpected(error_documento_non_aperto());
        summary = session_summary(*sessione, id);
        // Path and facts are copied out because the session pointer must not be used once the
        // request ends.
        percorso = sessione->path;
        noti = sessione->file_facts;
    }
    if (!summary) return summary;
    if (!noti) {
        noti = read_file_facts(percorso);
        // The session is looked up again, since it may have been closed or given its facts while
        // the file was being read. Facts already stored are kept; this call still answers with
        // those it read itself.
        ForegroundRequest richiesta(stato);
        if (auto* sessione = richiesta.data().find(id); sessione && !sessione->file_facts) {
            sessione->file_facts = noti;
        }
    }
    apply_file_facts(*summary, *noti);
    return summary;
}

nlohmann::ordered_json serialize_document_summary(const DocumentSummary& summary) {
    // Starts as an explicit array so that a document without pages gives [] and not null.
    nlohmann::ordered_json pagine = nlohmann::ordered_json::array();
    for (const auto& pagina : summary.pages) {
        nlohmann::ordered_json voce;
        voce["index"] = pagina.index;
        voce["width_pt"] = numero_o_null(pagina.width_pt);
        voce["height_pt"] = numero_o_null(pagina.height_pt);
        pagine.push_back(std::move(voce));
    }
    nlohmann::ordered_json json;
    json["id"] = testo::testo_uuid(summary.id);
    json["file_name"] = summary.file_name;
    json["pages"] = std::move(pagine);
    json["firmato"] = summary.firmato;
    json["troncato"] = summary.troncato;
    json["privacy_massima"] = summary.privacy_massima;
    return json;
}

}  // namespace velocarta::state
