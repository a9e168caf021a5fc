// Velocarta's entry point. `--verifica-installazione` runs the installation self-check before
// anything else is set up (no window, display or bus) and ends the process with its code. The
// window and its commands come with the shell; until then the program says plainly what it
// cannot do yet.
#include <cstdio>
#include <string_view>

#include "verifica/verifica_installazione.hpp"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--verifica-installazione")
            return velocarta::verifica::verifica_installazione();
    }
    std::puts(
        "Velocarta: the detection and export libraries are being built; the application window, "
        "document review and export are not available yet.");
    return 0;
}
