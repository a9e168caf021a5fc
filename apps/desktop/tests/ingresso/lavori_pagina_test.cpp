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

// The commands of the work handed over, in order.
std::vector<std::string> comandi(const Json& lavori) {
    std::vector<std::string> nomi;
    for (const auto& lavoro : lavori) nomi.push_back(lavoro["comando"]);
    return nomi;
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
            auto lavoro = lavori.inizia("apri_ingresso", "chiave-della-pagina");
            EXPECT_EQ(lavoro.chiave(), "chiave-della-pagina");
            // Running, but the page that asked is the one that would ask for it: not resumed.
            EXPECT_EQ(ripresi(lavori), Json::array());
            EXPECT_FALSE(lavoro.finisci(Json{{"documento", "a"}}));
        }
        EXPECT_EQ(ripresi(lavori), Json::array()) << "its page is there and has the answer";
        // A receipt of other work leaves this answer alone.
        lavori.ricevuta("altra-chiave");
        if (caso.ricevuta) lavori.ricevuta("chiave-della-pagina");
        lavori.pagina_persa();
        const auto dopo = ripresi(lavori);
        ASSERT_EQ(dopo.size(), caso.ripresi) << dopo;
        if (caso.ripresi == 1) {
            EXPECT_EQ(dopo[0]["lavoro"], "chiave-della-pagina");
            EXPECT_EQ(dopo[0]["risposta"]["documento"], "a");
        }
    }
}

TEST(LavoriPaginaTest, WorkOfAPageThatDiedRunsOnAndItsAnswerIsHandedOverUntilReceived) {
    LavoriPagina lavori;
    auto apertura = lavori.inizia("apri_ingresso", "k1");
    auto cartella = lavori.inizia("blocco_scegli_cartella", "k2");
    auto annullata = lavori.inizia("blocco_scegli_file", "k3");
    auto fallita = lavori.inizia("blocco_prepara", "k4", "doc-4");
    lavori.pagina_persa();
    // Work the new page starts itself answers it directly.
    auto nuova = lavori.inizia("blocco_esporta", "k5");

    EXPECT_EQ(ripresi(lavori), Json::parse(R"([
        {"numero":1,"lavoro":"k1","comando":"apri_ingresso","documento":null,"in_corso":true,"risposta":null,
         "errore":null},
        {"numero":2,"lavoro":"k2","comando":"blocco_scegli_cartella","documento":null,"in_corso":true,
         "risposta":null,"errore":null},
        {"numero":3,"lavoro":"k3","comando":"blocco_scegli_file","documento":null,"in_corso":true,"risposta":null,
         "errore":null},
        {"numero":4,"lavoro":"k4","comando":"blocco_prepara","documento":"doc-4","in_corso":true,"risposta":null,
         "errore":null}])"));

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
    EXPECT_EQ(dopo[2]["risposta"], nullptr);
    EXPECT_EQ(dopo[2]["errore"], nullptr);
    EXPECT_EQ(dopo[3]["errore"]["code"], "blocco_occupato") << dopo[3];
    for (const auto& voce : dopo) EXPECT_EQ(voce["in_corso"], false) << voce;

    // Asked again before it says it has them, the page gets them again; once it says so for
    // some, only the others.
    EXPECT_EQ(ripresi(lavori), dopo);
    lavori.ricevuta("k1");
    lavori.ricevuta("k3");
    EXPECT_EQ(comandi(ripresi(lavori)),
              (std::vector<std::string>{"blocco_scegli_cartella", "blocco_prepara"}));
}

TEST(LavoriPaginaTest, AHandedOverAnswerThePageDiedWithGoesToTheNextPage) {
    // The page loaded anew is handed the answer and dies before it says it has it: the page after
    // it gets it again. Once a page says it has it, no later page does.
    LavoriPagina lavori;
    auto lavoro = lavori.inizia("apri_ingresso", "apertura");
    lavori.pagina_persa();
    lavoro.finisci(Json{{"documento", "b"}});
    ASSERT_EQ(ripresi(lavori).size(), 1u) << "handed to the second page";
    lavori.pagina_persa();
    const auto terza = ripresi(lavori);
    ASSERT_EQ(terza.size(), 1u) << "the second page died with it";
    EXPECT_EQ(terza[0]["risposta"]["documento"], "b");
    lavori.ricevuta("apertura");
    lavori.pagina_persa();
    EXPECT_EQ(ripresi(lavori), Json::array());
}

TEST(LavoriPaginaTest, AReceiptNamesTheWorkItWasForWhateverOrderTheirAnswersCame) {
    // Two drops end out of order; the page says it has the later one's outcome and dies: the
    // earlier one's is handed over, the received one is not.
    LavoriPagina lavori;
    auto primo = lavori.inizia(LAVORO_TRASCINATO);
    auto secondo = lavori.inizia(LAVORO_TRASCINATO);
    EXPECT_NE(primo.chiave(), secondo.chiave()) << "the back end names work the page did not";
    const auto chiave_primo = primo.chiave();
    const auto chiave_secondo = secondo.chiave();
    secondo.finisci(std::unexpected(
        state::ErroreComando{"ingresso_in_corso", "ingresso", "ingresso_in_corso", {}}));
    primo.finisci(Json{{"esito", "singolo"}});
    lavori.ricevuta(chiave_secondo);
    lavori.pagina_persa();
    const auto dopo = ripresi(lavori);
    ASSERT_EQ(dopo.size(), 1u) << dopo;
    EXPECT_EQ(dopo[0]["lavoro"], chiave_primo);
    EXPECT_EQ(dopo[0]["risposta"]["esito"], "singolo");
}

TEST(LavoriPaginaTest, AKeyTwiceOrNoneIsReplacedByOneOfTheBackEnds) {
    // A receipt must stand for one piece of work only.
    LavoriPagina lavori;
    auto primo = lavori.inizia("blocco_prepara", "stessa");
    auto secondo = lavori.inizia("blocco_prepara", "stessa");
    auto vuota = lavori.inizia("blocco_prepara", "");
    EXPECT_EQ(primo.chiave(), "stessa");
    EXPECT_NE(secondo.chiave(), "stessa");
    EXPECT_FALSE(vuota.chiave().empty());
    EXPECT_NE(vuota.chiave(), secondo.chiave());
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
