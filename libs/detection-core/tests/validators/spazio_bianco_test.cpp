/*
 * Checks that two white-space predicates agree on each code point below U+3100.
 */
#include "validators/spazio_bianco.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace velocarta::validators {
namespace {

TEST(SpazioBianco, AgreesWithTheTextModel) {
    // The bound takes in the ideographic space U+3000; the first disagreement ends the test.
    for (char32_t c = 0; c < 0x3100; ++c)
        ASSERT_EQ(spazio_bianco(c), testo::e_spazio_bianco(c)) << static_cast<std::uint32_t>(c);
}

}  // namespace
}  // namespace velocarta::validators
