// The real window: the GTK shell with the embedded page, under a private X server and session
// bus, driven through WebKitWebDriver as a page of its own would use the bridge.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "finestra/ambiente_finestra.hpp"
#include "finestra/finestra_x11.hpp"
#include "finestra/webdriver.hpp"
#include "piattaforma/percorsi.hpp"

namespace velocarta::prova {
namespace {

using nlohmann::json;

// Compared as a whole string with the header, so the order of the directives and the spaces
// between them count: a change to the shell's policy has to be made here in the same form.
constexpr std::string_view POLITICA =
    "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self'; object-src 'none'; "
    "base-uri 'none'; frame-src 'none'";

// A bridge request from the page, answered with its status, type, policy header and body.
constexpr std::string_view RICHIESTA = R"js(
    const [percorso, opzioni] = argomenti;
    const risposta = await fetch(percorso, opzioni);
    return {
        stato: risposta.status,
        tipo: risposta.headers.get("Content-Type"),
        politica: risposta.headers.get("Content-Security-Policy"),
        corpo: await risposta.text(),
    };
)js";

// The body goes out exactly as given, without being encoded, which lets a test send one that is
// not JSON. The doubled braces around the header matter: they make an object with one member,
// where a single pair would become an array of two strings.
json post(const std::string& corpo) {
    return {
        {"method", "POST"}, {"headers", {{"Content-Type", "application/json"}}}, {"body", corpo}};
}

// GoogleTest builds a new fixture for each test, so no test sees the windows, folders or page
// state of another.
class Finestra : public ::testing::Test {
  protected:
    // A WebDriver session whose page has loaded and taken over the window's close requests.
    SessioneWebDriver& sessione() {
        // The session starts at the first call and is reused after it. A test that needs to see
        // the state before the program starts must look before it calls this, as the shader cache
        // test does.
        if (!sessione_) {
            auto avviata = SessioneWebDriver::avvia(ambiente_);
            // A function that returns a value cannot use the ASSERT macros; GoogleTest reports the
            // exception as a failure of the running test.
            if (!avviata) throw std::runtime_error(avviata.error());
            sessione_ = std::move(*avviata);
            const auto pronta = sessione_->esegui(R"js(
                if (document.readyState !== "complete") {
                    await new Promise((fatto) => addEventListener("load", fatto));
                }
                // The page registered at start; registering again is harmless and lets the
                // test know it is done.
                await fetch("/__shell/chiusura/registra", {method: "POST", body: "{}"});
                return location.href;
            )js");
            if (!pronta) throw std::runtime_error("the page did not load: " + pronta.error());
        }
        return *sessione_;
    }

    // Path and options reach the script as its two arguments. With the default empty options fetch
    // sends a GET. Only a script that fails throws here: an HTTP error status still resolves the
    // fetch and comes back in "stato" for the test to compare.
    json chiedi(const std::string& percorso, const json& opzioni = json::object()) {
        auto risposta = sessione().esegui(std::string(RICHIESTA), json::array({percorso, opzioni}));
        if (!risposta) throw std::runtime_error(risposta.error());
        return *risposta;
    }

    // The bench's output comes through WebKitWebDriver, which started it.
    Processo& banco() { return sessione().driver(); }

    // Declared before the session, so it is destroyed after it: the session ends while the
    // environment it was started in still exists.
    AmbienteFinestra ambiente_;
    std::unique_ptr<SessioneWebDriver> sessione_;
};

// Mesa makes only the last folder of its shader cache's path: at the first start, with an empty
// cache, the shell has made the folder it names for it before the page draws, so Mesa keeps its
// cache there and prints nothing about it.
TEST_F(Finestra, TheFirstStartMakesTheShaderCacheFolderBeforeThePageDraws) {
    namespace fs = std::filesystem;
    const auto cache = ambiente_.cartella() / "cache";
    // This has to come before the first call of sessione(), which starts the program that fills
    // the folder.
    ASSERT_TRUE(fs::is_empty(cache)) << "an empty cache";
    // The callback of the second frame runs only after the first frame has been handled, so the
    // page has had a frame to draw when the script answers.
    const auto dipinta = sessione().esegui(R"js(
        await new Promise((fatto) => requestAnimationFrame(() => requestAnimationFrame(fatto)));
        return true;
    )js");
    ASSERT_TRUE(dipinta) << dipinta.error();
    // Mesa took the folder for its cache once its index is there.
    const auto indice = cache / "velocarta" / "web" / "gl" / "mesa_shader_cache" / "index";
    // The index may appear some time after the frame, so it is polled. Running out of time only
    // ends the loop; the expectation after it reports the missing file.
    const auto scadenza = std::chrono::steady_clock::now() + ATTESA;
    while (!fs::exists(indice) && std::chrono::steady_clock::now() < scadenza) {
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(fs::exists(indice));
    // Only a fragment of the message is searched for, so neither the path nor the reason named in
    // it matters.
    EXPECT_EQ(banco().errori().find("for shader cache"), std::string::npos) << banco().errori();
}

TEST_F(Finestra, OpensTitledAtItsSizeShowingThePageFromTheAppScheme) {
    EXPECT_EQ(sessione().url(), "velocarta://app/index.html");
    const auto finestra = trova_finestra(ambiente_.display(), "Velocarta");
    ASSERT_TRUE(finestra);
    // The sizes are compared exactly: a new opening or minimum size in the shell needs the same
    // change here, and the opening size again in the test of the program itself.
    EXPECT_EQ(finestra->larghezza, 1280);
    EXPECT_EQ(finestra->altezza, 680);
    EXPECT_EQ(finestra->larghezza_minima, 640);
    EXPECT_EQ(finestra->altezza_minima, 540);
    // If the page did not mount, the optional access gives no value instead of an exception, and
    // the comparison fails with the message about #root.
    const auto titolo =
        sessione().esegui("return document.querySelector('#root .nome-prodotto')?.textContent;");
    EXPECT_EQ(titolo, json("Velocarta")) << "the page mounted into #root";

    // Kept in the build tree for a person to look at.
    const auto png = sessione().schermata();
    ASSERT_TRUE(png) << png.error();
    ASSERT_GT(png->size(), 8U);
    // Without a known executable folder the picture goes under the working directory. Each run
    // overwrites the one before, and its contents are compared with nothing.
    const auto cartella = piattaforma::cartella_eseguibile().value_or(".") / "schermate";
    std::filesystem::create_directories(cartella);
    std::ofstream(cartella / "finestra.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()),
               static_cast<std::streamsize>(png->size()));
}

TEST_F(Finestra, ACommandGoesToTheBackendAndItsAnswerComesBack) {
    // The umlaut and the angle quotes show that text outside ASCII survives both directions. The
    // answer is parsed before it is compared, so the order of its keys and its spacing are free.
    const json argomenti = {{"documentId", "3f2a"}, {"testo", "Z\u00fcrich \u00abatto\u00bb"}};
    const json risposta = chiedi("/__ipc/eco", post(argomenti.dump()));
    EXPECT_EQ(risposta["stato"], 200);
    EXPECT_EQ(risposta["tipo"], "application/json");
    EXPECT_EQ(json::parse(risposta["corpo"].get<std::string>()), argomenti);
    EXPECT_TRUE(risposta["politica"].is_null());
    EXPECT_TRUE(banco().riga_che_inizia("comando: eco"));
}

TEST_F(Finestra, ALargeRawAnswerArrivesIntact) {
    constexpr std::size_t QUANTI = 26 * 1000 * 1000;
    std::vector<std::uint8_t> attesi(QUANTI);
    // The bench's command has to fill its answer by the same formula. The values start 7, 38, 69;
    // index 8 gives 255 and index 9 gives 286, which wraps to 30. The pattern repeats every 256
    // bytes, and the length is checked apart from the digest.
    for (std::size_t i = 0; i < QUANTI; ++i) attesi[i] = static_cast<std::uint8_t>(i * 31 + 7);
    // This does not go through chiedi(), whose text() would decode the bytes as UTF-8 and change
    // them. The digest is made in the page, so only a short string crosses WebDriver instead of 26
    // million bytes. crypto.subtle exists only in a secure context, so the app's scheme has to
    // count as one.
    const auto risposta = sessione().esegui(R"js(
        const risposta = await fetch("/__ipc/byte", {method: "POST", body: JSON.stringify({n: argomenti[0]})});
        const byte = await risposta.arrayBuffer();
        const impronta = new Uint8Array(await crypto.subtle.digest("SHA-256", byte));
        return {
            stato: risposta.status,
            tipo: risposta.headers.get("Content-Type"),
            lunghezza: byte.byteLength,
            impronta: Array.from(impronta, (b) => b.toString(16).padStart(2, "0")).join(""),
        };
    )js",
                                            json::array({QUANTI}));
    ASSERT_TRUE(risposta) << risposta.error();
    EXPECT_EQ((*risposta)["stato"], 200);
    EXPECT_EQ((*risposta)["tipo"], "application/octet-stream");
    EXPECT_EQ((*risposta)["lunghezza"], QUANTI);
    // Both sides must write lowercase hexadecimal with two digits a byte; the padStart in the
    // script keeps the leading zero of a byte such as 7, written "07".
    EXPECT_EQ((*risposta)["impronta"], sha256_hex(attesi));
}

TEST_F(Finestra, RefusedRequestsAnswerTheirStatusAndText) {
    struct Caso {
        std::string percorso;
        json opzioni;
        int stato;
        std::string tipo;
        std::string corpo;
        const char* perche;
    };
    // Bodies are compared as text, so in the error record the order of the keys counts too. The
    // row with empty options is the one sent as a GET.
    const Caso casi[] = {
        {"/__ipc/nessuno", post("{}"), 404, "text/plain", "Command nessuno not found",
         "a name that is no command"},
        {"/__ipc/errore", post("{}"), 422, "application/json",
         R"({"category":"sessione","code":"documento_sconosciuto","message":"documento non aperto","params":{"id":"x"}})",
         "a command's error record"},
        {"/__ipc/eco", post("{rotto"), 400, "text/plain", "the request body is not JSON",
         "a body that is not JSON"},
        {"/__ipc/eco", json::object(), 400, "text/plain", "the bridge takes POST requests only",
         "a GET"},
        {"/__shell/finestra/chiudi", post("{}"), 400, "text/plain",
         "no such shell service: /__shell/finestra/chiudi", "no shell service closes windows"},
    };
    for (const Caso& caso : casi) {
        // Adds the row's reason to a failure below. The checks are expectations, so one wrong row
        // does not hide the rows after it.
        SCOPED_TRACE(caso.perche);
        const json risposta = chiedi(caso.percorso, caso.opzioni);
        EXPECT_EQ(risposta["stato"], caso.stato);
        EXPECT_EQ(risposta["tipo"], caso.tipo);
        EXPECT_EQ(risposta["corpo"], caso.corpo);
    }
}

TEST_F(Finestra, ThePolicyHeaderComesWithHtmlOnly) {
    const json pagina = chiedi("/index.html");
    EXPECT_EQ(pagina["stato"], 200);
    EXPECT_EQ(pagina["tipo"], "text/html");
    EXPECT_EQ(pagina["politica"], POLITICA);

    // Any path of the page's own routing must load the page, so the body is compared with that of
    // index.html and not only the type.
    const json ovunque = chiedi("/documento/3");
    EXPECT_EQ(ovunque["tipo"], "text/html") << "a path naming no file answers the page";
    EXPECT_EQ(ovunque["politica"], POLITICA);
    EXPECT_EQ(ovunque["corpo"], pagina["corpo"]);

    // The address is read from the loaded page, so the test does not depend on the name the build
    // gives the file. The src property is already absolute, ready for fetch.
    const auto script = sessione().esegui("return document.querySelector('script').src;");
    ASSERT_TRUE(script) << script.error();
    const json codice = chiedi(script->get<std::string>());
    EXPECT_EQ(codice["stato"], 200);
    EXPECT_EQ(codice["tipo"], "text/javascript");
    EXPECT_TRUE(codice["politica"].is_null());

    const auto stile =
        sessione().esegui("return document.querySelector('link[rel=stylesheet]').href;");
    ASSERT_TRUE(stile) << stile.error();
    const json foglio = chiedi(stile->get<std::string>());
    EXPECT_EQ(foglio["tipo"], "text/css");
    EXPECT_TRUE(foglio["politica"].is_null());
}

TEST_F(Finestra, NavigationLeavesTheAppsOriginNever) {
    // Navigation is asynchronous: read at once, location.href would show the old address even if
    // the page were about to leave, hence the wait after each attempt. Had the page been replaced,
    // the script would have been lost with it.
    const auto rimasta = sessione().esegui(R"js(
        const aspetta = () => new Promise((fatto) => setTimeout(fatto, 1500));
        const visti = [];
        location.href = "file:///etc/hostname";
        await aspetta();
        visti.push(location.href);
        location.href = "http://127.0.0.1:9/";
        await aspetta();
        visti.push(location.href);
        visti.push(window.open("velocarta://app/index.html") === null ? "nessuna finestra" : "aperta");
        return visti;
    )js");
    ASSERT_TRUE(rimasta) << rimasta.error();
    // The last entry shows that window.open gives null even for the app's own address.
    EXPECT_EQ(*rimasta, json({"velocarta://app/index.html", "velocarta://app/index.html",
                              "nessuna finestra"}));
    EXPECT_EQ(sessione().url(), "velocarta://app/index.html");
}

TEST_F(Finestra, EventsReachThePageInOrderWithTheirPayloadAsData) {
    // The wrapper is in place before the events are asked for, and it passes each one on so the
    // page's own handling goes on. After 60 seconds the script returns what has arrived, so a lost
    // event shows as a wrong count and not as a script that hangs.
    const auto ricevuti = sessione().esegui(R"js(
        const ricevuti = [];
        const originale = window.__velocarta.evento;
        window.__velocarta.evento = (nome, dati) => {
            if (nome === "prova") ricevuti.push(JSON.parse(dati));
            originale(nome, dati);
        };
        await fetch("/__ipc/emetti", {method: "POST", body: JSON.stringify({n: 200})});
        const fine = Date.now() + 60000;
        while (ricevuti.length < 200 && Date.now() < fine) {
            await new Promise((fatto) => setTimeout(fatto, 20));
        }
        return ricevuti;
    )js");
    ASSERT_TRUE(ricevuti) << ricevuti.error();
    ASSERT_EQ(ricevuti->size(), 200U);
    for (int i = 0; i < 200; ++i) {
        // Position and number must agree, which catches an event that is swapped, repeated or
        // dropped.
        EXPECT_EQ((*ricevuti)[i]["n"], i);
        // Both quote marks, a closing script tag, a backslash followed by u2028 and a template
        // placeholder: pasted into a script as source, some of these would end a string or be
        // changed. The backslash sequence, for one, is six characters here and would become a
        // single one.
        EXPECT_EQ((*ricevuti)[i]["testo"], "\"'</script>\\u2028`${x}`");
    }
}

TEST_F(Finestra, AClosedWindowIsClosedByThePageThroughItsCommand) {
    // Called for its effect: it starts the program and waits until the page has registered for
    // close requests, without which the page would have no part in the closing.
    sessione();
    const auto finestra = trova_finestra(ambiente_.display(), "Velocarta");
    ASSERT_TRUE(finestra);
    ASSERT_TRUE(chiedi_chiusura(ambiente_.display(), finestra->id));
    // The page acknowledged the request and called the command that destroys the window.
    EXPECT_TRUE(banco().riga_che_inizia("comando: chiudi_finestra"));
    EXPECT_TRUE(banco().riga_che_inizia("evento: uscita"));
}

TEST_F(Finestra, APageThatNeverAcknowledgesStillLetsTheWindowClose) {
    // With the handler replaced by an empty one, the close request never reaches the page's code,
    // so nothing there can acknowledge it.
    const auto muta = sessione().esegui("window.__velocarta.evento = () => {}; return true;");
    ASSERT_TRUE(muta) << muta.error();
    const auto finestra = trova_finestra(ambiente_.display(), "Velocarta");
    ASSERT_TRUE(finestra);
    ASSERT_TRUE(chiedi_chiusura(ambiente_.display(), finestra->id));
    EXPECT_TRUE(banco().riga_che_inizia("evento: uscita"));
    // Asked after the exit event, so no waiting is needed: a window that is gone sends no further
    // command.
    EXPECT_FALSE(banco().riga_che_inizia("comando: chiudi_finestra", 0ms));
    EXPECT_TRUE(banco().errori_contengono("la pagina non ha risposto alla chiusura"));
}

TEST_F(Finestra, ADialogStillOpenAtShutdownIsAnsweredCancelled) {
    // The fetch is not awaited, because its answer comes only when the dialog is answered and the
    // script would hang until then.
    const auto aperto = sessione().esegui(R"js(
        fetch("/__ipc/dialogo", {method: "POST", body: "{}"});
        return true;
    )js");
    ASSERT_TRUE(aperto) << aperto.error();
    // The dialog must be on screen before the window is closed, or the close could overtake it and
    // the test would prove nothing.
    ASSERT_TRUE(banco().riga_che_inizia("dialogo mostrato"));
    // The window may be gone before the driver reads this script's result, so the
    // result is not asked for: the events below say whether the window closed.
    (void)sessione().esegui(R"js(
        setTimeout(() => fetch("/__ipc/chiudi_finestra", {method: "POST", body: "{}"}), 0);
        return true;
    )js");
    EXPECT_TRUE(banco().riga_che_inizia("evento: uscita"));
    // Nobody pressed a button in the dialog: the waiting command gets its answer from the shutdown
    // itself.
    EXPECT_TRUE(banco().riga_che_inizia("dialogo: annullato"));
}

TEST(SecondaIstanza, HandsItsArgumentsToTheFirstAndEndsWithZero) {
    AmbienteFinestra ambiente;
    const auto primo = ambiente.banco();
    // The first must be ready before the second starts, otherwise the second could become the
    // first instance itself.
    ASSERT_TRUE(primo->riga_che_inizia("pronto")) << primo->errori();
    const auto secondo = ambiente.banco({"-x", "atto.PDF", "dir/b.pdf"});
    EXPECT_EQ(secondo->fine(), 0) << secondo->errori();
    // By now the second process has ended, so its output is looked at without waiting.
    EXPECT_FALSE(secondo->riga_che_inizia("pronto", 0ms)) << "no second window";
    const auto consegnati = primo->riga_che_inizia("seconda istanza: ");
    ASSERT_TRUE(consegnati);
    // The handed-over list starts with the path of the executable and keeps the rest as typed:
    // "-x" is not taken for an option and "dir/b.pdf" stays relative, which is why the working
    // directory comes with it.
    EXPECT_EQ(*consegnati, "seconda istanza: " + percorso_banco().string() +
                               "|-x|atto.PDF|dir/b.pdf in " +
                               std::filesystem::current_path().string());
}

// The program itself, as a user starts it: its window, a second launch handed over to it, and
// at exit an instance folder that keeps only its lock, which the next launch removes.
TEST(Velocarta, OpensItsWindowAndLeavesOnlyItsLockAtExit) {
    AmbienteFinestra ambiente;
    const auto radice = ambiente.cartella() / "cache" / "velocarta" / "istanze";
    // Gives the file names in each instance folder. With the error code, a root folder that does
    // not exist yet yields an empty list instead of an exception.
    const auto istanze = [&] {
        std::vector<std::vector<std::string>> contenuti;
        std::error_code errore;
        for (const auto& cartella : std::filesystem::directory_iterator(radice, errore)) {
            std::vector<std::string> nomi;
            for (const auto& voce : std::filesystem::directory_iterator(cartella.path())) {
                nomi.push_back(voce.path().filename().string());
            }
            contenuti.push_back(nomi);
        }
        return contenuti;
    };
    // One full round: a first launch, a second one while it runs, then the close. The second must
    // have ended with zero before the window is closed, or it might find no instance to hand over
    // to. A failed ASSERT leaves this lambda only, not the test.
    const auto avvia_e_chiudi = [&](const std::string& argomento) {
        Processo velocarta({VELOCARTA_ESEGUIBILE, argomento}, ambiente.ambiente());
        const auto finestra = trova_finestra(ambiente.display(), "Velocarta");
        ASSERT_TRUE(finestra) << velocarta.errori();
        EXPECT_EQ(std::pair(finestra->larghezza, finestra->altezza), std::pair(1280, 680));
        Processo seconda({VELOCARTA_ESEGUIBILE, "b.pdf"}, ambiente.ambiente());
        EXPECT_EQ(seconda.fine(), 0) << seconda.errori();
        ASSERT_TRUE(chiedi_chiusura(ambiente.display(), finestra->id));
        EXPECT_EQ(velocarta.fine(), 0) << velocarta.errori();
    };

    // The second launch made its folder before it found the first; it ends without clearing it,
    // and like every ended launch's folder it goes at the next launch.
    avvia_e_chiudi("a.pdf");
    // One folder from each of the two launches. Their contents are the same, so the unspecified
    // order in which a directory is listed does not matter.
    EXPECT_EQ(istanze(), (std::vector<std::vector<std::string>>{{".lock"}, {".lock"}}));
    std::vector<std::filesystem::path> lasciate;
    for (const auto& cartella : std::filesystem::directory_iterator(radice)) {
        lasciate.push_back(cartella.path());
    }
    avvia_e_chiudi("c.pdf");
    // Two again and not four: the new round adds one folder for each of its launches, and the two
    // from the first round are gone, which the loop below checks by path.
    EXPECT_EQ(istanze().size(), 2U);
    for (const auto& cartella : lasciate) {
        EXPECT_FALSE(std::filesystem::exists(cartella)) << "the next launch removes " << cartella;
    }
}

// The desktop opening files with the program (a file manager, a desktop entry started through
// the bus) calls the application's Open method; the files become the "opened" run event.
TEST(AperturaDalSistema, TheDesktopsOpenIsTheOpenedRunEvent) {
    AmbienteFinestra ambiente;
    const auto banco = ambiente.banco();
    ASSERT_TRUE(banco->riga_che_inizia("pronto")) << banco->errori();
    GError* errore = nullptr;
    // A connection of its own to the private bus: the shared session connection would follow the
    // test process's own environment. The message bus flag makes it introduce itself to the bus,
    // which a call to a named service needs.
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        ambiente.indirizzo_bus().c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &errore);
    // The message is read only if the assertion fails, and GLib sets the error whenever it returns
    // null.
    ASSERT_NE(bus, nullptr) << errore->message;
    const char* file[] = {"file:///casa/atti/Atto%201.pdf", "file:///casa/atti/due.PDF", nullptr};
    // In the format, "^as" takes the C array, which must end with a null pointer, and the null for
    // "a{sv}" gives an empty dictionary. The call takes over the floating parameters, so only the
    // reply and the connection are released below.
    GVariant* risposta = g_dbus_connection_call_sync(
        bus, "ch.velocarta.desktop", "/ch/velocarta/desktop", "org.freedesktop.Application", "Open",
        g_variant_new("(^asa{sv})", file, nullptr), nullptr, G_DBUS_CALL_FLAGS_NONE, 60000, nullptr,
        &errore);
    ASSERT_NE(risposta, nullptr) << errore->message;
    g_variant_unref(risposta);
    g_object_unref(bus);
    // The addresses arrive as the desktop sent them, in order: "%20" is not decoded and the
    // uppercase extension is kept.
    EXPECT_EQ(banco->riga_che_inizia("evento: aperti "),
              "evento: aperti file:///casa/atti/Atto%201.pdf|file:///casa/atti/due.PDF");
}

TEST(SenzaBus, RunsAsAnInstanceOfItsOwnAndSaysSoInOneLine) {
    AmbienteFinestra ambiente;
    // The address names a socket that does not exist in the test's own folder, so connecting to
    // the bus fails, whatever bus the environment offers.
    const auto banco = ambiente.banco({}, {"DBUS_SESSION_BUS_ADDRESS=unix:path=" +
                                           (ambiente.cartella() / "nessun-bus").string()});
    ASSERT_TRUE(banco->riga_che_inizia("pronto")) << banco->errori();
    // The text is matched to its final line break, so the whole message has to stand on one line.
    EXPECT_TRUE(banco->errori_contengono(
        "Velocarta: nessun bus di sessione D-Bus; questa e' un'istanza a se', che non riceve i "
        "file di altri avvii.\n"))
        << banco->errori();
}

}  // namespace
}  // namespace velocarta::prova
