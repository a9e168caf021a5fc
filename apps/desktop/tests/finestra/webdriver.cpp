/*
 * Runs a program under WebKitWebDriver and talks to it over HTTP on the loopback address. Starting
 * a session launches the driver, waits until it answers, then has it open the program; scripts,
 * the page's address and screenshots are asked for afterwards. These requests share one function,
 * which reduces an answer to its "value" or to an error text. They need the address, HTTP session
 * and session id that the start fills in. When a script runs out of time, the error also gets the
 * state of the display and the program's last lines.
 */
#include "finestra/webdriver.hpp"

#include <thread>

#include <libsoup/soup.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include "finestra/copioni_pagina.hpp"
#include "finestra/diagnosi.hpp"

namespace velocarta::prova {
namespace {

// A port the system had free a moment ago; WebKitWebDriver takes it at once.
int porta_libera() {
    const int presa = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in indirizzo{};
    indirizzo.sin_family = AF_INET;
    indirizzo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname then reads back which one, in network
    // byte order.
    indirizzo.sin_port = 0;
    ::bind(presa, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo);
    socklen_t lunghezza = sizeof indirizzo;
    ::getsockname(presa, reinterpret_cast<sockaddr*>(&indirizzo), &lunghezza);
    ::close(presa);
    return ntohs(indirizzo.sin_port);
}

}  // namespace

std::expected<std::unique_ptr<SessioneWebDriver>, std::string> SessioneWebDriver::avvia(
    const AmbienteFinestra& ambiente, const std::vector<std::string>& altro,
    const ProgrammaGuidato& programma) {
    // Owned from the first line, so an early return below destroys it cleanly: sessione_ is still
    // empty then, and chiudi sends no DELETE.
    std::unique_ptr<SessioneWebDriver> sessione(new SessioneWebDriver());
    // Only the address is kept: the environment must outlive the session, since scaduto reads it
    // later.
    sessione->ambiente_ = &ambiente;
    const int porta = porta_libera();
    sessione->driver_ = std::make_unique<Processo>(
        std::vector<std::string>{"WebKitWebDriver", fmt::format("--port={}", porta)},
        ambiente.ambiente(altro));
    sessione->base_ = fmt::format("http://127.0.0.1:{}", porta);
    // Longer than any script's own wait in the page, which says where it waited when it ends.
    const auto limite_script_ms = ATTESA_IN_PAGINA_MS + 60000;
    // The driver is on this machine: no proxy, so the desktop's proxy settings are not read
    // (reading them leaves a settings file in the user's own folders).
    sessione->http_ = soup_session_new_with_options(
        "timeout", static_cast<guint>(limite_script_ms / 1000 + 60), "proxy-resolver",
        static_cast<GProxyResolver*>(nullptr), nullptr);

    const auto scadenza = std::chrono::steady_clock::now() + ATTESA;
    for (;;) {
        if (sessione->richiesta("GET", "/status", nullptr)) break;
        // Checked after a failed request, so there is at least one try. The zero wait only asks
        // whether the driver has already ended, which stops the loop before the deadline.
        if (std::chrono::steady_clock::now() > scadenza || sessione->driver_->fine(0ms)) {
            return std::unexpected("WebKitWebDriver did not start: " + sessione->driver_->errori());
        }
        std::this_thread::sleep_for(50ms);
    }
    nlohmann::json argomenti = nlohmann::json::array({"--automazione"});
    for (const std::string& argomento : programma.argomenti) argomenti.push_back(argomento);
    // The doubled braces matter: nlohmann::json makes an object only from a list of pairs that
    // start with a string, and a single pair without the outer list would become an array.
    const nlohmann::json capacita = {
        {"capabilities",
         {{"alwaysMatch",
           {{"webkitgtk:browserOptions",
             {{"binary", programma.binario.string()}, {"args", argomenti}}}}}}}};
    const auto creata = sessione->richiesta("POST", "/session", &capacita);
    if (!creata) return std::unexpected("no WebDriver session: " + creata.error());
    sessione->sessione_ = (*creata)["sessionId"].get<std::string>();
    // The HTTP timeout set above is 60 seconds longer than this limit, so a stuck script ends as
    // the driver's "script timeout", which esegui looks for. A page wait of 30000 ms would give
    // 90000 here and 150 seconds there.
    const nlohmann::json tempi = {{"script", limite_script_ms}};
    sessione->richiesta("POST", "/session/" + sessione->sessione_ + "/timeouts", &tempi);
    return sessione;
}

// The DELETE needs http_, so it goes before the unref; driver_ is a member, destroyed after this
// body, and is still there to answer.
SessioneWebDriver::~SessioneWebDriver() {
    chiudi();
    if (http_ != nullptr) g_object_unref(http_);
}

// The id is cleared whatever the answer, so a second call, or the destructor after an explicit
// one, sends nothing.
void SessioneWebDriver::chiudi() {
    if (sessione_.empty()) return;
    richiesta("DELETE", "/session/" + sessione_, nullptr);
    sessione_.clear();
}

// A null `corpo` sends no body. The error is libsoup's message when no answer came, a note with
// the status when the answer is not JSON with a "value", or the dumped "value" when the status is
// not 200.
std::expected<nlohmann::json, std::string> SessioneWebDriver::richiesta(
    const char* metodo, const std::string& percorso, const nlohmann::json* corpo) {
    SoupMessage* messaggio = soup_message_new(metodo, (base_ + percorso).c_str());
    if (corpo != nullptr) {
        const std::string testo = corpo->dump();
        GBytes* byte = g_bytes_new(testo.data(), testo.size());
        soup_message_set_request_body_from_bytes(messaggio, "application/json", byte);
        // The message holds its own reference to the bytes, and g_bytes_new copied the text, so
        // both may go before the request is sent.
        g_bytes_unref(byte);
    }
    GError* errore = nullptr;
    GBytes* risposta = soup_session_send_and_read(http_, messaggio, nullptr, &errore);
    const guint stato = soup_message_get_status(messaggio);
    g_object_unref(messaggio);
    if (risposta == nullptr) {
        std::string testo = errore != nullptr ? errore->message : "no answer";
        if (errore != nullptr) g_error_free(errore);
        return std::unexpected(testo);
    }
    gsize lunghezza = 0;
    const auto* dati = static_cast<const char*>(g_bytes_get_data(risposta, &lunghezza));
    // With exceptions off, bad JSON gives a discarded value instead of throwing. `dati` points
    // into `risposta`, so parsing comes before the unref.
    auto json = nlohmann::json::parse(dati, dati + lunghezza, nullptr, false);
    g_bytes_unref(risposta);
    if (json.is_discarded() || !json.contains("value")) {
        return std::unexpected(fmt::format("unreadable WebDriver answer ({})", stato));
    }
    if (stato != 200) return std::unexpected(json["value"].dump());
    return json["value"];
}

// `corpo` becomes the body of an async function, so it may use await and return, and finds its
// arguments in `argomenti`. What it throws comes back under "errore", apart from failures of
// WebDriver itself.
std::expected<nlohmann::json, std::string> SessioneWebDriver::esegui(const std::string& corpo,
                                                                     nlohmann::json argomenti) {
    // The last argument of an async script is its call-back; the page's promise settles it.
    const std::string script =
        "const fatto = arguments[arguments.length - 1];"
        "(async (...argomenti) => {" +
        corpo +
        "})(...Array.prototype.slice.call(arguments, 0, -1))"
        ".then(valore => fatto({valore}), errore => fatto({errore: String(errore)}));";
    const nlohmann::json richiesta_script = {{"script", script}, {"args", std::move(argomenti)}};
    const auto risposta =
        richiesta("POST", "/session/" + sessione_ + "/execute/async", &richiesta_script);
    if (!risposta) {
        if (risposta.error().find("script timeout") != std::string::npos)
            return std::unexpected(risposta.error() + "\n" +
                                   scaduto("WebDriver's limit for a script"));
        // WebDriver lost the page (its process died or stopped answering) or the window: the
        // program's last lines say which. Nothing else is looked at, since a test may expect
        // this when the window has gone.
        return std::unexpected(risposta.error() +
                               "\nthe program's last lines on standard error:\n" +
                               ultime_righe(driver_->errori()));
    }
    // A script that returns nothing may leave no "valore"; the caller then gets a JSON null.
    if (!risposta->contains("errore")) return risposta->value("valore", nlohmann::json());
    std::string errore = (*risposta)["errore"].get<std::string>();
    const auto passo = errore.find(SCADUTO_IN_PAGINA);
    if (passo == std::string::npos) return std::unexpected(std::move(errore));
    // The step's name runs from the marker to the end of its line: "the findings" followed by a
    // newline and a stack gives "the findings". Without a newline the count is larger than what
    // remains, and substr takes the rest.
    const auto inizio = passo + SCADUTO_IN_PAGINA.size();
    errore += "\n" + scaduto(errore.substr(inizio, errore.find('\n', inizio) - inizio));
    return std::unexpected(std::move(errore));
}

// The driver started the program, so the program's lines are looked for in the driver's standard
// error.
std::string SessioneWebDriver::scaduto(const std::string& passo) const {
    return stato_del_display(*ambiente_, passo) + "the program's last lines on standard error:\n" +
           ultime_righe(driver_->errori());
}

std::expected<std::string, std::string> SessioneWebDriver::url() {
    const auto risposta = richiesta("GET", "/session/" + sessione_ + "/url", nullptr);
    if (!risposta) return std::unexpected(risposta.error());
    return risposta->get<std::string>();
}

std::expected<std::vector<std::uint8_t>, std::string> SessioneWebDriver::schermata() {
    const auto risposta = richiesta("GET", "/session/" + sessione_ + "/screenshot", nullptr);
    if (!risposta) return std::unexpected(risposta.error());
    gsize lunghezza = 0;
    // The screenshot arrives as base64 text; the decoded buffer belongs to GLib and is copied
    // before g_free.
    guchar* png = g_base64_decode(risposta->get<std::string>().c_str(), &lunghezza);
    std::vector<std::uint8_t> byte(png, png + lunghezza);
    g_free(png);
    return byte;
}

std::string sha256_hex(const std::vector<std::uint8_t>& byte) {
    unsigned char impronta[EVP_MAX_MD_SIZE];
    unsigned int lunghezza = 0;
    EVP_Digest(byte.data(), byte.size(), impronta, &lunghezza, EVP_sha256(), nullptr);
    std::string testo;
    // Two digits a byte keep leading zeros: 10 gives "0a", and the 32 bytes of SHA-256 always give
    // 64 characters.
    for (unsigned int i = 0; i < lunghezza; ++i) testo += fmt::format("{:02x}", impronta[i]);
    return testo;
}

}  // namespace velocarta::prova
