/*
 * Covers the finders that work on a whole document after the first names and case numbers are
 * known. Each takes the pages and the entities found so far and returns new ones: pratiche_estese
 * looks for longer numbers containing a known one, nomi_colonna completes a column of mostly known
 * names, and nomi_documento runs the steps in a fixed order. The helpers build the known entities,
 * either with boxes over a real line or as bare digits. Boxes decide whether a find is already
 * covered, so that difference matters.
 */
#include "nomi/nomi_documento.hpp"

#include <gtest/gtest.h>

#include "nomi/nomi_colonna.hpp"
#include "nomi/pratiche_estese.hpp"
#include "nomi/testi_entita.hpp"
#include "support/pagina_prova.hpp"
#include "testo/intervalli_token.hpp"

namespace velocarta::nomi {
namespace {

using prova::PaginaProva;
using testo::Entita;

// An entity of `tipo` over the whole line `riga` of the page.
Entita sulla_riga(const PaginaProva& pagina, std::size_t riga, testo::Tipo tipo,
                  std::string reason = "nome noto", float confidenza = 0.75F) {
    const auto righe = pagina.righe();
    // The checked at() above throws for a line the page does not have, so the plain index on the
    // next line is in range.
    const auto token = testo::token_parole(righe.at(riga).parole);
    const auto r = testo::testo_riquadri_intervallo(righe[riga].parole, token, 0, token.size());
    return testo::nuova_entita(tipo, pagina.pagina(), r->riquadri, r->testo, r->testo, "regola",
                               std::move(reason), confidenza, true);
}

// The entity has no boxes and therefore covers nothing on a page; it serves purely as a seed
// through its digits.
Entita pratica(std::string cifre, std::string reason = "numero di pratica", float conf = 0.8F,
               bool dubbio = false) {
    auto e = testo::nuova_entita(testo::Tipo::numero_pratica, 0, {}, cifre, cifre, "rif",
                                 std::move(reason), conf, true);
    e.needs_confirmation = dubbio;
    return e;
}

TEST(PraticheEstese, ASeedInsideALongerNumber) {
    PaginaProva p(2);
    // The accepted number has 12 digits and contains both 12345 and 123456. The second has 10, the
    // third 21, and in the last the dot leaves runs of 4 and 8 digits.
    p.riga("Ref. (202312345678) und 2023123456 und 202312345678901234567 und 2023.12345678");
    // This page comes first in the list, so the match sits at position 1 while its page number is
    // 2. The entity must carry the page's own number, not the position.
    PaginaProva vuota(0);
    vuota.riga("Dossier");
    const auto pagine = prova::documento({vuota, p});
    const std::vector<Entita> semi{pratica("12345", "erste", 0.9F, true),
                                   pratica("123456", "zweite")};
    const auto nuove = pratiche_estese(pagine, semi);
    ASSERT_EQ(testi(nuove), Testi{"(202312345678)"})
        << "12 digits hold the seed and 6 more; 10 are too few, 21 too many, a dot breaks them";
    const auto& e = nuove[0];
    EXPECT_EQ(e.kind, testo::Tipo::numero_pratica);
    EXPECT_EQ(e.rule_code, "ch_pratica_estesa");
    EXPECT_EQ(e.reason, "erste") << "the first seed only";
    EXPECT_FLOAT_EQ(e.confidence, 0.9F);
    EXPECT_TRUE(e.needs_confirmation);
    EXPECT_EQ(e.page, 2U);
}

TEST(PraticheEstese, NoSeedOrAlreadyCovered) {
    PaginaProva p;
    p.riga("(202312345678)");
    const auto pagine = prova::documento({p});
    // 123 does occur inside the number on the page, so its length alone disqualifies it as a seed.
    for (const auto* cifre : {"123", "12345678901", "1234a"}) {
        const std::vector<Entita> non_semi{pratica(cifre)};
        EXPECT_TRUE(pratiche_estese(pagine, non_semi).empty()) << cifre << " is no seed";
    }
    // The first entity is a valid seed without boxes; the second lies over the line and suppresses
    // the find.
    const std::vector<Entita> coperto{pratica("12345"),
                                      sulla_riga(p, 0, testo::Tipo::numero_pratica)};
    EXPECT_TRUE(pratiche_estese(pagine, coperto).empty());
}

// A column of rows at left edges x0[k], the rows in `noti` already known as names.
struct Colonna {
    PaginaProva pagina;
    std::vector<Entita> noti;
};
Colonna colonna(const std::vector<std::string_view>& righe, const std::vector<double>& x0,
                const std::vector<bool>& noti) {
    Colonna c;
    // Blanks wider than the distance at which the piece merging joins a short word to the one
    // before it (Brunner und would read Brunnerund).
    c.pagina.spazio(0.4);
    // The three lists are read with the same index and without a check, so x0 and noti need at
    // least as many entries as righe.
    for (std::size_t k = 0; k < righe.size(); ++k) c.pagina.riga(righe[k], x0[k]);
    for (std::size_t k = 0; k < righe.size(); ++k) {
        if (noti[k])
            c.noti.push_back(sulla_riga(c.pagina, k, testo::Tipo::nome_persona,
                                        "nome noto " + std::to_string(k), 0.6F));
    }
    return c;
}

Testi nomi_colonna_di(const Colonna& c) {
    std::vector<const Entita*> noti;
    // The pointers refer into c.noti, so c must stay alive and its vector unchanged until
    // nomi_colonna has returned.
    for (const auto& e : c.noti) noti.push_back(&e);
    const auto pagine = prova::documento({c.pagina});
    return testi(nomi_colonna(pagine, noti));
}

const std::vector<std::string_view> sei_righe{"Anna Meier",   "Peter Keller", "Luca Rossi",
                                              "Sandra Huber", "Marco Weber",  "Quirin Brunner"};
const std::vector<double> allineate(6, 72.0);

TEST(NomiColonna, MostRowsNamed) {
    EXPECT_TRUE(nomi_colonna_di(colonna(sei_righe, allineate, {1, 1, 1, 1, 0, 0})).empty())
        << "4 of 6 is less than 70 %";
    // Five of six rows are known, about 83 %, which lifts the column over the threshold and lets
    // the sixth row in.
    const auto c = colonna(sei_righe, allineate, {1, 1, 1, 1, 1, 0});
    std::vector<const Entita*> noti;
    for (const auto& e : c.noti) noti.push_back(&e);
    const auto pagine = prova::documento({c.pagina});
    const auto nuove = nomi_colonna(pagine, noti);
    ASSERT_EQ(testi(nuove), Testi{"Quirin Brunner"});
    EXPECT_EQ(nuove[0].rule_code, "ch_nome_colonna");
    EXPECT_EQ(nuove[0].reason, "nome noto 0") << "the first named row's name";
    EXPECT_FLOAT_EQ(nuove[0].confidence, 0.6F);
    EXPECT_TRUE(nuove[0].needs_confirmation);

    // Four of five is 80 %, enough by share, so it is the minimum number of rows that fails here.
    const std::vector<std::string_view> cinque(sei_righe.begin(), sei_righe.end() - 1);
    EXPECT_TRUE(nomi_colonna_di(colonna(cinque, std::vector(5, 72.0), {1, 1, 1, 1, 0})).empty())
        << "five rows are never a column";
}

TEST(NomiColonna, LeftEdgesChainInSmallSteps) {
    // Each edge is compared with its neighbour, not with the first row; otherwise the last row,
    // 14.5 points off, would drop out.
    const std::vector<double> passi{72.0, 74.9, 77.8, 80.7, 83.6, 86.5};
    EXPECT_EQ(nomi_colonna_di(colonna(sei_righe, passi, {1, 1, 1, 1, 1, 0})),
              Testi{"Quirin Brunner"})
        << "2.9 points a row: one group, 14.5 points wide";
    // The wide step lies between 77.8 and 80.9 and leaves two groups of three rows, each too short
    // to be a column.
    const std::vector<double> salto{72.0, 74.9, 77.8, 80.9, 83.8, 86.7};
    EXPECT_TRUE(nomi_colonna_di(colonna(sei_righe, salto, {1, 1, 1, 1, 1, 0})).empty())
        << "a step of 3.1 points splits the column";
}

TEST(NomiColonna, WhatARowHolds) {
    struct Caso {
        std::string_view riga;
        Testi attesi;
        std::string_view perche;
    };
    // A single word is normally no name, as Brunner shows, but a comma after it marks a surname,
    // so Rossi, is accepted without the locality.
    const Caso casi[] = {
        {"Rossi, Mario", {"Rossi, Mario"}, "a first name after the comma"},
        {"Rossi, Bern", {"Rossi,"}, "a locality after the comma"},
        {"Brunner", {}, "one token"},
        {"Anna Maria Lena Rosa Elena Muster Keller", {}, "seven tokens"},
        {"Brunner und Söhne", {}, "a word that is no name word"},
    };
    for (const auto& caso : casi) {
        // Only the last row, the one not yet known, is replaced; the five known rows stay the same
        // in each case.
        auto righe = sei_righe;
        righe.back() = caso.riga;
        EXPECT_EQ(nomi_colonna_di(colonna(righe, allineate, {1, 1, 1, 1, 1, 0})), caso.attesi)
            << caso.perche;
    }
    EXPECT_TRUE(nomi_colonna_di(colonna(sei_righe, allineate, {1, 1, 1, 1, 1, 1})).empty())
        << "every row known: counted, nothing new";
}

TEST(NomiDocumento, StepsInOrder) {
    PaginaProva prima(0);
    prima.riga("Herr Hans Muster");
    PaginaProva seconda(1);
    seconda.riga("(202312345678) Hans Muster");
    std::vector<Entita> entita{sulla_riga(prima, 0, testo::Tipo::nome_persona), pratica("12345")};
    const auto pagine = prova::documento({prima, seconda});
    const auto nuove = nomi_documento(pagine, entita);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(testi(nuove), (Testi{"Hans Muster", "(202312345678)"}))
        << "the repeated name before the case number, although it stands after it";
    // With no pages or no earlier entities there is nothing to extend, and the result is empty.
    EXPECT_TRUE(nomi_documento({}, entita).empty());
    EXPECT_TRUE(nomi_documento(pagine, {}).empty());
}

}  // namespace
}  // namespace velocarta::nomi
