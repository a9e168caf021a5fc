#pragma once
// A batch for the command tests: rows made as the intake makes them, from PDFs the test writes,
// the four states under the real dispatch, and a recording shell that can act on an event at the
// moment it is sent (to stop or disturb a preparation at a chosen row).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "blocco/blocco.hpp"
#include "ingresso/documento_ingresso.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "lib/lib.hpp"
#include "shell/recording_shell.hpp"
#include "support/pdf_fixture.hpp"
#include "support/richiesta_prova.hpp"
#include "support/variabile_ambiente.hpp"

namespace velocarta::prova {

// Calls the hook with every event after recording it, on the thread that sends it.
class ShellConGancio : public shell::RecordingShell {
  public:
    using Gancio = std::function<void(std::string_view, const nlohmann::json&)>;
    void imposta_gancio(Gancio gancio) {
        const std::lock_guard lock(mutex_gancio_);
        gancio_ = std::move(gancio);
    }
    bool emit(std::string_view event, std::string payload_json) override {
        const auto dati = nlohmann::json::parse(payload_json);
        const bool inviato = RecordingShell::emit(event, std::move(payload_json));
        Gancio gancio;
        {
            const std::lock_guard lock(mutex_gancio_);
            gancio = gancio_;
        }
        if (gancio) gancio(event, dati);
        return inviato;
    }

  private:
    std::mutex mutex_gancio_;
    Gancio gancio_;
};

inline std::string contenuto(const std::filesystem::path& percorso) {
    std::ifstream in(percorso, std::ios::binary);
    std::ostringstream testo;
    testo << in.rdbuf();
    return testo.str();
}

// The PDF encrypted by qpdf with a user password, so that it cannot be opened without one.
inline std::string cifrato(const fixture::CartellaTemporanea& cartella, const std::string& pdf) {
    const auto chiaro = cartella / "chiaro.pdf";
    const auto cifrato = cartella / "cifrato.pdf";
    fixture::scrivi_file(chiaro, pdf);
    const auto riga = "qpdf --encrypt segreta proprietario 256 -- '" + chiaro.string() + "' '" +
                      cifrato.string() + "'";
    EXPECT_EQ(std::system(riga.c_str()), 0);
    return contenuto(cifrato);
}

// Two lines of running text, the second (UTF-8) an e-mail address unless told otherwise: a page
// with a text layer that nothing stops.
inline std::string pdf_di_testo(std::string_view seconda = "Kontakt: kanzlei@example.ch") {
    return fixture::pdf_semplice({fixture::PaginaFixture{
        .contenuto = fixture::testo_in(72, 760, "Das Gericht hat die Eingabe heute behandelt.") +
                     fixture::testo_latino(72, 740, seconda)}});
}

class BloccoProva : public ::testing::Test {
  protected:
    static constexpr std::string_view EVENTO_RIGA = "blocco-riga";

    // Writes the PDF into the test's documents folder; none writes nothing (a missing file).
    std::filesystem::path scrivi(std::string_view nome, const std::optional<std::string>& pdf) {
        std::filesystem::create_directories(cartella_ / "documenti");
        auto percorso = cartella_ / "documenti" / nome;
        if (pdf) fixture::scrivi_file(percorso, *pdf);
        return percorso;
    }

    // A row as the intake adds it for a PDF given as a file.
    void aggiungi(std::string_view nome, const std::optional<std::string>& pdf) {
        ingresso::DocumentoIngresso documento;
        documento.percorso = scrivi(nome, pdf);
        documento.origine = std::string(nome);
        documento.nome = std::string(nome);
        documento.chiave_doppione = std::string(64, '0');
        const std::lock_guard lock(blocco_->mutex);
        auto& righe = blocco_->dati.righe;
        righe.push_back(blocco::new_batch_row(documento, static_cast<std::uint32_t>(righe.size())));
    }

    // The command as the page calls it, waiting long enough for a preparation with OCR on a
    // loaded machine.
    runtime::Answer comando(std::string nome, std::string_view argomenti = "{}") {
        auto prova = richiesta(std::move(nome), json(argomenti), app_);
        EXPECT_TRUE(lib::invoke_handler(dispatcher_, prova.request));
        if (prova.answer.wait_for(std::chrono::minutes(3)) != std::future_status::ready) {
            return runtime::FrameFailure{"nessuna risposta"};
        }
        return prova.answer.get();
    }

    // Ordered, as the page receives it.
    static nlohmann::ordered_json json_di(const runtime::Answer& answer) {
        const auto testo = runtime::answer_json(answer);
        if (!testo) return nullptr;
        return nlohmann::ordered_json::parse(*testo);
    }

    // The answer's JSON, a test failure when the command failed.
    nlohmann::ordered_json riuscito(std::string nome, std::string_view argomenti = "{}") {
        const auto answer = comando(nome, argomenti);
        EXPECT_TRUE(std::holds_alternative<runtime::JsonAnswer>(answer))
            << nome << ": " << runtime::answer_json(answer).value_or("byte");
        return json_di(answer);
    }

    // The payloads of the events named `evento`, in order.
    std::vector<nlohmann::ordered_json> eventi(std::string_view evento) const {
        std::vector<nlohmann::ordered_json> dati;
        for (const auto& e : shell_->events()) {
            if (e.event == evento) dati.push_back(nlohmann::ordered_json::parse(e.payload_json));
        }
        return dati;
    }

    // What the batch holds of a row now.
    blocco::RigaBlocco riga(std::size_t indice) {
        const std::lock_guard lock(blocco_->mutex);
        return blocco_->dati.righe.at(indice);
    }

    fixture::CartellaTemporanea cartella_;
    fixture::VariabileAmbiente home_{"HOME", (cartella_ / "home").string()};
    fixture::VariabileAmbiente config_{"XDG_CONFIG_HOME", (cartella_ / "config").string()};
    fixture::VariabileAmbiente cache_{"XDG_CACHE_HOME", (cartella_ / "cache").string()};
    fixture::VariabileAmbiente tmpdir_{"TMPDIR", cartella_.percorso().string()};
    std::shared_ptr<ShellConGancio> shell_ = std::make_shared<ShellConGancio>();
    std::shared_ptr<state::AppState> stato_ = state::app_state_new();
    std::shared_ptr<blocco::Blocco> blocco_ = std::make_shared<blocco::Blocco>();
    std::shared_ptr<ingresso::StatoIngresso> ingresso_ =
        std::make_shared<ingresso::StatoIngresso>(std::string("nessuna"));
    runtime::ManagedStates stati_{stato_, blocco_, ingresso_,
                                  std::make_shared<runtime::CodaApertura>()};
    runtime::AppHandle app_{shell_, stati_};
    lib::Dispatcher dispatcher_{stati_, lib::command_table()};
};

}  // namespace velocarta::prova
