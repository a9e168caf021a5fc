// Writing an A4 document of 300 dpi pages (2480 x 3508 RGB) with the streaming raster writer.
// Peak memory is the process's high-water mark (ru_maxrss); it includes the template page the
// benchmark copies from, so one page of memory beyond that is what the writer itself holds.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <vector>

#include "esportazione/file_temporaneo.hpp"
#include "esportazione/scrittore_pdf.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::esportazione {
namespace {

constexpr std::uint32_t LARGHEZZA = 2480;
constexpr std::uint32_t ALTEZZA = 3508;

// On Linux ru_maxrss is in KiB, so dividing by 1024 gives MiB. The value belongs to the whole
// process and does not fall when memory is freed.
double picco_mib() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

// A typed page: white, 70 lines of words made of dark strokes with grey edges, two black bars.
// A scan: the same on a slightly noisy grey paper.
enum class Carta { bianca, scansione };

RasterPage pagina_modello(Carta carta) {
    RasterPage pagina;
    pagina.width = LARGHEZZA;
    pagina.height = ALTEZZA;
    // The size in points matches the pixels at 300 dpi: 595.2756 / 72 * 300 is about 2480, and
    // 841.8898 / 72 * 300 about 3508.
    pagina.width_pt = 595.2756;
    pagina.height_pt = 841.8898;
    // Three bytes a pixel, 26,099,520 in total or about 24.9 MiB, all starting as white.
    pagina.pixels.assign(3 * std::size_t{LARGHEZZA} * ALTEZZA, 0xFF);
    // The fixed seed gives the same page in every run, which keeps timings and file sizes
    // comparable.
    std::uint32_t caso = 12345;
    const auto prossimo = [&caso] {
        // A linear congruential generator that relies on unsigned wrap-around. The lowest bits of
        // such a generator repeat quickly, so the shift drops eight of them.
        caso = caso * 1664525u + 1013904223u;
        return caso >> 8;
    };
    auto* p = pagina.pixels.data();
    // The noise sets every byte to a value from 236 to 247. It must come before the strokes, which
    // it would otherwise overwrite, and it advances the generator, so a scan has other word widths
    // than a white page.
    if (carta == Carta::scansione) {
        for (std::size_t i = 0; i < pagina.pixels.size(); ++i)
            p[i] = static_cast<std::uint8_t>(236 + prossimo() % 12);
    }
    for (std::uint32_t riga = 0; riga < 70; ++riga) {
        // The last line starts at 250 + 69 * 44 = 3286 and ends before row 3316, inside the page.
        const std::uint32_t y0 = 250 + riga * 44;
        std::uint32_t x = 240;
        // A word starts at 2179 at the latest and is at most 279 pixels wide, so it ends before
        // column 2458 and cannot run into the next row.
        while (x < LARGHEZZA - 300) {
            const std::uint32_t parola = 60 + prossimo() % 220;
            for (std::uint32_t y = y0; y < y0 + 30; ++y) {
                for (std::uint32_t dx = 0; dx < parola; ++dx) {
                    // Strokes repeat every 14 pixels and are four wide, with grey at both sides.
                    // The random shift of 0 to 2 is drawn for each pixel and frays the edges: dx =
                    // 12 gives 12, 13 or 0, and only 0 is inked.
                    const std::uint32_t colonna = (dx + prossimo() % 3) % 14;
                    if (colonna < 4) {
                        const auto tono =
                            static_cast<std::uint8_t>(colonna == 0 || colonna == 3 ? 140 : 20);
                        std::uint8_t* px = p + 3 * (std::size_t{y} * LARGHEZZA + x + dx);
                        px[0] = px[1] = px[2] = tono;
                    }
                }
            }
            x += parola + 28;
        }
    }
    for (const std::uint32_t y0 : {900u, 2100u}) {
        for (std::uint32_t y = y0; y < y0 + 40; ++y) {
            std::fill_n(p + 3 * (std::size_t{y} * LARGHEZZA + 400), 3 * 1200, std::uint8_t{0});
        }
    }
    return pagina;
}

void scrivi_documento(benchmark::State& stato, Carta carta) {
    const RasterPage modello = pagina_modello(carta);
    const auto pagine = static_cast<std::uint32_t>(stato.range(0));
    // Read after the template is built, so that the template's memory is already part of the
    // baseline.
    const double prima = picco_mib();
    std::uint64_t byte = 0;
    // The sink discards the data, so no disk time enters the measurement.
    const UscitaPdf scarta = [](std::string_view) -> std::expected<void, ExportError> {
        return {};
    };
    // Each request returns a fresh copy of the template, and the time for copying it counts in the
    // result.
    const FornitorePagina copia = [&](std::uint32_t) -> std::expected<RasterPage, ExportError> {
        return modello;
    };
    for (auto _ : stato) {
        auto scritti = write_raster_pdf(pagine, copia, scarta);
        if (!scritti) {
            stato.SkipWithError(messaggio(scritti.error()).c_str());
            return;
        }
        byte = *scritti;
    }
    stato.counters["file_MiB"] = static_cast<double>(byte) / (1024.0 * 1024.0);
    stato.counters["picco_MiB"] = picco_mib();
    // Growth of the process peak. If an earlier benchmark already pushed the peak higher, this can
    // be zero even though the writer used memory.
    stato.counters["crescita_MiB"] = picco_mib() - prima;
    stato.counters["pagina_MiB"] = static_cast<double>(modello.pixels.size()) / (1024.0 * 1024.0);
    // The library multiplies the pages by the iterations and divides by the elapsed time, which
    // gives pages per second.
    stato.counters["pagine_s"] = benchmark::Counter(static_cast<double>(pagine),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ScriviPagineBianche(benchmark::State& stato) {
    scrivi_documento(stato, Carta::bianca);
}
void BM_ScriviPagineScansione(benchmark::State& stato) {
    scrivi_documento(stato, Carta::scansione);
}
// One page against twenty shows whether the peak grows with the length of the document.
BENCHMARK(BM_ScriviPagineBianche)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriviPagineScansione)->Arg(20)->Unit(benchmark::kMillisecond);

// The whole path of an export's output: temporary file, fsync, inspection, rename.
void BM_ScriviVerificaPubblica(benchmark::State& stato) {
    const RasterPage modello = pagina_modello(Carta::bianca);
    fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(cartella / "originale.pdf", "%PDF-1.7");
    auto originale = apri_originale(cartella / "originale.pdf");
    if (!originale) {
        stato.SkipWithError("original");
        return;
    }
    const double prima = picco_mib();
    const FornitorePagina copia = [&](std::uint32_t) -> std::expected<RasterPage, ExportError> {
        return modello;
    };
    std::uint64_t byte = 0;
    for (auto _ : stato) {
        // The callback passes on an error from the writer but drops its byte count, since it must
        // return void. Every round writes to the same path, so from the second one on the target
        // exists and overwriting has to be allowed.
        auto scritto = write_temp_and_verify(
            [&](const UscitaPdf& uscita) -> std::expected<void, ExportError> {
                auto esito = write_raster_pdf(20, copia, uscita);
                if (!esito) return std::unexpected(esito.error());
                return {};
            },
            cartella / "uscita.pdf", *originale, Sovrascrittura::ammessa);
        if (!scritto) {
            stato.SkipWithError(messaggio(scritto.error()).c_str());
            return;
        }
        byte = *scritto;
    }
    stato.counters["file_MiB"] = static_cast<double>(byte) / (1024.0 * 1024.0);
    stato.counters["picco_MiB"] = picco_mib();
    stato.counters["crescita_MiB"] = picco_mib() - prima;
}
BENCHMARK(BM_ScriviVerificaPubblica)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velocarta::esportazione
