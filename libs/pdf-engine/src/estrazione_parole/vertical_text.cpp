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

}  // namespace velocarta::estrazione_parole
