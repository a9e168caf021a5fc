#pragma once
// The two commands that end things. `close_document` forgets one document session (closing its
// PDF) and deletes the intake's work folder that held the document's file, when it had one;
// `chiudi_finestra` destroys the window that sent it, without the close request the page
// intercepts: the page calls it once it has stopped that request and, with unexported
// changes, asked the user.
#include <string>
#include <vector>

#include "runtime/command.hpp"
#include "state/errore_comando.hpp"

namespace velocarta::commands {

// {interno, finestra_non_chiusa, the shell's text}: the shell did not take the request.
state::ErroreComando error_finestra_non_chiusa(std::string reason);

runtime::CommandDefinition close_document_command();
runtime::CommandDefinition chiudi_finestra_command();

std::vector<runtime::CommandDefinition> closing_commands();

}  // namespace velocarta::commands
