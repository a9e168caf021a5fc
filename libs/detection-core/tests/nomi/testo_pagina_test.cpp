/*
 * Checks that loose page words become plain text in reading order, with split words mended and
 * blank ones dropped.
 */
#include "nomi/testo_pagina.hpp"

#include <gtest/gtest.h>

namespace velocarta::nomi {
namespace {

// Each box is 10 high, so words with equal y0 share a line.
testo::ParolaPagina parola(std::string t, double x0, double x1, double y0) {
    testo::ParolaPagina p;
    p.testo = std::move(t);
    p.riquadro = {x0, y0, x1, y0 + 10};
    return p;
}

TEST(TestoPagina, RepairsPiecesThenJoinsLines) {
    // Delivered out of reading order, with a word drawn in two syllables.
    const std::vector<testo::ParolaPagina> parole{
        parola("Bellinzona", 0, 60, 20), parola("Mario", 0, 30, 0), parola("Ros", 33, 45, 0),
        parola("si", 45.1, 55, 0),       parola("  ", 70, 80, 0),
    };
    // The 0.1 gap joins "Ros" and "si"; the gap of 3 after "Mario" becomes a space.
    EXPECT_EQ(testo_pagina(parole), "Mario Rossi\nBellinzona");
}

TEST(TestoPagina, NoWordsOrBlanksOnlyGiveEmptyText) {
    EXPECT_EQ(testo_pagina({}), "");
    EXPECT_EQ(testo_pagina({parola(" \u00A0 ", 0, 10, 0)}), "");
}

}  // namespace
}  // namespace velocarta::nomi
