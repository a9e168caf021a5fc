/*
 * Checks how emetti_candidati turns candidate token spans into person-name entities and appends
 * them to a list that may already hold some. The cases follow a candidate through the choice
 * between overlapping spans, the refusals next to organisation and authority words, the check
 * against names already found on the page, and the fields the rule finally sets. Spans are token
 * indices into the first line of a built page, with an exclusive end. nome_gia_coperto, the
 * coverage check, is also tested directly.
 */
#include "nomi/emissione_nomi.hpp"

#include <gtest/gtest.h>

#include "nomi/testi_entita.hpp"
#include "support/golden.hpp"
#include "support/pagina_prova.hpp"
#include "testo/intervalli_token.hpp"
#include "testo/motivi.hpp"

namespace velocarta::nomi {
namespace {

using prova::PaginaLetta;
using prova::PaginaProva;
using prova::Parola;

std::vector<testo::Entita> emetti(const PaginaLetta& p, std::vector<CandidatoNome> candidati,
                                  std::vector<testo::Entita> entita = {}) {
    // New entities are appended to those passed in, so the returned list includes the seeds: with
    // one seed, size 1 means nothing was added and size 2 means the candidate got through.
    emetti_candidati(p.righe.at(0).parole, p.token.at(0), candidati, entita);
    return entita;
}

// A person name over the boxes of the given tokens of the page's first line.
testo::Entita nome_noto(const PaginaLetta& p, std::size_t inizio, std::size_t fine,
                        std::uint32_t pagina) {
    // The range must lie within the line's tokens, because the result is dereferenced at once.
    const auto r = testo::testo_riquadri_intervallo(p.righe[0].parole, p.token[0], inizio, fine);
    return testo::nuova_entita(testo::Tipo::nome_persona, pagina, r->riquadri, r->testo, r->testo,
                               "ch_nome_dopo_titolo", "", 0.75F, true);
}

TEST(EmettiCandidati, TheRuleFixesTheOutcome) {
    const PaginaLetta p(PaginaProva(4).riga("Hans Peter Müller"));
    // The losing rule is listed first, so the outcome can't come from simply keeping the first
    // candidate.
    const auto entita =
        emetti(p, {{0, 3, RegolaNome::di_battesimo}, {0, 3, RegolaNome::dopo_titolo}});
    ASSERT_EQ(entita.size(), 1U) << "the same span once, by the lower rule";
    const auto& e = entita[0];
    EXPECT_EQ(e.kind, testo::Tipo::nome_persona);
    EXPECT_EQ(e.rule_code, "ch_nome_dopo_titolo");
    EXPECT_EQ(e.reason, "parole con l'iniziale maiuscola dopo un titolo (Herr, M., sig.ra ...)");
    EXPECT_FLOAT_EQ(e.confidence, 0.75F);
    EXPECT_FALSE(e.needs_confirmation);
    EXPECT_EQ(e.text, "Hans Peter Müller");
    EXPECT_EQ(e.normalized_value, "Hans Peter Müller");
    EXPECT_EQ(e.page, 4U);
    // The page builder gives 5 points a character and a gap of 3: Hans is 72 to 92, Peter 95 to
    // 120. Müller is 30 wide, so ü counts as one character, not as two bytes.
    EXPECT_EQ(e.rects, (std::vector<testo::DocumentRect>{
                           {72, 72, 92, 82}, {95, 72, 120, 82}, {123, 72, 153, 82}}));
    EXPECT_TRUE(e.visible);
}

TEST(EmettiCandidati, EveryRuleRow) {
    // One row per rule: code, reason code, confidence, doubt, as the review shows them.
    const PaginaLetta p(PaginaProva().riga("Anna Meier"));
    std::string elenco;
    for (const auto& esito : REGOLE_NOME) {
        // Each rule gets its own call; in a shared one the same span would be emitted just once. A
        // row added to REGOLE_NOME or changed there also changes the golden file.
        const auto e = emetti(p, {{0, 2, esito.regola}});
        elenco += prova::elenco_entita(e);
    }
    EXPECT_TRUE(prova::uguale_al_golden("nomi/golden/regole_nome.txt", elenco));
}

TEST(EmettiCandidati, OverlapsAndEmptySpans) {
    const PaginaLetta p(PaginaProva().riga("Anna Meier Hans Peter Keller"));
    constexpr auto r = RegolaNome::di_battesimo;
    // Both spans contain token 2 (Hans); the one that starts first wins and the other is dropped
    // whole, not trimmed.
    EXPECT_EQ(testi(emetti(p, {{0, 3, r}, {2, 4, r}})),
              (std::vector<std::string>{"Anna Meier Hans"}));
    // Given in reverse order, yet the output follows the start positions. The spans meet at 3
    // without overlapping, since the end is exclusive.
    EXPECT_EQ(testi(emetti(p, {{3, 5, r}, {0, 3, r}})),
              (std::vector<std::string>{"Anna Meier Hans", "Peter Keller"}));
    EXPECT_TRUE(emetti(p, {{0, 9, r}, {2, 4, r}}).empty())
        << "a span past the end gives nothing and still holds its place";
    EXPECT_EQ(testi(emetti(p, {{1, 1, r}, {1, 3, r}})), (std::vector<std::string>{"Meier Hans"}))
        << "the longer span of an equal start comes first";
}

TEST(EmettiCandidati, OrganisationNeighbours) {
    const PaginaLetta p(PaginaProva().riga("Hans Müller AG"));
    constexpr auto r = RegolaNome::di_battesimo;
    // A span refused for its neighbour doesn't hold its place, unlike the one past the end in the
    // test above, so the shorter span from the same start still gets its turn.
    EXPECT_EQ(testi(emetti(p, {{0, 2, r}, {0, 1, r}})), (std::vector<std::string>{"Hans"}))
        << "the span before AG is skipped, the shorter one inside it is not";
    const PaginaLetta studio(PaginaProva().riga("Studio Rossi"));
    // The organisation word may also stand before the span, and the refusal holds even for a name
    // found after a title.
    EXPECT_TRUE(emetti(studio, {{1, 2, RegolaNome::dopo_titolo}}).empty());
}

TEST(EmettiCandidati, AlreadyCoveredOnThePage) {
    const PaginaLetta p(PaginaProva(1).riga("Herr Hans Müller"));
    const auto su_pagina = emetti(p, {{1, 3, RegolaNome::di_battesimo}}, {nome_noto(p, 1, 3, 1)});
    EXPECT_EQ(su_pagina.size(), 1U) << "nothing added";
    const auto altrove = emetti(p, {{1, 3, RegolaNome::di_battesimo}}, {nome_noto(p, 1, 3, 0)});
    EXPECT_EQ(altrove.size(), 2U) << "a name on another page covers nothing here";
    // The known name covers Hans alone. Partial cover doesn't count, so the whole span is emitted
    // beside it.
    const auto in_parte = emetti(p, {{1, 3, RegolaNome::di_battesimo}}, {nome_noto(p, 1, 2, 1)});
    EXPECT_EQ(in_parte.size(), 2U) << "Müller is not covered";

    // Same boxes and page as the covering name in the first case; just the kind differs.
    auto azienda = nome_noto(p, 1, 3, 1);
    azienda.kind = testo::Tipo::nome_azienda;
    EXPECT_EQ(emetti(p, {{1, 3, RegolaNome::di_battesimo}}, {azienda}).size(), 2U)
        << "only person names cover";
}

TEST(EmettiCandidati, AuthoritySpansOfFirstNameRuns) {
    const PaginaLetta p(PaginaProva().riga("Comune di Bellinzona"));
    // The same three tokens are refused or accepted depending on the rule alone: the authority
    // check applies to di_battesimo but not to con_iniziale.
    EXPECT_TRUE(emetti(p, {{0, 3, RegolaNome::di_battesimo}}).empty());
    EXPECT_EQ(emetti(p, {{0, 3, RegolaNome::con_iniziale}}).size(), 1U);
}

TEST(EmettiCandidati, HiddenLayerWords) {
    const PaginaLetta p(
        PaginaProva().riga({Parola("Anna").nascosta(), Parola("Meier").nascosta()}));
    const auto entita = emetti(p, {{0, 2, RegolaNome::di_battesimo}});
    ASSERT_EQ(entita.size(), 1U);
    EXPECT_FALSE(entita[0].visible);
    // The rule's usual reason is kept and the hidden-layer note is appended to it, so the review
    // still shows why the name was found.
    EXPECT_EQ(entita[0].reason, std::string(testo::testo_motivo("nome_battesimo")) +
                                    " — testo invisibile nella pagina (layer nascosto)");
    EXPECT_TRUE(entita[0].needs_confirmation);
}

TEST(NomeGiaCoperto, EveryTokenCentreInsideAName) {
    const PaginaLetta p(PaginaProva().riga("Herr Hans Müller"));
    // Two entities cover the span jointly, one token each; no single name has to contain all of
    // it.
    const std::vector<testo::Entita> nomi{nome_noto(p, 1, 2, 0), nome_noto(p, 2, 3, 0)};
    const auto& parole = p.righe[0].parole;
    EXPECT_TRUE(nome_gia_coperto(parole, p.token[0], 1, 3, nomi));
    EXPECT_FALSE(nome_gia_coperto(parole, p.token[0], 0, 3, nomi)) << "Herr is not";
    EXPECT_FALSE(nome_gia_coperto(parole, p.token[0], 1, 3, {})) << "no entities";
    // Tokens past the end have no boxes to compare, and the answer is then "not covered" rather
    // than an error.
    EXPECT_FALSE(nome_gia_coperto(parole, p.token[0], 1, 9, nomi)) << "no boxes";
}

}  // namespace
}  // namespace velocarta::nomi
