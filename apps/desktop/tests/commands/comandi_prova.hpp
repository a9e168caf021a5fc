#pragma once
// The document commands as the page calls them: a request by name with a JSON payload through
// the dispatch and the real command table, with every managed state present and a recording
// shell that answers dialogs and records events.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "blocco/blocco.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "lib/lib.hpp"
#include "runtime/coda_apertura.hpp"
#include "runtime/payload_json.hpp"
#include "runtime/request.hpp"
#include "shell/recording_shell.hpp"
#include "state/errore_comando.hpp"
#include "state/state.hpp"
#include "support/pdf_fixture.hpp"
#include "support/richiesta_prova.hpp"
#include "support/sessione_prova.hpp"
#include "testo/uuid.hpp"

namespace velocarta::prova {

class Comandi {
  public:
    std::shared_ptr<state::AppState> stato = state::app_state_new();
    std::shared_ptr<blocco::Blocco> blocco = std::make_shared<blocco::Blocco>();
    std::shared_ptr<ingresso::StatoIngresso> ingresso =
        std::make_shared<ingresso::StatoIngresso>(std::string("nessuna cartella di istanza"));
    std::shared_ptr<runtime::CodaApertura> coda = std::make_shared<runtime::CodaApertura>();
    std::shared_ptr<shell::RecordingShell> shell = std::make_shared<shell::RecordingShell>();
    runtime::ManagedStates stati{stato, blocco, ingresso, coda};
    lib::Dispatcher dispatcher{stati, lib::command_table()};

    // Starts the request and returns at once, as the dispatch does. The payload is read as the
    // shell reads a request's body.
    RichiestaProva avvia(std::string comando, std::string_view payload) {
        auto argomenti = runtime::parse_arguments_json(payload);
        EXPECT_TRUE(argomenti.has_value()) << "not JSON: " << payload;
        auto prova = richiesta(std::move(comando), argomenti ? std::move(*argomenti) : nullptr,
                               runtime::AppHandle{shell, stati});
        EXPECT_TRUE(lib::invoke_handler(dispatcher, prova.request)) << prova.request.command;
        return prova;
    }

    // The answer, waited for with a deadline that fails the test instead of hanging it.
    static runtime::Answer risposta(RichiestaProva& prova,
                                    std::chrono::seconds scadenza = std::chrono::seconds(120)) {
        if (prova.answer.wait_for(scadenza) != std::future_status::ready) {
            ADD_FAILURE() << "no answer within " << scadenza.count() << " s";
            return runtime::FrameFailure{"nessuna risposta"};
        }
        return prova.answer.get();
    }

    runtime::Answer chiama(std::string comando, std::string_view payload) {
        auto prova = avvia(std::move(comando), payload);
        return risposta(prova);
    }
};

// What a program of the tests writes on its standard output (poppler or Tesseract reading an
// export back).
inline std::string uscita_di(const std::string& comando) {
    std::string testo;
    FILE* flusso = ::popen(comando.c_str(), "r");
    if (flusso == nullptr) return testo;
    char blocco[4096];
    for (std::size_t letti; (letti = std::fread(blocco, 1, sizeof blocco, flusso)) > 0;) {
        testo.append(blocco, letti);
    }
    ::pclose(flusso);
    return testo;
}

// The JSON of a successful answer; a gtest failure and null otherwise.
inline nlohmann::json json_di(const runtime::Answer& answer) {
    const auto* json = std::get_if<runtime::JsonAnswer>(&answer);
    EXPECT_NE(json, nullptr) << runtime::answer_json(answer).value_or("(byte)");
    if (json == nullptr) return nullptr;
    return nlohmann::json::parse(json->json);
}

// The error record of a failed answer; a gtest failure and a record of no category otherwise.
inline state::ErroreComando errore_di(const runtime::Answer& answer) {
    const auto* errore = std::get_if<runtime::ErrorAnswer>(&answer);
    EXPECT_NE(errore, nullptr) << runtime::answer_json(answer).value_or("(byte)");
    if (errore == nullptr) return {"nessun errore nella risposta", "", "dialogo", {}};
    return errore->error;
}

inline state::ErroreComando errore(std::string message, std::string_view category,
                                   state::CodiceErrore code) {
    return state::ErroreComando{std::move(message), category, code, {}};
}

// {"documentId": "<id>"} followed by further members, e.g. R"("page":0)".
inline std::string con_documento(const testo::Uuid& id, std::string_view altro = "") {
    std::string payload = "{\"documentId\":\"" + testo::testo_uuid(id) + "\"";
    if (!altro.empty()) payload += "," + std::string(altro);
    return payload + "}";
}

// Runs `f` on the session of `id` under the session mutex; a gtest failure when it is missing.
template <typename F>
void con_sessione(state::AppState& stato, const testo::Uuid& id, F&& f) {
    state::SessionLock sessioni(stato);
    state::DocumentSession* sessione = sessioni.data().find(id);
    ASSERT_NE(sessione, nullptr);
    f(*sessione);
}

// Writes `pdf` encrypted with the user password `password` (AES-256) by the qpdf program; a
// gtest failure when qpdf does not run.
inline void scrivi_cifrato(const std::filesystem::path& percorso, const std::string& pdf,
                           std::string password) {
    const auto chiaro = percorso.string() + ".chiaro";
    fixture::scrivi_file(chiaro, pdf);
    std::vector<std::string> argomenti = {
        "qpdf", "--encrypt", std::move(password), "padrone", "256",
        "--",   chiaro,      percorso.string()};
    std::vector<char*> argv;
    for (auto& argomento : argomenti) argv.push_back(argomento.data());
    argv.push_back(nullptr);
    pid_t figlio = 0;
    ASSERT_EQ(::posix_spawnp(&figlio, "qpdf", nullptr, nullptr, argv.data(), environ), 0);
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "qpdf --encrypt";
}

}  // namespace velocarta::prova
