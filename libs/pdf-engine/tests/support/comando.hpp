#pragma once
// Runs an outside program of the tests (qpdf, pdftotext, pdfimages) with its arguments as given,
// never through a shell, and answers its exit status and standard output.
#include <string>
#include <vector>

namespace velocarta::esportazione::prova {

struct EsitoComando {
    int uscita = -1;  // the exit status, -1 when the program did not end normally
    std::string output;
};

EsitoComando esegui(const std::vector<std::string>& argomenti);

}  // namespace velocarta::esportazione::prova
