/*
 * Follows a line from page words to the reference records the rules read. The first test covers
 * the normalised text of one token, the next two cover when neighbouring pieces count as touching,
 * and the last two cover the records that result from gluing. record_della_riga joins these steps:
 * it takes a page of one line, splits it into tokens and builds the records. Gaps are given as
 * multiples of the text height, so 0.15 means 1.5 points at height 10.
 */
#include "riferimenti/token_riferimento.hpp"

#include <gtest/gtest.h>

#include "support/pagina_prova.hpp"

namespace velocarta::riferimenti {
namespace {

using prova::PaginaProva;
using prova::Parola;

// Lower-casing has to reach beyond ASCII, or "GRUNDSTÜCK-NR" would never match its label. Only
// edge punctuation goes: "M.M." keeps its inner period and "N°" its degree sign. An elided article
// is dropped before "incarto" with either apostrophe, yet "l'abc" and "d'12345" stay whole.
TEST(NormalizzaToken, LowerCaseTrimsAndElision) {
    struct Caso {
        std::string_view testo;
        std::string_view atteso;
    };
    constexpr Caso casi[] = {
        {"Geschäfts-Nr.:", "geschäfts-nr"},
        {"GRUNDSTÜCK-NR", "grundstück-nr"},
        {"L'incarto", "incarto"},
        {"L’incarto", "incarto"},
        {"d'Incarto", "incarto"},
        {"l'abc", "l'abc"},
        {"d'12345", "d'12345"},
        {"«Nr.»", "nr"},
        {"(Ref.):", "ref"},
        {"N°", "n°"},
        {"M.M.", "m.m"},
        {"“Z.G.”", "z.g"},
        {",", ""},
        {"...", ""},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(normalizza_token(caso.testo), caso.atteso) << caso.testo;
}

// The records of the page's only line.
std::vector<TokenRiferimento> record_della_riga(const PaginaProva& pagina) {
    const auto righe = pagina.righe();
    // A non-fatal check, because the fatal form can't be used in a function that returns a value.
    EXPECT_EQ(righe.size(), 1U);
    const auto token = testo::token_righe(righe);
    return token_riferimento_riga(righe[0], token[0], 0);
}

std::vector<std::string> testi(const std::vector<TokenRiferimento>& record) {
    std::vector<std::string> t;
    for (const auto& r : record) t.push_back(r.testo);
    return t;
}

// The arguments name a word and a token on the left, the same on the right, and the widest gap
// allowed. So 0, 1, 1, 0 asks about "34" and "56". The generous limit of 1.0 in the refused cases
// makes sure that position or blank decides, not distance.
TEST(PezziIncollati, OnlyTheEdgeTokensOfTwoTouchingWords) {
    PaginaProva p;  // height 10
    p.riga({Parola("12 34").con_pezzi(), Parola("56").spazio(0.0), Parola(" 78").spazio(0.0),
            Parola("90").spazio(-0.05)});
    const auto righe = p.righe();
    ASSERT_EQ(righe.size(), 1U);
    const auto& parole = righe[0].parole;
    EXPECT_FALSE(pezzi_incollati(parole, 0, 0, 0, 1, 1.0)) << "two tokens of one word";
    EXPECT_FALSE(pezzi_incollati(parole, 0, 0, 1, 0, 1.0)) << "not the word's last token";
    EXPECT_TRUE(pezzi_incollati(parole, 0, 1, 1, 0, 0.0)) << "touching, no gap";
    EXPECT_FALSE(pezzi_incollati(parole, 1, 0, 2, 0, 1.0)) << "blank at the right word's start";
    // Words run from 0 to 3, so index 4 must give false and not read past the list.
    EXPECT_FALSE(pezzi_incollati(parole, 0, 1, 4, 0, 1.0)) << "no such word";
}

TEST(PezziIncollati, OverlapOfHalfAPoint) {
    struct Caso {
        double spazio;  // in heights of 10 points
        bool incollati;
    };
    // At height 10 the overlap of 0.05 is 0.5 points and still glues, while 0.6 points doesn't. On
    // the other side 1.5 points glue and 1.6 don't.
    constexpr Caso casi[] = {{-0.05, true}, {-0.06, false}, {0.15, true}, {0.16, false}};
    for (const auto& caso : casi) {
        PaginaProva p;
        p.riga({Parola("Geschäfts"), Parola("Nr").spazio(caso.spazio)});
        const auto righe = p.righe();
        EXPECT_EQ(pezzi_incollati(righe[0].parole, 0, 0, 1, 0, 0.15), caso.incollati)
            << caso.spazio;
        // Letters only: the first pass alone can glue them.
        EXPECT_EQ(record_della_riga(p).size(), caso.incollati ? 1U : 2U) << caso.spazio;
    }
}

TEST(TokenRiferimentoRiga, GluePassesByText) {
    struct Caso {
        std::vector<Parola> parole;
        std::vector<std::string> attesi;
        std::string_view perche;
    };
    // The default gap of 0.3 is wider than the 0.15 of the first pass and within the 0.6 of the
    // second, so these rows depend on the text of the pieces.
    const auto vicino = [](std::string_view t, double spazio = 0.3) {
        return Parola(t).spazio(spazio);
    };
    // Pieces made only of digits can't be decided at once: "123" and "456" become one record when
    // "A.2020" completes the UEB shape, and stay two when the line ends first.
    const Caso casi[] = {
        {{"CHE-", vicino("123.456.789")}, {"CHE-123.456.789"}, "mixed and ends with a dash"},
        {{"CHE-", vicino("123.456.789", 0.6)}, {"CHE-123.456.789"}, "gap at the second limit"},
        {{"CHE-", vicino("123.456.789", 0.61)}, {"CHE-", "123.456.789"}, "gap too wide"},
        {{"Nr.", vicino("12")}, {"Nr.12"}, "mixed and ends with a period"},
        {{"Nr", vicino("12")}, {"Nr", "12"}, "no separator between them"},
        {{"4A_123/", vicino("2020")}, {"4A_123/", "2020"}, "the underscore is no reference text"},
        {{"12.", vicino("2019."), vicino("123")}, {"12.2019.123"}, "separators and digits"},
        {{"12345", vicino("A.UEB")}, {"12345A.UEB"}, "UEB shape across the cut"},
        {{"123", vicino("456"), vicino("A.2020")}, {"123456A.2020"}, "UEB over three pieces"},
        {{"123", vicino("456")}, {"123", "456"}, "digits only up to the line end"},
        {{"Hans", vicino("Meier")}, {"Hans", "Meier"}, "words stay apart"},
    };
    for (const auto& caso : casi) {
        PaginaProva p;
        p.riga(caso.parole);
        EXPECT_EQ(testi(record_della_riga(p)), caso.attesi) << caso.perche;
    }
}

// Token numbers run through the whole line, not word by word. The glued number covers tokens 1 to
// 3 out of three words, and "vom" follows with 4, so the ranges leave no gap and never overlap.
TEST(TokenRiferimentoRiga, RecordsCoverEveryTokenInOrder) {
    PaginaProva p;
    p.riga({Parola("Geschäfts-Nr.: 12."), Parola("2019.").spazio(0.2), Parola("123").spazio(0.2),
            Parola("vom")});
    const auto r = record_della_riga(p);
    ASSERT_EQ(r.size(), 3U);
    // The court number's first piece is the second token of the label's word.
    EXPECT_EQ(r[0], (TokenRiferimento{"Geschäfts-Nr.:", "geschäfts-nr", 0, 0, 0}));
    EXPECT_EQ(r[1], (TokenRiferimento{"12.2019.123", "12.2019.123", 0, 1, 3}));
    EXPECT_EQ(r[2], (TokenRiferimento{"vom", "vom", 0, 4, 4}));
}

}  // namespace
}  // namespace velocarta::riferimenti
