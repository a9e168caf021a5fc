#include "ingresso/lavori_pagina.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace velocarta::ingresso {
namespace {

using Json = nlohmann::ordered_json;

Json ripresi(LavoriPagina& lavori) {
    return serialize_resumed_work(lavori.da_riprendere());
}

TEST(LavoriPaginaTest, AnAnswerToTheLivingPageIsHandedOverOnlyWhenThePageNeverSaidItHadIt) {
    // The page says it has the answer: its loss after that brings nothing back. It does not (it
    // died as the answer came, and its loss is reported only now): the page loaded anew gets it.
    // An answer older than the grace is forgotten whatever the page said.
    struct Caso {
        std::chrono::milliseconds grazia;
        bool ricevuta;
        std::size_t ripresi;
    };
    const std::chrono::milliseconds ora(0);
    const std::chrono::milliseconds ore = std::chrono::hours(1);
    for (const auto caso : {Caso{ore, true, 0}, Caso{ore, false, 1}, Caso{ora, false, 0}}) {
        LavoriPagina lavori(caso.grazia);
        {
            auto lavoro = lavori.inizia("apri_ingresso");
            // Running, but the page that asked is the one that would ask for it: not resumed.
            EXPECT_EQ(ripresi(lavori), Json::array());
            EXPECT_FALSE(lavoro.finisci(Json{{"documento", "a"}}));
        }
        EXPECT_EQ(ripresi(lavori), Json::array()) << "its page is there and has the answer";
        // Another command's receipt leaves this answer alone.
        lavori.ricevuta("blocco_prepara");
        if (caso.ricevuta) lavori.ricevuta("apri_ingresso");
        lavori.pagina_persa();
        const auto dopo = ripresi(lavori);
        ASSERT_EQ(dopo.size(), caso.ripresi) << dopo;
        if (caso.ripresi == 1) {
            EXPECT_EQ(dopo[0]["risposta"]["documento"], "a");
        }
        EXPECT_EQ(ripresi(lavori), Json::array());
    }
}

TEST(LavoriPaginaTest, WorkOfAPageThatDiedRunsOnAndItsAnswerIsHandedOverOnce) {
    LavoriPagina lavori(std::chrono::milliseconds(0));
    auto apertura = lavori.inizia("apri_ingresso");
    auto cartella = lavori.inizia("blocco_scegli_cartella");
    auto annullata = lavori.inizia("blocco_scegli_file");
    auto fallita = lavori.inizia("blocco_prepara");
    lavori.pagina_persa();
    // Work the new page starts itself answers it directly.
    auto nuova = lavori.inizia("blocco_esporta");

    EXPECT_EQ(ripresi(lavori), Json::parse(R"([
        {"numero":1,"comando":"apri_ingresso","in_corso":true,"risposta":null,"errore":null},
        {"numero":2,"comando":"blocco_scegli_cartella","in_corso":true,"risposta":null,
         "errore":null},
        {"numero":3,"comando":"blocco_scegli_file","in_corso":true,"risposta":null,"errore":null},
        {"numero":4,"comando":"blocco_prepara","in_corso":true,"risposta":null,"errore":null}])"));

    EXPECT_TRUE(apertura.finisci(Json{{"documento", "a"}})) << "kept";
    cartella.finisci(Json{{"file", 3}});
    annullata.finisci(Json(nullptr));
    fallita.finisci(
        std::unexpected(state::ErroreComando{"occupato", "blocco", "blocco_occupato", {}}));
    EXPECT_FALSE(nuova.finisci(Json(true))) << "its page takes the answer";

    const auto dopo = ripresi(lavori);
    ASSERT_EQ(dopo.size(), 4u) << dopo;
    EXPECT_EQ(dopo[0]["risposta"], Json({{"documento", "a"}}));
    EXPECT_EQ(dopo[1]["risposta"], Json({{"file", 3}}));
    // A cancelled dialog ended too: nothing to go on with.
    EXPECT_EQ(dopo[2]["in_corso"], false);
    EXPECT_EQ(dopo[2]["risposta"], nullptr);
    EXPECT_EQ(dopo[2]["errore"], nullptr);
    EXPECT_EQ(dopo[3]["in_corso"], false);
    EXPECT_EQ(dopo[3]["errore"]["code"], "blocco_occupato") << dopo[3];
    for (const auto& voce : dopo) EXPECT_EQ(voce["in_corso"], false) << voce;

    EXPECT_EQ(ripresi(lavori), Json::array()) << "handed over once";
}

TEST(LavoriPaginaTest, WorkThatEndedWithoutAnAnswerLeavesNoPageWaiting) {
    LavoriPagina lavori;
    std::optional<LavoriPagina::Lavoro> lavoro(lavori.inizia("blocco_prepara"));
    lavori.pagina_persa();
    ASSERT_EQ(ripresi(lavori).size(), 1u);
    lavoro.reset();
    EXPECT_EQ(ripresi(lavori), Json::array());
}

TEST(LavoriPaginaTest, AnAnswerKeptForADeadPageOutlivesTheNextLoss) {
    // The page loaded anew died too before it asked: the page after it still gets the answer.
    LavoriPagina lavori;
    auto lavoro = lavori.inizia("apri_ingresso");
    lavori.pagina_persa();
    lavoro.finisci(Json{{"documento", "b"}});
    lavori.pagina_persa();
    const auto dopo = ripresi(lavori);
    ASSERT_EQ(dopo.size(), 1u);
    EXPECT_EQ(dopo[0]["risposta"]["documento"], "b");
}

}  // namespace
}  // namespace velocarta::ingresso
