#pragma once
// The check every intake makes before it starts, and `open_document` with it, since choosing one
// PDF obeys the same rules: one intake at a time, none while the batch prepares or exports, none
// while an analysis runs, none while a document waits for its password. On success the caller
// owns the intake-running flag until it releases it (IntakeFlagRelease does so on every path).
#include <expected>
#include <string_view>

#include "blocco/blocco.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "state/errore_comando.hpp"
#include "state/state.hpp"

namespace velocarta::commands_ingresso {

inline constexpr state::CodiceErrore INGRESSO_IN_CORSO = "ingresso_in_corso";
inline constexpr state::CodiceErrore INGRESSO_BLOCCO_OCCUPATO = "ingresso_blocco_occupato";
inline constexpr state::CodiceErrore INGRESSO_RILEVAZIONE_IN_CORSO =
    "ingresso_rilevazione_in_corso";
inline constexpr state::CodiceErrore INGRESSO_ATTESA_PASSWORD = "ingresso_attesa_password";

// {category "ingresso", the code, the code itself as message}, no params.
state::ErroreComando intake_error(state::CodiceErrore code);

// Claims the intake-running flag (false to true) and refuses, in this order: the flag was taken
// already (it stays with its holder), the batch is busy, an open document's analysis runs, a
// document waits for its password; the last three give the flag back. On success the stop flag
// is cleared. The session mutex is taken without raising the pending count.
std::expected<void, state::ErroreComando> intake_precondition(ingresso::StatoIngresso& ingresso,
                                                              state::AppState& stato,
                                                              blocco::Blocco& blocco);

// Gives the claimed intake-running flag back when it goes (a release store).
class IntakeFlagRelease {
  public:
    explicit IntakeFlagRelease(ingresso::StatoIngresso& ingresso) : ingresso_(ingresso) {}
    ~IntakeFlagRelease();
    IntakeFlagRelease(const IntakeFlagRelease&) = delete;
    IntakeFlagRelease& operator=(const IntakeFlagRelease&) = delete;

  private:
    ingresso::StatoIngresso& ingresso_;
};

}  // namespace velocarta::commands_ingresso
