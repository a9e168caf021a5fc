#pragma once
// The batch selection saved per user in blocco-selezione.json, so that it survives restarts.
// Reading never fails: a missing or damaged file gives the default selection, with a warning
// the interface shows. The file is only ever replaced whole, by a rename.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "state/errore_comando.hpp"
#include "state/selezione.hpp"

namespace velocarta::blocco {

inline constexpr std::string_view NOME_FILE_SELEZIONE = "blocco-selezione.json";
inline constexpr std::string_view AVVISO_ASSENTE = "assente";
inline constexpr std::string_view AVVISO_ILLEGGIBILE = "illeggibile";

// blocco-selezione.json in the user's configuration folder; none without a home folder.
std::optional<std::filesystem::path> selection_file_path();

// The selection without the codes that name no batch box.
state::Selezione keep_known_boxes(state::Selezione selezione);

// The saved selection with its `avviso`: "assente" without a path or a file, "illeggibile" for a
// file that cannot be read or is not a selection, none otherwise.
state::Selezione read_saved_selection(const std::optional<std::filesystem::path>& percorso);

// The record sent to the interface: the codes and the bool of `salvata` with this `avviso`.
state::Selezione selection_record(const state::Selezione& salvata,
                                  std::optional<std::string> avviso);

// {caselle_disattivate (ascending), privacy_massima, avviso (text or null)}.
nlohmann::ordered_json serialize_selection(const state::Selezione& selezione);

// The file's text: {caselle_disattivate, privacy_massima}, two spaces of indentation, one code a
// line, no line break after the closing brace.
std::string selection_file_text(const state::Selezione& selezione);

// Writes the text to a temporary file beside `percorso` and renames it over the file, creating
// the folder first. The errors are {blocco, export_io} with the system's text.
std::expected<void, state::ErroreComando> write_selection_file(
    const std::filesystem::path& percorso, const state::Selezione& selezione);

}  // namespace velocarta::blocco
