// The export of a 10-page text document at the three resolutions the interface offers, with
// pages per second and the process's peak memory; and the peak memory of exports of 1 to 80 pages
// at 300 dpi, which should not grow with the page count. Run one case per process
// (--benchmark_filter=Esporta/150$, EsportaPagine/80 and so on) to read its own peak.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>

#include "pdfium/document.hpp"
#include "redazione/esporta.hpp"
#include "support/pdf_fixture.hpp"

namespace {

using namespace velocarta;

std::string documento_di_testo(int pagine) {
    std::vector<fixture::PaginaFixture> elenco;
    for (int p = 0; p < pagine; ++p) {
        std::string contenuto;
        for (int riga = 0; riga < 50; ++riga) {
            contenuto += fixture::testo_in(
                60, 790 - 14.5 * riga,
                "Il signor Hans Muster, nato il 12.03.1961, abita in Via Roma 12, 6900 Lugano.",
                11);
        }
        elenco.push_back(fixture::PaginaFixture{.contenuto = contenuto});
    }
    return fixture::pdf_semplice(elenco);
}

double picco_mib() {
    rusage uso{};
    ::getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

void esporta(benchmark::State& stato, std::uint32_t pagine, std::uint32_t dpi) {
    fixture::CartellaTemporanea cartella;
    const auto originale = cartella / "originale.pdf";
    fixture::scrivi_file(originale, documento_di_testo(static_cast<int>(pagine)));
    auto documento = pdf::open_pdf_file(originale);
    if (!documento) {
        stato.SkipWithError("cannot open the fixture");
        return;
    }
    // Two detected names on every line.
    std::vector<redazione::Redaction> redazioni;
    for (std::uint32_t p = 0; p < pagine; ++p) {
        for (int riga = 0; riga < 50; ++riga) {
            const double y = 842 - (790 - 14.5 * riga) - 9;
            redazione::Redaction r;
            r.page = p;
            r.rect = {96, y, 160, y + 11};
            redazioni.push_back(r);
        }
    }
    for (auto _ : stato) {
        auto esito = redazione::export_redacted_pdf(*documento, {}, originale, redazioni, dpi, {},
                                                    cartella / "redatto.pdf");
        if (!esito) stato.SkipWithError(esportazione::messaggio(esito.error()).c_str());
    }
    stato.counters["pagine_al_secondo"] =
        benchmark::Counter(static_cast<double>(pagine) * static_cast<double>(stato.iterations()),
                           benchmark::Counter::kIsRate);
    stato.counters["picco_MiB"] = picco_mib();
}

void Esporta(benchmark::State& stato) {
    esporta(stato, 10, static_cast<std::uint32_t>(stato.range(0)));
}
BENCHMARK(Esporta)->Arg(150)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

void EsportaPagine(benchmark::State& stato) {
    esporta(stato, static_cast<std::uint32_t>(stato.range(0)), 300);
}
BENCHMARK(EsportaPagine)
    ->Arg(1)
    ->Arg(10)
    ->Arg(40)
    ->Arg(80)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The reference: poppler rendering the same file to PNG at 300 dpi.
void PdftoppmPng300(benchmark::State& stato) {
    fixture::CartellaTemporanea cartella;
    const auto originale = cartella / "dieci.pdf";
    fixture::scrivi_file(originale, documento_di_testo(10));
    const std::string comando = "pdftoppm -r 300 -png '" + originale.string() + "' '" +
                                (cartella / "pagina").string() + "'";
    for (auto _ : stato) {
        if (std::system(comando.c_str()) != 0) stato.SkipWithError("pdftoppm failed");
    }
    stato.counters["pagine_al_secondo"] = benchmark::Counter(
        10.0 * static_cast<double>(stato.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PdftoppmPng300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
