/*
 * Checks the file pattern made from an extension: a letter becomes a set of both cases, its own
 * case first, and a special character a set of itself.
 */
#include "gtk/dialog_filters.hpp"

#include <gtest/gtest.h>

namespace velocarta::gtk {
namespace {

TEST(ExtensionPattern, MatchesEitherCaseOfEachLetter) {
    EXPECT_EQ(extension_pattern("pdf"), "*.[pP][dD][fF]");
    EXPECT_EQ(extension_pattern("JPG"), "*.[Jj][Pp][Gg]");
    EXPECT_EQ(extension_pattern("tar.gz"), "*.[tT][aA][rR].[gG][zZ]");
    EXPECT_EQ(extension_pattern("a*?[2"), "*.[aA][*][?][[]2")
        << "pattern characters match themselves";
}

}  // namespace
}  // namespace velocarta::gtk
