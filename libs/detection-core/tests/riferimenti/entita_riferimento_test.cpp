/*
 * Tests the last step of reference detection, where a range of tokens and a candidate become an
 * entity. PaginaRiferimentiProva turns a small page into the token list and keeps the entities and
 * the claimed tokens, so a second call on the same page sees what the first one left. The cases
 * cover ranges that are refused, the fields filled in, out-of-range confidences and numbers that
 * are really amounts of money.
 */
#include "riferimenti/entita_riferimento.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pagina_riferimenti_prova.hpp"
#include "riferimenti/sottotipi.hpp"
#include "support/pagina_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::riferimenti {
namespace {

using prova::PaginaProva;

CandidatoRiferimento candidato(float confidenza, bool da_controllare = false) {
    return {testo::testo_motivo("rif_etichetta"), confidenza, TIPO_PRATICA, da_controllare};
}

// The word must arrive already in lower case and without punctuation: "CHF" and "fr." are refused
// here although "chf" and "fr" are accepted.
TEST(ParolaValuta, CurrencyWords) {
    for (const auto v : {"$", "fr", "chf", "sfr", "eur", "usd", "€"}) EXPECT_TRUE(parola_valuta(v));
    for (const auto v : {"CHF", "fr.", "franken", ""}) EXPECT_FALSE(parola_valuta(v)) << v;
}

// The list has two tokens and the end index is exclusive. The ranges run past the end, start after
// their end and are empty; none may emit an entity or claim a token.
TEST(EmettiRiferimento, RangeOutsideTheListGivesNothing) {
    PaginaProva p;
    p.riga("Nr 123456");
    PaginaRiferimentiProva r(p);
    emetti_riferimento(r.contesto(), r.record(0), 1, 3, candidato(0.85F));
    emetti_riferimento(r.contesto(), r.record(0), 2, 1, candidato(0.85F));
    emetti_riferimento(r.contesto(), r.record(0), 1, 1, candidato(0.85F));
    EXPECT_TRUE(r.entita.empty());
    EXPECT_TRUE(r.visti.empty());
}

TEST(EmettiRiferimento, EntityFields) {
    PaginaProva p(3);
    p.riga("Nr «123456»,");
    PaginaRiferimentiProva r(p);
    emetti_riferimento(r.contesto(), r.record(0), 1, 2, candidato(0.85F, true));
    ASSERT_EQ(r.entita.size(), 1U);
    const auto& e = r.entita[0];
    EXPECT_EQ(e.kind, testo::Tipo::numero_pratica);
    EXPECT_EQ(e.page, 3U);
    EXPECT_EQ(e.text, "123456") << "guillemets and comma trimmed";
    EXPECT_EQ(e.normalized_value, "123456");
    EXPECT_EQ(e.rule_code, "ch_riferimenti");
    // With da_controllare set, the reason is the candidate's own text followed directly by a
    // second one, and the entity asks for confirmation.
    EXPECT_EQ(e.reason, std::string(testo::testo_motivo("rif_etichetta")) +
                            std::string(testo::testo_motivo("senza_etichetta")));
    EXPECT_FLOAT_EQ(e.confidence, 0.85F);
    EXPECT_TRUE(e.needs_confirmation);
    EXPECT_TRUE(e.visible);
    EXPECT_EQ(e.rects, (std::vector<testo::DocumentRect>{{85, 72, 130, 82}}));

    // The same first token again: claimed, nothing more.
    emetti_riferimento(r.contesto(), r.record(0), 1, 2, candidato(0.85F));
    EXPECT_EQ(r.entita.size(), 1U);
}

// A single token with no neighbours is used, so the currency test cannot interfere. NaN needs its
// own case because ordinary comparisons with it are false.
TEST(EmettiRiferimento, ConfidenceOutsideZeroToOneReadsAsOne) {
    for (const float c : {std::numeric_limits<float>::quiet_NaN(), 1.5F, -0.1F,
                          std::numeric_limits<float>::infinity()}) {
        PaginaProva p;
        p.riga("4A_123/2020");
        PaginaRiferimentiProva r(p);
        emetti_riferimento(r.contesto(), r.record(0), 0, 1, candidato(c));
        ASSERT_EQ(r.entita.size(), 1U) << c;
        EXPECT_EQ(r.entita[0].confidence, 1.0F) << c;
    }
}

// A currency word on either side makes a number an amount unless its confidence is at least 0.99:
// at 0.85 "123456 CHF" is dropped, at 0.99 it is kept. A colon after the number cuts it off from
// the currency that follows.
TEST(EmettiRiferimento, CurrencyWordsBesideAnUncheckedNumber) {
    struct Caso {
        std::string_view riga;
        std::size_t primo;
        float confidenza;
        bool emessa;
        std::string_view perche;
    };
    constexpr Caso casi[] = {
        {"Nr 123456 CHF", 1, 0.85F, false, "currency after"},
        {"Nr 123456: CHF", 1, 0.85F, true, "a colon ends the value"},
        {"Fr. 123456", 1, 0.85F, false, "currency before"},
        {"Nr 123456 CHF", 1, 1.0F, true, "a checked number is no amount"},
        {"Nr 123456 CHF", 1, 0.99F, true, "the limit of the amount test"},
    };
    for (const auto& caso : casi) {
        PaginaProva p;
        p.riga(caso.riga);
        PaginaRiferimentiProva r(p);
        emetti_riferimento(r.contesto(), r.record(0), caso.primo, caso.primo + 1,
                           candidato(caso.confidenza));
        EXPECT_EQ(r.entita.size(), caso.emessa ? 1U : 0U) << caso.perche;
    }
}

}  // namespace
}  // namespace velocarta::riferimenti
