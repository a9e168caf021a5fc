/*
 * Checks the commands that end things: close_document, which removes a session together with its
 * work folder, and chiudi_finestra, which asks the shell to destroy the window. Requests run
 * through the dispatcher, and the tests then look at the answer, the session count, the folder map
 * and the disk. Closing answers true or false for whether a session was there, and the work folder
 * is removed in either case.
 */
#include "commands/closing.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "commands/comandi_prova.hpp"
#include "lib/lib.hpp"

namespace velocarta::commands {
namespace {

namespace fs = std::filesystem;
using prova::con_documento;
using prova::errore;
using prova::errore_di;
using prova::json_di;

class ClosingTest : public ::testing::Test {
  protected:
    testo::Uuid apri() {
        return prova::registra_pdf(*comandi.stato, cartella, "atto.pdf",
                                   fixture::pdf_semplice({{}}));
    }
    runtime::Answer chiudi(const testo::Uuid& id) {
        return comandi.chiama("close_document", con_documento(id));
    }
    void assegna_cartella(const testo::Uuid& id, fs::path percorso) {
        // The guard ends with the function, so the test no longer holds this mutex when it sends
        // the close command, which changes the same map.
        const std::lock_guard guardia(comandi.ingresso->mutex_cartelle);
        comandi.ingresso->cartelle_lavoro[id] = std::move(percorso);
    }
    bool ha_cartella(const testo::Uuid& id) {
        const std::lock_guard guardia(comandi.ingresso->mutex_cartelle);
        return comandi.ingresso->cartelle_lavoro.contains(id);
    }

    // Declared before comandi and therefore destroyed after it: the states and their sessions go
    // first, then the folder their files lie in.
    fixture::CartellaTemporanea cartella;
    prova::Comandi comandi;
};

TEST_F(ClosingTest, ADocumentIsClosedOnceAndThenNamesNothing) {
    const auto id = apri();
    EXPECT_EQ(json_di(chiudi(id)), true);
    EXPECT_EQ(prova::sessioni_aperte(*comandi.stato), 0U);
    // Closing again is not an error but answers false, whereas other commands on the closed id
    // fail with documento_sconosciuto.
    EXPECT_EQ(json_di(chiudi(id)), false);
    EXPECT_EQ(errore_di(comandi.chiama("list_redactions", con_documento(id))),
              errore("documento non aperto", "sessione", "documento_sconosciuto"));
    EXPECT_EQ(json_di(chiudi(testo::nuovo_uuid_v4())), false) << "an id never opened";
    EXPECT_TRUE(fs::exists(cartella / "atto.pdf")) << "an ordinary PDF stays on disk";
    // The count of pending requests has to be back at zero after the refused request as well as
    // after the successful ones.
    EXPECT_EQ(comandi.stato->pending_requests.load(), 0U);
}

TEST_F(ClosingTest, TheWorkFolderGoesWithoutFollowingALinkOutOfIt) {
    const auto id = apri();
    const fs::path fuori = cartella / "fuori.txt";
    fixture::scrivi_file(fuori, "resta");
    const fs::path lavoro = cartella / "lavoro-1";
    fs::create_directories(lavoro / "interna");
    fixture::scrivi_file(lavoro / "foto.pdf", "%PDF");
    fs::create_symlink(fuori, lavoro / "collegamento");
    // This link leads back to the folder that holds the work folder. A removal that followed it
    // would take atto.pdf and fuori.txt along, which is why both are looked for afterwards.
    fs::create_directory_symlink(cartella.percorso(), lavoro / "interna" / "su");
    assegna_cartella(id, lavoro);

    EXPECT_EQ(json_di(chiudi(id)), true);
    // symlink_status looks at the entry itself, so even a dangling link left at this path would
    // count as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(lavoro)));
    EXPECT_FALSE(ha_cartella(id));
    EXPECT_TRUE(fs::exists(fuori));
    EXPECT_TRUE(fs::exists(cartella / "atto.pdf"));

    // The entry goes also when its session has already gone.
    const auto senza = testo::nuovo_uuid_v4();
    fs::create_directory(cartella / "lavoro-2");
    assegna_cartella(senza, cartella / "lavoro-2");
    // The answer is false because no session has this id, yet the folder and its map entry are
    // cleared all the same.
    EXPECT_EQ(json_di(chiudi(senza)), false);
    EXPECT_FALSE(fs::exists(cartella / "lavoro-2"));
    EXPECT_FALSE(ha_cartella(senza));
}

TEST_F(ClosingTest, TheWindowIsDestroyedThroughTheShellAndARefusalIsAnError) {
    EXPECT_EQ(json_di(comandi.chiama("chiudi_finestra", "{}")), nullptr);
    EXPECT_EQ(comandi.shell->destroy_window_requests(), 1U);

    // The shell's own words become the message, while category and code stay fixed.
    comandi.shell->set_destroy_failure("the event loop no longer runs");
    EXPECT_EQ(errore_di(comandi.chiama("chiudi_finestra", "{}")),
              errore("the event loop no longer runs", "interno", "finestra_non_chiusa"));

    // A request that came from no window at all fails in the frame.
    auto senza = prova::richiesta("chiudi_finestra", nlohmann::json::object(),
                                  runtime::AppHandle{nullptr, comandi.stati});
    // The handler still accepts the request, since the command exists; the failure arrives later,
    // through the answer.
    ASSERT_TRUE(lib::invoke_handler(comandi.dispatcher, senza.request));
    EXPECT_EQ(prova::testo_fallimento(prova::Comandi::risposta(senza)),
              "the request came from no window");
}

}  // namespace
}  // namespace velocarta::commands
