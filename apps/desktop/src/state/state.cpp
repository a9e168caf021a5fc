/*
 * Registers, changes and removes document sessions under the session mutex, and keeps the count
 * that lets interactive requests go ahead of background loops. Registration reads page geometry
 * before it takes the mutex, so other requests are not held up by it. Name and folder changes
 * raise the count; registration, removal and the pending password only lock.
 */
#include "state/state.hpp"

#include <chrono>
#include <thread>

#include "pdfium/page.hpp"
#include "pdfium/pdfium_lock.hpp"
#include "piattaforma/percorsi.hpp"

namespace velocarta::state {

AppState::AppState() : ner(std::make_shared<modello_nomi::StatoNer>()) {}

std::shared_ptr<AppState> app_state_new() {
    return std::make_shared<AppState>();
}

PendingRequest::PendingRequest(AppState& stato) : contatore_(stato.pending_requests) {
    contatore_.fetch_add(1, std::memory_order_release);
}

PendingRequest::~PendingRequest() {
    contatore_.fetch_sub(1, std::memory_order_release);
}

void wait_for_foreground(const AppState& stato) {
    // Call this without the session mutex and outside a ForegroundRequest: a request blocked on
    // the caller's mutex, or the caller's own raise, would keep the count above zero for good.
    while (stato.pending_requests.load(std::memory_order_acquire) > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

std::expected<testo::Uuid, pdf::PdfEngineError> register_document_session(
    AppState& stato, pdf::PdfDocument documento, std::filesystem::path percorso) {
    if (pdf::pdf_page_count(documento) == 0) {
        // No session owns the document yet, so no destructor would close it.
        pdf::close_pdf_document(documento);
        return std::unexpected(pdf::simple_error(pdf::PdfEngineErrorKind::NoPages));
    }
    const testo::Uuid id = testo::nuovo_uuid_v4();
    DocumentSession sessione(std::move(documento), std::move(percorso), stato.ner);
    {
        const std::uint32_t pagine = pdf::pdf_page_count(sessione.pdf);
        sessione.page_geometries.reserve(pagine);
        // Released at the end of this block, before the session mutex is taken: the lock order
        // puts PDFium innermost. Closing a session also requires that the caller not hold it.
        const pdf::PdfiumLock lock;
        for (std::uint32_t i = 0; i < pagine; ++i) {
            // A page that fails keeps its error as its entry, so positions still match page
            // indexes.
            sessione.page_geometries.push_back(pdf::read_page_geometry(lock, sessione.pdf, i));
        }
    }
    SessionLock blocco(stato);
    // An id drawn twice replaces the older session, which is closed with it.
    blocco.data().documents.insert_or_assign(id, std::move(sessione));
    return id;
}

bool remove_document_session(AppState& stato, const testo::Uuid& id) {
    SessionLock blocco(stato);
    // Erasing runs the session's destructor, so the PDF is closed while the session mutex is held.
    return blocco.data().documents.erase(id) > 0;
}

void update_session_entry(AppState& stato, const testo::Uuid& id, std::string nome) {
    ForegroundRequest richiesta(stato);
    if (auto* sessione = richiesta.data().find(id)) sessione->display_name = std::move(nome);
}

void set_export_folder(AppState& stato, const testo::Uuid& id,
                       std::optional<std::filesystem::path> cartella) {
    ForegroundRequest richiesta(stato);
    if (auto* sessione = richiesta.data().find(id)) {
        sessione->export_folder = std::move(cartella);
        // Set even when the folder is none, which tells that answer from one never given.
        sessione->export_folder_given = true;
    }
}

void set_pending_password(AppState& stato, std::filesystem::path percorso,
                          std::optional<sistema::Identita> identita) {
    SessionLock blocco(stato);
    blocco.data().pending_password = PendingPassword{std::move(percorso), identita};
}

std::optional<std::filesystem::path> instance_root_path() {
    return piattaforma::cartella_istanze();
}

}  // namespace velocarta::state
