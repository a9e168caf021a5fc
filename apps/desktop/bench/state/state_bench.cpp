// How soon a background loop goes on once the last interactive request is released: the time
// from the release to the return of wait_for_foreground, which looks again every 200 µs. The
// waiter is asleep in its wait when the request goes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "state/state.hpp"

namespace {

using namespace velocarta;
using std::chrono::steady_clock;

void BM_RipresaDopoLaRichiesta(benchmark::State& misura) {
    const auto stato = state::app_state_new();
    for (auto _ : misura) {
        std::optional<state::ForegroundRequest> richiesta(std::in_place, *stato);
        std::atomic<steady_clock::rep> ripreso{0};
        std::thread sfondo([&] {
            state::wait_for_foreground(*stato);
            ripreso = steady_clock::now().time_since_epoch().count();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the waiter is asleep
        const auto rilascio = steady_clock::now();
        richiesta.reset();
        sfondo.join();
        const steady_clock::time_point fine{steady_clock::duration{ripreso.load()}};
        misura.SetIterationTime(std::chrono::duration<double>(fine - rilascio).count());
    }
}
BENCHMARK(BM_RipresaDopoLaRichiesta)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
