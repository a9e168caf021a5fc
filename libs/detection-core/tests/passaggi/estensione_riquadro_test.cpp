/*
 * Checks how the last box of a name or address finding grows over page words that continue its
 * final token, as when Mül and ler are drawn apart. finding() makes a finding that ends on the
 * page's first word, esteso() runs estendi_riquadro_finale on it and returns the last box, and
 * mul_ler() places a second piece at a chosen gap. The tests vary gap, character type, number of
 * pieces and competing pieces, then cover findings that must stay as they are.
 */
#include "passaggi/estensione_riquadro.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pagina_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::passaggi {
namespace {

using prova::PaginaProva;
using prova::Parola;
using testo::DocumentRect;

// A finding of the kind over the text whose last box is that of the page's first word.
testo::Entita finding(const PaginaProva& p, std::string testo_entita,
                      testo::Tipo tipo = testo::Tipo::nome_persona) {
    const auto& primo = p.parole().front();
    // The first box is a filler far from the words, there to show that growth leaves earlier boxes
    // alone. The word's box has to come last, because the extension starts from the last one.
    return testo::nuova_entita(tipo, p.pagina(), {{10, 10, 20, 20}, primo.riquadro}, testo_entita,
                               testo_entita, "prova", "prova", 0.5F, true);
}

// The last box of the single finding after the extension.
DocumentRect esteso(const PaginaProva& p, std::string testo_entita,
                    testo::Tipo tipo = testo::Tipo::nome_persona) {
    std::vector<testo::Entita> entita{finding(p, std::move(testo_entita), tipo)};
    estendi_riquadro_finale(p.parole(), entita);
    return entita.front().rects.back();
}

// Mül at x 72..87 (height 10), followed by a piece that starts `spazio` points after it.
PaginaProva mul_ler(double spazio, std::string_view seguito = "ler") {
    PaginaProva p;
    // Three characters of 5 points from x 72 end at 87, so the second piece starts at 87 plus the
    // gap; a negative gap makes the two overlap.
    p.riga({Parola("Mül"), Parola(seguito).a(87.0 + spazio)});
    return p;
}

TEST(EstensioneRiquadro, PiecesThatContinueTheWord) {
    struct Caso {
        double spazio;
        std::string_view seguito;
        bool esteso;
        std::string_view perche;
    };
    // The gap may run from -0.5 points to 0.15 of the height, both ends included. With boxes 10
    // high the upper limit is 1.5, so 1.5 joins and 1.6 does not. The last two rows touch the word
    // and fail on the type of character alone.
    constexpr Caso casi[] = {
        {0.3, "ler", true, "0.3 points right"},
        {0.0, "ler", true, "touching"},
        {1.5, "ler", true, "0.15 of the height"},
        {1.6, "ler", false, "past 0.15 of the height"},
        {3.0, "ler", false, "a normal blank"},
        {-0.5, "ler", true, "overlapping by exactly 0.5 points"},
        {-1.0, "ler", false, "overlapping by 1 point"},
        {0.0, "12", false, "a letter is continued only by a letter"},
        {0.0, ",", false, "nor by punctuation"},
    };
    for (const auto& caso : casi) {
        const auto p = mul_ler(caso.spazio, caso.seguito);
        // The page holds no Hans: only the finding's last token has to match the word.
        const DocumentRect r = esteso(p, "Hans Mül");
        const DocumentRect mul{72, 72, 87, 82};
        if (caso.esteso) {
            EXPECT_EQ(r, testo::unione(mul, p.parole()[1].riquadro)) << caso.perche;
        } else {
            EXPECT_EQ(r, mul) << caso.perche;
        }
    }
}

TEST(EstensioneRiquadro, TheEntityIsRebuiltInPlace) {
    const auto p = mul_ler(0.3);
    // Same text and last box as a finding that would grow, so its kind is the only thing that
    // keeps it unchanged.
    auto data = finding(p, "Mül", testo::Tipo::data_nascita);
    std::vector<testo::Entita> entita{data, finding(p, "Hans Mül")};
    // finding() passes no value for this flag, so it is set by hand to show that the rebuilt
    // entity takes it over.
    entita[1].needs_confirmation = true;
    // A copy, not a reference: the extension replaces the entity in the vector, and a reference
    // would show the new values on both sides of the comparison.
    const auto prima = entita[1];
    estendi_riquadro_finale(p.parole(), entita);
    ASSERT_EQ(entita.size(), 2U);
    EXPECT_EQ(entita[0].id, data.id) << "other kinds are never touched";
    EXPECT_EQ(entita[0].rects, data.rects);
    const auto& dopo = entita[1];
    // The id changes with the box, so one kept from before the extension no longer matches this
    // finding.
    EXPECT_NE(dopo.id, prima.id);
    EXPECT_EQ(dopo.text, "Hans Mül") << "only the geometry changes";
    EXPECT_EQ(dopo.reason, prima.reason);
    EXPECT_TRUE(dopo.needs_confirmation);
    EXPECT_EQ(dopo.rects.front(), prima.rects.front()) << "only the last box grows";
    EXPECT_EQ(dopo.rects.back(), (DocumentRect{72, 72, 102.3, 82}));
}

TEST(EstensioneRiquadro, DigitsContinueDigits) {
    // A house number drawn as 12 + 3 + a, all touching: the digit joins, the letter does not.
    PaginaProva civico;
    // The boxes are 72 to 82, 82 to 87 and 87 to 92. Once the 3 has joined, the run ends in a
    // digit, so the a that touches it stays out and the edge remains at 87.
    civico.riga({Parola("12"), Parola("3").a(82.0), Parola("a").a(87.0)});
    EXPECT_EQ(esteso(civico, "Bahnhofstrasse 12", testo::Tipo::indirizzo),
              (DocumentRect{72, 72, 87, 82}));
}

TEST(EstensioneRiquadro, AtMostThreeContinuations) {
    PaginaProva p;
    // Five touching pieces of 10 points each. cd, ef and gh take the edge to 112; ij touches it
    // there but would be the fourth continuation.
    p.riga({Parola("Ab"), Parola("cd").a(82), Parola("ef").a(92), Parola("gh").a(102),
            Parola("ij").a(112)});
    EXPECT_EQ(esteso(p, "Ab"), (DocumentRect{72, 72, 112, 82}));

    // A continuation of two tokens gives its first token's box and ends the run.
    PaginaProva due;
    // With a box per token, ler can end the growth at 102; the box of the whole word would reach
    // 115 and cover AG.
    due.riga({Parola("Mül"), Parola("ler AG").con_pezzi().a(87), Parola("x").a(118)});
    EXPECT_EQ(esteso(due, "Mül"), (DocumentRect{72, 72, 102, 82}));
}

TEST(EstensioneRiquadro, TheClosestContinuationWins) {
    PaginaProva p;
    // lerx comes first in page order and its gap of 0.2 is allowed, so neither order nor limit
    // excludes it. Had it won, the right edge would be 107.2 and not 101.9.
    p.riga({Parola("Mül"), Parola("lerx").a(87.2).giu(1), Parola("ler").a(86.9)});
    EXPECT_EQ(esteso(p, "Mül"), (DocumentRect{72, 72, 101.9, 82})) << "gap -0.1 before 0.2";
}

TEST(EstensioneRiquadro, WordsThatDoNotHoldTheFinding) {
    // No page word ends with the finding's last token, or its box lies elsewhere.
    const auto p = mul_ler(0.3);
    EXPECT_EQ(esteso(p, "Hans Müll"), (DocumentRect{72, 72, 87, 82}));
    // Same text as the page's word, but the box starts at 300: equal text alone does not tie a
    // finding to a word.
    std::vector<testo::Entita> altrove{testo::nuova_entita(testo::Tipo::nome_persona, 0,
                                                           {{300, 72, 315, 82}}, "Mül", "Mül",
                                                           "prova", "prova", 0.5F, true)};
    estendi_riquadro_finale(p.parole(), altrove);
    EXPECT_EQ(altrove.front().rects.back(), (DocumentRect{300, 72, 315, 82}));
    std::vector<testo::Entita> altra_pagina{finding(p, "Mül")};
    // Text and box still match the word; only the page number differs.
    altra_pagina.front().page = 1;
    estendi_riquadro_finale(p.parole(), altra_pagina);
    EXPECT_EQ(altra_pagina.front().rects.back(), (DocumentRect{72, 72, 87, 82}));
    std::vector<testo::Entita> senza_riquadri{finding(p, "Mül")};
    // Without boxes there is no last one to read, and back() on an empty vector is undefined, so
    // such a finding has to be passed over before its boxes are used.
    senza_riquadri.front().rects.clear();
    estendi_riquadro_finale(p.parole(), senza_riquadri);
    EXPECT_TRUE(senza_riquadri.front().rects.empty());
}

}  // namespace
}  // namespace velocarta::passaggi
