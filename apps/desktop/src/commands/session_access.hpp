#pragma once
// The small pieces every document command is made of: the argument keys they share, the
// AppState they declare, one locked section on one session, and the review state as an answer.
//
// A locked section follows the foreground protocol: the pending count is raised before the
// session mutex is taken and lowered after it is released, on every path out, and the error
// record or the JSON answer is made only after that, so a running analysis waits for no more
// than the section itself.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "runtime/command.hpp"
#include "state/errore_comando.hpp"
#include "state/session.hpp"
#include "state/state.hpp"
#include "testo/uuid.hpp"

namespace velocarta::commands {

inline constexpr runtime::Arg<testo::Uuid> DOCUMENT_ID{"documentId"};
inline constexpr runtime::Arg<testo::Uuid> ENTITY_ID{"entityId"};
inline constexpr runtime::Arg<testo::Uuid> REDACTION_ID{"redactionId"};
inline constexpr runtime::Arg<std::uint32_t> PAGE{"page"};
inline constexpr runtime::Arg<std::uint32_t> DPI{"dpi"};
inline constexpr runtime::Arg<std::string> KIND{"kind"};
inline constexpr runtime::Arg<std::string> VALUE{"value"};
inline constexpr runtime::Arg<std::string> TEXT{"text"};
inline constexpr runtime::Arg<bool> ACCEPTED{"accepted"};
inline constexpr runtime::Arg<bool> ENABLED{"enabled"};

// The AppState of a command that declares the state "state" (the frame has checked it is there).
state::AppState& app_state(const runtime::CommandContext& context);

// Runs `work` on the session of `id` in one foreground section and answers what it returns, or
// documento_sconosciuto when no session has that id. `work` must not lock the session mutex.
template <typename Work>
auto with_session(state::AppState& stato, const testo::Uuid& id, Work&& work)
    -> std::expected<std::invoke_result_t<Work&, state::DocumentSession&>, state::ErroreComando> {
    using Esito = std::invoke_result_t<Work&, state::DocumentSession&>;
    if constexpr (std::is_void_v<Esito>) {
        bool trovata = false;
        {
            auto sezione = state::lock_sessions_foreground(stato);
            if (auto* sessione = sezione.data().find(id)) {
                work(*sessione);
                trovata = true;
            }
        }
        if (!trovata) return std::unexpected(state::error_documento_non_aperto());
        return {};
    } else {
        std::optional<Esito> esito;
        {
            auto sezione = state::lock_sessions_foreground(stato);
            if (auto* sessione = sezione.data().find(id)) esito.emplace(work(*sessione));
        }
        if (!esito) return std::unexpected(state::error_documento_non_aperto());
        return std::move(*esito);
    }
}

// The review state of the document, read in a foreground section of its own and written as the
// command's JSON answer after it; documento_sconosciuto when the document has been closed.
runtime::BodyResult review_state_result(state::AppState& stato, const testo::Uuid& id);

}  // namespace velocarta::commands
