#include "lib/lib.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "blocco/commands_blocco.hpp"
#include "commands/closing.hpp"
#include "commands/coverings.hpp"
#include "commands/detection_review.hpp"
#include "commands/export.hpp"
#include "commands/opening.hpp"
#include "commands/page_view.hpp"
#include "commands/preflight_reveal.hpp"
#include "commands/search.hpp"
#include "commands_ingresso/commands_ingresso.hpp"
#include "ingresso/lavori_pagina.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "lib/info_app.hpp"
#include "runtime/trace.hpp"

namespace velocarta::lib {
namespace {

// Short commands mostly wait for the session lock, so a handful of workers serve them; never
// fewer than four, so that a command waiting for a page step of an analysis leaves others to
// run.
runtime::PoolSize pool_comandi_brevi() {
    const std::size_t nuclei = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t lavoratori = std::clamp<std::size_t>(nuclei, 4, 8);
    return runtime::PoolSize{lavoratori, lavoratori, std::chrono::milliseconds(0), "comandi"};
}

// One worker for each long command running; the bound only stops a runaway page from
// exhausting the process, far above what a user can start.
runtime::PoolSize pool_comandi_lunghi() {
    return runtime::PoolSize{0, 64, std::chrono::seconds(10), "comandi-lunghi"};
}

// The questions of a page loaded anew read what the back end holds without waiting for the
// sessions: two workers answer them whatever the other pools do.
runtime::PoolSize pool_ripresa() {
    return runtime::PoolSize{2, 2, std::chrono::milliseconds(0), "ripresa"};
}

// A text the page sent under `chiave`, or none.
std::optional<std::string> testo_inviato(const runtime::Payload& payload, std::string_view chiave) {
    const auto* json = std::get_if<nlohmann::json>(&payload);
    if (json == nullptr || !json->is_object()) return std::nullopt;
    const auto trovata = json->find(chiave);
    if (trovata == json->end() || !trovata->is_string()) return std::nullopt;
    return trovata->get<std::string>();
}

// What a piece of work keeps of its command's answer: the JSON or the error record. A frame
// failure (an unreadable argument) is no work done: nothing is kept.
std::optional<ingresso::RispostaLavoro> risposta_lavoro(const runtime::Answer& answer) {
    if (const auto* json = std::get_if<runtime::JsonAnswer>(&answer)) {
        auto valore = nlohmann::ordered_json::parse(json->json, nullptr, false);
        if (valore.is_discarded()) return std::nullopt;
        return valore;
    }
    if (const auto* errore = std::get_if<runtime::ErrorAnswer>(&answer)) {
        return std::unexpected(errore->error);
    }
    return std::nullopt;
}

// The request's answer, once it comes, goes into its work first and then to the page that
// asked, which may be gone.
void come_lavoro_della_pagina(ingresso::LavoriPagina& lavori, runtime::Request& request) {
    // The page loaded anew learns which document the work was for (the export's report goes
    // only onto that document's screen).
    auto lavoro = lavori.inizia(request.command, testo_inviato(request.payload, CHIAVE_LAVORO),
                                testo_inviato(request.payload, "documentId"));
    request.responder =
        runtime::Responder([lavoro = std::move(lavoro),
                            pagina = std::move(request.responder)](runtime::Answer answer) mutable {
            if (const auto risposta = risposta_lavoro(answer)) lavoro.finisci(*risposta);
            pagina.respond(std::move(answer));
        });
}

void rispondi_apertura_in_attesa(const runtime::ManagedStates& states, runtime::Request& request) {
    if (!states.coda) {
        request.responder.respond(runtime::FrameFailure{
            fmt::format("state `coda` not managed for command `{}`", APERTURA_SISTEMA_IN_ATTESA)});
        return;
    }
    request.responder.respond(
        runtime::json_answer(runtime::apertura_sistema_in_attesa(*states.coda)));
}

}  // namespace

std::optional<NomeComando> find_command_name(std::string_view name) {
    const auto trovato = std::ranges::find(COMMAND_NAMES, name, &NomeComando::name);
    if (trovato == COMMAND_NAMES.end()) return std::nullopt;
    return *trovato;
}

bool CommandTable::add(runtime::CommandDefinition command) {
    if (!find_command_name(command.name) || command.name == APERTURA_SISTEMA_IN_ATTESA) {
        return false;
    }
    const std::string name(command.name);
    return commands_.emplace(name, std::move(command)).second;
}

const runtime::CommandDefinition* CommandTable::find(std::string_view name) const {
    const auto trovato = commands_.find(name);
    return trovato == commands_.end() ? nullptr : &trovato->second;
}

CommandTable command_table() {
    CommandTable table;
    table.add(runtime::traccia_evento_command());
    table.add(info_app_command());
    for (auto& command : blocco::commands_blocco()) table.add(std::move(command));
    for (auto* gruppo : {commands::opening_commands, commands::page_view_commands,
                         commands::detection_review_commands, commands::covering_commands,
                         commands::search_commands, commands::closing_commands,
                         commands::export_commands, commands::preflight_reveal_commands}) {
        for (auto& command : gruppo()) table.add(std::move(command));
    }
    for (auto& command : commands_ingresso::commands_ingresso()) table.add(std::move(command));
    return table;
}

Dispatcher::Dispatcher(runtime::ManagedStates states, CommandTable table)
    : states_(std::move(states)),
      table_(std::move(table)),
      short_pool_(pool_comandi_brevi()),
      long_pool_(pool_comandi_lunghi()),
      restore_pool_(pool_ripresa()) {}

runtime::TaskPool& Dispatcher::pool(Durata durata) {
    switch (durata) {
        case Durata::lunga:
            return long_pool_;
        case Durata::ripresa:
            return restore_pool_;
        case Durata::breve:
            break;
    }
    return short_pool_;
}

bool invoke_handler(Dispatcher& dispatcher, runtime::Request& request) {
    const auto nome = find_command_name(request.command);
    if (!nome) return false;
    if (nome->name == APERTURA_SISTEMA_IN_ATTESA) {
        rispondi_apertura_in_attesa(dispatcher.states(), request);
        return true;
    }
    const runtime::CommandDefinition* command = dispatcher.table().find(nome->name);
    // A command of the table whose body is not built yet is not there for the page either.
    if (command == nullptr) return false;
    if (nome->risposta == Risposta::conservata && dispatcher.states().ingresso) {
        come_lavoro_della_pagina(dispatcher.states().ingresso->lavori, request);
    }
    dispatcher.pool(nome->durata)
        .post([command, &states = dispatcher.states(), request = std::move(request)]() mutable {
            runtime::run_request(*command, states, std::move(request));
        });
    return true;
}

void answer_not_found(runtime::Request request) {
    request.responder.respond(
        runtime::FrameFailure{fmt::format("Command {} not found", request.command)});
}

}  // namespace velocarta::lib
