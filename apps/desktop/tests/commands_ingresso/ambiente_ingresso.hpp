#pragma once
// The ground of the intake job's tests: the user's folders and the launch's instance folder
// inside the test's own temporary folder, the four managed states, a recording shell and the
// dispatch with the program's command table, so a test runs jobs and commands as the program
// does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "blocco/blocco.hpp"
#include "commands_ingresso/intake_job.hpp"
#include "ingresso/cartella_istanza.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "lib/lib.hpp"
#include "runtime/request.hpp"
#include "shell/recording_shell.hpp"
#include "state/state.hpp"
#include "support/pdf_fixture.hpp"
#include "support/richiesta_prova.hpp"
#include "support/variabile_ambiente.hpp"

namespace velocarta::commands_ingresso::prova {

namespace fs = std::filesystem;

class AmbienteIngresso : public ::testing::Test {
  protected:
    // The launch's instance folder, under the test's cache folder.
    const fs::path& istanza() const {
        return std::get<ingresso::RegistroIstanza>(ingresso_->cartella_istanza).percorso;
    }
    // The work folders left in the instance folder.
    std::vector<std::string> cartelle_lavoro() const {
        std::vector<std::string> nomi;
        for (const auto& voce : fs::directory_iterator(istanza())) {
            const auto nome = voce.path().filename().string();
            if (nome != ingresso::NOME_LUCCHETTO) nomi.push_back(nome);
        }
        std::sort(nomi.begin(), nomi.end());
        return nomi;
    }

    // A real one-page PDF at the path (folders made), its text making its content its own.
    fs::path pdf(const fs::path& percorso, std::string_view testo) const {
        fs::create_directories(percorso.parent_path());
        fixture::scrivi_file(percorso, fixture::pdf_semplice({fixture::PaginaFixture{
                                           .contenuto = fixture::testo_in(72, 720, testo)}}));
        return percorso;
    }
    fs::path file(const fs::path& percorso, std::string_view contenuto) const {
        fs::create_directories(percorso.parent_path());
        fixture::scrivi_file(percorso, contenuto);
        return percorso;
    }

    EsitoLavoro lavoro(const std::vector<fs::path>& percorsi,
                       ingresso::ModoIngresso modo = ingresso::ModoIngresso::apertura,
                       std::string_view lingua = "") {
        return intake_job(*ingresso_, *stato_, *blocco_, percorsi, modo, lingua);
    }

    runtime::AppHandle app() const { return runtime::AppHandle{shell_, stati_}; }

    // A command called by name through the dispatch, as the page calls it.
    runtime::Answer comando(std::string nome, std::string_view argomenti = "{}") {
        auto richiesta =
            velocarta::prova::richiesta(std::move(nome), velocarta::prova::json(argomenti), app());
        EXPECT_TRUE(lib::invoke_handler(dispatcher_, richiesta.request));
        return velocarta::prova::attendi(richiesta.answer);
    }
    // The JSON a command answered, or a failure naming what it answered instead.
    static nlohmann::ordered_json json_di(const runtime::Answer& risposta) {
        const auto* json = std::get_if<runtime::JsonAnswer>(&risposta);
        if (json == nullptr) {
            ADD_FAILURE() << runtime::answer_json(risposta).value_or("byte");
            return nullptr;
        }
        return nlohmann::ordered_json::parse(json->json);
    }
    // The error record a command failed with, as the page receives it.
    static std::string errore_di(const runtime::Answer& risposta) {
        const auto* errore = std::get_if<runtime::ErrorAnswer>(&risposta);
        if (errore == nullptr) {
            ADD_FAILURE() << runtime::answer_json(risposta).value_or("byte");
            return {};
        }
        return state::serialize_command_error(errore->error).dump();
    }

    static std::variant<ingresso::RegistroIstanza, std::string> crea_istanza(
        const fs::path& radice) {
        auto registro = ingresso::create_instance_folder(radice);
        if (!registro) return registro.error();
        return std::move(*registro);
    }

    fixture::CartellaTemporanea cartella_;
    fixture::VariabileAmbiente home_{"HOME", (cartella_ / "home").string()};
    fixture::VariabileAmbiente config_{"XDG_CONFIG_HOME", (cartella_ / "config").string()};
    fixture::VariabileAmbiente cache_{"XDG_CACHE_HOME", (cartella_ / "cache").string()};
    fixture::VariabileAmbiente tmpdir_{"TMPDIR", cartella_.percorso().string()};
    // The user's own files.
    fs::path dati_ = cartella_ / "dati";
    std::shared_ptr<shell::RecordingShell> shell_ = std::make_shared<shell::RecordingShell>();
    std::shared_ptr<state::AppState> stato_ = state::app_state_new();
    std::shared_ptr<blocco::Blocco> blocco_ = std::make_shared<blocco::Blocco>();
    std::shared_ptr<ingresso::StatoIngresso> ingresso_ = std::make_shared<ingresso::StatoIngresso>(
        crea_istanza(cartella_ / "cache" / "velocarta" / "istanze"));
    runtime::ManagedStates stati_{stato_, blocco_, ingresso_,
                                  std::make_shared<runtime::CodaApertura>()};
    lib::Dispatcher dispatcher_{stati_, lib::command_table()};
};

}  // namespace velocarta::commands_ingresso::prova
