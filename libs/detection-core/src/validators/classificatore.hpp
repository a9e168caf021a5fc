#pragma once
// The identifier classifier: is one candidate text a Swiss or international identifier, and
// which. validate_patterns tries the rules in a fixed order and the first match wins, so a
// 13-digit AVS number is never tried as a payment card; riconosci_con_contesto adds two rules
// that read the tokens in front of the candidate (an old AVS number after an AHV/AVS label, a
// number after a phone label written "41 ...").
#include <cstddef>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "testo/tipo_entita.hpp"

namespace velocarta::validators {

struct Riconoscimento {
    std::string valore;       // the normalised value
    std::string_view motivo;  // the text of a MOTIVI entry
    std::string_view codice;  // the rule code ("ch_iban_qr")
    float confidenza = 0.0F;
    testo::TipoEntita tipo;
    bool con_etichetta = false;  // a label in front of the candidate made the match
    friend bool operator==(const Riconoscimento&, const Riconoscimento&) = default;
};

// A token of a text: its start and end byte offsets.
using IntervalloToken = std::pair<std::size_t, std::size_t>;

// The candidate alone, untrimmed.
std::optional<Riconoscimento> validate_patterns(std::string_view candidato);

// `candidato` begins at token `indice` of `testo`, whose white-space tokens are `token`.
std::optional<Riconoscimento> riconosci_con_contesto(std::string_view testo,
                                                     std::span<const IntervalloToken> token,
                                                     std::size_t indice,
                                                     std::string_view candidato);

// The token `distanza` places before token `indice` is an AHV/AVS label (AHV-Nr.:, (AVS), AHVN13).
bool etichetta_avs_prima(std::string_view testo, std::span<const IntervalloToken> token,
                         std::size_t indice, std::size_t distanza);

// The digits of the text.
std::string estrai_cifre(std::string_view testo);
// The text without its "." characters.
std::string senza_punti(std::string_view testo);

void PrintTo(const Riconoscimento& r, std::ostream* os);

}  // namespace velocarta::validators
