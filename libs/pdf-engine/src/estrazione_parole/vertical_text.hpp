#pragma once
// Whether a text runs across the displayed page: its characters stand between 45 and 135
// degrees (either way round) in user space, or they stand upright on a page shown a quarter
// turn round. Computed in single precision, as PDFium gives the angle.
#include <cstdint>
#include <optional>

namespace velocarta::estrazione_parole {

// The character angle in radians stands steep: its degree value, folded into [0, 180), lies
// strictly between 45 and 135.
bool angle_is_steep(float angle_radians);

// `angle` is the first character angle PDFium gave without error (none: no such character);
// `rotation` the page's quarter turns.
bool text_runs_across(std::optional<float> angle, std::uint8_t rotation);

}  // namespace velocarta::estrazione_parole
