/*
 * Checks text_runs_across and text_direction, which combine a text angle in radians with a page
 * rotation counted in quarter turns. The limits at 45 and 135 degrees are exclusive, so two
 * helpers search for floats that land exactly on a limit, or just beside it, after conversion to
 * single-precision degrees. The second table also holds both functions to the same answer on each
 * of its rows.
 */
#include "estrazione_parole/vertical_text.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace velocarta::estrazione_parole {
namespace {

// A radian value whose single-precision degree value comes to exactly `gradi`.
float radianti_esatti(float gradi) {
    // The division is just a first guess: multiplied back, it may round to a neighbour of `gradi`.
    float angolo = gradi / 57.29578f;
    // The step limit ends the search when no float fits, as with NaN, which equals nothing.
    for (int passo = 0; passo < 64; ++passo) {
        if (angolo * 57.29578f == gradi) return angolo;
        angolo = std::nextafter(angolo, angolo * 57.29578f < gradi ? 10.0f : 0.0f);
    }
    // This failure is not fatal, so the function still returns its last candidate.
    ADD_FAILURE() << "no float gives exactly " << gradi << " degrees";
    return angolo;
}

// The angle next to `angolo`, in the direction `verso`, whose degree value differs from its own.
float oltre(float angolo, float verso) {
    const float gradi = angolo * 57.29578f;
    // Several neighbouring radian values can round to the same degree value, so a single nextafter
    // might still give exactly 45. `verso` must itself have another degree value, since nextafter
    // goes no further than `verso` and the loop would not end.
    float passo = angolo;
    while (passo * 57.29578f == gradi) passo = std::nextafter(passo, verso);
    return passo;
}

TEST(RadiantiEsattiTest, CanFail) {
    EXPECT_NONFATAL_FAILURE(radianti_esatti(std::nanf("")), "no float gives exactly");
}

// Angles fold modulo 180 and an odd rotation adds a quarter turn: 270 degrees counts as 90, and 90
// on a page turned once counts as 0.
TEST(TextRunsAcrossTest, AngleAndRotationBoundaries) {
    const float quarantacinque = radianti_esatti(45.0f);
    const float centotrentacinque = radianti_esatti(135.0f);
    struct Caso {
        std::optional<float> angolo;
        std::uint8_t rotazione;
        bool atteso;
        const char* perche;
    };
    const Caso casi[] = {
        {0.0f, 0, false, "horizontal text on an upright page"},
        {0.0f, 1, true, "horizontal text on a page turned a quarter"},
        {0.0f, 2, false, "horizontal text on a page upside down"},
        {0.0f, 3, true, "horizontal text on a page turned three quarters"},
        {1.5707964f, 0, true, "text at 90 degrees"},
        {1.5707964f, 1, false, "text at 90 degrees on a page turned back upright"},
        {4.712389f, 0, true, "text at 270 degrees folds to 90"},
        {quarantacinque, 0, false, "exactly 45 degrees is not steep"},
        {oltre(quarantacinque, 1.0f), 0, true, "just past 45 degrees"},
        {centotrentacinque, 0, false, "exactly 135 degrees is not steep"},
        {oltre(centotrentacinque, 0.0f), 0, true, "just short of 135 degrees"},
        {3.1415927f, 0, false, "180 degrees folds to 0"},
        {std::nullopt, 0, false, "no valid angle"},
        {std::nullopt, 1, false, "no valid angle, even on a turned page"},
        {std::nanf(""), 0, false, "a NaN angle is not steep"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(text_runs_across(caso.angolo, caso.rotazione), caso.atteso) << caso.perche;
    }
}

TEST(TextDirectionTest, TheWayTheTextRunsOnTheDisplayedPage) {
    using testo::Verso;
    struct Caso {
        std::optional<float> angolo;
        std::uint8_t rotazione;
        Verso atteso;
        const char* perche;
    };
    // Angles run clockwise and the rotation adds to them: 270 + 90 = 360 reads to the right again.
    // Without a valid angle the rotation is left out, so rotation 1 gives a_destra there but
    // in_giu for angle 0.
    const Caso casi[] = {
        {0.0f, 0, Verso::a_destra, "upright text on an upright page"},
        {4.712389f, 0, Verso::in_su, "turned a quarter counter-clockwise: it reads upwards"},
        {1.5707964f, 0, Verso::in_giu, "turned a quarter clockwise: it reads downwards"},
        {3.1415927f, 0, Verso::a_sinistra, "upside down"},
        {0.0f, 1, Verso::in_giu, "upright text on a page shown a quarter turn clockwise"},
        {0.0f, 3, Verso::in_su, "upright text on a page shown three quarters round"},
        {0.0f, 2, Verso::a_sinistra, "upright text on a page shown upside down"},
        {4.712389f, 1, Verso::a_destra, "turned back upright by a page shown a quarter turn"},
        {radianti_esatti(135.0f), 0, Verso::a_sinistra, "135 degrees is not across the page"},
        {std::nullopt, 1, Verso::a_destra, "no valid angle"},
        {std::nanf(""), 0, Verso::a_destra, "a NaN angle"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(text_direction(caso.angolo, caso.rotazione), caso.atteso) << caso.perche;
        // Catches a limit moved in just one function, for instance at exactly 135 degrees, where
        // text_runs_across must be false.
        EXPECT_EQ(testo::di_traverso(text_direction(caso.angolo, caso.rotazione)),
                  text_runs_across(caso.angolo, caso.rotazione))
            << caso.perche << ": the two agree";
    }
}

}  // namespace
}  // namespace velocarta::estrazione_parole
