#pragma once
// The 26 canton codes, shared by the licence plates, the reference numbers and the locality
// lookups (a code after a locality, "Lausanne VD", belongs to the address).
#include <algorithm>
#include <array>
#include <string_view>

namespace velocarta::localita {

inline constexpr std::array<std::string_view, 26> SIGLE_CANTONI{
    "AG", "AI", "AR", "BE", "BL", "BS", "FR", "GE", "GL", "GR", "JU", "LU", "NE",
    "NW", "OW", "SG", "SH", "SO", "SZ", "TG", "TI", "UR", "VD", "VS", "ZG", "ZH",
};

// Exact, case-sensitive: "zh" is no canton code.
constexpr bool sigla_cantone(std::string_view testo) {
    return std::ranges::find(SIGLE_CANTONI, testo) != SIGLE_CANTONI.end();
}

}  // namespace velocarta::localita
