#pragma once
// A WebDriver session on the real program: WebKitWebDriver starts the bench with the automation
// switch, and the test runs script in its page as a user's page would run it.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "finestra/ambiente_finestra.hpp"

typedef struct _SoupSession SoupSession;

namespace velocarta::prova {

// The program WebKitWebDriver starts with the automation switch: the window bench unless a test
// names another, with the arguments that follow the switch.
struct ProgrammaGuidato {
    std::filesystem::path binario = percorso_banco();
    std::vector<std::string> argomenti{};
};

class SessioneWebDriver {
  public:
    // Starts WebKitWebDriver and a session on the program; the failure's text.
    static std::expected<std::unique_ptr<SessioneWebDriver>, std::string> avvia(
        const AmbienteFinestra& ambiente, const std::vector<std::string>& altro = {},
        const ProgrammaGuidato& programma = {});
    ~SessioneWebDriver();
    SessioneWebDriver(const SessioneWebDriver&) = delete;
    SessioneWebDriver& operator=(const SessioneWebDriver&) = delete;

    // Runs `corpo` as the body of an async function in the page and answers what it returns
    // (its rejection's text as the error). When the script ran out of time (a wait of
    // `attendi_in_pagina`, or WebDriver's own limit), the error also says what the display
    // showed and the program's last lines on standard error, and a picture is kept.
    std::expected<nlohmann::json, std::string> esegui(
        const std::string& corpo, nlohmann::json argomenti = nlohmann::json::array());
    std::expected<std::string, std::string> url();
    std::expected<std::vector<std::uint8_t>, std::string> schermata();
    // Ends the session, which closes the program's window.
    void chiudi();

    Processo& driver() { return *driver_; }

  private:
    SessioneWebDriver() = default;
    std::expected<nlohmann::json, std::string> richiesta(const char* metodo,
                                                         const std::string& percorso,
                                                         const nlohmann::json* corpo);
    // What the display and the program showed when a script ran out of time waiting for
    // `passo`.
    std::string scaduto(const std::string& passo) const;

    const AmbienteFinestra* ambiente_ = nullptr;
    std::unique_ptr<Processo> driver_;
    SoupSession* http_ = nullptr;
    std::string base_;
    std::string sessione_;
};

// The hex SHA-256 of bytes, as the page computes it with crypto.subtle.
std::string sha256_hex(const std::vector<std::uint8_t>& byte);

}  // namespace velocarta::prova
