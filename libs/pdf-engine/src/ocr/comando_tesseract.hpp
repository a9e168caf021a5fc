#pragma once
// Which Tesseract program and which language data a reading uses, and its command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velocarta::ocr {

// What the choice depends on, read anew at every reading so a changed environment takes
// effect at once.
struct AmbienteTesseract {
    std::optional<std::string> eseguibile;                    // VELOCARTA_TESSERACT
    std::optional<std::string> tessdata;                      // VELOCARTA_TESSDATA
    std::optional<std::filesystem::path> cartella_programma;  // folder of the running executable
};

AmbienteTesseract ambiente_corrente();

struct SceltaTesseract {
    std::string eseguibile;  // a path, or the bare name looked up in the search path at start
    std::optional<std::string> tessdata;
};

// The variable wins untested; otherwise tesseract/tesseract beside the program, then
// ../share/velocarta/tesseract/tesseract (not normalised), then the bare name "tesseract".
// The language data: the variable untested, else a tessdata folder beside the chosen program.
SceltaTesseract scegli_tesseract(const AmbienteTesseract& ambiente);

std::vector<std::string> argomenti_tesseract(const SceltaTesseract& scelta, std::uint32_t dpi,
                                             std::uint8_t psm);

}  // namespace velocarta::ocr
