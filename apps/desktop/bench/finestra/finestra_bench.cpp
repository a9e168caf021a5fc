// The real window's figures: how long from starting the program until the page's first command
// reaches the backend, and how long a 3 MiB raw answer takes through the bridge, from the
// page's fetch to its bytes in the page.
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "finestra/ambiente_finestra.hpp"
#include "finestra/webdriver.hpp"

namespace velocarta::prova {
namespace {

AmbienteFinestra& ambiente() {
    static AmbienteFinestra condiviso;
    return condiviso;
}

void BM_AvvioFinoAlPrimoComando(benchmark::State& state) {
    for (auto _ : state) {
        const auto inizio = std::chrono::steady_clock::now();
        const auto banco = ambiente().banco();
        const auto primo = banco->riga_che_inizia("comando: ");
        const auto fine = std::chrono::steady_clock::now();
        if (!primo) {
            state.SkipWithError("the page sent no command");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(fine - inizio).count());
    }
}
BENCHMARK(BM_AvvioFinoAlPrimoComando)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_RispostaGrezza3MiB(benchmark::State& state) {
    auto sessione = SessioneWebDriver::avvia(ambiente());
    if (!sessione) {
        state.SkipWithError(sessione.error().c_str());
        return;
    }
    for (auto _ : state) {
        const auto tempo = (*sessione)->esegui(R"js(
            const inizio = performance.now();
            const risposta = await fetch("/__ipc/byte", {method: "POST", body: JSON.stringify({n: 3 * 1024 * 1024})});
            const byte = new Uint8Array(await risposta.arrayBuffer());
            if (byte.length !== 3 * 1024 * 1024) throw new Error("short answer");
            return performance.now() - inizio;
        )js");
        if (!tempo) {
            state.SkipWithError(tempo.error().c_str());
            return;
        }
        state.SetIterationTime(tempo->get<double>() / 1000.0);
    }
    state.SetBytesProcessed(state.iterations() * 3 * 1024 * 1024);
}
BENCHMARK(BM_RispostaGrezza3MiB)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velocarta::prova
