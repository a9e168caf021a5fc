/*
 * Checks the steps around the two graphs on small hand-made arrays, without loading a model:
 * building the ids of a window, picking the rows of words and label out of the encoder's output,
 * listing the candidate spans, and choosing among the scored ones. The steps share a layout that
 * the tests pin down: words are numbered from 1 on their first id, with 0 meaning none, and each
 * word owns MAX_LARGHEZZA_SPAN consecutive slots, one for each width. A change to that layout has
 * to be made in both producer and consumer.
 */
#include "modello_nomi/selezione_span.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

namespace velocarta::modello_nomi {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(CostruisciId, NumeraOgniParolaSulPrimoIdSoltanto) {
    const std::vector<std::int64_t> prompt = {1, 76, 66, 77};
    // "Anna" (1 id), a word without ids, "Bernasconi" (3 ids), "Rossi" (1 id)
    const std::vector<std::int64_t> id_parole = {67, 70, 71, 72, 68};
    // Word i owns the ids from confini[i] up to but not including confini[i + 1], so four words
    // need five bounds, and the equal pair 1, 1 is the word without ids.
    const std::vector<std::size_t> confini = {0, 1, 1, 4, 5};
    IdFinestra uscita;
    costruisci_id(prompt, id_parole, confini, uscita);
    // The prompt comes first, then the words' ids, then the closing id 2, which carries no word
    // number.
    EXPECT_THAT(uscita.id, ElementsAre(1, 76, 66, 77, 67, 70, 71, 72, 68, 2));
    EXPECT_THAT(uscita.numeri_parola, ElementsAre(0, 0, 0, 0, 1, 3, 0, 0, 4, 0))
        << "the word without ids skips its number 2";
}

// Each value spells its own place, row * 1000 + column: 2511 is row 2, column 511. Columns stay
// below 1000, so two places never share a value, and floats hold these integers exactly.
std::vector<float> righe_prevedibili(std::size_t numero) {
    std::vector<float> righe(numero * DIMENSIONE_EMBEDDING);
    for (std::size_t i = 0; i < righe.size(); ++i) {
        righe[i] = static_cast<float>(i / DIMENSIONE_EMBEDDING) * 1000.0F +
                   static_cast<float>(i % DIMENSIONE_EMBEDDING);
    }
    return righe;
}

TEST(EmbeddingParole, CopiaLaRigaDelPrimoIdEQuellaDellEtichetta) {
    const auto righe = righe_prevedibili(6);
    // Word 1 sits at row 2 and word 2 at row 4, hence 2000 and 4000 below; the label's row is row
    // 1, inside the prompt.
    const std::vector<std::size_t> numeri = {0, 0, 1, 0, 2, 0};
    std::vector<float> parole, etichetta;
    ASSERT_TRUE(embedding_parole(righe, numeri, 2, parole, etichetta).has_value());
    ASSERT_EQ(parole.size(), 2 * DIMENSIONE_EMBEDDING);
    EXPECT_EQ(parole[0], 2000.0F);
    EXPECT_EQ(parole[DIMENSIONE_EMBEDDING - 1], 2511.0F);
    EXPECT_EQ(parole[DIMENSIONE_EMBEDDING], 4000.0F);
    ASSERT_EQ(etichetta.size(), DIMENSIONE_EMBEDDING);
    EXPECT_EQ(etichetta[0], 1000.0F);
    EXPECT_EQ(etichetta[7], 1007.0F);
}

TEST(EmbeddingParole, FalliscePerParoleSenzaRigaOPromptMancante) {
    std::vector<float> parole, etichetta;
    const auto righe = righe_prevedibili(4);
    // word 3 would need row 4, which the output does not have
    const std::vector<std::size_t> numeri = {0, 1, 2, 0, 3};
    // Five numbers against four rows: words 1 and 2 are found in rows 1 and 2, and the third is
    // reported as missing, not read past the end.
    const auto mancanti = embedding_parole(righe, numeri, 3, parole, etichetta);
    ASSERT_FALSE(mancanti.has_value());
    EXPECT_EQ(messaggio(mancanti.error()), "parole trovate 2 su 3");

    // With no words asked for, the word count cannot be what fails: a single row leaves out row 1,
    // the label's.
    const auto corte =
        embedding_parole(righe_prevedibili(1), std::vector<std::size_t>{0}, 0, parole, etichetta);
    ASSERT_FALSE(corte.has_value());
    EXPECT_EQ(messaggio(corte.error()), "prompt fuori dall'encoder");
}

// A pair holds the first and last word, both included. For word 0 of two the pairs are (0,0),
// (0,1), then (0,0) as filler, since a third word does not exist; word 1 starts at 12 * 2 = 24
// with (1,1) and is filler from there on.
TEST(CoppieSpan, DodiciCoppiePerParolaEZeroOltreLUltima) {
    std::vector<std::int64_t> coppie;
    coppie_span(2, coppie);
    ASSERT_EQ(coppie.size(), 2U * 12 * 2);
    EXPECT_THAT(std::vector<std::int64_t>(coppie.begin(), coppie.begin() + 6),
                ElementsAre(0, 0, 0, 1, 0, 0));
    EXPECT_THAT(std::vector<std::int64_t>(coppie.begin() + 24, coppie.begin() + 28),
                ElementsAre(1, 1, 0, 0));
}

// The largest 32-bit logit whose score is still the 32-bit value of 0.3.
float logit_alla_soglia() {
    // The logarithm inverts the score, about -0.847 for 0.3, but rounding may land on either side
    // of the threshold. The first loop steps down until the score is no longer above it, the
    // second climbs to the last float that still does not exceed it.
    float logit = static_cast<float>(std::log(0.3 / 0.7));
    while (punteggio_da_logit(logit) > SOGLIA_PUNTEGGIO) logit = std::nextafter(logit, -1.0F);
    while (punteggio_da_logit(std::nextafter(logit, 1.0F)) <= SOGLIA_PUNTEGGIO)
        logit = std::nextafter(logit, 1.0F);
    return logit;
}

struct Punteggio {
    std::size_t s, w;
    float logit;
};

// Slots not named get -20, a score near zero and far below the threshold, so only the listed spans
// compete. First word 1 with width 2 goes to slot 12 * 1 + 1 = 13.
std::vector<float> logit_di(std::size_t numero_parole, std::initializer_list<Punteggio> punteggi) {
    std::vector<float> logit(numero_parole * MAX_LARGHEZZA_SPAN, -20.0F);
    for (const auto& p : punteggi) logit[MAX_LARGHEZZA_SPAN * p.s + (p.w - 1)] = p.logit;
    return logit;
}

float p(float logit) {
    return punteggio_da_logit(logit);
}

TEST(ScegliSpan, AvidaSenzaSovrapposizioniOrdinataPerPrimaParola) {
    // These are the logits whose scores are about 0.9, 0.85 and 0.8, the figures used in the
    // explanations of the cases.
    const float l09 = std::log(0.9F / 0.1F), l085 = std::log(0.85F / 0.15F),
                l08 = std::log(0.8F / 0.2F);
    struct Caso {
        std::size_t numero_parole;
        std::vector<float> logit;
        std::vector<SpanScelto> attesi;
        std::string_view perche;
    };
    const float soglia = logit_alla_soglia();
    // The search only ensures a score not above the threshold; the boundary case needs one exactly
    // equal to it.
    ASSERT_EQ(p(soglia), SOGLIA_PUNTEGGIO);
    // In the second case the dropped span covers words 2 to 4, yet word 4 is still free for the
    // 0.8 span: only kept spans block others. In the case of five words, first word 3 with width 3
    // would need word 5, so its higher logit does not count and does not hold back word 4.
    const Caso casi[] = {
        {6,
         logit_di(6, {{1, 2, l09}, {1, 1, l08}}),
         {{1, 2, p(l09)}},
         "0.8 lies inside the 0.9 span: only 0.9"},
        {6,
         logit_di(6, {{1, 2, l09}, {2, 3, l085}, {4, 1, l08}}),
         {{1, 2, p(l09)}, {4, 1, p(l08)}},
         "0.85 shares a word with 0.9 and is dropped; 0.8 elsewhere stays"},
        {6,
         logit_di(6, {{3, 1, l08}, {0, 2, l09}}),
         {{0, 2, p(l09)}, {3, 1, p(l08)}},
         "kept spans come out by first word"},
        {6,
         logit_di(6, {{2, 2, l08}, {1, 2, l08}}),
         {{1, 2, p(l08)}},
         "equal scores: the earlier first word wins"},
        {6,
         logit_di(6, {{1, 2, l08}, {1, 1, l08}}),
         {{1, 1, p(l08)}},
         "equal scores at one word: the narrower wins"},
        {4,
         logit_di(4, {{0, 1, soglia}, {2, 1, std::nextafter(soglia, 1.0F)}}),
         {{2, 1, p(std::nextafter(soglia, 1.0F))}},
         "exactly 0.3 is not kept, the next float above is"},
        {5,
         logit_di(5, {{3, 3, 5.0F}, {4, 1, 1.0F}}),
         {{4, 1, p(1.0F)}},
         "a span reaching past the window's last word is never a candidate"},
        {12, logit_di(12, {{0, 12, 2.0F}}), {{0, 12, p(2.0F)}}, "twelve words is the widest span"},
        {3, logit_di(3, {{0, 1, std::nanf("")}}), {}, "a NaN logit scores nothing"},
    };
    for (const auto& caso : casi) {
        EXPECT_THAT(scegli_span(caso.logit, caso.numero_parole), ElementsAreArray(caso.attesi))
            << caso.perche;
    }
}

}  // namespace
}  // namespace velocarta::modello_nomi
