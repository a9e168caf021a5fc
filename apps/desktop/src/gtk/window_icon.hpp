#pragma once
// The window's default icon, the package's 32 × 32 PNG, carried in the executable.
#include <cstdint>
#include <span>

namespace velocarta::gtk {

std::span<const std::uint8_t> window_icon_png();

}  // namespace velocarta::gtk
