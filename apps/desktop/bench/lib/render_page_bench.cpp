// `render_page` on an A4 page of text at the viewer's three resolutions: the whole road of a
// request (dispatch, task, session lock, render, the answer's bytes) against the engine's own
// render of the same page, so that what the command adds to the render can be read off. The
// frame alone (the same request run on the calling thread) tells the frame's own cost from the
// hop to a worker thread and back.
#include <benchmark/benchmark.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "lib/lib.hpp"
#include "pdfium/document.hpp"
#include "pdfium/library.hpp"
#include "pdfium/render.hpp"
#include "support/pdf_fixture.hpp"
#include "support/richiesta_prova.hpp"

namespace {

using namespace velocarta;

std::string pagina_di_testo() {
    std::string contenuto;
    for (int riga = 0; riga < 60; ++riga) {
        contenuto += fixture::testo_in(
            56, 790 - 12 * riga,
            "Il ricorrente Mario Rossi, domiciliato in Via Lucino 12, 6900 Lugano, chiede", 10);
        contenuto += "\n";
    }
    return contenuto;
}

// One open A4 page of text, registered as a session, with a dispatch over the real table.
struct Pagina {
    fixture::CartellaTemporanea cartella;
    std::shared_ptr<state::AppState> stato = state::app_state_new();
    testo::Uuid id{};
    bool aperta = false;

    Pagina() {
        if (!pdf::load_pdfium_library()) return;
        fixture::scrivi_file(cartella / "a4.pdf",
                             fixture::pdf_semplice({{.contenuto = pagina_di_testo()}}));
        auto documento = pdf::open_pdf_file(cartella / "a4.pdf");
        if (!documento) return;
        auto registrato =
            state::register_document_session(*stato, std::move(*documento), cartella / "a4.pdf");
        if (!registrato) return;
        id = *registrato;
        aperta = true;
    }
};

Pagina& pagina() {
    static Pagina una;
    return una;
}

void BM_EngineRender(benchmark::State& bench) {
    auto& p = pagina();
    if (!p.aperta) return bench.SkipWithError("the page cannot be opened");
    const auto dpi = static_cast<std::uint32_t>(bench.range(0));
    const pdf::PdfDocument* documento = nullptr;
    {
        state::SessionLock sessioni(*p.stato);
        documento = &sessioni.data().find(p.id)->pdf;
    }
    for (auto _ : bench) {
        auto raster = pdf::render_pdf_page(*documento, 0, dpi, pdf::RENDER_PLAIN);
        if (!raster) return bench.SkipWithError("render failed");
        benchmark::DoNotOptimize(raster->pixels.data());
    }
}

void BM_RenderPageCommand(benchmark::State& bench) {
    auto& p = pagina();
    if (!p.aperta) return bench.SkipWithError("the page cannot be opened");
    const runtime::ManagedStates stati{p.stato, nullptr, nullptr, nullptr};
    lib::Dispatcher dispatcher(stati, lib::command_table());
    const auto payload = nlohmann::json{
        {"documentId", testo::testo_uuid(p.id)}, {"page", 0}, {"dpi", bench.range(0)}};
    std::size_t lunghezza = 0;
    for (auto _ : bench) {
        auto richiesta = prova::richiesta("render_page", payload, runtime::AppHandle{{}, stati});
        lib::invoke_handler(dispatcher, richiesta.request);
        const auto risposta = richiesta.answer.get();
        const auto* bytes = std::get_if<runtime::BytesAnswer>(&risposta);
        if (bytes == nullptr) return bench.SkipWithError("render_page did not answer bytes");
        lunghezza = bytes->bytes.size();
    }
    bench.counters["byte"] = static_cast<double>(lunghezza);
}

void BM_RenderPageFrame(benchmark::State& bench) {
    auto& p = pagina();
    if (!p.aperta) return bench.SkipWithError("the page cannot be opened");
    const runtime::ManagedStates stati{p.stato, nullptr, nullptr, nullptr};
    const auto table = lib::command_table();
    const runtime::CommandDefinition* comando = table.find("render_page");
    const auto payload = nlohmann::json{
        {"documentId", testo::testo_uuid(p.id)}, {"page", 0}, {"dpi", bench.range(0)}};
    for (auto _ : bench) {
        auto richiesta = prova::richiesta("render_page", payload, runtime::AppHandle{{}, stati});
        runtime::run_request(*comando, stati, std::move(richiesta.request));
        const auto risposta = richiesta.answer.get();
        if (!std::holds_alternative<runtime::BytesAnswer>(risposta)) {
            return bench.SkipWithError("render_page did not answer bytes");
        }
    }
}

// The hop alone: a command that does nothing, dispatched to a worker and waited for.
void BM_DispatchHop(benchmark::State& bench) {
    const runtime::ManagedStates stati{state::app_state_new(), nullptr, nullptr, nullptr};
    lib::Dispatcher dispatcher(stati, lib::command_table());
    for (auto _ : bench) {
        auto richiesta = prova::richiesta("traccia_evento", nlohmann::json{{"nome", "battito"}},
                                          runtime::AppHandle{{}, stati});
        lib::invoke_handler(dispatcher, richiesta.request);
        benchmark::DoNotOptimize(richiesta.answer.get());
    }
}

BENCHMARK(BM_EngineRender)->Arg(150)->Arg(225)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPageFrame)->Arg(150)->Arg(225)->Arg(300)->Unit(benchmark::kMillisecond);
// The work runs on a command worker: the time that counts is the wall time of the request.
BENCHMARK(BM_RenderPageCommand)
    ->Arg(150)
    ->Arg(225)
    ->Arg(300)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatchHop)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
