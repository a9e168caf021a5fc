/*
 * Tests the joining of a name that a line end has broken in two. The finder receives the page's
 * lines and tokens, looks at a line A and the line B below it, and appends an entity when the
 * words around the break form one name. The positive cases check text, rule and boxes; the
 * negative ones each spoil one condition, such as the distance, the overlap or the word that opens
 * line B.
 */
#include "nomi/nomi_due_righe.hpp"

#include <gtest/gtest.h>

#include "support/pagina_prova.hpp"

namespace velocarta::nomi {
namespace {

using prova::PaginaLetta;
using prova::PaginaProva;

std::vector<testo::Entita> due_righe(PaginaProva pagina) {
    const PaginaLetta p(std::move(pagina));
    std::vector<testo::Entita> entita;
    nomi_due_righe(p.righe, p.token, entita);
    return entita;
}

TEST(NomiDueRighe, NamesBrokenByTheLineEnd) {
    struct Caso {
        PaginaProva pagina;
        std::string testo;
        std::string regola;
        std::string_view perche;
    };
    std::vector<Caso> casi;
    casi.push_back({PaginaProva().riga("Nous avons reçu M.").riga("Dupont hier soir"), "M. Dupont",
                    "ch_nome_dopo_titolo", "a French form of address at the end"});
    // Herrn is evidence for the name but not part of its text, whereas the short French M. in the
    // case above stays in.
    casi.push_back({PaginaProva().riga("Besprechung mit Herrn Hans").riga("Müller und seiner Frau"),
                    "Hans Müller", "ch_nome_dopo_titolo", "a title and a first name above"});
    casi.push_back({PaginaProva().riga("Beteiligt: MEIER").riga("Hans, Landwirt"), "MEIER Hans,",
                    "ch_nome_di_battesimo", "a surname in capitals, its first name below"});
    // The names that stand whole on one line are not reported here; just MEIER Quirin crosses the
    // break.
    casi.push_back(
        {PaginaProva().riga("MÜLLER Hans, KELLER Xeno, MEIER").riga("Quirin, SCHMID Xeno"),
         "MEIER Quirin,", "ch_nome_di_battesimo", "a list of surnames in capitals"});
    for (auto& caso : casi) {
        const auto entita = due_righe(std::move(caso.pagina));
        ASSERT_EQ(entita.size(), 1U) << caso.perche;
        EXPECT_EQ(entita[0].text, caso.testo) << caso.perche;
        EXPECT_EQ(entita[0].rule_code, caso.regola) << caso.perche;
        EXPECT_EQ(entita[0].rects.size(), 2U) << "a box on each line: " << caso.perche;
    }
}

TEST(NomiDueRighe, ATitleClosingTheLine) {
    // The name after the join stands on line B only: its box is there.
    const auto entita =
        due_righe(PaginaProva().riga("Sehr geehrter Herr").riga("Müller, wir danken"));
    ASSERT_EQ(entita.size(), 1U);
    EXPECT_EQ(entita[0].text, "Müller,");
    EXPECT_EQ(entita[0].rule_code, "ch_nome_dopo_titolo");
    // Seven characters of 5 points from the margin at 72 reach 107, and the second line runs from
    // 72 + 14 = 86 to 96.
    EXPECT_EQ(entita[0].rects, (std::vector<testo::DocumentRect>{{72, 86, 107, 96}}));
}

TEST(NomiDueRighe, NotJoined) {
    struct Caso {
        PaginaProva pagina;
        std::string_view perche;
    };
    std::vector<Caso> casi;
    casi.push_back({PaginaProva().riga("Anwesend: Herr Hans Müller").riga("Keller und Partner"),
                    "line A already ends with a whole name"});
    casi.push_back({PaginaProva().riga("Zeugen: Herrn Hans,").riga("Müller und Keller"),
                    "a comma closes line A"});
    casi.push_back({PaginaProva().riga("Besprechung mit Herrn Hans").riga("Müller", 300),
                    "the line below does not overlap"});
    // Half a skipped line adds 7 points: the step becomes 21 and passes the limit of 20, while the
    // ordinary 14 is close enough.
    casi.push_back({PaginaProva().riga("Besprechung mit Herrn Hans").salta(0.5).riga("Müller"),
                    "the line below more than two line heights lower"});
    casi.push_back({PaginaProva().riga("Besprechung mit Herrn Hans").riga("bei Müller"),
                    "line B does not open with a name word"});
    for (auto& caso : casi) EXPECT_TRUE(due_righe(std::move(caso.pagina)).empty()) << caso.perche;
}

}  // namespace
}  // namespace velocarta::nomi
