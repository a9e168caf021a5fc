/*
 * Lets one intake at a time begin: it claims an atomic flag first and looks at the batch and the
 * sessions only afterwards, so two intakes started together cannot both pass. The batch mutex and
 * the session lock are taken one after the other, never nested. After a success the flag stays set
 * until an IntakeFlagRelease is destroyed.
 */
#include "commands_ingresso/intake_precondition.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

namespace velocarta::commands_ingresso {
namespace {

bool analisi_in_corso(state::AppState& stato) {
    state::SessionLock blocco(stato);
    return std::ranges::any_of(blocco.data().documents, [](const auto& voce) {
        return voce.second.detection_state == state::StatoRilevazione::in_corso;
    });
}

bool password_in_attesa(state::AppState& stato) {
    state::SessionLock blocco(stato);
    return blocco.data().pending_password.has_value();
}

}  // namespace

state::ErroreComando intake_error(state::CodiceErrore code) {
    return state::ErroreComando{std::string(code), "ingresso", code, {}};
}

std::expected<void, state::ErroreComando> intake_precondition(ingresso::StatoIngresso& ingresso,
                                                              state::AppState& stato,
                                                              blocco::Blocco& blocco) {
    bool libero = false;
    // The flag belongs to whoever holds it: a refusal here leaves it set.
    if (!ingresso.in_corso.compare_exchange_strong(libero, true, std::memory_order_acq_rel)) {
        return std::unexpected(intake_error(INGRESSO_IN_CORSO));
    }
    // For use after the claim only: before it, the store would free a flag that another intake
    // holds.
    const auto rifiuta = [&](state::CodiceErrore code) {
        ingresso.in_corso.store(false, std::memory_order_release);
        return std::unexpected(intake_error(code));
    };
    bool occupato = false;
    {
        const std::lock_guard lock(blocco.mutex);
        occupato = blocco.dati.in_corso;
    }
    if (occupato) return rifiuta(INGRESSO_BLOCCO_OCCUPATO);
    if (analisi_in_corso(stato)) return rifiuta(INGRESSO_RILEVAZIONE_IN_CORSO);
    if (password_in_attesa(stato)) return rifiuta(INGRESSO_ATTESA_PASSWORD);
    // Cleared after the last check, so a refused call leaves a stop request as it was, and one
    // left from an earlier job does not end this one.
    ingresso.ferma.store(false, std::memory_order_release);
    return {};
}

IntakeFlagRelease::~IntakeFlagRelease() {
    ingresso_.in_corso.store(false, std::memory_order_release);
}

}  // namespace velocarta::commands_ingresso
