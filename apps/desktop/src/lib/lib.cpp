#include "lib/lib.hpp"

#include <algorithm>
#include <thread>
#include <utility>

#include <fmt/format.h>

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
      long_pool_(pool_comandi_lunghi()) {}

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
