#pragma once
// The launch's instance folder: "i-" and 32 hex digits under the per-user instance root, with a
// ".lock" file locked (flock) for as long as the launch runs. The lock is the only coordination
// between launches: a clean-up deletes a folder only while holding its lock, so the folders of
// running launches stay and those of ended ones (also crashed) go. A folder without a ".lock"
// is never deleted.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ingresso/stato_ingresso.hpp"
#include "state/state.hpp"

namespace velocarta::ingresso {

inline constexpr std::string_view NOME_LUCCHETTO = ".lock";
inline constexpr std::string_view PREFISSO_ISTANZA = "i-";

// The failure texts; an operating-system failure is described by the system's own text.
inline constexpr std::string_view ERRORE_CACHE_SCONOSCIUTA =
    "cartella cache dell'utente sconosciuta";
inline constexpr std::string_view ERRORE_LUCCHETTO = "lucchetto dell'istanza non ottenibile";
inline constexpr std::string_view ERRORE_RADICE_NON_CARTELLA =
    "la radice delle istanze non e' una cartella vera";
inline constexpr std::string_view ERRORE_RADICE_ALTRUI =
    "la radice delle istanze non e' dell'utente";

// Makes this launch's folder under `radice` (none: the home folder is unknown), locks it, checks
// that the root is a real folder of the running user and removes the folders of ended launches.
// On a failure after the folder was made it stays on disk, unlocked.
std::expected<RegistroIstanza, std::string> create_instance_folder(
    const std::optional<std::filesystem::path>& radice = state::instance_root_path());

// Deletes every "i-" folder of the root whose ".lock" can be locked at once; failures ignored.
void cleanup_stale_instances(const std::filesystem::path& radice);

// Deletes everything in the folder but its ".lock", never following a link; failures ignored.
void clear_instance_folder(const std::filesystem::path& cartella);

// Clears the folder, then deletes its ".lock" and the folder itself; failures ignored.
void remove_instance_folder(const std::filesystem::path& cartella);

}  // namespace velocarta::ingresso
