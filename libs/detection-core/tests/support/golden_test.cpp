// The support's own checks: the page geometry it promises and a golden comparison that fails.
#include "support/golden.hpp"

#include <gtest/gtest.h>

#include "support/pagina_prova.hpp"

namespace velocarta::prova {
namespace {

TEST(PaginaProva, PlacesWordsByHeightsAndPitch) {
    PaginaProva p;  // height 10, pitch 14, margin 72
    p.riga("Hans Müller").poi("AG", 2.0);
    p.riga({Parola("IBAN: CH93").con_pezzi(), Parola("x").a(300).nascosta()});
    const auto& w = p.parole();
    ASSERT_EQ(w.size(), 5U);
    EXPECT_EQ(w[0].riquadro, (testo::DocumentRect{72, 72, 92, 82}));    // 4 characters
    EXPECT_EQ(w[1].riquadro, (testo::DocumentRect{95, 72, 125, 82}));   // 0.3 heights after
    EXPECT_EQ(w[2].riquadro, (testo::DocumentRect{145, 72, 155, 82}));  // 2 heights after
    EXPECT_EQ(w[3].riquadro, (testo::DocumentRect{72, 86, 120, 96}));   // next line
    ASSERT_EQ(w[3].riquadri_pezzi.size(), 2U);
    EXPECT_EQ(w[3].riquadri_pezzi[1], (testo::DocumentRect{100, 86, 120, 96}));
    EXPECT_EQ(w[4].riquadro.x0, 300.0);
    EXPECT_FALSE(w[4].visibile);
}

TEST(Golden, ADifferenceFails) {
    EXPECT_FALSE(uguale_al_golden("support/golden/prova.txt", "p0 altro\n"));
    EXPECT_TRUE(uguale_al_golden("support/golden/prova.txt", "p0 prova\n"));
}

}  // namespace
}  // namespace velocarta::prova
