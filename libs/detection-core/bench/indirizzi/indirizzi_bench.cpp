// rileva_indirizzi over a dense address page.
#include <benchmark/benchmark.h>

#include <vector>

#include "indirizzi/indirizzi.hpp"
#include "pagina_densa.hpp"

namespace velocarta::indirizzi {
namespace {

// Page and line list are built before the timed loop, so the measured time is detection alone.
void BM_RilevaIndirizzi(benchmark::State& stato) {
    const auto pagina = pagina_densa();
    const auto righe = pagina.righe();
    std::vector<testo::Entita> entita;
    for (auto _ : stato) {
        // Clearing keeps the vector's capacity, so later passes reuse the storage, and the counter
        // below holds one pass's entities, not a running sum.
        entita.clear();
        rileva_indirizzi(righe, RigheAllineate::si, entita, 11.0);
        benchmark::DoNotOptimize(entita.data());
    }
    stato.counters["entita"] = static_cast<double>(entita.size());
    stato.SetItemsProcessed(stato.iterations() * static_cast<std::int64_t>(righe.size()));
}
BENCHMARK(BM_RilevaIndirizzi)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velocarta::indirizzi
