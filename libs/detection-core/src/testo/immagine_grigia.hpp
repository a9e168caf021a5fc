#pragma once
// The grey image of a rendered page, as the QR reader takes it.
#include <cstdint>
#include <span>
#include <vector>

namespace velocarta::testo {

struct ImmagineGrigia {
    std::vector<std::uint8_t> pixel;  // one byte a pixel, rows top to bottom, no gap between rows
    std::uint32_t larghezza = 0;
    std::uint32_t altezza = 0;
};

// Grey = (306 R + 601 G + 117 B) >> 10. The weights add up to 1024, so white stays 255. A
// trailing partial pixel is ignored; width and height are copied as given.
ImmagineGrigia rgb_in_grigio(std::uint32_t larghezza, std::uint32_t altezza,
                             std::span<const std::uint8_t> rgb);

}  // namespace velocarta::testo
