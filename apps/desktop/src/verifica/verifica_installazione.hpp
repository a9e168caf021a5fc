#pragma once
// The installation self-check, run by `velocarta --verifica-installazione` instead of the
// application: its phases print one line each on standard output.
namespace velocarta::verifica {

// Runs the self-check on the calling thread; the process's exit code (0 when every phase
// passed, 1 otherwise).
int verifica_installazione();

}  // namespace velocarta::verifica
