/*
 * Checks how a range of tokens on a line is turned back into text and boxes on the page. One
 * function merges the range into a text with one box per word touched, the other returns one box
 * per token with its vertical flag. Both use the boxes of a word's pieces where these can be
 * matched to its tokens, and otherwise the box of the whole word. Ranges include their first token
 * and exclude their end, and a range or token that does not fit the line gives an empty result.
 */
#include "testo/intervalli_token.hpp"

#include <gtest/gtest.h>

namespace velocarta::testo {
namespace {

// Without the last argument the word has no piece boxes, which is the case where the word box has
// to serve.
ParolaPagina parola(std::string t, DocumentRect r, std::vector<DocumentRect> pezzi = {}) {
    ParolaPagina p;
    p.testo = std::move(t);
    p.riquadro = r;
    p.riquadri_pezzi = std::move(pezzi);
    return p;
}

// The pointers refer to the words held in the same object, so a copy would still point into the
// original. The tests build each line in place and do not copy it.
struct Riga {
    std::vector<ParolaPagina> parole;
    std::vector<const ParolaPagina*> riferimenti;
    std::vector<TokenParola> token;
    explicit Riga(std::vector<ParolaPagina> p) : parole(std::move(p)) {
        // Runs only after the words have been moved into their final place; pointers taken earlier
        // would refer to the argument.
        for (const auto& w : parole) riferimenti.push_back(&w);
        token = token_parole(riferimenti);
    }
};

TEST(TestoRiquadriIntervallo, EmptyOrOutOfBoundsRangesGiveNothing) {
    const Riga riga({parola("Mario Rossi", {0, 0, 60, 10})});
    // "Mario Rossi" is one page word but two tokens, so 0 to 2 is the widest valid range.
    EXPECT_FALSE(testo_riquadri_intervallo(riga.riferimenti, riga.token, 1, 1));
    EXPECT_FALSE(testo_riquadri_intervallo(riga.riferimenti, riga.token, 0, 3))
        << "end past the tokens";
    EXPECT_FALSE(testo_riquadri_intervallo(riga.riferimenti, riga.token, 2, 1))
        << "end before first";
    // The range fits the token list, but the token refers to word 5 of a line with a single word,
    // so the word index has to be checked as well.
    const std::vector<TokenParola> estranei{{"x", 5, 0}};
    EXPECT_FALSE(testo_riquadri_intervallo(riga.riferimenti, estranei, 0, 1))
        << "token names a missing word";
}

TEST(TestoRiquadriIntervallo, WholeWordBoxWidensOnlyForPiecesFarOutside) {
    struct Caso {
        // How far the first piece box reaches out to the left of the word box, which starts at 10.
        double sporgenza;
        double x0_atteso;
        std::string_view perche;
    };
    constexpr Caso casi[] = {
        {1.0, 10.0, "1 point out of a 10 point high word: not more than 2"},
        {3.0, 7.0, "3 points out: widened to the piece edge"},
    };
    for (const auto& caso : casi) {
        const Riga riga({parola("Hans Muster", {10, 0, 70, 10},
                                {{10 - caso.sporgenza, 0, 30, 10}, {35, 0, 70, 10}})});
        // The range covers both tokens, so the word box is the starting point: a piece starting at
        // 9 leaves it at 10, while one starting at 7 moves the edge to 7.
        const auto r = testo_riquadri_intervallo(riga.riferimenti, riga.token, 0, 2);
        ASSERT_TRUE(r) << caso.perche;
        EXPECT_EQ(r->riquadri, (std::vector<DocumentRect>{{caso.x0_atteso, 0, 70, 10}}))
            << caso.perche;
        EXPECT_EQ(r->testo, "Hans Muster");
    }
}

TEST(TestoRiquadriIntervallo, PartOfAWordTakesItsPieceBoxes) {
    const std::vector<DocumentRect> pezzi{
        {0, 0, 10, 10}, {12, 0, 20, 10}, {22, 0, 30, 10}, {32, 0, 40, 10}};
    {
        const Riga riga({parola("a b c d", {0, 0, 40, 10}, pezzi)});
        // Tokens 1 and 2 are "b" and "c". Their boxes, 12 to 20 and 22 to 30, are joined into one
        // from 12 to 30, gap included.
        const auto r = testo_riquadri_intervallo(riga.riferimenti, riga.token, 1, 3);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->riquadri, (std::vector<DocumentRect>{{12, 0, 30, 10}}));
        EXPECT_EQ(r->testo, "b c");
    }
    {
        // One piece box for four tokens: the word box.
        const Riga riga({parola("a b c d", {0, 0, 40, 10}, {{0, 0, 40, 10}})});
        // A single box cannot be divided among four tokens, so the result covers the whole word,
        // more than the two tokens asked for.
        const auto r = testo_riquadri_intervallo(riga.riferimenti, riga.token, 1, 3);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->riquadri, (std::vector<DocumentRect>{{0, 0, 40, 10}}));
    }
}

TEST(TestoRiquadriIntervallo, OneBoxPerWordTouchedAndVisibility) {
    Riga riga({parola("Via", {0, 0, 20, 10}),
               parola("Motta 4", {22, 0, 60, 10}, {{22, 0, 50, 10}, {53, 0, 60, 10}}),
               parola("Lugano", {70, 0, 100, 10})});
    // Changing the words after the line is built works because the line holds pointers to them,
    // not copies.
    riga.parole[0].visibile = false;
    riga.parole[2].visibile = false;
    // The tokens are "Via", "Motta", "4" and "Lugano". The range ends inside the second word, so
    // that word contributes only its first piece, 22 to 50, and not its full box to 60.
    const auto r = testo_riquadri_intervallo(riga.riferimenti, riga.token, 0, 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->testo, "Via Motta");
    EXPECT_EQ(r->riquadri, (std::vector<DocumentRect>{{0, 0, 20, 10}, {22, 0, 50, 10}}));
    EXPECT_TRUE(r->visibile) << "one visible word is enough";
    const auto nascosto = testo_riquadri_intervallo(riga.riferimenti, riga.token, 3, 4);
    ASSERT_TRUE(nascosto);
    EXPECT_FALSE(nascosto->visibile);
}

TEST(TokenIntervallo, PieceBoxOrWordBoxWithTheVerticalFlag) {
    Riga riga({parola("Hans Muster", {0, 0, 60, 10}, {{0, 0, 25, 10}, {30, 0, 60, 10}}),
               parola("AG", {70, 0, 80, 10})});
    riga.parole[1].verticale = true;
    // Token 1 is "Muster" and takes its piece box; token 2 is "AG", which has no pieces and takes
    // its word box. The flag comes from the word, so it differs between the two.
    EXPECT_EQ(token_intervallo(riga.riferimenti, riga.token, 1, 3),
              (std::vector<RiquadroToken>{{{30, 0, 60, 10}, false}, {{70, 0, 80, 10}, true}}));
    EXPECT_TRUE(token_intervallo(riga.riferimenti, riga.token, 2, 1).empty());
    EXPECT_TRUE(token_intervallo(riga.riferimenti, riga.token, 0, 4).empty());
    EXPECT_TRUE(token_intervallo(riga.riferimenti, riga.token, 2, 2).empty());
    // The first token is valid, yet the whole result is empty: one bad token discards the range
    // instead of being skipped.
    const std::vector<TokenParola> estranei{{"Hans", 0, 0}, {"x", 9, 0}};
    EXPECT_TRUE(token_intervallo(riga.riferimenti, estranei, 0, 2).empty());
}

TEST(TokenIntervallo, PieceBoxesOnlyWhenThereIsOnePerToken) {
    const DocumentRect intera{0, 0, 60, 10};
    const DocumentRect a{0, 0, 25, 10};
    const DocumentRect b{30, 0, 60, 10};
    const DocumentRect c{62, 0, 70, 10};
    const ParolaPagina due_pezzi = parola("Hans Muster", intera, {a, b});
    const ParolaPagina tre_pezzi = parola("Hans Muster", intera, {a, b, c});
    const ParolaPagina uno_spazio = parola("Hans\u00A0Muster", intera, {a, b});
    const ParolaPagina senza = parola("Hans Muster", intera);
    struct Caso {
        std::vector<const ParolaPagina*> parole;
        std::vector<TokenParola> token;
        std::vector<DocumentRect> attesi;
        std::string_view perche;
    };
    // The tokens are written by hand instead of being derived from the words, so that they can
    // also name a piece the word does not have. In the last case the word changes at each step,
    // and a decision kept from the previous word would give a wrong box.
    const Caso casi[] = {
        {{&due_pezzi}, {{"Hans", 0, 0}, {"Muster", 0, 1}}, {a, b}, "one box per token"},
        {{&tre_pezzi}, {{"Hans", 0, 0}, {"Muster", 0, 1}}, {intera, intera}, "a box too many"},
        {{&uno_spazio}, {{"Hans", 0, 0}, {"Muster", 0, 1}}, {a, b}, "a no-break space splits"},
        {{&senza}, {{"Hans", 0, 0}, {"Muster", 0, 1}}, {intera, intera}, "no piece boxes"},
        {{&due_pezzi}, {{"x", 0, 2}}, {intera}, "a piece past the word's tokens"},
        {{&due_pezzi, &tre_pezzi},
         {{"Muster", 0, 1}, {"Hans", 1, 0}, {"Muster", 0, 1}},
         {b, intera, b},
         "words taking turns are each judged on their own boxes"},
    };
    for (const auto& caso : casi) {
        std::vector<DocumentRect> riquadri;
        for (const auto& r : token_intervallo(caso.parole, caso.token, 0, caso.token.size()))
            riquadri.push_back(r.riquadro);
        EXPECT_EQ(riquadri, caso.attesi) << caso.perche;
    }
}

TEST(InsiemeContiene, OnlyTheFirstTimeIsNew) {
    // The call both asks and records: the first 3 is stored and answers false, the second finds it
    // and answers true. Three calls therefore leave two entries.
    InsiemeIndici visti;
    EXPECT_FALSE(insieme_contiene(visti, 3));
    EXPECT_TRUE(insieme_contiene(visti, 3));
    EXPECT_FALSE(insieme_contiene(visti, 4));
    EXPECT_EQ(visti.size(), 2U);
}

}  // namespace
}  // namespace velocarta::testo
