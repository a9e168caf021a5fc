#pragma once
// The batch report, rapporto-velocarta.csv: every row of the batch with its outcome, reasons,
// redactions per kind, pages, verification, selection and notes, then the items the intake did
// not take in. UTF-8 with a byte-order mark, ";" between cells, CR LF after every line, so the
// spreadsheets our users open it in read it as it is. Names are cleaned of personal data like
// the output names; only the header and those names depend on the language.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "blocco/blocco.hpp"
#include "ingresso/voce_non_trattata.hpp"
#include "state/selezione.hpp"

namespace velocarta::blocco {

inline constexpr std::size_t COLONNE_RAPPORTO = 10;
using CelleRapporto = std::array<std::string, COLONNE_RAPPORTO>;

// What the report says of one row.
struct RigaRapporto {
    std::string documento;  // the origin, cleaned
    std::optional<std::string> file_prodotto;
    std::string_view esito;
    std::vector<std::string_view> motivi;  // codes in reason order
    // Of an exported row only (esportato, esportato_a_mano).
    std::optional<std::uint64_t> oscuramenti;
    std::vector<std::pair<std::string, std::uint64_t>> tipi_esportati;
    std::uint32_t pagine = 0;
    std::string verifica;
    std::optional<state::Selezione> selezione_usata;
    std::vector<std::string> note;  // "firmato", then the error code
};

struct DatiRapporto {
    std::vector<RigaRapporto> righe;
    std::vector<ingresso::VoceNonTrattata> non_trattati;  // cleaned
    std::optional<state::Selezione> selezione_congelata;
};

// The outcome word of a row: its state's code, except "pronto_non_esportato" for a ready row
// and "esportato_con_avviso" for a row exported with a warning.
std::string_view parola_esito(const RigaBlocco& riga);

// The report's data, gathered under the batch mutex (the caller holds it).
DatiRapporto batch_report_rows(const DatiBlocco& dati, std::string_view lingua);

// "privacy_massima={si|no} caselle_disattivate={codes joined by | | nessuna}".
std::string testo_selezione(const std::optional<state::Selezione>& selezione);

// The ten cells of a row's main line (`principale`) or of one of its kind lines, which show
// `tipo` and `conteggio` in columns 5 and 6 and leave the last three empty.
CelleRapporto report_row_cells(const RigaRapporto& riga, std::string_view selezione,
                               std::string_view tipo, std::optional<std::uint64_t> conteggio,
                               bool principale);

// Appends one line: each cell defused (an apostrophe before a leading + - = @ tab or CR, so no
// spreadsheet takes it for a formula), quoted when it holds ; " CR or LF (quotes doubled),
// joined by ";" and ended by CR LF.
void write_csv_row(std::string& testo, std::span<const std::string> celle);

// The whole file's text: the byte-order mark, the header of the language, each row's main line
// and kind lines, the items not taken in.
std::string batch_report_text(const DatiRapporto& dati, std::string_view lingua);

}  // namespace velocarta::blocco
