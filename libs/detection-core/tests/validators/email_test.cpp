/*
 * Tests the length limits of an e-mail address by building inputs that sit exactly on a limit or
 * one byte past it, and asks only whether a result comes back, not what it holds.
 */
#include "validators/email.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velocarta::validators {
namespace {

// The byte limits of each part, one past each limit beside it.
TEST(Email, LengthLimitsInBytes) {
    const std::string a63(63, 'a');
    // Four labels of 63 bytes and three dots make 255.
    const std::string dominio_255 = a63 + "." + a63 + "." + a63 + "." + a63;
    struct Caso {
        // Owns its text: the inputs are concatenated at run time, and a view of such a temporary
        // would dangle.
        std::string testo;
        bool valido;
        const char* perche;
    };
    const Caso casi[] = {
        {std::string(64, 'x') + "@example.ch", true, "local part of 64 bytes"},
        {std::string(65, 'x') + "@example.ch", false, "local part of 65 bytes"},
        {"x@" + a63 + ".ch", true, "label of 63 bytes"},
        {"x@" + a63 + "a.ch", false, "label of 64 bytes"},
        {"x@" + dominio_255, true, "domain of 255 bytes"},
        {"x@b." + std::string(62, 'a') + "." + a63 + "." + a63 + "." + a63, false,
         "domain of 256 bytes, no label too long"},
        {"@example.ch", false, "empty local part"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(email_forma(caso.testo).has_value(), caso.valido) << caso.perche;
    }
}

}  // namespace
}  // namespace velocarta::validators
