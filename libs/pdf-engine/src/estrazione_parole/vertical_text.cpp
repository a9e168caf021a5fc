#include "estrazione_parole/vertical_text.hpp"

#include <cmath>

namespace velocarta::estrazione_parole {

bool angle_is_steep(float angle_radians) {
    float a = std::fmod(angle_radians * 57.29578f, 180.0f);
    if (a < 0.0f) a += 180.0f;
    return a > 45.0f && a < 135.0f;
}

bool text_runs_across(std::optional<float> angle, std::uint8_t rotation) {
    // Without a readable angle we cannot say, and horizontal is the common case.
    if (!angle) return false;
    const bool steep = angle_is_steep(*angle);
    return rotation == 1 || rotation == 3 ? !steep : steep;
}

testo::Verso text_direction(std::optional<float> angle, std::uint8_t rotation) {
    if (!angle) return testo::Verso::a_destra;
    // Counter-clockwise on the displayed page, in degrees.
    float shown = std::fmod(-*angle * 57.29578f - 90.0f * static_cast<float>(rotation % 4), 360.0f);
    if (shown < 0.0f) shown += 360.0f;
    if (text_runs_across(angle, rotation))
        return shown < 180.0f ? testo::Verso::in_su : testo::Verso::in_giu;
    return shown > 90.0f && shown < 270.0f ? testo::Verso::a_sinistra : testo::Verso::a_destra;
}

}  // namespace velocarta::estrazione_parole
