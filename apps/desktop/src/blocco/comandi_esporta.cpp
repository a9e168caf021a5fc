/*
 * Connects the page's two batch commands, export and saving the report, to the code that does the
 * work. An export checks its arguments, reads the saved selection, packs both into a call of the
 * job and answers with the view the job returns; refusals and exceptions become command errors on
 * the way. Saving the report rechecks the ready rows, copies the sub-folder under the batch mutex,
 * writes with that lock released and answers with a new view.
 */
#include "blocco/comandi_esporta.hpp"

#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "blocco/controlli_blocco.hpp"
#include "blocco/errore_blocco.hpp"
#include "blocco/esportazione_blocco.hpp"
#include "blocco/parametri_export.hpp"
#include "blocco/scrittura_rapporto.hpp"
#include "blocco/selezione_salvata.hpp"
#include "blocco/vista_blocco.hpp"
#include "pdfium/render.hpp"

namespace velocarta::blocco {
namespace {

using runtime::Arg;
using runtime::BodyResult;
using runtime::CommandContext;
using runtime::StateKey;

// Suffix and resolution are checked before the batch is touched, so a bad argument leaves it
// unchanged. With both wrong, the suffix error is the one reported. The two dpi limits are
// themselves accepted.
BodyResult esporta(const CommandContext& context, std::vector<std::uint32_t> ids,
                   std::optional<std::vector<std::uint32_t>> ids_avviso, std::uint32_t dpi,
                   std::string suffisso, std::string lingua, std::string ora_locale) {
    auto suffisso_scelto = check_file_suffix(suffisso);
    if (!suffisso_scelto) return std::unexpected(std::move(suffisso_scelto.error()));
    if (dpi < pdf::MIN_DPI || dpi > pdf::MAX_DPI) return std::unexpected(dpi_error(dpi));
    const auto salvata = read_saved_selection(selection_file_path());

    // The request takes the suffix that check_file_suffix returned, not the argument as it came. A
    // missing `idsAvviso` becomes an empty list, so the job need not tell the two apart.
    const RichiestaEsportazione richiesta{
        .ids = std::move(ids),
        .ids_avviso = ids_avviso.value_or(std::vector<std::uint32_t>{}),
        .dpi = dpi,
        .suffisso = std::move(*suffisso_scelto),
        .lingua = std::move(lingua),
        .ora_locale = std::move(ora_locale)};
    auto esito = run_batch_export(*context.states.blocco, *context.states.state, context.app,
                                  richiesta, salvata);
    if (!esito) return std::unexpected(std::move(esito.error()));
    return runtime::json_answer(serialize_batch_view(*esito));
}

BodyResult salva_rapporto(const CommandContext& context, std::string lingua) {
    auto& blocco = *context.states.blocco;
    // Runs before the lock below is taken: the mutex is not recursive, so nothing that locks the
    // batch may be called inside that block.
    recheck_ready_rows(blocco, *context.states.state);
    std::filesystem::path sottocartella;
    {
        // The busy flag and the sub-folder are read under one lock, so the path belongs to a batch
        // that was idle at that moment. While an export runs the answer is `occupato`, even if an
        // earlier export left a sub-folder.
        const std::lock_guard lock(blocco.mutex);
        if (blocco.dati.in_corso)
            return std::unexpected(batch_error_message(ErroreBlocco::occupato));
        if (!blocco.dati.sottocartella) {
            return std::unexpected(batch_error_message(ErroreBlocco::nessun_export));
        }
        // Copied so that the report is written without holding the mutex, which is meant for short
        // bookkeeping only.
        sottocartella = *blocco.dati.sottocartella;
    }
    write_batch_report(blocco, lingua, sottocartella);
    // Built after the write, so the page sees the batch as the write left it.
    return runtime::json_answer(serialize_batch_view(build_batch_view(blocco)));
}

}  // namespace

// A refusal that the job returns, such as a busy batch, is only translated into its message;
// recovery is kept for exceptions, which may have left rows half way through.
std::expected<VistaBlocco, state::ErroreComando> run_batch_export(
    Blocco& blocco, state::AppState& stato, const runtime::AppHandle& app,
    const RichiestaEsportazione& richiesta, const state::Selezione& salvata,
    const PrimaDellaPubblicazione& prima) {
    std::expected<VistaBlocco, ErroreBlocco> esito;
    // Only a failure inside the job itself (an engine assertion, memory) is caught here; the
    // rows it left in export are failed with "export_io" and the batch is free again.
    try {
        esito = batch_export_job(blocco, stato, app, richiesta, salvata, prima);
    } catch (const std::exception& errore) {
        // Recovery comes before the error is built, because formatting the message allocates and
        // could itself throw.
        recover_batch_after_failure(blocco);
        return std::unexpected(job_failure_error(
            "blocco", "errore_pdfium", fmt::format("esportazione interrotta: {}", errore.what())));
    } catch (...) {
        // Something thrown that is not a std::exception carries no text, so the message names no
        // cause.
        recover_batch_after_failure(blocco);
        return std::unexpected(
            job_failure_error("blocco", "errore_pdfium", "esportazione interrotta"));
    }
    if (!esito) return std::unexpected(batch_error_message(esito.error()));
    return std::move(*esito);
}

// The arguments stand in the order of the parameters of `esporta` after the context. The last
// three are all strings, so their types would not reveal a swap.
runtime::CommandDefinition blocco_esporta_command() {
    return runtime::define_command(
        "blocco_esporta", {StateKey::blocco, StateKey::state},
        runtime::arguments(Arg<std::vector<std::uint32_t>>{"ids"},
                           Arg<std::optional<std::vector<std::uint32_t>>>{"idsAvviso"},
                           Arg<std::uint32_t>{"dpi"}, Arg<std::string>{"suffisso"},
                           Arg<std::string>{"lingua"}, Arg<std::string>{"oraLocale"}),
        esporta);
}

// `state` is needed for rechecking the ready rows; the report itself is written from the batch
// alone.
runtime::CommandDefinition blocco_salva_rapporto_command() {
    return runtime::define_command("blocco_salva_rapporto", {StateKey::blocco, StateKey::state},
                                   runtime::arguments(Arg<std::string>{"lingua"}), salva_rapporto);
}

}  // namespace velocarta::blocco
