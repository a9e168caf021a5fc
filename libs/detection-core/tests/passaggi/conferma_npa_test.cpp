#include "passaggi/conferma_npa.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prova_passaggi.hpp"
#include "support/pagina_prova.hpp"
#include "testo/normalizza.hpp"

namespace velocarta::passaggi {
namespace {

using prova::PaginaProva;
using prova::Parola;

// The postcode is token `indice` of the page's first word, a text run with a box per token.
bool confermato(const PaginaProva& p, std::size_t indice, std::string_view candidato) {
    const auto righe = p.righe();
    return conferma_npa_in_parola(righe, p.parole().front(), indice, indice, candidato);
}

// A line of one text run whose token `indice` is the postcode.
struct Caso {
    std::string_view riga;
    std::size_t indice;
    bool atteso;
    std::string_view perche;
};
void verifica(std::span<const Caso> casi) {
    for (const auto& caso : casi) {
        const auto token = testo::dividi_parole(caso.riga);
        EXPECT_EQ(confermato(pagina_run(caso.riga), caso.indice, token[caso.indice]), caso.atteso)
            << caso.riga << ": " << caso.perche;
    }
}

TEST(ConfermaNpa, LocalityAfterThePostcode) {
    constexpr Caso casi[] = {
        {"8001 Zürich", 0, true, "a locality of one token"},
        {"9000 St. Gallen", 0, true, "of two tokens"},
        {"Bahnhofstrasse 12, 8001 Zürich", 2, true, "after a street"},
        {"8001 Bellinzona", 0, true, "a known locality, not the register's for 8001"},
        {"8001 Franken", 0, false, "no locality and no address around it"},
        {"Seite 8001 Zürich", 1, true, "a locality confirms whatever stands before"},
        {"bis 2005 Zürich", 1, false, "a year after bis, even before a locality"},
        {"März 2019 Zürich", 1, false, "a year after a month"},
        {"2019 8001 Zürich", 0, false, "a postcode and its locality are no locality"},
    };
    verifica(casi);
}

TEST(ConfermaNpa, CantonPrefixOnlyInUpperCase) {
    // The locality in the next cell of the row: read for the postcode's number.
    const auto cella = [](std::string_view npa) {
        PaginaProva p;
        p.riga({Parola(npa).con_pezzi(), Parola("Zürich").con_pezzi().a(200)});
        return p;
    };
    EXPECT_TRUE(confermato(cella("CH-8001"), 0, "CH-8001"));
    EXPECT_FALSE(confermato(cella("ch-8001"), 0, "ch-8001")) << "not read as a number";
    EXPECT_TRUE(confermato(pagina_run("ch-8001 Zürich"), 0, "ch-8001")) << "the locality after it";
}

TEST(ConfermaNpa, PostcodeClosingItsLine) {
    PaginaProva sotto;
    sotto.riga({Parola("Bahnhofstrasse 12, 8001").con_pezzi()})
        .riga({Parola("Zürich").con_pezzi()});
    EXPECT_TRUE(confermato(sotto, 2, "8001")) << "its locality on the line below";
    EXPECT_FALSE(confermato(pagina_run("Bahnhofstrasse 12, 8001"), 2, "8001"))
        << "no locality anywhere";
}

TEST(ConfermaNpa, WordsBeforeAnUnconfirmedLocality) {
    // Zürichberg is no locality of 8001: only the address rules' reading of the line, after a
    // house number or a preposition, keeps the postcode.
    constexpr Caso casi[] = {
        {"in 8001 Zürichberg", 1, true, "after a preposition"},
        {"(à 8001 Zürichberg", 1, true, "the parenthesis trimmed off the preposition"},
        {"Haus 8001 Zürichberg", 1, false, "after an ordinary word"},
        {"Bergstrasse 12 8001 Zürichberg", 2, true, "after a house number"},
        {"Bergstrasse (12) 8001 Zürichberg", 2, false, "a house number in parentheses"},
    };
    verifica(casi);
}

TEST(ConfermaNpa, AWordOfNoLine) {
    const auto p = pagina_run("8001 Zürich");
    const auto righe = p.righe();
    const auto copia = p.parole().front();  // equal text, another word
    EXPECT_FALSE(conferma_npa_in_parola(righe, copia, 0, 0, "8001"));
}

}  // namespace
}  // namespace velocarta::passaggi
