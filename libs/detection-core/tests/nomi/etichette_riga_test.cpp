/*
 * Checks how a label leads to the name that belongs to it, either a party role such as
 * Gesuchsteller or a field label such as Nachname at the end of its text. The helpers read a page
 * into lines and tokens, run one finder and compare the texts left in its entity vector, which the
 * finder extends in place. delimita_nome is tested directly, since it decides how many tokens from
 * a given start form a person's name. The layout cases fix where the value may stand: after the
 * label, in a cell to the right or on the line below.
 */
#include "nomi/etichette_riga.hpp"

#include <gtest/gtest.h>

#include "nomi/testi_entita.hpp"
#include "support/pagina_prova.hpp"
#include "testo/intervalli_token.hpp"

namespace velocarta::nomi {
namespace {

using prova::PaginaLetta;
using prova::PaginaProva;
using prova::Parola;

// The result covers the whole vector after the call, so entities handed in would appear beside the
// ones etichette_ruolo appends.
Testi ruoli(PaginaProva pagina, std::vector<testo::Entita> entita = {}) {
    const PaginaLetta p(std::move(pagina));
    etichette_ruolo(p.righe, p.token, entita);
    return testi(entita);
}

Testi fine_riga(PaginaProva pagina) {
    const PaginaLetta p(std::move(pagina));
    std::vector<testo::Entita> entita;
    etichette_fine_riga(p.righe, p.token, entita);
    return testi(entita);
}

TEST(EtichetteRuolo, RoleWordWithItsColon) {
    struct Caso {
        PaginaProva pagina;
        Testi attesi;
        std::string_view perche;
    };
    std::vector<Caso> casi;
    // Names are cut at token borders: the comma belongs to the token Keller, and stays in the
    // text, while Zürich is left out.
    casi.push_back({PaginaProva().riga("Gesuchsteller: Quirin Keller, Zürich"),
                    {"Quirin Keller,"},
                    "the name after the colon"});
    casi.push_back({PaginaProva().riga("1. der Gesuchsteller: Quirin Keller"),
                    {"Quirin Keller"},
                    "a number and an article before the role"});
    casi.push_back({PaginaProva().riga("2) Die Requérante: Quirin Keller"),
                    {"Quirin Keller"},
                    "folded, after a number with a parenthesis"});
    // The count includes both ends: Gesuchsteller, und, die, anderen, Beteiligten: makes five,
    // which is too far for the colon to belong to the role.
    casi.push_back({PaginaProva().riga("Gesuchsteller und die anderen Beteiligten: Quirin Keller"),
                    {},
                    "five tokens from the role word to the colon"});
    // Here the role word carries the colon itself, so the distance between them is no obstacle;
    // its late position in the line rules it out.
    casi.push_back(
        {PaginaProva().riga("in der Sache der beiden genannten Gesuchsteller: Quirin Keller"),
         {},
         "the colon on the seventh token"});
    casi.push_back({PaginaProva().riga("Zeuge: Quirin Keller"), {}, "no party role"});
    casi.push_back({PaginaProva().riga("Gesuchsteller: Quirin"), {}, "one name word"});
    casi.push_back({PaginaProva().riga("Gesuchsteller:").riga("Quirin Keller"),
                    {"Quirin Keller"},
                    "the name on the line below"});
    casi.push_back({PaginaProva().riga("Gesuchsteller:").cella("Quirin Keller", 250),
                    {"Quirin Keller"},
                    "the name in the cell to the right"});
    // A line below does exist here, but it holds no name, so the search goes on to the cell on the
    // right instead of giving up.
    casi.push_back(
        {PaginaProva().riga("Gesuchsteller:").cella("Quirin Keller", 250).riga("vertreten durch"),
         {"Quirin Keller"},
         "nothing below: then the cell to the right"});
    for (auto& caso : casi) EXPECT_EQ(ruoli(std::move(caso.pagina)), caso.attesi) << caso.perche;
}

TEST(EtichetteRuolo, NotEmittedTwice) {
    const PaginaLetta p(PaginaProva().riga("Gesuchsteller: Quirin Keller"));
    const auto r = testo::testo_riquadri_intervallo(p.righe[0].parole, p.token[0], 1, 3);
    std::vector<testo::Entita> entita;
    // The seed covers tokens 1 and 2, the end index 3 being exclusive. It has another rule code,
    // yet the label must not add the same name again.
    entita.push_back(testo::nuova_entita(testo::Tipo::nome_persona, 0, r->riquadri, r->testo,
                                         r->testo, "ch_nome_di_battesimo", "", 0.5F, true));
    etichette_ruolo(p.righe, p.token, entita);
    EXPECT_EQ(entita.size(), 1U);
}

TEST(DelimitaNome, WhatNamesAPerson) {
    struct Caso {
        std::string_view riga;
        std::optional<CandidatoNome> atteso;
        std::string_view perche;
    };
    constexpr auto ruolo = RegolaNome::dopo_ruolo;
    // Positions are a half-open token range: {0, 3} for Quirin Peter Max Keller takes tokens 0 to
    // 2 and drops Keller. The two Bern rows differ only in the first word: Hans is a known first
    // name and outweighs the locality, Keller does not. The call passes no rule, so dopo_ruolo is
    // also the expected default.
    const Caso casi[] = {
        {"Quirin Keller", CandidatoNome{0, 2, ruolo}, "two name words"},
        {"Quirin Peter Max Keller", CandidatoNome{0, 3, ruolo}, "three at most"},
        {"Keller Bern", std::nullopt, "a surname and a locality"},
        {"Hans Bern", CandidatoNome{0, 2, ruolo}, "a first name before the locality"},
        {"Erbengemeinschaft Keller", std::nullopt, "a community of heirs"},
        {"Gemeinde Keller", std::nullopt, "an authority word"},
        {"Keller Meier AG", std::nullopt, "an organisation word after it"},
    };
    for (const auto& caso : casi) {
        const PaginaLetta p(PaginaProva().riga(caso.riga));
        EXPECT_EQ(delimita_nome(p.righe[0].parole, p.token[0], 0), caso.atteso) << caso.perche;
    }
}

TEST(EtichetteFineRiga, ValueToTheRightOrBelow) {
    struct Caso {
        PaginaProva pagina;
        Testi attesi;
        std::string_view perche;
    };
    std::vector<Caso> casi;
    casi.push_back({PaginaProva().riga("Name: ......").cella("Quirin Keller", 160),
                    {"Quirin Keller"},
                    "a colon label after its fill takes the cell to its right"});
    // Nachname has eight letters of 5 points and ends at x 112; the value at 200 is 88 points
    // away, well beyond two heights of 10.
    casi.push_back({PaginaProva().riga("Nachname").cella("Keller", 200),
                    {"Keller"},
                    "without a colon: a value farther than two heights"});
    casi.push_back(
        {PaginaProva().riga("Nachname").cella("Keller", 260).riga("Vorname").cella("Quirin", 260),
         {"Keller", "Quirin"},
         "two label rows of a form"});
    casi.push_back({PaginaProva().riga("Nachname").riga("Keller"),
                    {"Keller"},
                    "no text to the right: the line below"});
    // The extra 0.2 of a line is 2.8 points, so the step grows from 14 to 16.8 and passes the
    // limit of 15.
    casi.push_back({PaginaProva().riga("Nachname").salta(0.2).riga("Keller"),
                    {},
                    "the line below more than 1.5 line heights lower"});
    casi.push_back({PaginaProva().riga("Nachname").riga("Keller", 200),
                    {},
                    "the line below does not overlap the label"});
    // Nachname is the fifth token here; the same layout with the label at the start of its line
    // does yield Keller.
    casi.push_back({PaginaProva().riga("Bitte geben Sie Ihren Nachname").riga("Keller"),
                    {},
                    "a label without its colon past the fourth token"});
    // Keller stands right below Name and would fit as its value; the amount in the next column is
    // what marks the rows as a table.
    casi.push_back(
        {PaginaProva().riga("Name").cella("Betrag", 200).riga("Keller").cella("120.00", 200),
         {},
         "a table header with figures below"});
    for (auto& caso : casi)
        EXPECT_EQ(fine_riga(std::move(caso.pagina)), caso.attesi) << caso.perche;
}

}  // namespace
}  // namespace velocarta::nomi
