// The page rule pass over a dense page and over a page of addresses, from the page words (piece
// merging, lines and pitch included, as the analysis calls it).
#include <benchmark/benchmark.h>

#include <vector>

#include "passaggi/pagine_bench.hpp"
#include "passaggi/rileva_pagina.hpp"

namespace velocarta::passaggi {
namespace {

void misura(benchmark::State& stato, const prova::PaginaProva& pagina) {
    std::size_t trovate = 0;
    for (auto _ : stato) {
        auto entita = rileva_pagina(pagina.parole());
        trovate = entita.size();
        benchmark::DoNotOptimize(entita.data());
    }
    stato.counters["parole"] = static_cast<double>(pagina.parole().size());
    stato.counters["entita"] = static_cast<double>(trovate);
}

void BM_RilevaPaginaDensa(benchmark::State& stato) {
    misura(stato, bench::pagina_densa());
}
BENCHMARK(BM_RilevaPaginaDensa)->Unit(benchmark::kMillisecond);

void BM_RilevaPaginaIndirizzi(benchmark::State& stato) {
    misura(stato, bench::pagina_indirizzi());
}
BENCHMARK(BM_RilevaPaginaIndirizzi)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velocarta::passaggi
