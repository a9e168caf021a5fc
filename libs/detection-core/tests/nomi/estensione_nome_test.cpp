/*
 * Checks how far a name reaches from a starting token, and the smaller tests that decide it:
 * distance between tokens, capitalised name words, particles, elided surnames and separators.
 * estendi_nome walks right from the start and returns the exclusive end with the counts of name
 * words and initials. Two faster or joined forms, TokenDistanti and the two-line MaiuscoleNome,
 * are compared with their plain counterparts at each index, the one past the end included.
 */
#include "nomi/estensione_nome.hpp"

#include <gtest/gtest.h>

#include "support/pagina_prova.hpp"

namespace velocarta::nomi {
namespace {

using prova::PaginaLetta;
using prova::PaginaProva;
using prova::Parola;

// The extent of a name from a token of the page's first line.
EstensioneNome estendi(const PaginaLetta& p, std::size_t s,
                       std::optional<std::size_t> limite = std::nullopt) {
    // An absent limit means no cap on the number of name words.
    return estendi_nome(p.righe.at(0).parole, p.token.at(0), s, limite);
}

TEST(EstendiNome, TakesNameWordsParticlesAndInitials) {
    const PaginaLetta mühll(PaginaProva().riga("Anna von der Mühll, Zürich"));
    // The fields are the end, the name words and the initials. The particles "von" and "der" move
    // the end to 4 but aren't counted, which leaves Anna and Mühll as the 2 name words.
    EXPECT_EQ(estendi(mühll, 0), (EstensioneNome{4, 2, 0})) << "stops after the comma";

    const PaginaLetta quattro(PaginaProva().riga("Hans Peter Max Meier"));
    EXPECT_EQ(estendi(quattro, 0, 3), (EstensioneNome{3, 3, 0})) << "limit of three name words";
    EXPECT_EQ(estendi(quattro, 0), (EstensioneNome{4, 4, 0}));

    const PaginaLetta iniziali(PaginaProva().riga("H.-P. Meier"));
    // "H.-P." is one token and counts as one initial, though it holds two letters.
    EXPECT_EQ(estendi(iniziali, 0), (EstensioneNome{2, 1, 1}));

    const PaginaLetta particella(PaginaProva().riga("Meier von"));
    EXPECT_EQ(estendi(particella, 0).fine, 1U) << "a particle counts only before a name word";

    const PaginaLetta prima(PaginaProva().riga("von Meier"));
    // An end equal to the start means that no name begins here.
    EXPECT_EQ(estendi(prima, 0).fine, 0U) << "a particle needs a name word before it";

    const PaginaLetta via(PaginaProva().riga("Hans Bahnhofstrasse 12"));
    // Bahnhofstrasse is capitalised like a surname; the number after it is what gives it away as a
    // street.
    EXPECT_EQ(estendi(via, 0).fine, 1U) << "a street before its house number";
}

TEST(EstendiNome, StopsAtAWordOutOfReach) {
    // Meier starts 2.5 heights after Hans ends.
    PaginaProva p;
    // Hans is 20 wide, so it ends at 92 and Meier starts at 117: a gap of 25 against a height of
    // 10.
    p.riga({Parola("Hans").a(72), Parola("Meier").a(72 + 20 + 25)});
    PaginaLetta lontana(std::move(p));
    ASSERT_EQ(lontana.righe.size(), 2U) << "the lines are cut at the gap";
    // Join the two cells into one token list to see the reach itself.
    std::vector<const testo::ParolaPagina*> parole{lontana.righe[0].parole[0],
                                                   lontana.righe[1].parole[0]};
    // The joined list points at words owned by lontana, which must stay alive while the list is
    // used.
    const auto token = testo::token_parole(parole);
    EXPECT_FALSE(a_portata(parole, token, 0, 1));
    EXPECT_TRUE(token_distanti(parole, token, 0, 1));
    EXPECT_EQ(estendi_nome(parole, token, 0, std::nullopt).fine, 1U);

    const PaginaLetta vicina(PaginaProva().riga("Hans").poi("Meier", 2.0));
    // The limit is inclusive: a gap of exactly two heights is still within reach, whereas the 2.5
    // above is not.
    EXPECT_TRUE(a_portata(vicina.righe[0].parole, vicina.token[0], 0, 1)) << "exactly two heights";
    EXPECT_FALSE(token_distanti(vicina.righe[0].parole, vicina.token[0], 0, 1));
}

TEST(TokenDistanti, AgreesWithTheTokenByTokenTestOnEveryPair) {
    PaginaProva p;
    // Tokens 0 to 2 come from the first word, 3 is Nom, 4 and 5 come from "Müller Zürich" and 6 is
    // Ende. The widest gap lies inside a word, so the page isn't cut there and all the tokens stay
    // on one line.
    p.riga({Parola("Name Hans   Meier").con_pezzi(), Parola("Nom").spazio(1.5),
            Parola("Müller Zürich").con_pezzi(2.5), Parola("Ende").spazio(1.9)});
    const PaginaLetta letta(std::move(p));
    ASSERT_EQ(letta.righe.size(), 1U);
    const auto& parole = letta.righe[0].parole;
    const auto& token = letta.token[0];
    // The same tokens with one naming a word the line does not have.
    std::vector<testo::TokenParola> estraneo = token;
    // Added at the end, so the indices of the real tokens don't shift.
    estraneo.push_back({"x", 9, 0});
    const std::vector<testo::TokenParola>* liste[] = {&token, &estraneo};
    for (const auto* lista : liste) {
        const TokenDistanti distanti(parole, *lista);
        // Runs up to and including the size, so the two forms must also agree on an index past the
        // end, and on pairs given in reverse order.
        for (std::size_t i = 0; i <= lista->size(); ++i) {
            for (std::size_t j = 0; j <= lista->size(); ++j) {
                EXPECT_EQ(distanti(i, j), token_distanti(parole, *lista, i, j))
                    << i << "," << j << " of " << lista->size();
            }
        }
    }
    // Fixed answers are needed too: agreement alone would still hold if both forms were wrong in
    // the same way.
    EXPECT_TRUE(TokenDistanti(parole, token)(4, 5)) << "pieces 2.5 heights apart";
    EXPECT_FALSE(TokenDistanti(parole, token)(0, 1)) << "pieces of one word";
}

TEST(MaiuscoleNome, TwoLinesJoinedAsTheirTokensJoined) {
    const PaginaLetta p(PaginaProva().riga("Herr Dr. Hans").riga("MÜLLER, l'avocat Anna"));
    ASSERT_EQ(p.token.size(), 2U);
    const auto righe = maiuscole_righe(p.token);
    ASSERT_EQ(righe.size(), 2U);
    // The reference is built from one concatenated list, in which the second line's tokens start
    // at index 3. The joined object must use the same numbering.
    auto unite = p.token[0];
    unite.insert(unite.end(), p.token[1].begin(), p.token[1].end());
    const MaiuscoleNome attese(unite);
    const MaiuscoleNome giunte(righe[0], righe[1]);
    for (std::size_t k = 0; k <= unite.size(); ++k) EXPECT_EQ(giunte[k], attese[k]) << k;
    EXPECT_TRUE(giunte[2]) << "Hans";
    // Herr has a capital as well, so the flag isn't about the first letter alone.
    EXPECT_FALSE(giunte[0]) << "Herr";
}

TEST(Particelle, PairsAndFollowingParticles) {
    EXPECT_TRUE(coppia_particelle("van", "den"));
    EXPECT_TRUE(coppia_particelle("de", "la"));
    // Two particles don't make a pair just by being particles; the combination itself has to be
    // known.
    EXPECT_FALSE(coppia_particelle("von", "den"));

    const PaginaLetta p(PaginaProva().riga("der, von Der"));
    // The index names the token being tested, not the one before it. A caller may pass the index
    // after the last token and gets nullopt.
    EXPECT_EQ(particella_seguente(p.token[0], 0), std::nullopt) << "final punctuation";
    EXPECT_EQ(particella_seguente(p.token[0], 1), "von");
    EXPECT_EQ(particella_seguente(p.token[0], 2), std::nullopt) << "not lower case";
    EXPECT_EQ(particella_seguente(p.token[0], 3), std::nullopt) << "past the end";
}

TEST(Particelle, ElisioneMinuscola) {
    struct Caso {
        std::string_view token;
        bool atteso;
        std::string_view perche;
    };
    // Many rows differ from an accepted one in a single trait: a trailing comma is trimmed but a
    // colon refuses the token. The length notes concern the part after the apostrophe: "onofrio"
    // has 7 characters, "informazione" 12.
    constexpr Caso casi[] = {
        {"d'amico", true, "an elided surname in lower case"},
        {"dell\u2019orto,", true, "typographic apostrophe, edge-trimmed"},
        {"D'Amico", false, "not lower case"},
        {"l'avvocato", false, "prefix l is not accepted"},
        {"d'amico:", false, "a label"},
        {"d'a", false, "one letter after the apostrophe"},
        {"d'anna-", false, "ends with a hyphen"},
        {"d'amico's", false, "a second apostrophe"},
        {"d'onofrio", true, "fewer than 9 characters"},
        {"d'informazione", false, "a noun ending after 9 characters"},
        {"d'madame", false, "a title"},
        {"de'la", false, "a particle"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(elisione_minuscola(caso.token), caso.atteso) << caso.token << ": " << caso.perche;
}

TEST(Particelle, SeparatorTokens) {
    EXPECT_TRUE(token_separatore("----"));
    // Different marks may be mixed in one token, including the multi-byte ellipsis, middle dot and
    // dashes, so the test can't go byte by byte; a single letter is enough to refuse it.
    EXPECT_TRUE(token_separatore("_._\u2026\u00B7\u2013\u2014"));
    EXPECT_FALSE(token_separatore(""));
    EXPECT_FALSE(token_separatore("--a"));
}

}  // namespace
}  // namespace velocarta::nomi
