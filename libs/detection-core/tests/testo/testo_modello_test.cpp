/*
 * Checks how lines of word tokens are joined into one text, with a blank between tokens and a
 * newline between lines, and how each token's position record leads back to its line.
 */
#include "testo/testo_modello.hpp"

#include <gtest/gtest.h>

namespace velocarta::testo {
namespace {

TEST(UnisciTestiRighe, EmptyLinesAreSkippedButKeepTheirIndex) {
    const std::vector<std::vector<TokenParola>> righe{
        {{"Mario", 0, 0}, {"Rossi", 0, 1}},
        {},
        {{"Lugano", 0, 0}},
    };
    const auto r = unisci_testi_righe(righe);
    EXPECT_EQ(r.testo, "Mario Rossi\nLugano");
    EXPECT_EQ(r.posizioni,
              (std::vector<PosizioneToken>{{0, 0, 0, 5}, {0, 1, 6, 11}, {2, 0, 12, 18}}));
}

TEST(UnisciTestiRighe, OffsetsCountCharactersNotBytes) {
    // "Jürgi" and "Müller" carry two-byte letters; "Zoë" is four bytes, three characters.
    const std::vector<std::vector<TokenParola>> righe{
        {{"Jürgi", 0, 0}, {"Müller", 0, 1}},
        {{"Zoë", 0, 0}, {"X", 1, 0}},
    };
    const auto r = unisci_testi_righe(righe);
    EXPECT_EQ(r.testo, "Jürgi Müller\nZoë X");
    EXPECT_EQ(r.posizioni, (std::vector<PosizioneToken>{
                               {0, 0, 0, 5}, {0, 1, 6, 12}, {1, 0, 13, 16}, {1, 1, 17, 18}}));
}

TEST(UnisciTestiRighe, NothingGivesEmptyText) {
    const auto r = unisci_testi_righe(std::vector<std::vector<TokenParola>>{{}, {}});
    EXPECT_EQ(r.testo, "");
    EXPECT_TRUE(r.posizioni.empty());
}

TEST(UnisciTestiRighe, DoubleBlankInsideAWordBecomesOne) {
    ParolaPagina p;
    p.testo = "Hans  Peter";
    const std::vector<const ParolaPagina*> parole{&p};
    // token_parole splits the one word at its blanks into two tokens, so the second starts at 5,
    // after a single blank.
    const std::vector<std::vector<TokenParola>> righe{token_parole(parole)};
    const auto r = unisci_testi_righe(righe);
    EXPECT_EQ(r.testo, "Hans Peter");
    EXPECT_EQ(r.posizioni, (std::vector<PosizioneToken>{{0, 0, 0, 4}, {0, 1, 5, 10}}));
}

}  // namespace
}  // namespace velocarta::testo
