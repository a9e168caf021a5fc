/*
 * Hands an exported entry to the shell so that the file manager selects it, and turns a failure
 * into a command error. The path passes existence, resolution and shell in that order; the first
 * step that fails sets the motive, which mostra_error maps to a message and a code.
 */
#include "blocco/mostra.hpp"

#include <sys/stat.h>

#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace velocarta::blocco {

state::ErroreComando mostra_error(const ErroreMostra& errore) {
    switch (errore.motivo) {
        case MotivoMostra::nessun_export:
            return {"nessun export da mostrare", "mostra", "mostra_nessun_export", {}};
        case MotivoMostra::non_trovato:
            return {"il file esportato non c'e' piu'", "mostra", "mostra_non_trovato", {}};
        case MotivoMostra::gestore_file:
            break;
    }
    return {fmt::format("il gestore file non si e' aperto: {}", errore.testo),
            "mostra",
            "mostra_gestore_file",
            {}};
}

std::expected<void, ErroreMostra> reveal_in_file_manager(const runtime::AppHandle& app,
                                                         const std::filesystem::path& percorso) {
    struct stat stato {};
    // The leading slash is tested first, so a relative path is refused before it can be looked up
    // against the working directory. stat follows links, so a link whose target is gone is
    // `non_trovato` too.
    if (!percorso.native().starts_with('/') || ::stat(percorso.c_str(), &stato) != 0) {
        return std::unexpected(ErroreMostra{MotivoMostra::non_trovato, {}});
    }
    std::error_code errore;
    // The entry can vanish between stat and this call; the error_code overload turns that into a
    // `gestore_file` result instead of an exception.
    const auto canonico = std::filesystem::canonical(percorso, errore);
    if (errore) return std::unexpected(ErroreMostra{MotivoMostra::gestore_file, errore.message()});
    if (!app.shell) {
        return std::unexpected(ErroreMostra{MotivoMostra::gestore_file, "nessuna finestra"});
    }
    // Where the shell can tell that the request did not go out, the user learns it instead of
    // waiting for a window that never comes.
    if (auto mostrato = app.shell->reveal_in_file_manager(canonico); !mostrato) {
        return std::unexpected(
            ErroreMostra{MotivoMostra::gestore_file, std::move(mostrato.error())});
    }
    return {};
}

}  // namespace velocarta::blocco
