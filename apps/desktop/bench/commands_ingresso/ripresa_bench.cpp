// What a page loaded anew costs a running export. The thesis GeoTopo-komprimiert.pdf (117 pages
// of text and drawings, from the public repository py-pdf/sample-files; its path in
// VELOCARTA_BENCH_GEOTOPO) exported at 300 dpi through `export_document`, the whole road of the
// request: alone, with the page that sent it waiting for its answer; and with that page dead at
// once and the page loaded anew asking beside the export, as it does: `ripresa_schermata` and
// `ripresa_lavori` together, then `ripresa_lavori` every 500 ms, each answer awaited, until the
// export answers; and the same asking `ripresa_schermata` every 500 ms instead, a page that
// reads the whole screen each time. The counters say how many questions were answered meanwhile,
// how many saw the export still running, and how long the slowest answer took, against the same
// questions with no export running.
//
// Each run of the first three is one export; their repetitions are best shuffled, so that the
// machine's drift falls on all of them alike. The fourth runs the three side by side in every
// iteration and gives their ratios, which hold best on a loaded machine. With five repetitions
// the run holds some sixty exports:
//   VELOCARTA_BENCH_GEOTOPO=<file> velocarta_commands_ingresso_bench
//       --benchmark_filter='BM_Esportazione300|BM_Domanda' --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "blocco/blocco.hpp"
#include "comune/cartella_bench.hpp"
#include "comune/sessione_bench.hpp"
#include "ingresso/percorsi.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "lib/lib.hpp"
#include "pdfium/document.hpp"
#include "pdfium/library.hpp"
#include "runtime/coda_apertura.hpp"
#include "shell/recording_shell.hpp"
#include "state/document_summary.hpp"
#include "state/state.hpp"
#include "support/richiesta_prova.hpp"
#include "testo/uuid.hpp"

namespace {

using namespace velocarta;
namespace fs = std::filesystem;
using Orologio = std::chrono::steady_clock;

constexpr std::uint32_t DPI = 300;
constexpr std::uint32_t PAGINE_COPERTE = 8;
constexpr auto PAUSA_PAGINA = std::chrono::milliseconds(500);

double millisecondi(Orologio::duration durata) {
    return std::chrono::duration<double, std::milli>(durata).count();
}

// The thesis open in a session as the opening leaves it (its summary made), its analysis over, a
// name covered on each of its first pages, and the page's screen reported as that document.
struct Documento {
    bench::CartellaBench cartella{"velocarta-bench-ripresa-"};
    std::shared_ptr<state::AppState> stato = state::app_state_new();
    std::shared_ptr<shell::RecordingShell> shell = std::make_shared<shell::RecordingShell>();
    runtime::ManagedStates stati{
        stato, std::make_shared<blocco::Blocco>(),
        std::make_shared<ingresso::StatoIngresso>(std::string("nessuna cartella di istanza")),
        std::make_shared<runtime::CodaApertura>()};
    std::unique_ptr<lib::Dispatcher> dispatcher;
    testo::Uuid id{};
    std::uint32_t pagine = 0;
    fs::path uscita = cartella.percorso / "GeoTopo-redatto.pdf";
    std::uint64_t lavori = 0;  // the keys the page gives its exports
    std::string errore;        // why the benchmarks cannot run; empty when they can

    Documento() {
        const char* percorso = std::getenv("VELOCARTA_BENCH_GEOTOPO");
        if (percorso == nullptr || *percorso == '\0') {
            errore =
                "VELOCARTA_BENCH_GEOTOPO is not set: give it the path of "
                "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf of py-pdf/sample-files";
            return;
        }
        std::error_code codice;
        if (!fs::is_regular_file(percorso, codice)) {
            errore = std::string("VELOCARTA_BENCH_GEOTOPO names no file: ") + percorso;
            return;
        }
        if (!pdf::load_pdfium_library()) {
            errore = "the PDF library cannot be loaded";
            return;
        }
        auto documento = pdf::open_pdf_file(percorso);
        if (!documento) {
            errore = std::string("the thesis cannot be opened: ") + percorso;
            return;
        }
        pagine = pdf::pdf_page_count(*documento);
        auto registrato = state::register_document_session(*stato, std::move(*documento), percorso);
        if (!registrato) {
            errore = "the thesis has no pages";
            return;
        }
        id = *registrato;
        // As the opening answers the page: its summary, read once for the session.
        if (!state::document_summary(*stato, id)) {
            errore = "the thesis's summary cannot be made";
            return;
        }
        copri_le_prime_pagine();
        dispatcher = std::make_unique<lib::Dispatcher>(stati, lib::command_table());
        const auto mostrato =
            chiedi("ingresso_schermata",
                   R"({"schermata":"documento","documento":")" + testo::testo_uuid(id) + "\"}");
        if (!mostrato) {
            errore = "ingresso_schermata did not answer";
            return;
        }
    }

    // The first export pays for what every later one finds ready (the engine's fonts and
    // caches, the thesis in the page cache): it runs before the measured ones, untimed.
    void prima_esportazione();

    void copri_le_prime_pagine() {
        state::SessionLock sessioni(*stato);
        auto& sessione = *sessioni.data().find(id);
        sessione.detection_state = state::StatoRilevazione::conclusa;
        for (std::uint32_t p = 0; p < std::min(PAGINE_COPERTE, pagine); ++p) {
            bench::copri_nome(sessione, p, {90, 120, 260, 134}, "Nome Cognome");
        }
    }

    // One question through the dispatch with its answer awaited: the JSON, or none when the
    // answer was none.
    std::optional<nlohmann::json> chiedi(std::string comando, const std::string& argomenti) {
        auto prova = prova::richiesta(std::move(comando), nlohmann::json::parse(argomenti),
                                      runtime::AppHandle{shell, stati});
        if (!lib::invoke_handler(*dispatcher, prova.request)) return std::nullopt;
        const auto risposta = prova::attendi(prova.answer);
        const auto* json = std::get_if<runtime::JsonAnswer>(&risposta);
        if (json == nullptr) return std::nullopt;
        auto valore = nlohmann::json::parse(json->json, nullptr, false);
        if (valore.is_discarded()) return std::nullopt;
        return valore;
    }
};

Documento& documento();

// What the page loaded anew asks while it waits for the export.
enum class Domanda : std::uint8_t { lavori, schermata };

std::string nome_comando(Domanda domanda) {
    return domanda == Domanda::lavori ? "ripresa_lavori" : "ripresa_schermata";
}

// The questions of the page loaded anew during the exports, and what their answers said. A
// question's time runs from its dispatch to its answer's arrival on the worker that made it.
struct Domande {
    std::uint64_t risposte = 0;
    std::uint64_t non_risposte = 0;  // no JSON answer: a failure of the command
    std::uint64_t in_corso = 0;      // answers in which the export still ran
    double avvio_ms = 0;             // the slower of the two the page asks as it comes up
    double piu_lunga_ms = 0;
    double totale_ms = 0;

    // The answer's duration in milliseconds, none when it was no JSON.
    std::optional<double> conta(const std::optional<nlohmann::json>& risposta,
                                Orologio::duration durata, bool esporta) {
        if (!risposta) {
            ++non_risposte;
            return std::nullopt;
        }
        const double ms = millisecondi(durata);
        ++risposte;
        totale_ms += ms;
        piu_lunga_ms = std::max(piu_lunga_ms, ms);
        if (esporta) ++in_corso;
        return ms;
    }
};

// The dead page's export among the work `ripresa_lavori` answers, still running.
bool export_in_corso(const nlohmann::json& lavori) {
    if (!lavori.is_array()) return false;
    return std::ranges::any_of(lavori, [](const nlohmann::json& lavoro) {
        return lavoro.value("comando", "") == "export_document" && lavoro.value("in_corso", false);
    });
}

bool schermata_in_esportazione(const nlohmann::json& schermata) {
    const auto documento = schermata.find("documento");
    return documento != schermata.end() && documento->is_object() &&
           documento->value("in_esportazione", false);
}

// An answer and the moment it came.
struct Arrivo {
    runtime::Answer risposta;
    Orologio::time_point quando;
};

// A question sent, whose answer `attendi_risposta` awaits.
struct Chiesta {
    Domanda domanda;
    Orologio::time_point inviata;
    std::future<Arrivo> arrivo;
    bool inviata_bene = false;
};

Chiesta invia(Documento& d, Domanda domanda) {
    auto promessa = std::make_shared<std::promise<Arrivo>>();
    Chiesta chiesta{domanda, Orologio::now(), promessa->get_future(), false};
    runtime::Request richiesta{nome_comando(domanda), prova::json("{}"),
                               runtime::AppHandle{d.shell, d.stati},
                               runtime::Responder([promessa](runtime::Answer risposta) {
                                   promessa->set_value({std::move(risposta), Orologio::now()});
                               })};
    chiesta.inviata_bene = lib::invoke_handler(*d.dispatcher, richiesta);
    return chiesta;
}

// The answer's duration in milliseconds, none when no JSON came within a generous deadline.
std::optional<double> attendi_risposta(Chiesta& chiesta, Domande& domande) {
    std::optional<nlohmann::json> json;
    auto quando = Orologio::now();
    if (chiesta.inviata_bene &&
        chiesta.arrivo.wait_for(std::chrono::seconds(30)) == std::future_status::ready) {
        auto arrivo = chiesta.arrivo.get();
        quando = arrivo.quando;
        if (const auto* testo = std::get_if<runtime::JsonAnswer>(&arrivo.risposta)) {
            auto valore = nlohmann::json::parse(testo->json, nullptr, false);
            if (!valore.is_discarded()) json = std::move(valore);
        }
    }
    const bool esporta =
        json && (chiesta.domanda == Domanda::lavori ? export_in_corso(*json)
                                                    : schermata_in_esportazione(*json));
    return domande.conta(json, quando - chiesta.inviata, esporta);
}

// The page loaded anew: the screen and the dead page's work asked together, as it comes up, then
// `domanda` every 500 ms after the previous answer, until `fine`.
void pagina_ripresa(Documento& d, Domanda domanda, Domande& domande, std::stop_token fine) {
    {
        auto schermata = invia(d, Domanda::schermata);
        auto lavori = invia(d, Domanda::lavori);
        const auto prima = attendi_risposta(schermata, domande);
        const auto seconda = attendi_risposta(lavori, domande);
        domande.avvio_ms = std::max({domande.avvio_ms, prima.value_or(0), seconda.value_or(0)});
    }
    std::mutex mutex;
    std::condition_variable_any sveglia;
    for (;;) {
        {
            std::unique_lock attesa(mutex);
            if (sveglia.wait_for(attesa, fine, PAUSA_PAGINA, [] { return false; }) ||
                fine.stop_requested()) {
                return;
            }
        }
        auto chiesta = invia(d, domanda);
        (void)attendi_risposta(chiesta, domande);
    }
}

// One export of the thesis through the dispatch, under a key of the page as the page sends it,
// into the folder the save dialog answers. With a question, the page that sent it dies at once
// and the page loaded anew asks it beside the export until the export answers; without, the page
// that sent it waits. The page that has the answer says so. The error's text when the export
// answered no report.
std::optional<std::string> esporta(Documento& d, std::optional<Domanda> domanda, Domande& domande) {
    const std::string chiave = "esportazione-" + std::to_string(++d.lavori);
    d.shell->queue_dialog_answer(std::vector<shell::ChosenEntry>{d.uscita});
    nlohmann::json argomenti{{"documentId", testo::testo_uuid(d.id)},
                             {"dpi", DPI},
                             {"lingua", "it"},
                             {"lavoro", chiave}};
    auto prova = prova::richiesta("export_document", std::move(argomenti),
                                  runtime::AppHandle{d.shell, d.stati});
    if (!lib::invoke_handler(*d.dispatcher, prova.request)) {
        return "export_document is not registered";
    }
    std::optional<std::jthread> pagina;
    if (domanda) {
        // The shell reports the loss on the thread that dispatched the request.
        d.stati.ingresso->lavori.pagina_persa();
        pagina.emplace([&d, &domande, domanda = *domanda](std::stop_token fine) {
            pagina_ripresa(d, domanda, domande, std::move(fine));
        });
    }
    const auto risposta = prova.answer.get();
    pagina.reset();
    (void)d.chiedi("lavoro_ricevuto", nlohmann::json{{"lavoro", chiave}}.dump());
    if (!std::holds_alternative<runtime::JsonAnswer>(risposta)) {
        return runtime::answer_json(risposta).value_or("the export answered bytes");
    }
    return std::nullopt;
}

Documento& documento() {
    static Documento uno;
    static const bool avviato = [] {
        if (uno.errore.empty()) uno.prima_esportazione();
        return true;
    }();
    (void)avviato;
    return uno;
}

void Documento::prima_esportazione() {
    Domande nessuna;
    if (auto fallita = esporta(*this, std::nullopt, nessuna)) {
        errore = "the first export failed: " + *fallita;
        return;
    }
    ingresso::remove_path(uscita);
}

void BM_Esportazione300(benchmark::State& bench, std::optional<Domanda> domanda) {
    auto& d = documento();
    if (!d.errore.empty()) return bench.SkipWithError(d.errore.c_str());
    Domande domande;
    for (auto _ : bench) {
        if (auto errore = esporta(d, domanda, domande)) {
            return bench.SkipWithError(errore->c_str());
        }
        bench.PauseTiming();
        ingresso::remove_path(d.uscita);
        bench.ResumeTiming();
    }
    bench::chiudi_prima_della_fine<documento>();
    const auto iterazioni = static_cast<double>(bench.iterations());
    bench.counters["pagine"] = static_cast<double>(d.pagine);
    bench.counters["pagine_al_s"] =
        benchmark::Counter(static_cast<double>(d.pagine) * iterazioni, benchmark::Counter::kIsRate);
    if (!domanda) return;
    bench.counters["domande"] = static_cast<double>(domande.risposte) / iterazioni;
    bench.counters["senza_risposta"] = static_cast<double>(domande.non_risposte);
    bench.counters["viste_in_corso"] = static_cast<double>(domande.in_corso) / iterazioni;
    bench.counters["avvio_ms"] = domande.avvio_ms;
    bench.counters["risposta_max_ms"] = domande.piu_lunga_ms;
    bench.counters["risposta_media_ms"] =
        domande.risposte == 0 ? 0.0 : domande.totale_ms / static_cast<double>(domande.risposte);
}

// The three exports in every iteration, one after the other, in an order that turns by one each
// time: over three iterations each runs first, second and third once. The ratios compare
// neighbours, a few seconds apart, so they hold on a machine whose load drifts. The slowest
// answer counts the two questions the page asks as it comes up.
void BM_Esportazione300_AlTurno(benchmark::State& bench) {
    auto& d = documento();
    if (!d.errore.empty()) return bench.SkipWithError(d.errore.c_str());
    struct Variante {
        std::string nome;
        std::optional<Domanda> domanda;
        Domande domande;
        double ms = 0;
    };
    Variante varianti[] = {{"sola", std::nullopt, {}, 0},
                           {"ripresa_lavori", Domanda::lavori, {}, 0},
                           {"ripresa_schermata", Domanda::schermata, {}, 0}};
    std::size_t turno = 0;
    for (auto _ : bench) {
        for (std::size_t i = 0; i < std::size(varianti); ++i) {
            auto& variante = varianti[(turno + i) % std::size(varianti)];
            const auto inizio = Orologio::now();
            if (auto errore = esporta(d, variante.domanda, variante.domande)) {
                return bench.SkipWithError(errore->c_str());
            }
            variante.ms += millisecondi(Orologio::now() - inizio);
            ingresso::remove_path(d.uscita);
        }
        ++turno;
    }
    bench::chiudi_prima_della_fine<documento>();
    const auto iterazioni = static_cast<double>(bench.iterations());
    for (const auto& variante : varianti) {
        bench.counters[variante.nome + "_ms"] = variante.ms / iterazioni;
        if (!variante.domanda) continue;
        bench.counters["rapporto_" + variante.nome] = variante.ms / varianti[0].ms;
        bench.counters["risposta_max_ms_" + variante.nome] = variante.domande.piu_lunga_ms;
    }
}

// A question of the page loaded anew with no export running: what its answers beside one are
// read against.
void BM_DomandaSenzaEsportazione(benchmark::State& bench, Domanda domanda) {
    auto& d = documento();
    if (!d.errore.empty()) return bench.SkipWithError(d.errore.c_str());
    Domande domande;
    for (auto _ : bench) {
        auto chiesta = invia(d, domanda);
        if (!attendi_risposta(chiesta, domande)) return bench.SkipWithError("no answer");
    }
    bench::chiudi_prima_della_fine<documento>();
}

BENCHMARK_CAPTURE(BM_Esportazione300, sola, std::optional<Domanda>{})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Esportazione300, ripresa_lavori, std::optional<Domanda>{Domanda::lavori})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Esportazione300, ripresa_schermata, std::optional<Domanda>{Domanda::schermata})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_Esportazione300_AlTurno)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_DomandaSenzaEsportazione, ripresa_lavori, Domanda::lavori)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DomandaSenzaEsportazione, ripresa_schermata, Domanda::schermata)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
