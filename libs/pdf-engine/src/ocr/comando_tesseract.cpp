/*
 * Turns the environment into a Tesseract command line in three steps: ambiente_corrente takes a
 * snapshot, scegli_tesseract picks the program and its language data from it, and
 * argomenti_tesseract lays out the arguments. Nothing here starts the program.
 */
#include "ocr/comando_tesseract.hpp"

#include <cstdlib>
#include <system_error>

#include "piattaforma/percorsi.hpp"

namespace velocarta::ocr {

namespace {

// An unset variable gives nothing, but one set to the empty string gives an empty string, which
// scegli_tesseract still takes as a choice.
std::optional<std::string> variabile(const char* nome) {
    const char* valore = std::getenv(nome);
    if (valore == nullptr) return std::nullopt;
    return std::string(valore);
}

bool file_regolare(const std::filesystem::path& percorso) {
    // With an error code the query answers false on failure instead of throwing, so a path that
    // cannot be examined counts as absent.
    std::error_code errore;
    return std::filesystem::is_regular_file(percorso, errore);
}

bool cartella(const std::filesystem::path& percorso) {
    std::error_code errore;
    return std::filesystem::is_directory(percorso, errore);
}

}  // namespace

AmbienteTesseract ambiente_corrente() {
    return {variabile("VELOCARTA_TESSERACT"), variabile("VELOCARTA_TESSDATA"),
            piattaforma::cartella_eseguibile()};
}

SceltaTesseract scegli_tesseract(const AmbienteTesseract& ambiente) {
    SceltaTesseract scelta;
    if (ambiente.eseguibile) {
        scelta.eseguibile = *ambiente.eseguibile;
    } else {
        scelta.eseguibile = "tesseract";
        if (ambiente.cartella_programma) {
            const auto& base = *ambiente.cartella_programma;
            for (const auto& candidato :
                 {base / "tesseract" / "tesseract",
                  piattaforma::cartella_risorse(base) / "tesseract" / "tesseract"}) {
                if (file_regolare(candidato)) {
                    scelta.eseguibile = candidato.string();
                    break;
                }
            }
        }
    }

    if (ambiente.tessdata) {
        scelta.tessdata = *ambiente.tessdata;
    } else {
        // The bare name "tesseract" has no parent path, so tessdata stays unset and no
        // --tessdata-dir is passed. A program at /opt/t/tesseract makes it look for
        // /opt/t/tessdata.
        const auto genitore = std::filesystem::path(scelta.eseguibile).parent_path();
        if (!genitore.empty() && cartella(genitore / "tessdata"))
            scelta.tessdata = (genitore / "tessdata").string();
    }
    return scelta;
}

std::vector<std::string> argomenti_tesseract(const SceltaTesseract& scelta, std::uint32_t dpi,
                                             std::uint8_t psm) {
    // The program comes first, as argument zero. The image arrives on stdin and the result leaves
    // on stdout. std::to_string takes psm as an int, so 6 becomes "6" and not a control character.
    std::vector<std::string> argomenti{scelta.eseguibile,
                                       "stdin",
                                       "stdout",
                                       "-l",
                                       "deu+fra+ita",
                                       "--oem",
                                       "1",
                                       "--psm",
                                       std::to_string(psm),
                                       "--dpi",
                                       std::to_string(dpi)};
    if (scelta.tessdata) {
        argomenti.emplace_back("--tessdata-dir");
        argomenti.push_back(*scelta.tessdata);
    }
    // Asked for by variable, not by the "tsv" config name alone: with --tessdata-dir the config
    // is looked up in that folder, and a folder without configs/tsv would silently yield plain
    // text with exit status 0.
    argomenti.emplace_back("-c");
    argomenti.emplace_back("tessedit_create_tsv=1");
    argomenti.emplace_back("tsv");
    return argomenti;
}

}  // namespace velocarta::ocr
