// OCR of whole pages against the installed Tesseract. Tesseract is run through a small wrapper
// script that logs when each process starts and ends, so the figures show the processes per
// page and the share of the wall time spent outside Tesseract (our conversion, ink analysis,
// montages, TSV reading and the process plumbing, the wrapper's own start included).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "ocr/ocr.hpp"
#include "pdfium/document.hpp"
#include "pdfium/library.hpp"
#include "pdfium/page.hpp"
#include "pdfium/render.hpp"
#include "support/pdf_fixture.hpp"

namespace {

using namespace velocarta;

constexpr std::uint32_t dpi = 300;

std::string riga(double x, double y, std::string_view testo, double dimensione, double grigio = 0) {
    std::ostringstream flusso;
    flusso << grigio << " g " << fixture::testo_in(x, y, testo, dimensione) << " 0 g\n";
    return flusso.str();
}

// About 60 lines of 10-point text: a dense page of a court file.
std::string pagina_densa() {
    constexpr std::string_view frasi[] = {
        "Das Bezirksgericht Zuerich hat in der Sache der Klaegerin gegen den Beklagten "
        "entschieden, dass",
        "la demande est rejetee dans la mesure ou elle est recevable et que les frais sont mis a "
        "la charge",
        "la sentenza impugnata viene confermata e le spese processuali sono poste a carico del "
        "ricorrente,",
        "die Parteientschaedigung wird auf CHF 2'400.00 festgesetzt; Rechtsmittelbelehrung gemaess "
        "Art. 72",
    };
    std::string contenuto;
    for (int i = 0; i < 60; ++i) contenuto += riga(50, 800 - i * 12.5, frasi[i % 4], 9.5);
    return contenuto;
}

// A few lines of text and drawn parts: rules, a stamp-like frame with small light words in it,
// a signature stroke.
std::string pagina_con_parti_disegnate() {
    std::string contenuto;
    for (int i = 0; i < 8; ++i) {
        contenuto += riga(72, 760 - i * 16,
                          "Der Beschwerdefuehrer wohnt an der Bahnhofstrasse 4b in 3000 Bern.", 11);
    }
    contenuto += "0.5 w 72 600 m 523 600 l S\n";
    contenuto += "1 w 380 420 m 520 420 l 520 500 l 380 500 l h S\n";
    contenuto += riga(390, 480, "Eingang", 6, 0.5) + riga(390, 465, "12. Maerz 2024", 6, 0.5) +
                 riga(390, 450, "Gerichtskanzlei", 5, 0.7);
    contenuto += "1.5 w 90 300 m 120 340 140 260 170 310 c 190 340 200 280 230 300 c S\n";
    contenuto += riga(400, 150, "Mustermann", 5, 0.8);
    return contenuto;
}

struct Misure {
    std::string script;
    std::string registro;
};

// A wrapper in place of Tesseract that appends "start end" in nanoseconds per process.
Misure prepara_misure(const fixture::CartellaTemporanea& cartella) {
    Misure misure{(cartella / "tesseract").string(), (cartella / "registro").string()};
    fixture::scrivi_file(
        misure.script,
        "#!/bin/sh\ns=$(date +%s%N)\n/usr/bin/tesseract \"$@\"\nr=$?\ne=$(date +%s%N)\n"
        "echo \"$s $e\" >> '" +
            misure.registro + "'\nexit $r\n");
    ::chmod(misure.script.c_str(), 0700);
    setenv("VELOCARTA_TESSERACT", misure.script.c_str(), 1);
    return misure;
}

struct Registro {
    std::size_t processi = 0;
    double secondi = 0;
};

Registro leggi_registro(const std::string& percorso) {
    Registro registro;
    std::ifstream file(percorso);
    long long inizio = 0, fine = 0;
    while (file >> inizio >> fine) {
        ++registro.processi;
        registro.secondi += static_cast<double>(fine - inizio) / 1e9;
    }
    return registro;
}

ocr::OcrInput rendi(const std::string& contenuto) {
    if (!pdf::load_pdfium_library()) throw std::runtime_error("PDFium not loadable");
    fixture::CartellaTemporanea cartella;
    fixture::PaginaFixture pagina;
    pagina.contenuto = contenuto;
    fixture::scrivi_file(cartella / "pagina.pdf", fixture::pdf_semplice({pagina}));
    auto documento = pdf::open_pdf_file(cartella / "pagina.pdf");
    if (!documento) throw std::runtime_error("fixture not opened");
    const auto geometria = pdf::page_geometry(*documento, 0);
    const auto raster = pdf::render_pdf_page(*documento, 0, dpi, pdf::RENDER_ANNOTATIONS);
    if (!geometria || !raster) throw std::runtime_error("fixture not rendered");
    auto input = ocr::pgm_from_rgb(*raster, 0, dpi, pdf::displayed_width(*geometria),
                                   pdf::displayed_height(*geometria));
    if (!input) throw std::runtime_error(pdf::pdf_engine_error_display(input.error()));
    return std::move(*input);
}

void misura_pagina(benchmark::State& state, const std::string& contenuto) {
    const auto input = rendi(contenuto);
    fixture::CartellaTemporanea cartella;
    const auto misure = prepara_misure(cartella);
    std::size_t pagine = 0;
    std::size_t parole = 0;
    double parete = 0;
    for (auto _ : state) {
        const auto inizio = std::chrono::steady_clock::now();
        auto esito = ocr::ocr_page(input);
        parete += std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        if (!esito) {
            state.SkipWithError(pdf::pdf_engine_error_display(esito.error()).c_str());
            break;
        }
        parole = esito->parole.size();
        benchmark::DoNotOptimize(esito);
        ++pagine;
    }
    const auto registro = leggi_registro(misure.registro);
    unsetenv("VELOCARTA_TESSERACT");
    if (pagine == 0) return;
    state.counters["processi_per_pagina"] =
        static_cast<double>(registro.processi) / static_cast<double>(pagine);
    state.counters["quota_fuori_tesseract"] = parete > 0 ? (parete - registro.secondi) / parete : 0;
    state.counters["parole"] = static_cast<double>(parole);
}

void BM_pagina_densa_intera(benchmark::State& state) {
    misura_pagina(state, pagina_densa());
}
void BM_pagina_con_parti_disegnate(benchmark::State& state) {
    misura_pagina(state, pagina_con_parti_disegnate());
}

BENCHMARK(BM_pagina_densa_intera)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_pagina_con_parti_disegnate)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
