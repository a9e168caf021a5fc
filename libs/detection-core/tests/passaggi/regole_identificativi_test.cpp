#include "passaggi/regole_identificativi.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/pagina_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::passaggi {
namespace {

using prova::PaginaProva;
using prova::Parola;
using testo::DocumentRect;

TEST(RegoleIdentificativi, TokenRangesAndCandidateTrim) {
    using Intervalli = std::vector<IntervalloToken>;
    EXPECT_EQ(intervalli_token(""), Intervalli{});
    EXPECT_EQ(intervalli_token("  \t "), Intervalli{});
    EXPECT_EQ(intervalli_token("IBAN: CH93"), (Intervalli{{0, 5}, {6, 10}}));
    // A no-break space (two bytes) and a thin space (three) part tokens like a blank.
    EXPECT_EQ(intervalli_token(" a\u00A0bc\u2009d "), (Intervalli{{1, 2}, {4, 6}, {9, 10}}));

    EXPECT_EQ(pulisci_candidato("(079 123 45 67)."), "079 123 45 67");
    EXPECT_EQ(pulisci_candidato("\u201Canna@example.ch\u201D;"), "anna@example.ch");
    EXPECT_EQ(pulisci_candidato("{CH-8001}!?"), "CH-8001");
    EXPECT_EQ(pulisci_candidato("-8001-"), "-8001-") << "a hyphen stays";
    EXPECT_EQ(pulisci_candidato(".,;"), "");
}

TEST(RegoleIdentificativi, TokensThatMayStayOutsideAValue) {
    struct Caso {
        std::string_view testo;
        std::size_t indice;
        Lato lato;
        bool atteso;
        std::string_view perche;
    };
    constexpr auto iniziale = Lato::iniziale;
    constexpr auto finale = Lato::finale;
    constexpr Caso casi[] = {
        {"IBAN: CH93", 0, iniziale, true, "a value label with its colon"},
        {"Tél. 079", 0, iniziale, true, "an accented label, trimmed and lower-cased"},
        {"N° 12", 0, iniziale, true, "n°"},
        {"E-Mail: a@b.ch", 0, iniziale, true, "e-mail"},
        {"– 079", 0, iniziale, true, "no letter or digit"},
        {"079 x", 5, finale, true, "past the last token"},
        {"di 079", 0, iniziale, true, "a lower-case particle before the value"},
        {"079 di", 1, finale, false, "particles count only before it"},
        {"Meier 079", 0, iniziale, false, "a capitalised word belongs to the box"},
        {"rufen 079", 0, iniziale, false, "a lower-case word that is no particle"},
        {"presso 079", 0, iniziale, true, "a preposition counts as a particle"},
        {"d'8 079", 0, iniziale, false, "a digit in a lower-case word"},
        {"12 079", 0, iniziale, false, "a number"},
    };
    for (const auto& caso : casi) {
        const auto token = intervalli_token(caso.testo);
        EXPECT_EQ(token_trascurabile(caso.testo, token, caso.indice, caso.lato), caso.atteso)
            << caso.testo << ": " << caso.perche;
    }
}

TEST(RegoleIdentificativi, HeightsInTheTotalOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> valori{3.0, -0.0, nan, 0.0, -nan, -2.0, 3.0};
    ordina_valori(valori);
    ASSERT_EQ(valori.size(), 7U);
    EXPECT_TRUE(std::isnan(valori[0]) && std::signbit(valori[0])) << "negative NaN first";
    EXPECT_EQ(valori[1], -2.0);
    EXPECT_TRUE(valori[2] == 0.0 && std::signbit(valori[2])) << "-0 before +0";
    EXPECT_TRUE(valori[3] == 0.0 && !std::signbit(valori[3]));
    EXPECT_EQ(valori[4], 3.0);
    EXPECT_EQ(valori[5], 3.0);
    EXPECT_TRUE(std::isnan(valori[6]) && !std::signbit(valori[6])) << "positive NaN last";
}

TEST(RegoleIdentificativi, BoxOfATokenRange) {
    PaginaProva p;
    p.riga({Parola("IBAN: CH93 0076").con_pezzi()});
    p.riga({Parola("IBAN: CH93").con_pezzi().a(72)});
    const auto& parola = p.parole()[0];
    const auto& pezzi = parola.riquadri_pezzi;
    EXPECT_EQ(riquadro_token_parola(parola, 3, 1, 2), testo::unione(pezzi[1], pezzi[2]));
    EXPECT_EQ(riquadro_token_parola(parola, 3, 0, 2), parola.riquadro) << "the whole word";

    // The whole word's box widened where the pieces stick out by more than 0.2 of its height.
    auto stretta = parola;
    stretta.riquadro.x0 += 2.5;
    stretta.riquadro.x1 -= 1.5;
    EXPECT_EQ(riquadro_token_parola(stretta, 3, 0, 2),
              (DocumentRect{pezzi[0].x0, parola.riquadro.y0, parola.riquadro.x1 - 1.5,
                            parola.riquadro.y1}));
    // Pieces that are not one per token: the word's box whatever the range.
    const auto& due = p.parole()[1];
    EXPECT_EQ(riquadro_token_parola(due, 3, 1, 1), due.riquadro);
}

TEST(RegoleIdentificativi, ReasonNotes) {
    const std::string base(testo::testo_motivo("iban_ch"));
    const std::string invisibile(testo::testo_motivo("invisibile"));
    EXPECT_EQ(motivo_identificativo(base, 1, Visibilita::visibile), base);
    EXPECT_EQ(motivo_identificativo(base, 1, Visibilita::nascosta), base + invisibile);
    EXPECT_EQ(motivo_identificativo(base, 6, Visibilita::nascosta),
              base + " — scritto in 6 pezzi di testo separati" + invisibile)
        << "the pieces note before the hidden-layer note";
}

TEST(RegoleIdentificativi, WordsWrittenTogether) {
    const auto coppia = [](double spazio, double giu = 0.0) {
        PaginaProva p;
        p.riga({Parola("anna"), Parola("@example.ch").spazio(spazio).giu(giu)});
        return p;
    };
    const auto unite = [](const PaginaProva& p, double t) {
        return scritte_unite(p.parole()[0], p.parole()[1], t);
    };
    EXPECT_TRUE(unite(coppia(0.0), 0.15));
    EXPECT_TRUE(unite(coppia(0.15), 0.15));
    EXPECT_FALSE(unite(coppia(0.3), 0.15));
    EXPECT_TRUE(unite(coppia(0.3), 0.45));
    // Drawn on top of each other: never together.
    PaginaProva sopra;
    sopra.riga({Parola("anna"), Parola("anna").a(72).giu(2)});
    EXPECT_FALSE(unite(sopra, 0.45));
}

}  // namespace
}  // namespace velocarta::passaggi
