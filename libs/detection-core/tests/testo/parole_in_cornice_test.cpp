/*
 * Checks how text set in four directions is made to run to the right for a detection pass and how
 * the results are put back on the page. CorniceLettura converts a box into the upright frame with
 * dentro and back with fuori. in_ogni_verso groups the words by direction, hands each group to the
 * callback in that frame, and turns the rectangles of the returned findings back to page
 * coordinates. The same four placements of one name serve both parts.
 */
#include "testo/parole_in_cornice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velocarta::testo {
namespace {

ParolaPagina parola(std::string t, std::vector<DocumentRect> pezzi, Verso verso) {
    ParolaPagina p;
    p.testo = std::move(t);
    // The box starts from the first piece, so pezzi must not be empty. The union has to be
    // finished before the list is moved into the word.
    p.riquadro = pezzi.front();
    for (const auto& r : pezzi) p.riquadro = unione(p.riquadro, r);
    p.riquadri_pezzi = std::move(pezzi);
    p.verticale = di_traverso(verso);
    p.verso = verso;
    return p;
}

// "Hans Muster" on a 600 × 800 page, set each way: where its two tokens lie on the page.
struct Messa {
    Verso verso;
    DocumentRect hans;
    DocumentRect muster;
};
// The name keeps its measures in all four rows: 30 points, a gap of 4, then 36 points, at a
// thickness of 12. Running left or up, the second token has the smaller coordinate. The row order
// matters, because the findings are compared with it by index below.
constexpr Messa MESSE[] = {
    {Verso::a_destra, {100, 100, 130, 112}, {134, 100, 170, 112}},
    {Verso::in_giu, {300, 100, 312, 130}, {300, 134, 312, 170}},
    {Verso::a_sinistra, {470, 700, 500, 712}, {430, 700, 466, 712}},
    {Verso::in_su, {300, 670, 312, 700}, {300, 630, 312, 666}},
};

TEST(CorniceLettura, TurnsTheTextToRunToTheRightAndBack) {
    for (const auto& messa : MESSE) {
        const CorniceLettura cornice{messa.verso, 600, 800};
        const auto hans = cornice.dentro(messa.hans);
        const auto muster = cornice.dentro(messa.muster);
        EXPECT_LT(hans.x1, muster.x0) << "the first token comes first, to the left";
        EXPECT_DOUBLE_EQ(hans.y0, muster.y0) << "on one line";
        // For the two sideways rows this thickness was the width of the box on the page.
        EXPECT_DOUBLE_EQ(hans.y1 - hans.y0, 12) << "as thick as the line";
        EXPECT_EQ(cornice.fuori(hans), messa.hans) << "and back where it was";
        EXPECT_EQ(cornice.fuori(muster), messa.muster);
    }
}

TEST(InOgniVerso, EachWayIsReadUprightAndItsFindingsTurnBack) {
    std::vector<ParolaPagina> parole;
    for (const auto& messa : MESSE)
        parole.push_back(parola("Hans Muster", {messa.hans, messa.muster}, messa.verso));
    // This word runs to the right like the first name, so it joins that group and makes it two
    // words. It yields no finding, which keeps the total at four.
    parole.push_back(parola("Seite", {{100, 760, 130, 772}}, Verso::a_destra));

    std::vector<std::size_t> parole_per_passo;
    const auto trovate = in_ogni_verso(parole, [&](const std::vector<ParolaPagina>& gruppo) {
        parole_per_passo.push_back(gruppo.size());
        std::vector<Entita> nel_gruppo;
        for (const auto& p : gruppo) {
            if (p.testo != "Hans Muster") continue;
            // The pass sees an upright line: the name's first token left of its second.
            EXPECT_FALSE(p.verticale);
            EXPECT_EQ(p.verso, Verso::a_destra);
            EXPECT_LT(p.riquadri_pezzi[0].x1, p.riquadri_pezzi[1].x0);
            // The finding carries the box as the pass sees it, in the turned frame; bringing it
            // back to the page is left to in_ogni_verso.
            nel_gruppo.push_back(nuova_entita(TipoEntita{Tipo::nome_persona}, 0,
                                              {p.riquadri_pezzi[0]}, "Hans", "hans", "prova",
                                              "prova", 1.0F, true));
        }
        return nel_gruppo;
    });
    EXPECT_EQ(parole_per_passo, (std::vector<std::size_t>{2, 1, 1, 1}))
        << "the upright words together, then each turned way on its own";
    ASSERT_EQ(trovate.size(), 4u);
    // Passes run in the order of MESSE and their findings are joined in that order, so index i
    // names the same placement in both lists.
    for (std::size_t i = 0; i < trovate.size(); ++i) {
        ASSERT_EQ(trovate[i].rects.size(), 1u);
        EXPECT_EQ(trovate[i].rects[0], MESSE[i].hans) << "the finding lies on the page's token";
    }
}

TEST(InOgniVerso, AnUprightPageGoesThroughThePassAsItIs) {
    const std::vector<ParolaPagina> parole{
        parola("Hans Muster", {{100, 100, 130, 112}, {134, 100, 170, 112}}, Verso::a_destra)};
    const auto trovate = in_ogni_verso(parole, [&](const std::vector<ParolaPagina>& gruppo) {
        // The callback takes a reference, so equal addresses prove that the caller's own vector
        // was passed through when nothing needed turning.
        EXPECT_EQ(&gruppo, &parole) << "no copy of the words";
        return std::vector<Entita>{};
    });
    EXPECT_TRUE(trovate.empty());
}

}  // namespace
}  // namespace velocarta::testo
