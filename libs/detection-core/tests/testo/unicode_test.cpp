#include "testo/unicode.hpp"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cstdint>

namespace velocarta::testo {
namespace {

TEST(Unicode, WhiteSpaceShortcutAgreesWithIcu) {
    for (char32_t c = 0; c < 0x3100; ++c) {
        ASSERT_EQ(e_spazio_bianco(c),
                  u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE) != 0)
            << static_cast<std::uint32_t>(c);
    }
}

}  // namespace
}  // namespace velocarta::testo
