#pragma once
// Whether a text runs across the displayed page: its characters stand between 45 and 135
// degrees (either way round) in user space, or they stand upright on a page shown a quarter
// turn round. Computed in single precision, as PDFium gives the angle.
#include <cstdint>
#include <optional>

#include "testo/cornice_lettura.hpp"

namespace velocarta::estrazione_parole {

// The character angle in radians stands steep: its degree value, folded into [0, 180), lies
// strictly between 45 and 135.
bool angle_is_steep(float angle_radians);

// `angle` is the first character angle PDFium gave without error (none: no such character);
// `rotation` the page's quarter turns.
bool text_runs_across(std::optional<float> angle, std::uint8_t rotation);

// Which way the text runs on the displayed page, in agreement with text_runs_across: across
// the page up or down, else to the right or (upside down) to the left. PDFium's angle turns
// clockwise from the right in user space (a text matrix turned a quarter counter-clockwise gives
// 270 degrees), and the page is shown turned clockwise by its quarter turns. Without an angle the
// text runs to the right.
testo::Verso text_direction(std::optional<float> angle, std::uint8_t rotation);

}  // namespace velocarta::estrazione_parole
