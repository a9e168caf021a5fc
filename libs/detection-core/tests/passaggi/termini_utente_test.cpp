/*
 * Follows a searched term from its normalised words to the findings on the page. The term is
 * lowercased, trimmed and split, while page words are cut into tokens that each carry several
 * accepted spellings. A match needs consecutive tokens of one line, with each term word equal to
 * one of its token's spellings. The tests take these steps one by one and then check the finished
 * record: text, boxes, reason and visibility.
 */
#include "passaggi/termini_utente.hpp"

#include <gtest/gtest.h>

#include "support/pagina_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::passaggi {
namespace {

using prova::PaginaProva;
using prova::Parola;

// An arbitrary fixed id; findings carry it in their kind, which ties them to the search that made
// them.
const testo::Uuid id_ricerca{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};

// Keeps order and duplicates, so overlapping matches with equal text can still be counted.
std::vector<std::string> testi(const std::vector<testo::Entita>& entita) {
    std::vector<std::string> t;
    for (const auto& e : entita) t.push_back(e.text);
    return t;
}

TEST(TerminiUtente, NormalisedTermAndLength) {
    EXPECT_EQ(termine_normalizzato("  MÜLLER,  (Hans) "), "müller hans");
    EXPECT_EQ(termine_normalizzato(" ,; ... "), "");
    // Inner hyphens and apostrophes do not split a term, and the curly apostrophe is kept as
    // typed, so this gives two words and not four.
    EXPECT_EQ(parole_termine("Hans-Peter l’Avvocato"),
              (std::vector<std::string>{"hans-peter", "l’avvocato"}));
    struct Caso {
        std::string_view testo;
        bool atteso;
    };
    // The result is a yes or no: true from three characters that are not blanks. No-break and
    // ideographic spaces count as blanks, but punctuation counts as characters, so "1.," passes.
    constexpr Caso casi[] = {{"ab", false},     {"a b", false},
                             {"  ab  ", false}, {"abc", true},
                             {"a b c", true},   {"a\u00A0b\u3000c", true},
                             {"1.,", true},     {"\u00A0\u00A0\u00A0", false}};
    for (const auto& caso : casi) EXPECT_EQ(conta_caratteri(caso.testo), caso.atteso) << caso.testo;
}

TEST(TerminiUtente, TokenForms) {
    // Returns the spellings of the first token; at(0) throws if the word yields none. The line is
    // passed as pointers, so the word must outlive the call.
    const auto forme = [](std::string_view parola) {
        testo::ParolaPagina p;
        p.testo = std::string(parola);
        const testo::ParolaPagina* parole[] = {&p};
        return forme_parole_riga(parole).at(0).forme;
    };
    using F = std::vector<std::string>;
    EXPECT_EQ(forme("l'avvocato"), (F{"avvocato", "l'avvocato"}));
    EXPECT_EQ(forme("Jean-Pierre,"), (F{"jean", "jean-pierre", "pierre"}));
    // The whole word splits at the hyphen into "dell’ufficio" and "stato"; dropping the elision
    // from the whole and from the first part adds "ufficio-stato" and "ufficio". The list is
    // sorted, which fixes the order expected here.
    EXPECT_EQ(forme("dell’Ufficio-Stato"),
              (F{"dell’ufficio", "dell’ufficio-stato", "stato", "ufficio", "ufficio-stato"}));
    // The part before the apostrophe may have up to seven letters: "aujourd" has exactly seven,
    // "quelquefois" eleven.
    EXPECT_EQ(forme("aujourd'hui"), (F{"aujourd'hui", "hui"})) << "seven letters before it";
    EXPECT_EQ(forme("quelquefois'x"), (F{"quelquefois'x"})) << "more than seven letters";
    EXPECT_EQ(forme("'t"), (F{"t"})) << "the edge apostrophe is trimmed";
}

TEST(TerminiUtente, MatchesWordByWord) {
    struct Caso {
        std::string_view riga;
        std::string_view termine;
        std::vector<std::string> trovati;
        std::string_view perche;
    };
    // The reported text is the whole page token, with its punctuation and the other half of a
    // hyphenated word, even when just a part matched. In "a a a" the matches start at the first
    // and second token, so the middle one is used twice.
    const Caso casi[] = {
        {"Herr (Müller) und Müller.", "MÜLLER,", {"(Müller)", "Müller."}, "edges and case"},
        {"Hans-Peter Meier", "peter", {"Hans-Peter"}, "a part of a hyphenated word"},
        {"Hans-Peter Meier", "hans-peter", {"Hans-Peter"}, "the whole word"},
        {"Hans Peter Meier", "hans-peter", {}, "two words are not a hyphenated one"},
        {"Hans Peter Meier", "hans peter", {"Hans Peter"}, "two words"},
        {"l'avvocato e l’avvocato", "avvocato", {"l'avvocato", "l’avvocato"}, "after elisions"},
        {"l'avvocato", "l’avvocato", {}, "a different apostrophe"},
        {"a a a", "a a", {"a a", "a a"}, "overlapping occurrences"},
        {"Müller", "", {}, "a term without words"},
    };
    for (const auto& caso : casi) {
        PaginaProva p;
        p.riga(caso.riga);
        EXPECT_EQ(testi(match_user_terms(p.parole(), caso.termine, id_ricerca)), caso.trovati)
            << caso.perche;
    }
}

// The two words follow each other in reading order, so the line break is the one thing that keeps
// them apart.
TEST(TerminiUtente, NeverAcrossLines) {
    PaginaProva p;
    p.riga("Sehr geehrter Hans").riga("Peter Meier");
    EXPECT_TRUE(match_user_terms(p.parole(), "hans peter", id_ricerca).empty());
}

TEST(TerminiUtente, FindingRecord) {
    PaginaProva p(3);
    // Letters are 5 points wide and gaps 3: "Frau" runs from 72 to 92, so "Anna" starts at 95 and
    // ends at 115, and "Muster" runs from 118 to 148.
    p.riga("Frau").poi(Parola("Anna Muster").con_pezzi());
    const auto trovati = match_user_terms(p.parole(), "anna  MUSTER", id_ricerca);
    ASSERT_EQ(trovati.size(), 1U);
    const auto& e = trovati[0];
    EXPECT_EQ(e.kind, testo::TipoEntita::cercato_da_te(id_ricerca));
    EXPECT_EQ(e.page, 3U);
    // The text keeps the page's capitals, while the normalized value is lowercase with a single
    // blank.
    EXPECT_EQ(e.text, "Anna Muster");
    EXPECT_EQ(e.normalized_value, "anna muster");
    EXPECT_EQ(e.rule_code, "oscura_ovunque");
    // The wording is spelled out here, so a change to the stored reason text fails this test; the
    // hidden-line test looks it up by code instead.
    EXPECT_EQ(e.reason,
              "corrisponde al termine che l'utente ha cercato: confronto per parole, senza badare "
              "a maiuscole ne' alla punteggiatura ai bordi");
    EXPECT_FLOAT_EQ(e.confidence, 1.0F);
    EXPECT_TRUE(e.visible);
    EXPECT_FALSE(e.needs_confirmation);
    // Each token of the two-token word has its own piece box.
    EXPECT_EQ(e.rects, (std::vector<testo::DocumentRect>{{95, 72, 115, 82}, {118, 72, 148, 82}}));
}

TEST(TerminiUtente, TokenBoxesFallBackToTheWordBox) {
    // A word of two tokens that kept a single piece box: the second token gets the word's box.
    testo::ParolaPagina parola;
    parola.testo = "Anna Muster";
    parola.riquadro = {72, 72, 130, 82};
    parola.riquadri_pezzi = {{72, 72, 92, 82}};
    const testo::ParolaPagina* parole[] = {&parola};
    const auto forme = forme_parole_riga(parole);
    ASSERT_EQ(forme.size(), 2U);
    EXPECT_EQ(forme[0].riquadro, (testo::DocumentRect{72, 72, 92, 82}));
    // The word's box is wider than the token but still covers it, so a missing piece box never
    // leaves the token uncovered.
    EXPECT_EQ(forme[1].riquadro, parola.riquadro);
}

TEST(TerminiUtente, HiddenLine) {
    PaginaProva p;
    p.riga({Parola("Anna").nascosta(), Parola("Muster").nascosta()});
    p.riga({Parola("Muster").nascosta(), Parola("AG")});
    // The matched word is hidden on both lines; what differs is its neighbour. Visibility is
    // therefore decided by the line, not by the matched word.
    const auto trovati = match_user_terms(p.parole(), "muster", id_ricerca);
    ASSERT_EQ(trovati.size(), 2U);
    EXPECT_FALSE(trovati[0].visible);
    EXPECT_EQ(trovati[0].reason, std::string(testo::testo_motivo("cerca_utente")) +
                                     " — testo invisibile nella pagina (layer nascosto)");
    EXPECT_TRUE(trovati[1].visible) << "a visible word on the line";
    EXPECT_EQ(trovati[1].reason, testo::testo_motivo("cerca_utente"));
}

}  // namespace
}  // namespace velocarta::passaggi
