/*
 * Checks the round trip between page words and the single tokens in them: a page word is split
 * into tokens with boxes, the tokens of a page are walked one by one, and tokens are joined back
 * into one page word. The rule tying the steps together is that piece boxes mean something only
 * when there is exactly one per token. Where the counts differ, the split falls back to the whole
 * word and the join leaves the piece boxes out.
 */
#include "estrazione_parole/ocr_tokens.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace velocarta::estrazione_parole {
namespace {

using testo::DocumentRect;
using testo::ParolaPagina;

// The number of pieces is not checked against the tokens of the text, which lets the tests build
// words whose boxes do not match.
ParolaPagina parola(std::string testo, DocumentRect riquadro, std::vector<DocumentRect> pezzi = {},
                    bool visibile = true) {
    ParolaPagina p;
    p.testo = std::move(testo);
    p.riquadro = riquadro;
    p.riquadri_pezzi = std::move(pezzi);
    p.visibile = visibile;
    return p;
}

TEST(WordTokenBoxesTest, OneItemPerTokenOnlyWithOneBoxPerToken) {
    const DocumentRect a{0, 0, 10, 10}, b{20, 0, 30, 10}, tutto{0, 0, 30, 10};
    // The two blanks count as one separator, so the text has two tokens for its two boxes. The
    // word is hidden, and both tokens inherit that.
    const auto due = word_token_boxes(parola("ab  cd", tutto, {a, b}, false));
    const std::vector<TokenBox> attesi_due = {{"ab", a, false}, {"cd", b, false}};
    EXPECT_EQ(due, attesi_due);

    // The fallback item keeps the text untouched, double blank included, and takes the word's
    // overall box.
    const std::vector<TokenBox> intero = {{"ab  cd", tutto, true}};
    EXPECT_EQ(word_token_boxes(parola("ab  cd", tutto)), intero) << "no piece boxes";
    EXPECT_EQ(word_token_boxes(parola("ab  cd", tutto, {a})), intero) << "one box for two tokens";
}

TEST(NextNonemptyWordTest, BlankWordsGiveNothingAndPositionsStay) {
    const DocumentRect a{0, 0, 10, 10}, b{20, 0, 30, 10};
    // The middle word holds blanks and a no-break space, so position 1 never appears, while "tre"
    // still reports 2, its place in the list.
    const std::vector<ParolaPagina> parole = {parola("uno due", {0, 0, 30, 10}, {a, b}),
                                              parola(" \u00A0 ", {0, 20, 5, 30}),
                                              parola("tre", {0, 40, 10, 50})};
    NonemptyWordWalk cammino(parole);
    std::vector<std::pair<std::size_t, std::string>> visti;
    // Each call moves the walk on; an empty result ends the loop.
    while (auto passo = next_nonempty_word(cammino))
        visti.emplace_back(passo->first, passo->second.text);
    const std::vector<std::pair<std::size_t, std::string>> attesi = {
        {0, "uno"}, {0, "due"}, {2, "tre"}};
    EXPECT_EQ(visti, attesi);
    EXPECT_FALSE(next_nonempty_word(cammino).has_value()) << "the walk stays at its end";

    const std::vector<ParolaPagina> nessuna;
    NonemptyWordWalk vuoto(nessuna);
    EXPECT_FALSE(next_nonempty_word(vuoto).has_value());
}

TEST(JoinWordTextsTest, PieceBoxesOnlyWhenTheyMatchTheTokens) {
    const TokenBox uno{"Via", {0, 0, 20, 10}, false};
    const TokenBox due{"Roma", {25, 2, 55, 12}, true};
    // One item with two tokens in its text, the shape the split gives back when it cannot match
    // boxes to tokens.
    const TokenBox doppio{"Roma 3", {25, 2, 70, 12}, true};

    const std::vector<std::reference_wrapper<const TokenBox>> coppia = {uno, due};
    const auto unita = join_word_texts(coppia, 4, true);
    ASSERT_TRUE(unita.has_value());
    EXPECT_EQ(unita->testo, "Via Roma");
    // The joined box is the union: x from min(0, 25) to max(20, 55), y from min(0, 2) to max(10,
    // 12).
    EXPECT_EQ(unita->riquadro, (DocumentRect{0, 0, 55, 12}));
    EXPECT_EQ(unita->riquadri_pezzi, (std::vector<DocumentRect>{uno.box, due.box}));
    EXPECT_TRUE(unita->pezzi_ocr);
    EXPECT_TRUE(unita->verticale);
    EXPECT_TRUE(unita->visibile) << "visible whatever the tokens say";
    EXPECT_EQ(unita->pagina, 4u);
    EXPECT_FALSE(unita->nome_campo.has_value());

    const std::vector<std::reference_wrapper<const TokenBox>> tre_token = {uno, doppio};
    const auto senza_pezzi = join_word_texts(tre_token, 0, false);
    ASSERT_TRUE(senza_pezzi.has_value());
    EXPECT_EQ(senza_pezzi->testo, "Via Roma 3");
    EXPECT_TRUE(senza_pezzi->riquadri_pezzi.empty()) << "three tokens, two boxes";
    EXPECT_FALSE(senza_pezzi->pezzi_ocr);

    // Nothing to join gives no word at all, not a word with empty text.
    EXPECT_FALSE(join_word_texts({}, 0, false).has_value());
}

}  // namespace
}  // namespace velocarta::estrazione_parole
