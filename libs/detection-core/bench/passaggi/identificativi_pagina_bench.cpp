// The identifier pass over a dense page of a court file and over a page full of identifiers,
// from the page words (lines included, as the analysis calls it).
#include <benchmark/benchmark.h>

#include <vector>

#include "passaggi/identificativi_pagina.hpp"
#include "passaggi/pagine_bench.hpp"

namespace velocarta::passaggi {
namespace {

const auto passaggio = [](const std::vector<testo::ParolaPagina>& parole) {
    return detect_page_text(parole);
};

void BM_IdentificativiPaginaDensa(benchmark::State& stato) {
    bench::misura(stato, bench::pagina_densa(), passaggio);
}
BENCHMARK(BM_IdentificativiPaginaDensa)->Unit(benchmark::kMillisecond);

void BM_IdentificativiPaginaPiena(benchmark::State& stato) {
    bench::misura(stato, bench::pagina_identificativi(), passaggio);
}
BENCHMARK(BM_IdentificativiPaginaPiena)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velocarta::passaggi
