#include "state/tenuta_lunga.hpp"

#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <thread>

namespace velocarta::state {

TenutaLunga::TenutaLunga(AppState& stato, ForegroundRequest&) : stato_(stato) {
    const std::unique_lock lock(stato_.prestito_);
    stato_.in_prestito_ = true;
}

TenutaLunga::~TenutaLunga() {
    // Waits for the readers still reading: once the hold ends, writers come again.
    const std::unique_lock lock(stato_.prestito_);
    stato_.in_prestito_ = false;
}

void read_sessions_without_waiting(AppState& stato,
                                   const std::function<void(const SessionData&)>& lettura) {
    // Background loops let go of the mutex after their current step.
    const PendingRequest richiesta(stato);
    for (;;) {
        {
            const std::unique_lock lock(stato.session_mutex_, std::try_to_lock);
            if (lock.owns_lock()) {
                lettura(stato.data_);
                return;
            }
        }
        {
            const std::shared_lock prestito(stato.prestito_);
            if (stato.in_prestito_) {
                lettura(stato.data_);
                return;
            }
        }
        // A short hold, or a long one about to lend: either is a matter of moments.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace velocarta::state
