// The preflight at 150 dpi: a dense text page (every box under a letter is measured and dropped),
// a 20-page court document whose lines are written as one kerned text run each, and a page of
// 2,000 word boxes under black, either apart (2,000 zones, nothing to join) or under one box
// (the joins cascade into one zone, the join step's worst use).
#include <benchmark/benchmark.h>

#include <string>

#include "estrazione_parole/text_extraction.hpp"
#include "pdfium/render.hpp"
#include "prevolo/prevolo.hpp"
#include "support/documenti_analisi.hpp"
#include "support/documenti_campione.hpp"
#include "support/pdf_fixture.hpp"

namespace {

using namespace velocarta;

std::string pagina_densa() {
    std::string contenuto;
    for (int riga = 0; riga < 70; ++riga) {
        contenuto += fixture::testo_in(
            36, 806 - 11 * riga,
            "Il ricorrente Mario Rossi, domiciliato in Via Lucino 12, 6900 Lugano, chiede che", 9);
        contenuto += "\n";
    }
    return contenuto;
}

// 40 rows of 50 one-letter words; `unite` puts them 3 points apart under one black box,
// otherwise each word gets a black box of its own, 11 points from the next.
std::string duemila_riquadri(bool unite) {
    std::string contenuto;
    const double passo_x = unite ? 6.6 : 11;
    const double passo_y = unite ? 6.6 : 19;
    for (int riga = 0; riga < 40; ++riga) {
        for (int colonna = 0; colonna < 50; ++colonna) {
            const double x = 20 + passo_x * colonna;
            const double y = 800 - passo_y * riga;
            contenuto += fixture::testo_in(x, y, "H", 6, "F3") + "\n";
            if (!unite) contenuto += fixture::rettangolo_nero(x - 1, y - 2, x + 5, y + 6);
        }
    }
    if (unite) contenuto += fixture::rettangolo_nero(10, 500, 360, 815);
    return contenuto;
}

// A court document of 20 pages of running text, 36 lines a page.
std::vector<fixture::PaginaFixture> venti_pagine() {
    const auto pagina = fixture::PaginaFixture{
        .contenuto = prova::contenuto(prova::testo_denso(), prova::Scrittura::tj_crenato)};
    return std::vector<fixture::PaginaFixture>(20, pagina);
}

void preflight(benchmark::State& stato_bench, const std::vector<fixture::PaginaFixture>& pagine) {
    fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(cartella / "pagina.pdf", fixture::pdf_semplice(pagine));
    auto documento = pdf::open_pdf_file(cartella / "pagina.pdf");
    if (!documento) {
        stato_bench.SkipWithError("the page cannot be opened");
        return;
    }
    auto stato = state::app_state_new();
    const auto id =
        state::register_document_session(*stato, std::move(*documento), cartella / "pagina.pdf");
    if (!id) {
        stato_bench.SkipWithError("the page cannot be registered");
        return;
    }
    std::size_t zone = 0;
    for (auto _ : stato_bench) {
        const auto misura = prevolo::esegui_prevolo(*stato, *id, 150);
        zone = misura ? misura->zones.size() : 0;
        benchmark::DoNotOptimize(zone);
    }
    stato_bench.counters["zone"] = static_cast<double>(zone);
    stato_bench.counters["pagine"] = static_cast<double>(pagine.size());
}

void preflight(benchmark::State& stato_bench, const std::string& contenuto) {
    preflight(stato_bench, {{.contenuto = contenuto}});
}

// The measuring and joining alone, on words and an image read once: the part of the preflight
// that is ours, without PDFium's text extraction and rendering.
void zone(benchmark::State& stato_bench, const std::string& contenuto) {
    fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(cartella / "pagina.pdf",
                         fixture::pdf_semplice({{.contenuto = contenuto}}));
    auto documento = pdf::open_pdf_file(cartella / "pagina.pdf");
    if (!documento) {
        stato_bench.SkipWithError("the page cannot be opened");
        return;
    }
    const auto testo = estrazione_parole::extract_page_text_and_glyphs(*documento, 0);
    const auto immagine = pdf::render_pdf_page(*documento, 0, 150, pdf::RENDER_ANNOTATIONS);
    if (!testo || !immagine) {
        stato_bench.SkipWithError("the page cannot be read");
        return;
    }
    for (auto _ : stato_bench) {
        auto trovate =
            prevolo::zone_della_pagina(testo->words, testo->glyphs, *immagine, 150 / 72.0, 0);
        benchmark::DoNotOptimize(trovate.data());
    }
    stato_bench.counters["parole"] = static_cast<double>(testo->words.size());
}

void BM_PrevoloPaginaDensa(benchmark::State& stato) {
    preflight(stato, pagina_densa());
}
BENCHMARK(BM_PrevoloPaginaDensa)->Unit(benchmark::kMillisecond);

void BM_PrevoloVentiPagine(benchmark::State& stato) {
    preflight(stato, venti_pagine());
}
BENCHMARK(BM_PrevoloVentiPagine)->Unit(benchmark::kMillisecond);

void BM_PrevoloDuemilaRiquadriSeparati(benchmark::State& stato) {
    preflight(stato, duemila_riquadri(false));
}
BENCHMARK(BM_PrevoloDuemilaRiquadriSeparati)->Unit(benchmark::kMillisecond);

void BM_PrevoloDuemilaRiquadriUniti(benchmark::State& stato) {
    preflight(stato, duemila_riquadri(true));
}
BENCHMARK(BM_PrevoloDuemilaRiquadriUniti)->Unit(benchmark::kMillisecond);

void BM_ZonePaginaDensa(benchmark::State& stato) {
    zone(stato, pagina_densa());
}
BENCHMARK(BM_ZonePaginaDensa)->Unit(benchmark::kMillisecond);

void BM_ZoneDuemilaRiquadriSeparati(benchmark::State& stato) {
    zone(stato, duemila_riquadri(false));
}
BENCHMARK(BM_ZoneDuemilaRiquadriSeparati)->Unit(benchmark::kMillisecond);

void BM_ZoneDuemilaRiquadriUniti(benchmark::State& stato) {
    zone(stato, duemila_riquadri(true));
}
BENCHMARK(BM_ZoneDuemilaRiquadriUniti)->Unit(benchmark::kMillisecond);

}  // namespace
