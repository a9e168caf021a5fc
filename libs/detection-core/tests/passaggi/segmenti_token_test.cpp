/*
 * Checks how values split over neighbouring page words are put together, and what happens when the
 * list passed in already holds an overlapping finding. The tests build a one-line page and run it
 * through one helper, which calls the stage at both tolerances on the same list, so the second
 * call sees what the first one left. Expected results are mostly (rule code, text) pairs, so a
 * missing, doubled or wrongly joined value shows up as a different list.
 */
#include "passaggi/segmenti_token.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prova_passaggi.hpp"
#include "support/pagina_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::passaggi {
namespace {

using prova::PaginaProva;
using prova::Parola;
using testo::DocumentRect;

// The token-segment stage over the page's first line at both tolerances, as the pass runs it.
std::vector<testo::Entita> segmenti(const PaginaProva& p, std::vector<testo::Entita> entita = {}) {
    const auto righe = p.righe();
    // The list is changed in place and carried from 0.15 to 0.45; a value found at both must still
    // come out once. front() needs a page with at least one line.
    for (const double t : {0.15, 0.45}) segmenti_token(righe.front(), t, entita);
    return entita;
}

TEST(SegmentiToken, IbanInGroupsOverTwoWords) {
    PaginaProva p;
    p.riga({Parola("CH93 0076").con_pezzi(), Parola("2011 6238 5295 7").con_pezzi()});
    const auto entita = segmenti(p);
    ASSERT_EQ(regole_testi(entita), (Attesi{{"ch_iban", "CH93 0076 2011 6238 5295 7"}}))
        << "found once: glued at 0.45, the same value again";
    // The normalized value drops the blanks: five groups of four and a last one of one give 21
    // characters.
    EXPECT_EQ(entita[0].normalized_value, "CH9300762011623852957");
    // The count in the reason is of page words, 2 here, not of the six groups.
    EXPECT_EQ(entita[0].reason, std::string(testo::testo_motivo("iban_ch")) +
                                    " — scritto in 2 pezzi di testo separati");
    EXPECT_EQ(entita[0].rects,
              (std::vector<DocumentRect>{p.parole()[0].riquadro, p.parole()[1].riquadro}));
}

TEST(SegmentiToken, WhatJoinsSegments) {
    // Builds a fresh page for each pair, so no case sees another's findings. The gap is set on the
    // second word.
    const auto telefono = [](Parola prima, Parola dopo) {
        PaginaProva p;
        p.riga({std::move(prima), std::move(dopo)});
        return regole_testi(segmenti(p));
    };
    const Attesi trovato{{"ch_telefono", "079 123 45 67"}};
    EXPECT_EQ(telefono(Parola("079 123").con_pezzi(), Parola("45 67").con_pezzi().spazio(1.2)),
              trovato)
        << "1.2 heights apart: two groups of one value";
    EXPECT_EQ(telefono(Parola("079 123").con_pezzi(), Parola("45 67").con_pezzi().spazio(1.6)),
              Attesi{})
        << "1.6 heights apart";
    // A gap of 1.8 is wider than the 1.6 refused above, so here the blank in the text does the
    // joining.
    EXPECT_EQ(telefono(Parola("079 123 ").con_pezzi(), Parola("45 67").con_pezzi().spazio(1.8)),
              trovato)
        << "one blank at the end of the first word, whatever the gap";
    EXPECT_EQ(telefono(Parola("079 123 ").con_pezzi(), Parola(" 45 67").con_pezzi()), Attesi{})
        << "two blanks between the words";
    // The cut falls inside a group: "1" and "23" must become "123" for the number to read as
    // expected.
    EXPECT_EQ(telefono(Parola("079 1").con_pezzi(), Parola("23 45 67").con_pezzi().spazio(0)),
              trovato)
        << "touching: the tokens glued into one segment";
}

TEST(SegmentiToken, OtherKindsAndSingleWordsGiveNothing) {
    const auto pagina = [](std::string_view a, std::string_view b) {
        PaginaProva p;
        // A gap of 1.0 is below the 1.2 that joins phone groups, so the empty results come from
        // the kind of value and not from the distance.
        p.riga({Parola(a).con_pezzi(), Parola(b).con_pezzi().spazio(1.0)});
        return p;
    };
    EXPECT_EQ(regole_testi(segmenti(pagina("ZH", "12345"))), Attesi{}) << "a plate";
    EXPECT_EQ(regole_testi(segmenti(pagina("756.1234.", "5678.97"))), Attesi{}) << "an AVS number";
    EXPECT_EQ(regole_testi(segmenti(pagina("8001", "Zürich"))), Attesi{}) << "a postcode";
    EXPECT_EQ(regole_testi(segmenti(pagina("anna@example.ch", "Muster"))), Attesi{})
        << "inside one word";
}

TEST(SegmentiToken, ValuesAlreadyFound) {
    PaginaProva p;
    // The cut after the @ leaves no complete address in either word, so a new finding has to come
    // from joining them.
    p.riga({Parola("anna.muster@"), Parola("example.ch").spazio(0)});
    const auto& prima = p.parole()[0];
    const auto& dopo = p.parole()[1];
    const auto email = [](std::string valore, std::vector<DocumentRect> r) {
        return testo::nuova_entita(testo::Tipo::email, 0, std::move(r), valore, valore, "email",
                                   std::string(testo::testo_motivo("email_forma")), 0.85F, true);
    };
    // The same value with an intersecting box: not again.
    auto entita = segmenti(p, {email("anna.muster@example.ch", {prima.riquadro})});
    // The earlier box covers just the first word, and that overlap is enough to count as the same
    // finding.
    EXPECT_EQ(entita.size(), 1U);
    // A part of it found before leaves the list; an address holding it keeps the new one out.
    entita =
        segmenti(p, {email("muster@example.ch", {testo::unione(prima.riquadro, dopo.riquadro)})});
    EXPECT_EQ(regole_testi(entita), (Attesi{{"email", "anna.muster@example.ch"}}));
    // The longer address wins even though its box covers just the second word.
    entita = segmenti(p, {email("x.anna.muster@example.ch", {dopo.riquadro})});
    EXPECT_EQ(regole_testi(entita), (Attesi{{"email", "x.anna.muster@example.ch"}}));
    // Elsewhere on the page the shorter address stays.
    entita = segmenti(p, {email("muster@example.ch", {{300, 300, 320, 310}})});
    // Containment of the text does not remove a finding by itself; the boxes must meet too.
    EXPECT_EQ(entita.size(), 2U);
}

}  // namespace
}  // namespace velocarta::passaggi
