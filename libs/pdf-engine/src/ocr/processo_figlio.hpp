#pragma once
// A child process with its three standard streams on pipes, started from an argument vector
// (never through a shell).
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "sistema/descrittore.hpp"

namespace velocarta::ocr {

using sistema::Descrittore;

struct ProcessoFiglio {
    pid_t pid = -1;
    Descrittore ingresso;  // our end of the child's standard input
    Descrittore uscita;    // our end of its standard output
    Descrittore errore;    // our end of its standard error
};

// Starts argomenti[0] (looked up in the search path when it holds no "/") with the environment
// given. The child leads a process group of its own, so a kill reaches whatever it started; it
// inherits no descriptor but its three standard streams, and it is killed when the thread that
// started it ends, the program's end included (Linux's parent-death signal belongs to the
// starting thread): start it and wait for it on one thread. On failure answers the errno of the
// start.
std::optional<ProcessoFiglio> avvia_processo(const std::vector<std::string>& argomenti,
                                             const std::vector<std::string>& ambiente,
                                             int& errore_avvio);

// The environment of this process with `nome` set to `valore` (replaced when present).
std::vector<std::string> ambiente_con(std::string_view nome, std::string_view valore);

}  // namespace velocarta::ocr
