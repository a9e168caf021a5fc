/*
 * Tests how reference numbers are collected from a table column below a header such as
 * "Objekt-Nr.". Pages are built row by row, with each cell a line of its own, so the code has to
 * put rows together again from line heights. Two tests cover those helpers directly, grouping the
 * lines of a row and ordering them by height. The others run the whole detection through rileva
 * and compare its text summary, which covers the header test, the cell test and the limits of the
 * walk down the column.
 */
#include "riferimenti/colonne_riferimento.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "pagina_riferimenti_prova.hpp"
#include "riferimenti/rileva_riferimenti.hpp"
#include "support/pagina_prova.hpp"

namespace velocarta::riferimenti {
namespace {

using prova::PaginaProva;
using prova::Parola;

// Table cells start at these left edges, one page word each; every cell becomes a line of its
// own (the gaps are wider than two heights), so a table row is a set of aligned lines.
constexpr std::array<double, 5> COLONNE{72, 200, 300, 400, 480};

// An empty cell adds no word but keeps its place, so later cells stay under their own headers.
// COLONNE has five entries and is indexed unchecked, so a row may hold at most five cells.
void fila(PaginaProva& p, std::vector<std::string_view> celle) {
    std::vector<Parola> parole;
    for (std::size_t c = 0; c < celle.size(); ++c) {
        if (!celle[c].empty()) parole.push_back(Parola(celle[c]).a(COLONNE[c]).con_pezzi());
    }
    p.riga(parole);
}

// Builds the summary expected for numbers found below a header, one line per entity. Every line
// ends in a newline, so WalkLimits can count entities by counting newlines.
std::string numeri(std::initializer_list<std::string_view> testi) {
    std::string s;
    for (const auto t : testi) s += "numero_fondo 85 \"" + std::string(t) + "\" rif_etichetta\n";
    return s;
}

TEST(RigheAllineate, LinesOfOneTableRow) {
    PaginaProva p;
    p.riga({Parola("Objekt").a(72), Parola("Mieter").a(200).giu(4.0), Parola("Zins").a(300)});
    p.riga({Parola("1001").a(72)});
    const auto righe = p.righe();
    ASSERT_EQ(righe.size(), 4U);
    // Within half the line's height of its centre: the cell shifted by 4 points is in the row.
    EXPECT_EQ(righe_allineate(righe, 0), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(righe_allineate(righe, 3), (std::vector<std::size_t>{3}));
    EXPECT_TRUE(righe_allineate(righe, 4).empty());
}

TEST(OrdinaRighePerAltezza, StableByCentreOutsideIndicesAsZero) {
    PaginaProva p;
    p.riga({Parola("a").a(72), Parola("b").a(200)}).riga("c");
    const auto righe = p.righe();  // centres 77, 77, 91
    std::vector<std::size_t> indici{2, 1, 9, 0};
    ordina_righe_per_altezza(righe, indici);
    EXPECT_EQ(indici, (std::vector<std::size_t>{9, 1, 0, 2}));
}

TEST(ColonnaRiferimenti, NumbersUnderAnObjectHeaderUntilTotal) {
    PaginaProva p;
    fila(p, {"Objekt\u00ADNr.", "Mieter", "Fläche", "Zins"});
    fila(p, {"1001.01", "Meier", "80", "1500"});
    fila(p, {"1001.02,", "Keller", "95", "1800"});
    fila(p, {"1002", "Frei", "60", "1200"});
    // The total ends the walk, so 1003 in the row below is not reported although it has the form
    // of a number. The comma after 1001.02 above is trimmed from the value.
    fila(p, {"Total", "", "", "4500"});
    fila(p, {"1003", "Huber", "70", "1400"});
    EXPECT_EQ(sintesi(rileva(p)), numeri({"1001.01", "1001.02", "1002"}));
}

// A header counts only as a single token in a row of at least four cells. Up to two rows without a
// number may precede the first hit; a third ends the search. The length case uses 17 characters
// and is refused.
TEST(ColonnaRiferimenti, HeaderTestAndCellTest) {
    struct Caso {
        std::vector<std::vector<std::string_view>> righe;
        std::string atteso;
        std::string_view perche;
    };
    const Caso casi[] = {
        {{{"Objekt-Nr.", "Mieter", "Zins"}, {"1001", "Meier", "1500"}},
         "",
         "a header row of three cells"},
        {{{"Objekt Nr.", "Mieter", "Zins", "Etage"}, {"1001", "Meier", "1500", "2"}},
         "",
         "a header of two tokens"},
        {{{"Referenz\u0007Nummer", "Mieter", "Zins", "Etage"}, {"1001", "Meier", "1500", "2"}},
         numeri({"1001"}),
         "a control character read as a hyphen"},
        {{{"Referenznummer", "Mieter", "Zins", "Etage"},
          {"Haus A", "Meier", "1500", "2"},
          {"Haus B", "Keller", "1800", "3"},
          {"4711", "Frei", "1200", "1"}},
         numeri({"4711"}),
         "two rows without a number before the first"},
        {{{"Referenznummer", "Mieter", "Zins", "Etage"},
          {"Haus A", "Meier", "1500", "2"},
          {"Haus B", "Keller", "1800", "3"},
          {"Haus C", "Huber", "1400", "4"},
          {"4711", "Frei", "1200", "1"}},
         "",
         "a third row without a number ends the search"},
        {{{"Obj.-Nr.", "Mieter", "Zins", "Etage"},
          {"12..3", "Meier", "1500", "2"},
          {"1'234", "Keller", "1800", "3"},
          {"123", "Huber", "1400", "4"},
          {"", "4711", "1200", "1"}},
         "",
         "no cell: empty group, apostrophe, three digits, outside the header's span"},
        {{{"Objektnummer", "Mieter", "Zins", "Etage"}, {"12345678901234567", "Meier", "1500", "2"}},
         "",
         "seventeen characters"},
    };
    for (const auto& caso : casi) {
        PaginaProva p;
        for (const auto& celle : caso.righe) fila(p, celle);
        EXPECT_EQ(sintesi(rileva(p)), caso.atteso) << caso.perche;
    }
}

// The walk from the upper header passes over the second header row, which holds no number, and
// reaches the cell that the lower header also leads to. The cell must still be reported once.
TEST(ColonnaRiferimenti, ACellReachedFromTwoHeadersIsOneEntity) {
    PaginaProva p;
    fila(p, {"Objekt-Nr.", "Mieter", "Zins", "Etage"});
    fila(p, {"Referenznummer", "Name", "Betrag", "Stock"});
    fila(p, {"1001.01", "Meier", "1500", "2"});
    EXPECT_EQ(sintesi(rileva(p)), numeri({"1001.01"}));
}

TEST(ColonnaRiferimenti, WalkLimits) {
    // 45 rows of four cells: the walk stops after its 40th row with a number.
    PaginaProva lunga(0, 10.0, 12.0);
    fila(lunga, {"Objekt-Nr.", "Mieter", "Zins", "Etage"});
    for (int r = 0; r < 45; ++r) {
        const std::string numero = std::to_string(1000 + r);
        fila(lunga, {numero, "Meier", "1500", "2"});
    }
    const auto trovate = sintesi(rileva(lunga));
    // 40 rows of four cells make 160 lines, which is not yet past the line limit, so the row limit
    // is what stops this walk.
    EXPECT_EQ(std::ranges::count(trovate, '\n'), 40);

    // Rows of five cells: past 160 visited lines (32 rows) the walk stops before the next row.
    PaginaProva larga(0, 10.0, 12.0);
    fila(larga, {"Objekt-Nr.", "Mieter", "Zins", "Etage", "Zimmer"});
    for (int r = 0; r < 40; ++r) {
        const std::string numero = std::to_string(1000 + r);
        fila(larga, {numero, "Meier", "1500", "2", "3"});
    }
    // 32 rows make exactly 160 lines and the walk goes on. The 33rd brings it to 165, past the
    // limit, so 33 numbers are found and not 32.
    EXPECT_EQ(std::ranges::count(sintesi(rileva(larga)), '\n'), 33);
}

}  // namespace
}  // namespace velocarta::riferimenti
