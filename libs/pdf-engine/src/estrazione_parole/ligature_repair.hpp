#pragma once
// Broken font maps deliver the letters f, i and l as U+6600, U+6900 and U+6C00 (the letter in
// the high byte). A run of these codes next to a Latin letter is such a letter run, and is put
// back; a run with no Latin neighbour may well be the CJK ideographs they also are, and stays.
#include <cstdint>
#include <vector>

namespace velocarta::estrazione_parole {

std::vector<std::uint32_t> repair_ligature_codes(std::vector<std::uint32_t> codes);

}  // namespace velocarta::estrazione_parole
