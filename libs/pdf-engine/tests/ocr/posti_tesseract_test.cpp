/*
 * Checks the limit on how many Tesseract processes run at once, first on a local PostiTesseract
 * and then through child processes that share posti_tesseract(). A slot is taken with prendi,
 * which can wait, or prendi_se_libero, and goes back when its Posto is destroyed. The waiting
 * tests use a second thread and let aspetta_finche see it queued before they free a slot or
 * request a stop, since acting earlier could miss the wait. The process tests set the shared limit
 * before they start a reading.
 */
#include "ocr/posti_tesseract.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "ocr/pagine_prova.hpp"
#include "ocr/tesseract.hpp"
#include "support/campionatore.hpp"
#include "support/limite_tesseract.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::ocr {
namespace {

using namespace std::chrono_literals;
using Posto = PostiTesseract::Posto;

// Waits for a state another thread brings about, with a deadline no loaded machine reaches.
bool aspetta_finche(const std::function<bool()>& condizione) {
    const auto scadenza = std::chrono::steady_clock::now() + 60s;
    while (!condizione()) {
        // The deadline is looked at after the condition has failed, so a condition that already
        // holds returns true without sleeping.
        if (std::chrono::steady_clock::now() > scadenza) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(PostiTesseract, UnaLetturaAspettaIlPostoCheSiLiberaEUnoStopFinisceLAttesa) {
    PostiTesseract posti(2);
    std::optional<Posto> primo = posti.prendi();
    std::optional<Posto> secondo = posti.prendi();
    ASSERT_TRUE(primo && secondo);
    EXPECT_EQ(posti.in_uso(), 2U);
    EXPECT_FALSE(posti.prendi_se_libero()) << "no slot is free";

    auto in_attesa = std::async(std::launch::async, [&] { return posti.prendi(); });
    // Seeing one waiter proves that prendi is blocked, so freeing primo tests the handover and not
    // a plain free slot.
    ASSERT_TRUE(aspetta_finche([&] { return posti.in_attesa() == 1; }));
    primo.reset();
    // preso keeps its slot, so with secondo two are in use again and the next prendi has to wait
    // as well.
    const auto preso = in_attesa.get();
    EXPECT_TRUE(preso.has_value()) << "the freed slot goes to the one waiting";
    EXPECT_EQ(posti.in_uso(), 2U);

    std::stop_source fermata;
    auto fermato =
        std::async(std::launch::async, [&] { return posti.prendi(fermata.get_token()); });
    ASSERT_TRUE(aspetta_finche([&] { return posti.in_attesa() == 1; }));
    fermata.request_stop();
    EXPECT_FALSE(fermato.get().has_value()) << "a stop ends the wait without a slot";
    EXPECT_EQ(posti.in_attesa(), 0U);
    EXPECT_EQ(posti.in_uso(), 2U);
    // Three slots were handed out in all, but primo was returned before preso was filled, so the
    // peak stays 2.
    EXPECT_EQ(posti.massimo_in_uso(), 2U);
}

TEST(PostiTesseract, UnLimitePiuBassoValePerIPostiPresiDaOra) {
    PostiTesseract posti(3);
    std::vector<Posto> presi;
    for (int i = 0; i < 3; ++i) presi.push_back(*posti.prendi());
    // Lowering the limit takes nothing back: three stay held, the first pop_back leaves 2 of 2 and
    // the second 1 of 2, which opens a place.
    posti.imposta_limite(2);
    presi.pop_back();
    EXPECT_FALSE(posti.prendi_se_libero()) << "two held, two allowed";
    presi.pop_back();
    EXPECT_TRUE(posti.prendi_se_libero().has_value());
    posti.imposta_limite(0);
    EXPECT_EQ(posti.limite(), 1U) << "0 counts as 1";
}

// Six readings of the real Tesseract asked for at once, two slots: never more than two
// processes, as the runner counts them and as /proc shows them, and every reading answers.
TEST(PostiTesseract, LeLettureDelProgrammaRestanoEntroIlLimite) {
    prova::VariabileAmbiente programma("VELOCARTA_TESSERACT", std::nullopt);
    prova::VariabileAmbiente dati("VELOCARTA_TESSDATA", std::nullopt);
    const fixture::LimiteTesseract limite(2);
    const auto immagine = prova::ImmagineDisegnata(400, 200).pgm();
    std::vector<std::expected<std::string, ErroreOcr>> esiti(6);
    fixture::Campionatore campionatore;
    {
        // The end of the block joins the threads, so esiti is complete and the readings are over
        // before the sampler stops.
        std::vector<std::jthread> fili;
        for (auto& esito : esiti) {
            fili.emplace_back(
                [&immagine, &esito] { esito = run_tesseract(immagine, 300, psm_pagina); });
        }
    }
    const auto visti = campionatore.ferma();
    for (const auto& esito : esiti) {
        ASSERT_TRUE(esito.has_value()) << messaggio(esito.error());
        EXPECT_TRUE(esito->starts_with("level\t"));
    }
    EXPECT_EQ(posti_tesseract().massimo_in_uso(), 2U);
    // Sampling can miss a short overlap, hence at most 2 here, while the runner's own count must
    // be exactly 2.
    EXPECT_LE(visti.tesseract, 2U);
    EXPECT_EQ(posti_tesseract().in_uso(), 0U);
}

TEST(PostiTesseract, UnoStopFermaLAttesaDelPostoEUccideLaLetturaInCorso) {
    fixture::CartellaTemporanea cartella;
    // A reading that never ends by itself, once it has its image.
    const auto letta = cartella / "letta";
    prova::scrivi_script(cartella / "tesseract",
                         "#!/bin/sh\ncat >/dev/null\ntouch '" + letta.string() + "'\nsleep 300\n");
    prova::VariabileAmbiente programma("VELOCARTA_TESSERACT", (cartella / "tesseract").string());
    const fixture::LimiteTesseract limite(1);
    const auto immagine = prova::ImmagineDisegnata(20, 10).pgm();

    std::stop_source fermata;
    auto in_corso = std::async(std::launch::async, [&] {
        return TesseractAvviato(300, psm_pagina, fermata.get_token()).leggi(immagine);
    });
    // The file appears after the script has consumed its input, so the first reading holds the
    // sole slot when the second one starts.
    ASSERT_TRUE(aspetta_finche([&] { return std::filesystem::exists(letta); }));
    auto in_attesa = std::async(std::launch::async, [&] {
        return TesseractAvviato(300, psm_pagina, fermata.get_token()).leggi(immagine);
    });
    ASSERT_TRUE(aspetta_finche([] { return posti_tesseract().in_attesa() == 1; }));
    fermata.request_stop();
    EXPECT_EQ(in_corso.get(), std::unexpected(lettura_interrotta()));
    EXPECT_EQ(in_attesa.get(), std::unexpected(lettura_interrotta()));
    EXPECT_EQ(posti_tesseract().in_uso(), 0U) << "the killed process was reaped";
    EXPECT_EQ(posti_tesseract().massimo_in_uso(), 1U) << "the one waiting never started";
}

}  // namespace
}  // namespace velocarta::ocr
