// `count_everywhere` on a 50-page text document, as the page calls it on every change of the
// text selection: the whole road of a request (dispatch, task, session lock, the search of
// every page). Measured for a term never covered, which reads every page, and again once
// `redact_everywhere` has stored ten terms, both for a new term and for one of the ten, which
// is answered from the session's findings. The pieces of a search of all pages (reading the
// words through PDFium, matching the term) are measured alone, to show where the time goes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "lib/lib.hpp"
#include "merging/session_page_words.hpp"
#include "passaggi/termini_utente.hpp"
#include "pdfium/document.hpp"
#include "pdfium/library.hpp"
#include "support/pdf_fixture.hpp"
#include "support/richiesta_prova.hpp"

namespace {

using namespace velocarta;

constexpr int PAGINE = 50;
constexpr int RIGHE = 50;

const std::vector<std::string> DIECI = {"Mario Rossi", "Lugano",      "Via Lucino", "6900",
                                        "ricorrente",  "domiciliato", "Bianchi",    "chiede",
                                        "Pretura",     "Bellinzona"};

std::string pagina_di_testo(int numero) {
    std::string contenuto;
    for (int riga = 0; riga < RIGHE; ++riga) {
        contenuto += fixture::testo_in(
            56, 790 - 15 * riga,
            riga % 5 == 0 ? "La Pretura di Bellinzona, pagina " + std::to_string(numero) +
                                ", sentita la signora Anna Bianchi, decide"
                          : "Il ricorrente Mario Rossi, domiciliato in Via Lucino 12, 6900 "
                            "Lugano, chiede",
            10);
        contenuto += "\n";
    }
    return contenuto;
}

// One open document of text pages, registered as a session, with a dispatch over the real
// table.
struct Documento {
    fixture::CartellaTemporanea cartella;
    std::shared_ptr<state::AppState> stato = state::app_state_new();
    runtime::ManagedStates stati{stato, nullptr, nullptr, nullptr};
    testo::Uuid id{};
    bool aperto = false;

    Documento() {
        if (!pdf::load_pdfium_library()) return;
        std::vector<fixture::PaginaFixture> pagine;
        for (int p = 0; p < PAGINE; ++p) pagine.push_back({.contenuto = pagina_di_testo(p + 1)});
        fixture::scrivi_file(cartella / "atto.pdf", fixture::pdf_semplice(pagine));
        auto documento = pdf::open_pdf_file(cartella / "atto.pdf");
        if (!documento) return;
        auto registrato =
            state::register_document_session(*stato, std::move(*documento), cartella / "atto.pdf");
        if (!registrato) return;
        id = *registrato;
        aperto = true;
    }

    runtime::Answer chiama(lib::Dispatcher& dispatcher, const char* comando,
                           const std::string& termine) {
        auto richiesta = prova::richiesta(
            comando, nlohmann::json{{"documentId", testo::testo_uuid(id)}, {"text", termine}},
            runtime::AppHandle{{}, stati});
        lib::invoke_handler(dispatcher, richiesta.request);
        return richiesta.answer.get();
    }
};

// A fresh document for each benchmark, so that the terms stored by one do not reach another.
std::unique_ptr<Documento> nuovo_documento() {
    return std::make_unique<Documento>();
}

// Runs count_everywhere with `termine` once an iteration and reports the median call.
void conta(benchmark::State& bench, Documento& d, lib::Dispatcher& dispatcher,
           const std::string& termine) {
    std::vector<double> durate;
    std::uint64_t trovate = 0;
    for (auto _ : bench) {
        const auto inizio = std::chrono::steady_clock::now();
        const auto risposta = d.chiama(dispatcher, "count_everywhere", termine);
        durate.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio)
                .count());
        const auto* json = std::get_if<runtime::JsonAnswer>(&risposta);
        if (json == nullptr) return bench.SkipWithError("count_everywhere failed");
        trovate = std::stoull(json->json);
    }
    std::sort(durate.begin(), durate.end());
    bench.counters["mediana_ms"] = durate[durate.size() / 2];
    bench.counters["trovate"] = static_cast<double>(trovate);
}

void BM_CountEverywhere_NothingStored(benchmark::State& bench) {
    const auto d = nuovo_documento();
    if (!d->aperto) return bench.SkipWithError("the document cannot be opened");
    lib::Dispatcher dispatcher(d->stati, lib::command_table());
    conta(bench, *d, dispatcher, "Mario Rossi");
}

void BM_CountEverywhere_TenStored(benchmark::State& bench) {
    const auto d = nuovo_documento();
    if (!d->aperto) return bench.SkipWithError("the document cannot be opened");
    lib::Dispatcher dispatcher(d->stati, lib::command_table());
    for (const auto& termine : DIECI) {
        const auto risposta = d->chiama(dispatcher, "redact_everywhere", termine);
        if (!std::holds_alternative<runtime::JsonAnswer>(risposta))
            return bench.SkipWithError("redact_everywhere failed");
    }
    // 0: a term not stored, so every page is read; 1: one of the ten, answered from findings.
    conta(bench, *d, dispatcher, bench.range(0) == 0 ? "Anna Bianchi" : "lugano");
}

// The two parts of one search of all pages, without the command around them.
void BM_ReadAllPageWords(benchmark::State& bench) {
    const auto d = nuovo_documento();
    if (!d->aperto) return bench.SkipWithError("the document cannot be opened");
    state::SessionLock sessioni(*d->stato);
    const state::DocumentSession& sessione = *sessioni.data().find(d->id);
    std::size_t parole = 0;
    for (auto _ : bench) {
        parole = 0;
        for (std::uint32_t p = 0; p < PAGINE; ++p) {
            auto lette = merging::session_page_words(sessione, p);
            if (!lette) return bench.SkipWithError("the page words cannot be read");
            parole += lette->size();
        }
    }
    bench.counters["parole"] = static_cast<double>(parole);
}

void BM_MatchAllPages(benchmark::State& bench) {
    const auto d = nuovo_documento();
    if (!d->aperto) return bench.SkipWithError("the document cannot be opened");
    std::vector<std::vector<testo::ParolaPagina>> pagine;
    {
        state::SessionLock sessioni(*d->stato);
        const state::DocumentSession& sessione = *sessioni.data().find(d->id);
        for (std::uint32_t p = 0; p < PAGINE; ++p)
            pagine.push_back(merging::session_page_words(sessione, p).value());
    }
    const auto id = testo::nuovo_uuid_v4();
    for (auto _ : bench) {
        std::size_t trovate = 0;
        for (const auto& parole : pagine)
            trovate += passaggi::match_user_terms(parole, "Mario Rossi", id).size();
        benchmark::DoNotOptimize(trovate);
    }
}

// The work runs on a command worker: the time that counts is the wall time of the request.
BENCHMARK(BM_CountEverywhere_NothingStored)
    ->Iterations(30)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountEverywhere_TenStored)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(30)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllPageWords)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchAllPages)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
