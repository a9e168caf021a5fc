/*
 * Checks how words with boxes become lines of text. costruisci_righe gathers words into bands by
 * their vertical centres, cuts a band at wide gaps, and returns the lines in page order, treating
 * sideways text apart. nuova_riga builds a single line from words that are already chosen, and
 * token_parole and token_righe break words and lines into tokens with their positions. Lines point
 * to the caller's words and do not copy them, so the words must outlive the lines.
 */
#include "testo/righe_testo.hpp"

#include <gtest/gtest.h>

namespace velocarta::testo {
namespace {

ParolaPagina parola(std::string t, DocumentRect r) {
    ParolaPagina p;
    p.testo = std::move(t);
    p.riquadro = r;
    return p;
}

// Comparing the texts as one list fixes the number of lines and their order at once.
std::vector<std::string> testi(const std::vector<RigaTesto>& righe) {
    std::vector<std::string> t;
    for (const auto& r : righe) t.push_back(r.testo);
    return t;
}

TEST(CostruisciRighe, NoWordsOrBlankWordsGiveNoLine) {
    EXPECT_TRUE(costruisci_righe({}).empty());
    const std::vector<ParolaPagina> parole{parola("  ", {0, 0, 10, 10}),
                                           parola("\u00A0\t", {20, 0, 30, 10})};
    EXPECT_TRUE(costruisci_righe(parole).empty());
}

// Two words share a band when their centres are no further apart than half the larger height. With
// two heights of 10 the limit is 5: a second centre at 9.9 is 4.9 away and joins, one at 10.1 does
// not. With a height of 20 the limit is 10 and still counts as inside: the box from 5 to 25 has
// its centre at 15, exactly 10 from the first.
TEST(CostruisciRighe, BandLimits) {
    struct Caso {
        DocumentRect seconda;
        std::size_t righe;
        std::string_view perche;
    };
    // The first word is always x 0..20, y 0..10 (centre 5).
    constexpr Caso casi[] = {
        {{30, 4.9, 50, 14.9}, 1, "centres 4.9 apart: one band"},
        {{30, 5.1, 50, 15.1}, 2, "centres 5.1 apart: two bands"},
        {{30, 5, 50, 25}, 1, "height 20, centres 10 apart: within half the larger height"},
        {{30, 5.2, 50, 25.2}, 2, "height 20, centres 10.2 apart"},
    };
    for (const auto& caso : casi) {
        // The gap between the two words is 10 points across, too small to cut the band, so the
        // result depends on the centres alone.
        const std::vector<ParolaPagina> parole{parola("Hans", {0, 0, 20, 10}),
                                               parola("Muster", caso.seconda)};
        EXPECT_EQ(costruisci_righe(parole).size(), caso.righe) << caso.perche;
    }
}

TEST(CostruisciRighe, BandComparesWithItsLastWordOnly) {
    // Each step is 4 points: the band drifts down 12 points in all.
    const std::vector<ParolaPagina> parole{
        parola("a", {0, 0, 10, 10}), parola("b", {12, 4, 22, 14}), parola("c", {24, 8, 34, 18}),
        parola("d", {36, 12, 46, 22})};
    // The centres are 5, 9, 13 and 17. Measured from the first word, "c" would already be 8 away,
    // over the limit of 5, and the line would break.
    EXPECT_EQ(testi(costruisci_righe(parole)), (std::vector<std::string>{"a b c d"}));
}

TEST(CostruisciRighe, GapLimitAndOrderOfLinesAtEqualHeight) {
    // Band height 10: a gap over 20 points cuts the band.
    {
        const std::vector<ParolaPagina> parole{parola("Nome", {0, 0, 30, 10}),
                                               parola("Mario", {49, 0, 80, 10})};
        EXPECT_EQ(testi(costruisci_righe(parole)), (std::vector<std::string>{"Nome Mario"}))
            << "19 points";
    }
    {
        // The words are given right to left on purpose: the expected order must come from their
        // position, not from the input.
        const std::vector<ParolaPagina> parole{parola("Mario", {51, 0, 80, 10}),
                                               parola("Nome", {0, 0, 30, 10})};
        EXPECT_EQ(testi(costruisci_righe(parole)), (std::vector<std::string>{"Nome", "Mario"}))
            << "21 points: two lines with equal centres, left edge first";
    }
    {
        // The largest x1 of the group counts, not the last word's.
        const std::vector<ParolaPagina> parole{parola("lunga", {0, 0, 100, 10}),
                                               parola("x", {10, 0, 20, 10}),
                                               parola("y", {119, 0, 130, 10})};
        // The gap is measured from 100, the right edge of "lunga", and is 19 points. Measured from
        // "x", which ends at 20, it would be 99 and would cut the line.
        EXPECT_EQ(costruisci_righe(parole).size(), 1U);
    }
}

TEST(CostruisciRighe, StackedWordsInOneCell) {
    // The centres of A, B and C are 5, 9 and 13, so B links all three into one band. A and C cover
    // the same stretch across, though, and must not be joined as "A C". B is cut off by the gap
    // from 40 to 200, and the three lines then follow their centres.
    const std::vector<ParolaPagina> parole{parola("A", {0, 0, 40, 10}), parola("C", {0, 8, 40, 18}),
                                           parola("B", {200, 4, 240, 14})};
    EXPECT_EQ(testi(costruisci_righe(parole)), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(CostruisciRighe, TextWrittenOnAFillInLineComesFirst) {
    // By left edge the underscores (35) would come before "Rossi" (40) and stand between the label
    // and its value. "Rossi" lies within their span of 35 to 120, so it is moved ahead of them.
    const std::vector<ParolaPagina> parole{parola("Nome:", {0, 0, 30, 10}),
                                           parola("__________", {35, 2, 120, 12}),
                                           parola("Rossi", {40, 0, 70, 10})};
    const auto righe = costruisci_righe(parole);
    ASSERT_EQ(righe.size(), 1U);
    EXPECT_EQ(righe[0].testo, "Nome: Rossi __________");
    // The list of words follows the same changed order as the text, so positions in one still fit
    // the other.
    EXPECT_EQ(righe[0].parole[1], &parole[2]);
    EXPECT_EQ(righe[0].parole[2], &parole[1]);
}

TEST(CostruisciRighe, FillInLineStaysWhenNothingIsWrittenOnIt) {
    // Underscores after underscores, and a word beside (not over) the line, keep their order.
    const std::vector<ParolaPagina> parole{parola("_____", {0, 0, 50, 10}),
                                           parola("_____", {10, 0, 60, 10}),
                                           parola("Rossi", {61, 0, 90, 10})};
    EXPECT_EQ(costruisci_righe(parole)[0].testo, "_____ _____ Rossi");
}

TEST(CostruisciRighe, TextRunningDownThePageIsALineOfItsOwn) {
    // An address block of 10-point lines one pitch (14) apart, and in the margin a note running
    // down the page, 8 points wide and 214 tall, its centre between the first two lines.
    std::vector<ParolaPagina> parole{parola("Peter Muster", {72, 100, 135, 110}),
                                     parola("Seestrasse 45", {72, 114, 142, 124}),
                                     parola("8800 Thalwil", {72, 128, 133, 138}),
                                     parola("Eingegangen am 5. Januar 2024", {34, 0, 42, 214})};
    // The note's centre is 107, between 105 and 119, the centres of the first two lines. Half its
    // height is 107 points as well, so by the usual band limit it would take in both. Marked as
    // vertical it becomes a separate line, placed by its centre.
    parole[3].verticale = true;
    EXPECT_EQ(testi(costruisci_righe(parole)),
              (std::vector<std::string>{"Peter Muster", "Eingegangen am 5. Januar 2024",
                                        "Seestrasse 45", "8800 Thalwil"}))
        << "the note's height would have banded the first two lines together";

    // A page turned a quarter: every line runs down the page, the next one 13 points further.
    std::vector<ParolaPagina> girata{
        parola("Audition de Madame Isabelle Morand", {752, 71, 760, 261}),
        parola("Tribunal cantonal du canton de Vaud", {765, 71, 773, 382})};
    // The centres are 166 and 226.5, so 60.5 apart, while half the larger height is 155.5. Without
    // this mark the two lines would fall into one band, with a gap of only 5 points between them.
    for (auto& p : girata) p.verticale = true;
    EXPECT_EQ(testi(costruisci_righe(girata)),
              (std::vector<std::string>{"Audition de Madame Isabelle Morand",
                                        "Tribunal cantonal du canton de Vaud"}));
}

TEST(CostruisciRighe, TurnedTextDrawnWordByWordMakesItsLinesInReadingOrder) {
    // An address block set across an upright page, each word drawn on its own, beside an
    // upright line. Turned a quarter clockwise it reads downwards, its second line left of its
    // first; turned counter-clockwise it reads upwards, its second line right of its first.
    struct Caso {
        Verso verso;
        std::vector<std::pair<std::string, DocumentRect>> parole;
        const char* perche;
    };
    // The words are listed out of order, so the reading order has to come from the boxes and the
    // direction. Reading downwards, "Herr", "Hans" and "Muster" start at y 92, 119 and 146;
    // reading upwards, they start at 254, 222 and 188. The direction also decides which column is
    // the first line: x 480 in the first case, x 452 in the second.
    const Caso casi[] = {
        {Verso::in_giu,
         {{"Zürich", {466, 119, 473, 146}},
          {"Herr", {480, 92, 487, 111}},
          {"8001", {466, 92, 473, 112}},
          {"Muster", {480, 146, 487, 176}},
          {"Hans", {480, 119, 487, 142}}},
         "reading downwards"},
        {Verso::in_su,
         {{"Zürich", {466, 219, 473, 246}},
          {"Herr", {452, 254, 459, 272}},
          {"8001", {466, 252, 473, 272}},
          {"Muster", {452, 188, 459, 218}},
          {"Hans", {452, 222, 459, 245}}},
         "reading upwards"},
    };
    for (const auto& caso : casi) {
        std::vector<ParolaPagina> parole{parola("Sehr geehrter Herr", {56, 170, 150, 181})};
        for (const auto& [t, r] : caso.parole) {
            parole.push_back(parola(t, r));
            parole.back().verticale = true;
            parole.back().verso = caso.verso;
        }
        const auto righe = costruisci_righe(parole);
        EXPECT_EQ(testi(righe), (std::vector<std::string>{"Sehr geehrter Herr", "Herr Hans Muster",
                                                          "8001 Zürich"}))
            << caso.perche;
        ASSERT_EQ(righe.size(), 3u);
        // Index 2 is "Herr", after the upright line and "Zürich". The pointer must lead to the
        // caller's word, not to a copy turned for the sorting.
        EXPECT_EQ(righe[1].parole[0], &parole[2]) << "the lines hold the words as they are";
    }
}

TEST(CostruisciRighe, LineTextTrimsWordsAndCountsTheirTokens) {
    const std::vector<ParolaPagina> parole{parola("  Hans  Peter ", {0, 0, 60, 10}),
                                           parola("Muster\u00A0", {62, 0, 90, 10})};
    const auto righe = costruisci_righe(parole);
    ASSERT_EQ(righe.size(), 1U);
    // White space is trimmed at the ends of a word, the no-break space included, but the double
    // blank inside the first word stays. The token counts ignore such runs, so that word still
    // counts 2.
    EXPECT_EQ(righe[0].testo, "Hans  Peter Muster");
    EXPECT_EQ(righe[0].pezzi_per_parola, (std::vector<std::size_t>{2, 1}));
    EXPECT_DOUBLE_EQ(righe[0].centro_y, 5.0);
}

TEST(CostruisciRighe, NanBoxesDoNotBreakTheSort) {
    const std::vector<ParolaPagina> parole{parola("a", {NAN, NAN, NAN, NAN}),
                                           parola("b", {0, 0, 10, 10}),
                                           parola("c", {0, 30, 10, 40})};
    // Comparisons with NaN are false, which can break the consistent ordering that std::sort
    // requires. The test does not say where the word without a position goes, only that no word is
    // lost or doubled.
    std::size_t parole_in_righe = 0;
    for (const auto& riga : costruisci_righe(parole)) parole_in_righe += riga.parole.size();
    EXPECT_EQ(parole_in_righe, 3U);
}

TEST(NuovaRiga, MeanCentreAndText) {
    const ParolaPagina a = parola("Via", {0, 0, 20, 10});
    const ParolaPagina b = parola(" Motta 4 ", {22, 2, 60, 14});
    const auto riga = nuova_riga({&a, &b});
    EXPECT_EQ(riga.testo, "Via Motta 4");
    EXPECT_EQ(riga.pezzi_per_parola, (std::vector<std::size_t>{1, 2}));
    // This is the mean of the word centres, 5 and 8. The middle of the box around both words, from
    // 0 to 14, would be 7.
    EXPECT_DOUBLE_EQ(riga.centro_y, 6.5);
}

TEST(NuovaRiga, BlankWordsKeepTheirPlaceInTheText) {
    // Lines made by the detectors themselves may hold a word of white space only: every word,
    // blank or not, is trimmed and joined with one blank.
    const ParolaPagina vuota = parola("  ", {0, 0, 5, 10});
    const ParolaPagina mario = parola("Mario", {10, 0, 40, 10});
    const ParolaPagina rossi = parola("Rossi ", {45, 0, 70, 10});
    EXPECT_EQ(nuova_riga({&vuota, &mario}).testo, " Mario");
    // The blank word adds an empty text between two joining blanks, hence the double space.
    EXPECT_EQ(nuova_riga({&mario, &vuota, &rossi}).testo, "Mario  Rossi");
    EXPECT_EQ(nuova_riga({&mario, &vuota}).testo, "Mario ");
    // A blank word has a count of 0 but keeps its entry, so the counts still line up with the
    // words.
    EXPECT_EQ(nuova_riga({&vuota, &mario}).pezzi_per_parola, (std::vector<std::size_t>{0, 1}));
}

TEST(TokenParole, IndicesOfWordsAndPieces) {
    const ParolaPagina a = parola(" Hans  Peter", {});
    const ParolaPagina vuota = parola("   ", {});
    const ParolaPagina c = parola("Muster\u200Bmann", {});
    const std::vector<const ParolaPagina*> parole{&a, &vuota, &c};
    // The blank word yields no token but still takes index 1, so the next word has index 2. The
    // second number restarts in each word. A zero width space does not split a word.
    EXPECT_EQ(
        token_parole(parole),
        (std::vector<TokenParola>{{"Hans", 0, 0}, {"Peter", 0, 1}, {"Muster\u200Bmann", 2, 0}}));
    // token_righe numbers the words anew in each line, so the last word has index 0 here and not
    // 2. The line without words keeps an empty entry, which lets the result be indexed like the
    // lines.
    const std::vector<RigaTesto> righe{nuova_riga({&a}), nuova_riga({}), nuova_riga({&c})};
    const auto per_riga = token_righe(righe);
    ASSERT_EQ(per_riga.size(), 3U);
    EXPECT_EQ(per_riga[0].size(), 2U);
    EXPECT_TRUE(per_riga[1].empty());
    EXPECT_EQ(per_riga[2], (std::vector<TokenParola>{{"Muster\u200Bmann", 0, 0}}));
}

}  // namespace
}  // namespace velocarta::testo
