/*
 * Tests the state shared by the application's commands: the document sessions behind one mutex,
 * the count of pending requests, the progress sinks and the model holder. Sessions come from
 * generated PDFs and are inspected under a SessionLock, which must stay alive while a session
 * pointer is in use. A ForegroundRequest counts itself first and then takes the mutex, and
 * wait_for_foreground holds a background loop back until the count is zero. The last test needs no
 * state and checks how a session's file name is chosen.
 */
#include "state/state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/pdf_fixture.hpp"
#include "support/sessione_prova.hpp"

namespace velocarta::state {
namespace {

class StateTest : public ::testing::Test {
  protected:
    std::shared_ptr<AppState> stato = app_state_new();
    fixture::CartellaTemporanea cartella;
};

TEST_F(StateTest, ANewStateIsEmptyWithADefaultModelHolder) {
    EXPECT_EQ(prova::sessioni_aperte(*stato), 0U);
    EXPECT_EQ(stato->pending_requests.load(), 0U);
    EXPECT_EQ(stato->document_sink.clone(), nullptr);
    EXPECT_EQ(stato->batch_sink.clone(), nullptr);
    // An ASSERT, because the lines below dereference the holder.
    ASSERT_NE(stato->ner, nullptr);
    EXPECT_EQ(stato->ner->numero_thread, 1U);
    EXPECT_FALSE(stato->ner->cartella_modello.has_value());
    EXPECT_EQ(stato->ner->slot, modello_nomi::SlotModello::vuoto);
}

TEST_F(StateTest, AZeroPageDocumentIsRefusedAndClosed) {
    fixture::scrivi_file(cartella / "vuoto.pdf", fixture::pdf_semplice({}));
    auto documento = pdf::open_pdf_file(cartella / "vuoto.pdf");
    // A document without pages opens without error; the refusal comes from registration.
    ASSERT_TRUE(documento.has_value()) << pdf::messaggio(documento.error());
    const auto id =
        register_document_session(*stato, std::move(*documento), cartella / "vuoto.pdf");
    ASSERT_FALSE(id.has_value());
    EXPECT_EQ(id.error(), pdf::simple_error(pdf::PdfEngineErrorKind::NoPages));
    EXPECT_EQ(prova::sessioni_aperte(*stato), 0U);
}

TEST_F(StateTest, SessionsRegisterWithTheirFieldsAndRemoveOnce) {
    const auto id = prova::registra_pdf(*stato, cartella, "uno.pdf", fixture::pdf_semplice({{}}));
    const auto altro =
        prova::registra_pdf(*stato, cartella, "due.pdf", fixture::pdf_semplice({{}}));
    EXPECT_NE(id, altro);
    // A version 4 id: version nibble 4, variant bits 10.
    EXPECT_EQ(id.byte[6] >> 4, 4);
    // The top two bits of byte 8 must be 10, so it lies between 0x80 and 0xBF: 0xA3 shifted right
    // by 6 gives 2.
    EXPECT_EQ(id.byte[8] >> 6, 2);
    {
        // The inner block releases this lock before the removals below, which need the sessions
        // themselves.
        SessionLock blocco(*stato);
        const DocumentSession* sessione = blocco.data().find(id);
        ASSERT_NE(sessione, nullptr);
        EXPECT_TRUE(sessione->pdf.is_open());
        EXPECT_EQ(sessione->path, cartella / "uno.pdf");
        // The session shares the state's model holder rather than having one of its own.
        EXPECT_EQ(sessione->ner, stato->ner);
        EXPECT_EQ(sessione->detection_state, StatoRilevazione::non_eseguita);
        EXPECT_EQ(sessione->ner_state, modello_nomi::StatoPagina::letto);
        EXPECT_FALSE(sessione->export_folder_given);
        EXPECT_FALSE(sessione->privacy_massima);
        EXPECT_TRUE(sessione->entities.empty());
        EXPECT_TRUE(sessione->redactions.empty());
    }
    EXPECT_TRUE(remove_document_session(*stato, id));
    // Removing an id a second time is answered with false, and the other session stays.
    EXPECT_FALSE(remove_document_session(*stato, id));
    EXPECT_EQ(prova::sessioni_aperte(*stato), 1U);
}

TEST_F(StateTest, EntryFolderAndPasswordUpdatesTouchOnlyTheirSession) {
    const auto id = prova::registra_pdf(*stato, cartella, "uno.pdf", fixture::pdf_semplice({{}}));
    const auto sconosciuto = *testo::leggi_uuid("00000000-0000-4000-8000-000000000000");
    update_session_entry(*stato, id, "Foto del contratto.jpg");
    // An unknown id is ignored: no error, and no session is created for it, as the final count of
    // 1 shows.
    update_session_entry(*stato, sconosciuto, "nessuno");
    // Having no folder is itself an answer. The value stays nullopt while export_folder_given
    // turns true, which tells it apart from a session that was not asked.
    set_export_folder(*stato, id, std::nullopt);
    set_export_folder(*stato, sconosciuto, cartella.percorso());
    set_pending_password(*stato, "/tmp/primo.pdf");
    // There is room for one pending password, so the second path replaces the first.
    set_pending_password(*stato, "/tmp/secondo.pdf");
    EXPECT_EQ(stato->pending_requests.load(), 0U);

    SessionLock blocco(*stato);
    const DocumentSession& sessione = *blocco.data().find(id);
    EXPECT_EQ(sessione.display_name, "Foto del contratto.jpg");
    EXPECT_EQ(document_file_name(sessione), "Foto del contratto.jpg");
    EXPECT_EQ(sessione.export_folder, std::nullopt);
    EXPECT_TRUE(sessione.export_folder_given);
    ASSERT_TRUE(blocco.data().pending_password.has_value());
    EXPECT_EQ(blocco.data().pending_password->path, "/tmp/secondo.pdf");
    EXPECT_EQ(blocco.data().documents.size(), 1U);
}

TEST_F(StateTest, ABackgroundLoopWaitsWhileARequestIsPending) {
    // Two requests pending: the loop waits through the first release and goes on only after the
    // second, having seen no request pending. How soon it wakes is state_bench's figure.
    std::optional<ForegroundRequest> prima(std::in_place, *stato);
    std::atomic<bool> seconda_rilasciata = false;
    std::promise<void> seconda_raccolta;
    // This request is counted while the first still holds the mutex, which is how the count
    // reaches 2 before anything is released.
    std::thread seconda_richiesta([&] {
        ForegroundRequest seconda(*stato);  // waits for the first to unlock the mutex
        seconda_raccolta.set_value();
        while (!seconda_rilasciata.load()) std::this_thread::yield();
    });
    // Filled in by the background thread as soon as it resumes, so it shows the count at that
    // moment and not when the test gets round to looking.
    struct Ripresa {
        std::uint64_t pendenti;
        bool dopo_il_rilascio;
    };
    std::promise<Ripresa> ripreso;
    auto quando = ripreso.get_future();
    std::atomic<bool> rilascio_finale = false;
    // It does not matter whether this thread starts before the second request is counted, since
    // the first is already pending.
    std::thread sfondo([&] {
        wait_for_foreground(*stato);
        ripreso.set_value({stato->pending_requests.load(), rilascio_finale.load()});
    });
    // Fails the test instead of hanging it: both threads are let go before they are joined.
    const auto chiudi = [&] {
        // The flag and the reset come before the joins because the second thread may be blocked on
        // the mutex held by prima or spinning on the flag. Resetting an empty optional does
        // nothing, but joining twice throws, so a path through the test must call this once.
        seconda_rilasciata = true;
        prima.reset();
        seconda_richiesta.join();
        sfondo.join();
    };

    const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (stato->pending_requests.load() < 2 && std::chrono::steady_clock::now() < scadenza)
        std::this_thread::yield();
    if (stato->pending_requests.load() != 2) {
        ADD_FAILURE() << "the second request was never counted";
        return chiudi();
    }
    // A slow machine can weaken this check but not fail it: 50 ms without a result is what a
    // correct loop gives.
    EXPECT_EQ(quando.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
        << "the loop went on while two requests were pending";
    prima.reset();
    // Waits until the second request has the mutex, so the count of 1 read below belongs to it.
    if (seconda_raccolta.get_future().wait_for(std::chrono::seconds(30)) !=
        std::future_status::ready) {
        ADD_FAILURE() << "the second request never took the mutex";
        return chiudi();
    }
    EXPECT_EQ(stato->pending_requests.load(), 1U);
    EXPECT_EQ(quando.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
        << "the loop went on while the second request was pending";
    // Set before the second request is let go. In the other order a loop that resumed correctly
    // could still read false here.
    rilascio_finale = true;
    seconda_rilasciata = true;
    if (quando.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the loop did not go on once no request was pending";
        return chiudi();
    }
    const Ripresa ripresa = quando.get();
    EXPECT_EQ(ripresa.pendenti, 0U);
    EXPECT_TRUE(ripresa.dopo_il_rilascio);
    chiudi();
}

TEST_F(StateTest, AnExceptionLeavesTheMutexUnlockedAndTheCountRestored) {
    try {
        // Destroyed while the exception unwinds, before the handler runs; that must unlock the
        // mutex and take the request off the count.
        ForegroundRequest richiesta(*stato);
        throw std::runtime_error("comando fallito");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(stato->pending_requests.load(), 0U);
    // Asked from another thread, because locking a mutex again on the thread that already holds it
    // is not a plain wait.
    auto altrove = std::async(std::launch::async, [&] { return prova::sessioni_aperte(*stato); });
    ASSERT_EQ(altrove.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "the session mutex stayed locked";
    EXPECT_EQ(altrove.get(), 0U);
}

TEST(DocumentFileNameTest, DisplayNameElseTheLastNormalComponent) {
    struct Caso {
        const char* percorso;
        std::optional<std::string> nome;
        std::string atteso;
    };
    // A trailing slash is skipped, so "/atti/fascicolo/" gives "fascicolo", and the root alone
    // gives an empty name. The byte 0xFF is not valid UTF-8 and becomes U+FFFD, written as the
    // bytes EF BF BD.
    const Caso casi[] = {
        {"/atti/causa.pdf", std::nullopt, "causa.pdf"},
        {"/atti/causa.pdf", "Contratto.jpg", "Contratto.jpg"},
        {"/atti/fascicolo/", std::nullopt, "fascicolo"},
        {"relativo/atto.pdf", std::nullopt, "atto.pdf"},
        {"/", std::nullopt, ""},
        {"/atti/\xff.pdf", std::nullopt, "\xEF\xBF\xBD.pdf"},
    };
    for (const auto& caso : casi) {
        // An empty document and a null model holder are enough, since the name depends on the path
        // and the display name.
        DocumentSession sessione(pdf::PdfDocument{}, caso.percorso, nullptr);
        sessione.display_name = caso.nome;
        EXPECT_EQ(document_file_name(sessione), caso.atteso) << caso.percorso;
    }
}

}  // namespace
}  // namespace velocarta::state
