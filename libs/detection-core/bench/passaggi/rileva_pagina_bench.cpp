// The page rule pass over a dense page and over a page of addresses, from the page words (piece
// merging, lines and pitch included, as the analysis calls it).
#include <benchmark/benchmark.h>

#include <vector>

#include "passaggi/pagine_bench.hpp"
#include "passaggi/rileva_pagina.hpp"

namespace velocarta::passaggi {
namespace {

const auto passaggio = [](const std::vector<testo::ParolaPagina>& parole) {
    return rileva_pagina(parole);
};

void BM_RilevaPaginaDensa(benchmark::State& stato) {
    bench::misura(stato, bench::pagina_densa(), passaggio);
}
BENCHMARK(BM_RilevaPaginaDensa)->Unit(benchmark::kMillisecond);

void BM_RilevaPaginaIndirizzi(benchmark::State& stato) {
    bench::misura(stato, bench::pagina_indirizzi(), passaggio);
}
BENCHMARK(BM_RilevaPaginaIndirizzi)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velocarta::passaggi
