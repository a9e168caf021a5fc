#pragma once
// Ink fitting and unread ink. A whole-page reading gives word boxes a little smaller than the
// ink, and can skip words that stand apart from the text flow without a trace. Before the TSV
// becomes page words, every read word's box is fitted to its ink, the ink that no word covers
// is read again through montages, and the credible words found there that repeat no word
// already read become rows of the TSV, which stays Tesseract TSV for the passes after it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ocr/adattamento_riquadri.hpp"
#include "ocr/letture_insieme.hpp"
#include "ocr/montaggio.hpp"
#include "ocr/righe_tsv.hpp"
#include "ocr/vista_grigia.hpp"

namespace velocarta::ocr {

struct EsitoInchiostro {
    std::string tsv;
    // 1 when some uncovered ink was not read again: too many regions, one too large for a
    // montage, or a re-read that failed.
    std::uint8_t inchiostro_non_letto = 0;
};

// Never fails: a failed re-read only sets the flag.
EsitoInchiostro analizza_inchiostro(std::string_view tsv, const VistaGrigia& immagine,
                                    std::uint32_t dpi);

// A word found by a re-read, in page-image pixels.
struct ParolaRiletta {
    std::string testo;
    double confidenza = 0;
    Riquadro riquadro;
    std::size_t regione = 0;  // position of its region among all regions sent, across groups
    std::size_t linea = 0;
    std::size_t parola = 0;
};

// A word of the reading being analysed.
struct ParolaLetta {
    std::size_t indice_riga = 0;  // its line in the TSV, the header being 0
    Riquadro letto;
    Riquadro adattato;
    std::string chiave;                     // chiave_parola of its text
    std::optional<PosizioneTsv> posizione;  // views into the TSV text
};

// Whether a re-read word is new: it is, unless it lies on words already read; then only when it
// contains all their keys, reaches at least half its height beyond them and has a longer key
// (a re-read that completes a truncated word).
bool parola_nuova(const Riquadro& riquadro, std::string_view chiave,
                  std::span<const ParolaLetta> lette);

// The new words in lines, fitted among the read words and written into the TSV lines: next to
// the read word of their line that anchors them, or after all lines with block numbers from
// 10000. Answers the whole text, each line ending in "\n".
std::string colloca_parole_rilette(std::vector<std::string> righe,
                                   std::span<const ParolaLetta> lette,
                                   std::vector<ParolaRiletta> nuove, const VistaGrigia& immagine);

// The ink pass in its two halves, so that its montages can be read beside others: everything
// before the re-reads, then everything after them. `lette` holds views into the TSV text given
// to prepara_inchiostro, which must outlive it.
struct InchiostroDaRileggere {
    std::vector<std::string> righe;  // the input with the fitted boxes: the output's basis
    std::vector<ParolaLetta> lette;
    struct Gruppo {
        Montaggio montaggio;
        std::size_t base = 0;  // the regions of all earlier groups, failed ones included
    };
    std::vector<Gruppo> montaggi;  // the groups to read, in order
    std::uint8_t non_letto = 0;    // regions left out, or groups that cannot be read
};
InchiostroDaRileggere prepara_inchiostro(std::string_view tsv, const VistaGrigia& immagine,
                                         std::uint32_t dpi);
// The text the pass answers when its re-reads find nothing new.
std::string testo_adattato(const InchiostroDaRileggere& pronto);
// `letture`: one reading per montage, in order; a missing or failed one sets the flag.
EsitoInchiostro concludi_inchiostro(InchiostroDaRileggere pronto,
                                    std::span<const LetturaMontaggio> letture,
                                    const VistaGrigia& immagine);

// By region, then by vertical centre; stable.
void ordina_parole_ocr(std::vector<ParolaRiletta>& parole);

// The resolution a montage is read at, when it lies in Tesseract's 72 to 1200.
bool risoluzione_rilettura_valida(std::uint32_t dpi);

}  // namespace velocarta::ocr
