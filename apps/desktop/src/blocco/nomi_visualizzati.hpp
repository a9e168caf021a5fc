#pragma once
// The names the batch shows and reports for items of its own (the origins of the items the
// intake did not take in, the report's file names), cleaned of personal data with the file-name
// terms of every row while the file-name box is on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "blocco/blocco.hpp"
#include "blocco/modelli_termini.hpp"
#include "ingresso/voce_non_trattata.hpp"
#include "review/review_decisions.hpp"
#include "state/selezione.hpp"

namespace velocarta::blocco {

// Whether names are cleaned: off when the frozen selection switches the box "nomi_file" off.
enum class PuliziaNomi : std::uint8_t { spenta, attiva };
// Whether the name is replaced whole by the generic name, without looking at it.
enum class NomeIntero : std::uint8_t { per_parti, generico };

// Names are cleaned unless the frozen selection switches the box "nomi_file" off (and with
// nothing frozen).
PuliziaNomi pulizia_nomi(const std::optional<state::Selezione>& congelata);

// The row's own name cannot be judged: its analysis failed, or its file never opened. It then
// shows and is written under the generic name while names are cleaned.
bool nome_di_ripiego(const RigaBlocco& riga);

// The file-name terms of all rows, sorted by class and then by text bytes, without repeats.
std::vector<review::TermineNome> collect_name_terms(const std::vector<RigaBlocco>& righe);

// The name with each component of its archive parts (" › ") and folders ("/") cleaned, its
// separators where they were; the generic name ("Documento 000") when the last component is
// nothing but personal data, since its folders alone would still say whose file it is.
std::string clean_display_name(std::string_view nome, const ModelliTermini& modelli,
                               PuliziaNomi pulizia, NomeIntero intero, std::uint64_t numero,
                               std::uint8_t lingua);
std::string clean_display_name(std::string_view nome,
                               const std::vector<review::TermineNome>& termini, PuliziaNomi pulizia,
                               NomeIntero intero, std::uint64_t numero, std::uint8_t lingua);

// The item with its origin cleaned, and for a duplicate its detail too (the first copy's
// origin); a fixed label of a kind stays as it is.
ingresso::VoceNonTrattata clean_unprocessed_item(const ingresso::VoceNonTrattata& voce,
                                                 const ModelliTermini& modelli, PuliziaNomi pulizia,
                                                 std::uint8_t lingua);

}  // namespace velocarta::blocco
