/*
 * Checks the export parameters that a caller may get wrong. check_file_suffix returns the accepted
 * suffix or a command error, and dpi_error builds the error for a resolution out of range. Both
 * errors carry fixed codes beside their text.
 */
#include "blocco/parametri_export.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velocarta::blocco {
namespace {

TEST(CheckFileSuffixTest, LettersDigitsHyphensAndUnderscoresOfOneTo32Characters) {
    // 32 characters but 64 bytes: a limit counted in bytes would refuse this suffix.
    std::string umlaute_32;
    for (int i = 0; i < 32; ++i) umlaute_32 += "ä";
    struct Caso {
        std::string suffisso;
        bool valido;
        std::string_view perche;
    };
    const Caso casi[] = {
        {std::string(32, 'a'), true, "32 letters"},
        {std::string(33, 'a'), false, "33 letters"},
        {umlaute_32, true, "32 characters of two bytes each"},
        {umlaute_32 + "ä", false, "33 characters of two bytes each"},
        {"-geschwärzt", true, "German"},
        {"-caviardé", true, "French"},
        {"_v2", true, "underscore and digit"},
        {"-редакция", true, "another script"},
        {"-red acted", false, "blank"},
        {"-red.acted", false, "period"},
        {"-a/b", false, "slash"},
        {"", false, "empty"},
        {"-\xFF", false, "ill-formed byte"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.perche);
        const auto esito = check_file_suffix(caso.suffisso);
        // This must be an ASSERT, because the branches below read the value or the error and need
        // the right one to be there.
        ASSERT_EQ(esito.has_value(), caso.valido);
        if (esito) {
            EXPECT_EQ(*esito, caso.suffisso);
        } else {
            // The error is the same for a wrong length, a forbidden character and ill-formed
            // UTF-8.
            EXPECT_EQ(
                esito.error(),
                (state::ErroreComando{
                    "suffisso del nome file non valido", "parametro", "suffisso_non_valido", {}}));
        }
    }
    // A missing suffix means the default, while an empty one is refused above.
    EXPECT_EQ(check_file_suffix(std::nullopt), "-redatto");
}

TEST(DpiErrorTest, NamesTheValueAndTheRange) {
    // 71 is the first value below the allowed range.
    EXPECT_EQ(dpi_error(71),
              (state::ErroreComando{"risoluzione non valida: 71 dpi (ammesso 72-1200)",
                                    "parametro",
                                    "dpi_non_valido",
                                    {}}));
}

}  // namespace
}  // namespace velocarta::blocco
