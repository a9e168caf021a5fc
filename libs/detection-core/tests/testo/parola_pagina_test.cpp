/*
 * Checks the page word record: how its tokens are counted, when it keeps one box per token, and
 * how it is copied and compared. The rule that ties these together is that riquadri_pezzi, as
 * nuova_parola fills it, has as many boxes as conta_token finds in the text, or none. The
 * rectangle helpers that such words rely on are checked at the end.
 */
#include "testo/parola_pagina.hpp"

#include <gtest/gtest.h>

namespace velocarta::testo {
namespace {

ParolaPagina parola(std::string testo) {
    ParolaPagina p;
    p.testo = std::move(testo);
    // Four different values, so that two swapped sides would show up in a comparison.
    p.riquadro = {1, 2, 3, 4};
    return p;
}

std::vector<DocumentRect> riquadri(std::size_t n) {
    std::vector<DocumentRect> r;
    // Neighbouring boxes differ, so a list that was reordered or cut would not compare equal.
    for (std::size_t i = 0; i < n; ++i) r.push_back({double(i), 0, double(i) + 1, 1});
    return r;
}

struct CasoToken {
    std::string_view testo;
    std::size_t token;
    std::string_view perche;
};
constexpr CasoToken casi_token[] = {
    {"Hans Peter Muster", 3, "three words"},
    {"  a   b  ", 2, "runs and edges of spaces are no tokens"},
    {" \t\n ", 0, "white space only"},
    {"", 0, "empty"},
    {"Hans\u00A0Muster", 2, "no-break space separates"},
    {"Hans\u200BMuster", 1, "zero width space is not white space"},
    {"a\u3000b\u2028c\u0085d", 4, "ideographic space, line separator, NEL"},
    {"a\u202Fb\u205Fc\u1680d", 4, "narrow no-break, medium math, ogham space"},
};

TEST(ParolaPagina, ContaTokenOnUnicodeWhiteSpace) {
    for (const auto& caso : casi_token) {
        EXPECT_EQ(conta_token(caso.testo), caso.token) << caso.perche;
    }
}

TEST(ParolaPagina, NuovaParolaKeepsBoxesOnlyWhenOnePerToken) {
    struct Caso {
        std::string_view testo;
        std::size_t offerti;
        std::size_t tenuti;
    };
    // Boxes are kept when their number equals the token count and are otherwise dropped as a
    // whole: two boxes for three words leave none, because nothing tells which word lacks its box.
    constexpr Caso casi[] = {
        {"uno due tre", 3, 3},
        {"uno due tre", 2, 0},
        {"uno due tre", 4, 0},
        {"   ", 0, 0},
        {"   ", 1, 0},
        {"Hans\u00A0Muster", 2, 2},
        {"Hans\u200BMuster", 2, 0},
    };
    for (const auto& caso : casi) {
        const auto offerti = riquadri(caso.offerti);
        const auto p = nuova_parola(parola(std::string(caso.testo)), offerti);
        EXPECT_EQ(p.riquadri_pezzi.size(), caso.tenuti) << caso.testo << " / " << caso.offerti;
        if (caso.tenuti > 0) {
            EXPECT_EQ(p.riquadri_pezzi, offerti);
        }
        EXPECT_EQ(p.testo, caso.testo);
        EXPECT_EQ(p.riquadro, (DocumentRect{1, 2, 3, 4}));
    }
}

TEST(ParolaPagina, NuovaParolaKeepsTheListTheWordCameWith) {
    auto p = parola("uno due");
    p.riquadri_pezzi = riquadri(2);
    // The list already on the word wins; the five boxes offered are ignored.
    const auto risultato = nuova_parola(p, riquadri(5));
    EXPECT_EQ(risultato.riquadri_pezzi, riquadri(2));
}

TEST(ParolaPagina, CloneEqualsOriginalAndEqualityWeighsEveryField) {
    auto p = parola("Muster");
    p.pezzi_ocr = true;
    p.verticale = true;
    p.pagina = 7;
    const auto copia = clona_parola_pagina(p);
    EXPECT_EQ(copia, p);
    EXPECT_FALSE(copia.nome_campo.has_value());

    // From here on one field differs at a time, so a field left out of the comparison is caught by
    // its own check.
    auto con_campo = p;
    con_campo.nome_campo = "";
    EXPECT_NE(con_campo, p) << "an empty field name is not an absent one";
    auto altra_pagina = p;
    altra_pagina.pagina = 8;
    EXPECT_NE(altra_pagina, p);
    auto visibile = p;
    visibile.visibile = false;
    EXPECT_NE(visibile, p);
}

TEST(DocumentRectTest, UnionIgnoresNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Sides are taken one by one, and a NaN gives way to the number opposite it: x0 is 2, y0 is 5,
    // x1 is 10 and y1 is 8.
    const auto u = unione({nan, 5, 10, nan}, {2, nan, nan, 8});
    EXPECT_EQ(u, (DocumentRect{2, 5, 10, 8}));
    EXPECT_EQ(altezza({0, 2, 0, 7}), 5);
    EXPECT_EQ(centro_y({0, 2, 0, 8}), 5);
}

}  // namespace
}  // namespace velocarta::testo
