/*
 * Checks the repair of the letters f, i and l that arrive with their code shifted up by one byte,
 * as 0x6600, 0x6900 and 0x6C00. These values are also valid ideographs, so a run of them is
 * changed only when a Latin letter stands directly beside it. The table covers runs inside words,
 * at either end and on their own.
 */
#include "estrazione_parole/ligature_repair.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "estrazione_parole/char_codes.hpp"

namespace velocarta::estrazione_parole {
namespace {

struct Caso {
    std::vector<std::uint32_t> codici;
    std::vector<std::uint32_t> attesi;
    const char* perche;
};

TEST(RepairLigatureCodesTest, RunsNextToLatinLettersOnly) {
    // The repaired letter is the high byte: 0x6600 >> 8 = 0x66, which is f. Neighbours are judged
    // beyond the whole run, so in "office" the middle code is repaired although both codes next to
    // it are broken too.
    const Caso casi[] = {
        {{'o', 0x6600, 0x6600, 0x6900, 'c', 'e'},
         {'o', 'f', 'f', 'i', 'c', 'e'},
         "office: a run of three inside a word"},
        {{' ', 0x6C00, ' '}, {' ', 0x6C00, ' '}, "between spaces it may be the ideograph"},
        {{0x00E9, 0x6600, ' '}, {0x00E9, 'f', ' '}, "an accented letter before the run counts"},
        {{0x00AA, 0x6900, '5'},
         {0x00AA, 0x6900, '5'},
         "U+00AA is alphabetic but below U+00C0; a digit is no letter"},
        {{0x6600, 'a'}, {'f', 'a'}, "run at the start judged by its one neighbour"},
        {{'a', 0x6C00}, {'a', 'l'}, "run at the end judged by its one neighbour"},
        {{0x6600, 0x6900, 0x6C00}, {0x6600, 0x6900, 0x6C00}, "nothing but broken codes stays"},
        {{NO_CODE, 0x6600, NO_CODE}, {NO_CODE, 0x6600, NO_CODE}, "the no-code marker is no letter"},
        {{0x0250, 0x6600}, {0x0250, 0x6600}, "U+0250 lies past Latin Extended-B"},
        {{0x024F, 0x6600}, {0x024F, 'f'}, "U+024F is the last Latin letter that counts"},
        {{0x00D7, 0x6600},
         {0x00D7, 0x6600},
         "U+00D7 (multiplication sign) is in range but not alphabetic"},
        {{'x', 0x6600, ' ', 0x6900}, {'x', 'f', ' ', 0x6900}, "each run is judged on its own"},
        {{0x6601, 'a'}, {0x6601, 'a'}, "only the three codes are broken"},
        {{}, {}, "an empty list"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(repair_ligature_codes(caso.codici), caso.attesi) << caso.perche;
    }
}

}  // namespace
}  // namespace velocarta::estrazione_parole
