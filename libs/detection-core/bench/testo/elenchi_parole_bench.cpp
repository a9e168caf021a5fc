// Word-list lookups as the name rules make them: one fold of the query, one hash probe.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "testo/classi_parole.hpp"

namespace velocarta::testo {
namespace {

constexpr std::array<std::string_view, 8> PAROLE{
    "Mario,", "Rossi", "(Anna)", "Gesuchsteller", "Ueli-Xyz", "BERN", "Bahnhofstrasse", "héléne"};

void BM_NucleoInElenco(benchmark::State& stato) {
    for (auto _ : stato) {
        for (const auto parola : PAROLE) benchmark::DoNotOptimize(nucleo_in_elenco(parola));
    }
    stato.SetItemsProcessed(stato.iterations() * static_cast<std::int64_t>(PAROLE.size()));
}
BENCHMARK(BM_NucleoInElenco);

}  // namespace
}  // namespace velocarta::testo
