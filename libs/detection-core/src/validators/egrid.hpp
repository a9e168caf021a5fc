#pragma once
// EGRID land-parcel identifiers: "CH" and twelve digits, the last two a modulo-97 check.
#include <string_view>

namespace velocarta::validators {

// White space is ignored, case is not: "ch…" is no EGRID.
bool egrid_valido(std::string_view testo);

}  // namespace velocarta::validators
