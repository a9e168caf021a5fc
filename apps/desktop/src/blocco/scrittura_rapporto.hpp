#pragma once
// Saving the batch report into the export's sub-folder. The text goes into a temporary file made
// new there (mode 0600), is synced, gets the mode a new file gets under the user's umask, and
// only then gets its name, "rapporto-velocarta.csv" or the first free "rapporto-velocarta
// (n).csv": an earlier report, or anything else under those names, is never touched, and a
// report is either whole or absent.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "blocco/blocco.hpp"
#include "blocco/cartella_uscita.hpp"
#include "esportazione/errore_io.hpp"

namespace velocarta::blocco {

inline constexpr std::string_view STEM_RAPPORTO = "rapporto-velocarta";
inline constexpr std::string_view ESTENSIONE_RAPPORTO = "csv";

// Writes `testo` into `cartella` under the first free report name and answers that name. On any
// failure (creating, writing, syncing, publishing, already-exists "nessun nome libero" when all
// 999 names are taken) no temporary file is left.
std::expected<std::string, esportazione::ErroreIo> publish_report(
    const std::filesystem::path& cartella, std::string_view testo,
    const PrimaDellaPubblicazione& prima = {});

// Builds the report from the batch (under its mutex, not held during the file work), saves it
// and records the outcome in the batch's report state: `non_salvato` when saving failed,
// `da_risalvare` when the batch changed while the file was written (the text built again then
// differs; the file stays but its name is not kept), else `salvato` with the file's name.
void write_batch_report(Blocco& blocco, std::string_view lingua,
                        const std::filesystem::path& sottocartella,
                        const PrimaDellaPubblicazione& prima = {});

}  // namespace velocarta::blocco
