#pragma once
// Ink fitting and unread ink. A whole-page reading gives word boxes a little smaller than the
// ink, and can skip words that stand apart from the text flow without a trace. Before the TSV
// becomes page words, every read word's box is fitted to its ink, the ink that no word covers
// is read again through montages, and the credible words found there that repeat no word
// already read become rows of the TSV, which stays Tesseract TSV for the passes after it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ocr/adattamento_riquadri.hpp"
#include "ocr/immagine_grigia.hpp"

namespace velocarta::ocr {

struct EsitoInchiostro {
    std::string tsv;
    // 1 when some uncovered ink was not read again: too many regions, one too large for a
    // montage, or a re-read that failed.
    std::uint8_t inchiostro_non_letto = 0;
};

// Never fails: a failed re-read only sets the flag.
EsitoInchiostro analizza_inchiostro(std::string_view tsv, const ImmagineGrigia& immagine, std::uint32_t dpi);

// A word found by a re-read, in page-image pixels.
struct ParolaRiletta {
    std::string testo;
    double confidenza = 0;
    Riquadro riquadro;
    std::size_t regione = 0;  // position of its region among all regions sent, across groups
    std::size_t linea = 0;
    std::size_t parola = 0;
};

// By region, then by vertical centre; stable.
void ordina_parole_ocr(std::vector<ParolaRiletta>& parole);

// The resolution a montage is read at, when it lies in Tesseract's 72 to 1200.
bool risoluzione_rilettura_valida(std::uint32_t dpi);

}  // namespace velocarta::ocr
