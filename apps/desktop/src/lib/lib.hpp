#pragma once
// The command dispatch: the shell hands it every request of the page on the main thread. It
// matches the name against the command table byte for byte, answers
// `apertura_sistema_in_attesa` at once, and moves every other request into a task, never
// waiting for its work. Short commands run on a fixed pool; the long ones (a whole analysis,
// an export, a dialog waiting for the user) on a growable one, so that however many of them
// run, a short command always finds a worker. The questions of a page loaded anew after a crash
// have a pool of their own: the short pool may be full of requests waiting for the sessions
// behind an export (the dead page's among them), and the new page must be answered at once.
//
// A command whose work may outlive the page that asked (a dialog, an intake, a batch
// preparation or export, an export) is registered as work of that page here, on the main
// thread, where the shell reports the page's loss too: a request is the page's that sent it
// however soon after it the page dies.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/command.hpp"
#include "runtime/managed_states.hpp"
#include "runtime/request.hpp"
#include "runtime/task_pool.hpp"

namespace velocarta::lib {

enum class Durata : std::uint8_t { breve, lunga, ripresa };

// Whether the answer goes only to the page that asked, or is kept for a page loaded anew when
// that page dies first (ingresso/lavori_pagina.hpp).
enum class Risposta : std::uint8_t { alla_pagina, conservata };

struct NomeComando {
    std::string_view name;
    Durata durata;
    Risposta risposta = Risposta::alla_pagina;
};

// The argument by which the page names a piece of its work whose answer is kept; it says so
// with `lavoro_ricevuto` once it has the answer.
inline constexpr std::string_view CHIAVE_LAVORO = "lavoro";

// Every command the page may call. A name is handled only once its body is registered.
inline constexpr std::string_view APERTURA_SISTEMA_IN_ATTESA = "apertura_sistema_in_attesa";
inline constexpr std::array<NomeComando, 45> COMMAND_NAMES{{
    {"open_document", Durata::lunga},  // waits for the file dialog
    {"open_document_with_password", Durata::breve},
    {"apri_da_sistema", Durata::breve},
    {"close_document", Durata::breve},
    {"chiudi_finestra", Durata::breve},
    {"render_page", Durata::breve},
    {"page_words", Durata::breve},
    {"detect_entities", Durata::lunga},  // the whole analysis
    {"list_entities", Durata::breve},
    {"set_entity_review", Durata::breve},
    {"set_doubt_value_review", Durata::breve},
    {"confirm_all_doubts", Durata::breve},
    {"set_type_enabled", Durata::breve},
    {"set_privacy_massima", Durata::breve},
    {"add_redaction", Durata::breve},
    {"add_text_redaction", Durata::breve},
    {"remove_redaction", Durata::breve},
    {"list_redactions", Durata::breve},
    {"count_everywhere", Durata::lunga},   // reads every page
    {"redact_everywhere", Durata::lunga},  // reads every page
    {"export_document", Durata::lunga,
     Risposta::conservata},                 // save dialog, then every page rendered
    {"preflight_document", Durata::lunga},  // every page rendered
    {"mostra_export", Durata::breve},
    {"traccia_evento", Durata::breve},
    {"apri_ingresso", Durata::lunga, Risposta::conservata},  // dialog, then the intake
    {"blocco_aggiungi_file", Durata::lunga, Risposta::conservata},
    {"blocco_scegli_file", Durata::lunga, Risposta::conservata},
    {"ingresso_schermata", Durata::breve},
    {"ripresa_schermata", Durata::ripresa},
    {"ripresa_lavori", Durata::ripresa},
    {"lavoro_ricevuto", Durata::ripresa},
    {"ingresso_ferma", Durata::breve},
    {"annulla_password", Durata::breve},
    {"blocco_stato", Durata::breve},
    {"blocco_salva_selezione", Durata::breve},
    {"blocco_prepara", Durata::lunga, Risposta::conservata},  // analyses every row
    {"blocco_ferma", Durata::breve},
    {"blocco_rivedi", Durata::breve},
    {"blocco_scegli_cartella", Durata::lunga, Risposta::conservata},  // folder dialog
    {"blocco_esporta", Durata::lunga, Risposta::conservata},          // exports every row
    {"blocco_salva_rapporto", Durata::breve},
    {"blocco_mostra_cartella", Durata::breve},
    {"blocco_chiudi", Durata::breve},
    {"info_app", Durata::breve},
    {APERTURA_SISTEMA_IN_ATTESA, Durata::breve},  // answered by the dispatch itself
}};

// The entry of `name`, compared whole as bytes; none for any other text.
std::optional<NomeComando> find_command_name(std::string_view name);

// The bodies registered so far, by name.
class CommandTable {
  public:
    // False, registering nothing, for a name outside COMMAND_NAMES, for
    // `apertura_sistema_in_attesa` and for a name already registered.
    bool add(runtime::CommandDefinition command);
    const runtime::CommandDefinition* find(std::string_view name) const;

  private:
    std::map<std::string, runtime::CommandDefinition, std::less<>> commands_;
};

// The program's commands.
CommandTable command_table();

class Dispatcher {
  public:
    Dispatcher(runtime::ManagedStates states, CommandTable table);

    const runtime::ManagedStates& states() const { return states_; }
    const CommandTable& table() const { return table_; }
    runtime::TaskPool& pool(Durata durata);

  private:
    runtime::ManagedStates states_;
    CommandTable table_;
    // Declared last so that they go first: their queued tasks still see the states and table.
    runtime::TaskPool short_pool_;
    runtime::TaskPool long_pool_;
    runtime::TaskPool restore_pool_;
};

// Handles one request on the calling thread: true when its name is a command (the request is
// then moved into its task, or answered at once), false, leaving it untouched, otherwise.
bool invoke_handler(Dispatcher& dispatcher, runtime::Request& request);

// The shell's answer to a request the dispatch did not handle: "Command <name> not found".
void answer_not_found(runtime::Request request);

}  // namespace velocarta::lib
