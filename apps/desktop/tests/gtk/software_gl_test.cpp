/*
 * Checks how software rendering is told from the forcing variable's value and the driver's name;
 * either one is enough.
 */
#include "gtk/software_gl.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velocarta::gtk {
namespace {

TEST(SoftwareGl, MesasSoftwareRasterisersOrTheForcingVariableMeanSoftware) {
    struct Caso {
        const char* variabile;
        std::optional<std::string> driver;
        bool software;
    };
    // A null variable is unset. "0" and the empty text do not force software, but they do not
    // overrule a software driver either: "0" with swrast is still true.
    const Caso casi[] = {
        {nullptr, "swrast", true}, {nullptr, "kms_swrast", true}, {nullptr, "llvmpipe", true},
        {nullptr, "iris", false},  {nullptr, "radeonsi", false},  {nullptr, std::nullopt, false},
        {"1", "iris", true},       {"true", std::nullopt, true},  {"0", "iris", false},
        {"", "radeonsi", false},   {"0", "swrast", true},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(software_gl(caso.variabile, caso.driver), caso.software)
            << (caso.variabile ? caso.variabile : "(unset)") << " / "
            << caso.driver.value_or("(none)");
    }
}

}  // namespace
}  // namespace velocarta::gtk
