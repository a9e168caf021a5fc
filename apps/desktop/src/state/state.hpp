#pragma once
// AppState: the managed state of the open documents, one for the whole process.
//
// Locking. The session mutex guards SessionData and every PDFium call made for a session.
// Interactive requests hold it through a ForegroundRequest, which raises `pending_requests`
// before locking and lowers it after unlocking; background loops (the analysis, the preflight)
// hold it through a SessionLock, one page step at a time, and before each step wait in
// wait_for_foreground until no interactive request is pending, so that the window never waits
// for more than one page step.
//
// Lock order: the batch mutex (never taken while the session mutex is held), then the session
// mutex, then the process-wide PDFium lock, innermost. The progress-sink slots have their own
// mutexes, held only while a sink is cloned or replaced.
//
// An exception leaving a holder unlocks the mutex (RAII), and the data stays as it was left:
// the C++ mutex has no poisoned state to ignore.
#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>

#include "modello_nomi/stato_ner.hpp"
#include "pdfium/document.hpp"
#include "pdfium/engine_error.hpp"
#include "state/esportazioni_in_corso.hpp"
#include "state/progresso.hpp"
#include "state/session.hpp"
#include "testo/uuid.hpp"

namespace velocarta::state {

class AppState {
  public:
    // No documents, no pending password, an empty folder list, both sink slots empty and a
    // default name-model holder (one thread, no folder, not loaded).
    AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Replaced by the start-up (and the self-check) with their own holder before the state is
    // shared; every session keeps a clone of the pointer it found at its registration.
    std::shared_ptr<modello_nomi::StatoNer> ner;
    // Interactive requests waiting for or holding the session mutex.
    std::atomic<std::uint64_t> pending_requests{0};
    SinkSlot document_sink;
    SinkSlot batch_sink;
    // The exports writing files now; the program's end stops them and waits for them.
    EsportazioniInCorso esportazioni;

  private:
    friend class SessionLock;
    friend class TenutaLunga;
    friend void read_sessions_without_waiting(AppState&,
                                              const std::function<void(const SessionData&)>&);
    std::mutex session_mutex_;
    SessionData data_;
    // A long hold of the session mutex lends the sessions to readers (tenuta_lunga.hpp).
    std::shared_mutex prestito_;
    bool in_prestito_ = false;  // under prestito_
};

std::shared_ptr<AppState> app_state_new();

// The session mutex held by a background loop or a housekeeping operation: the pending count
// is left alone.
class SessionLock {
  public:
    explicit SessionLock(AppState& stato) : lock_(stato.session_mutex_), data_(stato.data_) {}
    SessionData& data() { return data_; }

  private:
    std::unique_lock<std::mutex> lock_;
    SessionData& data_;
};

// One raise of the pending count, lowered when the object goes.
class PendingRequest {
  public:
    explicit PendingRequest(AppState& stato);
    ~PendingRequest();
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;

  private:
    std::atomic<std::uint64_t>& contatore_;
};

// The session mutex held by an interactive request: the count is raised before locking and
// lowered after unlocking (the members go in reverse order).
class ForegroundRequest {
  public:
    explicit ForegroundRequest(AppState& stato) : pending_(stato), lock_(stato) {}
    SessionData& data() { return lock_.data(); }

  private:
    PendingRequest pending_;
    SessionLock lock_;
};

// The foreground locking of an interactive command: the count raised, the session mutex
// locked, and both undone in reverse order when the guard goes, on every path out.
inline ForegroundRequest lock_sessions_foreground(AppState& stato) {
    return ForegroundRequest(stato);
}

// Returns once no interactive request is pending, looking again every 200 µs.
void wait_for_foreground(const AppState& stato);

// Registers an open document as a new session and answers its id. A document without pages is
// refused with NoPages and closed.
std::expected<testo::Uuid, pdf::PdfEngineError> register_document_session(
    AppState& stato, pdf::PdfDocument documento, std::filesystem::path percorso);

// Removes the session and closes its document; answers whether it existed.
bool remove_document_session(AppState& stato, const testo::Uuid& id);

// Sets the name shown for the document; an unknown id does nothing.
void update_session_entry(AppState& stato, const testo::Uuid& id, std::string nome);

// Sets the folder the export dialog offers first (none allowed) and marks it given.
void set_export_folder(AppState& stato, const testo::Uuid& id,
                       std::optional<std::filesystem::path> cartella);

// Replaces the path waiting for its password.
void set_pending_password(AppState& stato, std::filesystem::path percorso,
                          std::optional<sistema::Identita> identita = std::nullopt);

// The folder that holds every launch's instance folder; none without a home folder.
std::optional<std::filesystem::path> instance_root_path();

}  // namespace velocarta::state
