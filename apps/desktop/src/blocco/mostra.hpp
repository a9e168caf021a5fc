#pragma once
// Showing an export in the file manager, and the error of a file manager that cannot show what
// was exported. The batch and the single-document export share them.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "runtime/request.hpp"
#include "state/errore_comando.hpp"

namespace velocarta::blocco {

enum class MotivoMostra : std::uint8_t {
    nessun_export,  // nothing was exported yet
    non_trovato,    // the exported file is gone
    gestore_file,   // the file manager could not be asked (with the reason)
};

struct ErroreMostra {
    MotivoMostra motivo = MotivoMostra::nessun_export;
    std::string testo;  // for gestore_file
    friend bool operator==(const ErroreMostra&, const ErroreMostra&) = default;
};

// Category "mostra": mostra_nessun_export, mostra_non_trovato, mostra_gestore_file (its message
// carrying the reason).
state::ErroreComando mostra_error(const ErroreMostra& errore);

// Shows the file or folder selected in the file manager. The path must be absolute and exist
// (`non_trovato` otherwise); it is handed to the shell with links, "." and ".." resolved, so the
// file manager shows the entry itself. A failed resolution, a shell that cannot ask the file
// manager and a missing shell are `gestore_file` with the reason.
std::expected<void, ErroreMostra> reveal_in_file_manager(const runtime::AppHandle& app,
                                                         const std::filesystem::path& percorso);

}  // namespace velocarta::blocco
