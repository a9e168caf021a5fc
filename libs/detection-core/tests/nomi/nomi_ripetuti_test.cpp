/*
 * Tests the search for further occurrences of names that are already known. forme_nomi turns each
 * known name into word sequences to look for, after titles are dropped and words lowered;
 * forma_combacia tries one such form at one token of a line; nomi_ripetuti runs the forms over the
 * pages and leaves out places where a known name already lies. Doubt travels along: a full form
 * keeps the certainty of its source, a surname alone yields an entity that needs confirmation.
 */
#include "nomi/nomi_ripetuti.hpp"

#include <gtest/gtest.h>

#include "support/pagina_prova.hpp"
#include "testo/intervalli_token.hpp"
#include "testo/motivi.hpp"

namespace velocarta::nomi {
namespace {

using prova::PaginaProva;
using testo::Entita;

// A person name found earlier, placed over the whole first line of `pagina`.
Entita nome_trovato(const PaginaProva& pagina, std::string rule_code = "ch_nome_dopo_titolo",
                    bool dubbio = false) {
    const auto righe = pagina.righe();
    const auto token = testo::token_parole(righe.at(0).parole);
    const auto r = testo::testo_riquadri_intervallo(righe[0].parole, token, 0, token.size());
    auto e = testo::nuova_entita(testo::Tipo::nome_persona, pagina.pagina(), r->riquadri, r->testo,
                                 r->testo, std::move(rule_code),
                                 std::string(testo::testo_motivo("nome_titolo")), 0.75F, true);
    e.needs_confirmation = dubbio;
    return e;
}

// Built without boxes, because forme_nomi is judged here on text, rule code, reason and doubt
// alone.
Entita con_testo(std::string testo, std::string rule_code = "ch_nome_dopo_titolo",
                 bool dubbio = false, std::string reason = "") {
    auto e = testo::nuova_entita(testo::Tipo::nome_persona, 0, {}, testo, testo,
                                 std::move(rule_code), std::move(reason), 0.75F, true);
    e.needs_confirmation = dubbio;
    return e;
}

std::vector<std::vector<std::string>> parole_forme(const std::vector<FormaNome>& forme) {
    std::vector<std::vector<std::string>> p;
    for (const auto& f : forme) p.push_back(f.parole);
    return p;
}

using Parole = std::vector<std::vector<std::string>>;

// A page whose blanks are wider than the distance at which the piece merging joins a short
// word to the one before it (Muster und would read Musterund).
PaginaProva pagina_larga(std::uint32_t numero = 0) {
    PaginaProva p(numero);
    p.spazio(0.4);
    return p;
}

TEST(FormeNomi, FullFormsAndTheSurname) {
    // Herr, Dr. and iur. are dropped, leaving two words. They give the written order, the reversed
    // order and, since Hans is a known first name, the surname alone.
    const std::vector<Entita> certo{con_testo("Herr Dr. iur. Hans Muster")};
    const auto forme = forme_nomi(certo);
    EXPECT_EQ(parole_forme(forme), (Parole{{"hans", "muster"}, {"muster", "hans"}, {"muster"}}));
    ASSERT_EQ(forme.size(), 3U);
    EXPECT_FALSE(forme[0].dubbio);
    EXPECT_TRUE(forme[2].dubbio) << "the surname alone is a doubtful occurrence";
    EXPECT_TRUE(forme[2].da_cognome);

    const std::vector<Entita> dubbio{con_testo("Herr Dr. iur. Hans Muster", "x", true)};
    EXPECT_EQ(parole_forme(forme_nomi(dubbio)), (Parole{{"hans", "muster"}, {"muster", "hans"}}))
        << "a doubtful name gives its full forms only";
}

TEST(FormeNomi, WhatIsNeverSearchedFor) {
    struct Caso {
        Entita entita;
        Parole attese;
        std::string_view perche;
    };
    // The reason starts with the register motive and goes on with a note, so the motive has to be
    // recognised as a beginning, not by equality.
    const auto blocco = std::string(testo::testo_motivo("nome_blocco_registro")) + " — nota";
    // One word is too little to search for unless it is a cited author, and then Kern with four
    // letters is still too short. The surname alone needs more evidence than the full forms: a
    // known first name or a comma behind it, no locality, and a capital in each hyphen part.
    // Muster-meier fails on the last point, so only the full form remains.
    const Caso casi[] = {
        {con_testo("Muster"), {}, "one word"},
        {con_testo("Anna Maria Lena Rosa Muster"), {}, "five words"},
        {con_testo("Brunner", "ch_nome_autore_citato"), {{"brunner"}}, "a cited author"},
        {con_testo("Kern", "ch_nome_autore_citato"), {}, "a cited author of four letters"},
        {con_testo("Hans Muster2"), {}, "a digit"},
        {con_testo("Hans Muster", "x", false, blocco), {}, "found only above an address"},
        {con_testo("Gemeinde Muster"), {}, "an authority"},
        {con_testo("Muster, Hans"),
         {{"muster", "hans"}, {"hans", "muster"}, {"muster"}},
         "the surname before the comma"},
        {con_testo("Hans, Muster"),
         {{"hans", "muster"}, {"muster", "hans"}},
         "no surname after a comma"},
        {con_testo("Anna Zürich"),
         {{"anna", "zürich"}, {"zürich", "anna"}},
         "a locality is never a surname"},
        {con_testo("Anna H. Muster-meier"),
         {{"anna", "h", "muster-meier"}},
         "every hyphen part of a surname is capitalised"},
        {con_testo("Quirin Muster"),
         {{"quirin", "muster"}, {"muster", "quirin"}},
         "no known first name, no surname"},
    };
    for (const auto& caso : casi) {
        const std::vector<Entita> una{caso.entita};
        EXPECT_EQ(parole_forme(forme_nomi(una)), caso.attese) << caso.perche;
    }
}

TEST(NomeSenzaTitoli, DropsTitlesInFront) {
    EXPECT_EQ(nome_senza_titoli("Herr Prof. Dr. med. h.c. Hans Muster"), "Hans Muster");
    EXPECT_EQ(nome_senza_titoli("Hans Dr. Muster"), "Hans Dr. Muster") << "only in front";
    // Quotes and commas are stripped from each word, and a token without letters, such as the
    // double dash, yields no entry at all.
    EXPECT_EQ(nuclei_minuscoli("«Hans» -- MUSTER,"), (std::vector<std::string>{"hans", "muster"}));
}

std::vector<std::pair<std::string, bool>> testi_dubbi(const std::vector<Entita>& entita) {
    std::vector<std::pair<std::string, bool>> r;
    for (const auto& e : entita) r.emplace_back(e.text, e.needs_confirmation);
    return r;
}
using TestiDubbi = std::vector<std::pair<std::string, bool>>;

TEST(NomiRipetuti, FurtherOccurrencesAcrossPages) {
    auto prima = pagina_larga(0);
    prima.riga("Herr Dr. iur. Hans Muster");
    auto seconda = pagina_larga(1);
    // The match ignores case, so MUSTER Hans fits the reversed form. The wide blanks of
    // pagina_larga keep Muster and und apart as two tokens.
    seconda.riga("Hans Muster und MUSTER Hans kamen");
    // Three times Muster, one result: the first stands free, the second follows the initial H. and
    // could be someone else, the third follows an article.
    seconda.riga("Muster sagte, H. Muster und der Muster");
    // Both the surname alone and the reversed form fit at the first token; taking the longer one
    // gives Muster Hans, once.
    seconda.riga("Muster Hans Meier");
    const std::vector<Entita> entita{nome_trovato(prima)};
    const auto pagine = prova::documento({prima, seconda});
    const auto nuove = nomi_ripetuti(pagine, entita);
    EXPECT_EQ(testi_dubbi(nuove), (TestiDubbi{{"Hans Muster", false},
                                              {"MUSTER Hans", false},
                                              {"Muster", true},
                                              {"Muster Hans", false}}))
        << "the first page's name is covered; after an initial or an article Muster is not the "
           "surname; the longest form wins";
    ASSERT_FALSE(nuove.empty());
    EXPECT_EQ(nuove[0].rule_code, "ch_nome_ripetuto");
    // Reason and confidence are inherited from the known name; only the rule code tells that this
    // is a repetition.
    EXPECT_EQ(nuove[0].reason, entita[0].reason);
    EXPECT_FLOAT_EQ(nuove[0].confidence, 0.75F);
    EXPECT_EQ(nuove[0].page, 1U);
}

TEST(NomiRipetuti, ASurnameAlsoWrittenInLowerCase) {
    auto p = pagina_larga();
    p.riga("Herr Hans Meier");
    // The closing meier shows that the word is also used as an ordinary one, so the Meier opening
    // this line is not reported. The full form Hans Meier is unaffected.
    p.riga("Meier und Hans Meier sind beim meier");
    const std::vector<Entita> entita{nome_trovato(p)};
    const auto pagine = prova::documento({p});
    EXPECT_EQ(testi_dubbi(nomi_ripetuti(pagine, entita)), (TestiDubbi{{"Hans Meier", false}}));
}

TEST(NomiRipetuti, CoveredOccurrencesAreSkipped) {
    PaginaProva p;
    p.riga("Herr Hans Muster").riga("Hans Muster").riga("Hans Muster");
    // This page is not searched; it exists to give a known name whose box falls on the second line
    // of p.
    PaginaProva seconda_riga;
    seconda_riga.salta(1).riga("Hans Muster");  // where the page's second line stands
    const std::vector<Entita> entita{nome_trovato(p), nome_trovato(seconda_riga)};
    const auto pagine = prova::documento({p});
    const auto nuove = nomi_ripetuti(pagine, entita);
    ASSERT_EQ(nuove.size(), 1U) << "the first two lines hold known names";
    // The lines start at 72, 86 and 100, so 100 identifies the one line that no known name covers.
    EXPECT_EQ(nuove[0].rects.front().y0, 100.0) << "the third line";
}

TEST(FormaCombacia, OneWordOnlyCapitalised) {
    PaginaProva p;
    p.riga("muster Muster");
    const auto righe = p.righe();
    const auto token = testo::token_parole(righe[0].parole);
    // Both tokens are equal once normalised, so the capital can only be seen in the line's
    // original words.
    const std::vector<std::string> normalizzati{"muster", "muster"};
    const RigaForme riga{righe[0].parole, token, normalizzati};
    const FormaNome cognome{{"muster"}, 0, true, true};
    EXPECT_FALSE(forma_combacia(cognome, 0, riga)) << "lower case";
    EXPECT_TRUE(forma_combacia(cognome, 1, riga));
    // Two words starting at token 1 would need a token 2, which the line does not have; the answer
    // is false instead of a read past the end.
    EXPECT_FALSE(forma_combacia(FormaNome{{"muster", "muster"}, 0, false, false}, 1, riga))
        << "past the end";
}

}  // namespace
}  // namespace velocarta::nomi
