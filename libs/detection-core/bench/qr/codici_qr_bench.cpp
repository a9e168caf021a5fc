// The QR reading of one A4 page rendered at 300 dpi: the try-harder search dominates.
#include <benchmark/benchmark.h>

#include "qr/codici_qr.hpp"
#include "qr/qrencode_fixture.hpp"

namespace velocarta::qr {
namespace {

void BM_DetectQrCodesA4(benchmark::State& stato) {
    auto pagina = prova::immagine_bianca(2480, 3508);
    if (stato.range(0) > 0)
        prova::disegna_qr(pagina, prova::moduli_qr("SPC 0200 1 CH4431999123000889012"), 1600, 2600,
                          18);
    for (auto _ : stato) {
        benchmark::DoNotOptimize(detect_qr_codes({pagina}, 0, 595.276, 841.89).size());
    }
}
BENCHMARK(BM_DetectQrCodesA4)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velocarta::qr
