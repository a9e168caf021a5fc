#pragma once
// The intake job: the paths the user dropped or picked become one document opened for review,
// rows of the batch, or nothing with the list of what was not taken in. Everything it extracts
// or converts goes into a fresh work folder inside the launch's instance folder, which lives
// as long as what it holds is needed: gone at once for nothing, a failure or the user's own
// PDF; kept with the batch for rows; kept with the document for a PDF made from a photo.
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "blocco/blocco.hpp"
#include "commands_ingresso/esito_ingresso.hpp"
#include "ingresso/modo_ingresso.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "state/errore_comando.hpp"
#include "state/state.hpp"

namespace velocarta::commands_ingresso {

inline constexpr state::CodiceErrore INGRESSO_CARTELLA = "ingresso_cartella";
inline constexpr state::CodiceErrore INGRESSO_INTERROTTO = "ingresso_interrotto";
inline constexpr state::CodiceErrore INGRESSO_TROPPI_DOCUMENTI = "ingresso_troppi_documenti";

using EsitoLavoro = std::expected<EsitoIngresso, state::ErroreComando>;

// {ingresso, ingresso_troppi_documenti, "troppi documenti"} with the params `scelti`, `totale`
// and `max` (200).
state::ErroreComando error_troppi_documenti(std::uint64_t scelti, std::uint64_t totale);

// A language that is not empty and differs from the batch's replaces it (under the batch mutex).
void store_batch_language(blocco::Blocco& blocco, std::string_view lingua);

// The name of a given path shown as its origin: its last component as text (ill-formed bytes
// replaced), or "?" for a path that ends in no plain name (the root, "." or "..").
std::string given_path_name(const std::filesystem::path& percorso);

// Runs one job of `percorsi`, in their order, on the calling thread, which may block for
// minutes. It first claims the intake-running flag (intake_precondition) and gives it back on
// every way out; the stop flag is read before every path and every item walked.
EsitoLavoro intake_job(ingresso::StatoIngresso& ingresso, state::AppState& stato,
                       blocco::Blocco& blocco, const std::vector<std::filesystem::path>& percorsi,
                       ingresso::ModoIngresso modo, std::string_view lingua);

// The job as the worker and the commands run it; tests hand in one that fails.
using IntakeJob = std::function<EsitoLavoro(
    ingresso::StatoIngresso&, state::AppState&, blocco::Blocco&,
    const std::vector<std::filesystem::path>&, ingresso::ModoIngresso, std::string_view)>;

// The job's answer, or the text of the exception that ended it abnormally. Whatever the job held
// (the running flag, a mutex) was released on the way out.
std::expected<EsitoLavoro, std::string> run_intake_guarded(
    const IntakeJob& job, ingresso::StatoIngresso& ingresso, state::AppState& stato,
    blocco::Blocco& blocco, const std::vector<std::filesystem::path>& percorsi,
    ingresso::ModoIngresso modo, std::string_view lingua);

}  // namespace velocarta::commands_ingresso
