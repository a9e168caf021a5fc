#pragma once
// Re-reading low-confidence words. Weak words are cut out, enlarged and read a second time; a
// clearly better second reading replaces the first, but only in the forms most identifiers
// take (nine digits or more, or an e-mail address) and only when it keeps every letter and
// digit of the first reading. Everything else in the TSV stays exactly as it was.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ocr/adattamento_riquadri.hpp"
#include "ocr/letture_insieme.hpp"
#include "ocr/montaggio.hpp"
#include "ocr/vista_grigia.hpp"

namespace velocarta::ocr {

// Never fails: a group that cannot be read again keeps its first reading.
std::string rilettura_inchiostro(std::string_view tsv, const VistaGrigia& immagine,
                                 std::uint32_t dpi);

// The pass in its two halves, so that its montages can be read beside others: the montages the
// TSV's weak words give (none when there is nothing to read), then the TSV with the second
// readings applied.
struct DeboliDaRileggere {
    std::vector<std::vector<RegioneInchiostro>> gruppi;  // the regions of each montage
    std::vector<Montaggio> montaggi;
};
DeboliDaRileggere prepara_rilettura(std::string_view tsv, const VistaGrigia& immagine,
                                    std::uint32_t dpi);
// `letture`: one reading per montage, in order; a missing or failed one is passed over.
std::string concludi_rilettura(std::string_view tsv, const DeboliDaRileggere& pronto,
                               std::span<const LetturaMontaggio> letture);

// A word of a second reading, mapped back to page-image pixels.
struct SecondaLettura {
    std::string testo;
    Riquadro riquadro;
    double confidenza = 0;
};

// The replacement step on its own: each second reading, the most confident first, replaces the
// weak words it lies over when it is clearly better and loses none of their letters and digits.
// The text comes back unchanged when nothing is replaced.
std::string applica_seconde_letture(std::string_view tsv, std::vector<SecondaLettura> seconde);

// Something before the first "@" with a letter or digit, a "." after it, a name between the
// "@" and the last "." and at least two letters after that.
bool forma_email(std::string_view testo);

}  // namespace velocarta::ocr
