// Words of a dense page and of a 50-page document through the real PDFium library.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "estrazione_parole/text_extraction.hpp"
#include "pdfium/document.hpp"
#include "pdfium/library.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::estrazione_parole {
namespace {

constexpr const char* PAROLE[] = {"Gericht",    "Rekurrent", "Entscheid", "vom",
                                  "betreffend", "Mario",     "Rossi",     "Bahnhofstrasse",
                                  "12",         "8001",      "Zug",       "tribunal",
                                  "recourant",  "du",        "Art.",      "ZGB",
                                  "CHF",        "1'250.00",  "sentenza",  "ricorrente",
                                  "Lugano",     "e"};

// 70 lines of 10-point text, about 14 words a line: a page of a court decision set close.
std::string contenuto_denso(int pagina, int ripassi) {
    std::string contenuto;
    std::size_t k = static_cast<std::size_t>(pagina) * 7;
    for (int riga = 0; riga < 70; ++riga) {
        std::string testo;
        for (int parola = 0; parola < 14; ++parola) {
            if (parola > 0) testo += ' ';
            testo += PAROLE[k++ % std::size(PAROLE)];
        }
        const double y = 800.0 - riga * 11.0;
        contenuto += fixture::testo_in(40, y, testo, 10);
        // Overprinted lines, as fake bold, make the extraction build the page character table.
        for (int r = 0; r < ripassi; ++r)
            contenuto += fixture::testo_in(40.4 + r * 0.4, y, testo, 10);
    }
    return contenuto;
}

class Documento {
  public:
    Documento(int pagine, int ripassi) {
        if (!pdf::load_pdfium_library()) return;
        std::vector<fixture::PaginaFixture> fogli(static_cast<std::size_t>(pagine));
        for (int i = 0; i < pagine; ++i)
            fogli[static_cast<std::size_t>(i)].contenuto = contenuto_denso(i, ripassi);
        fixture::scrivi_file(cartella_ / "denso.pdf", fixture::pdf_semplice(fogli));
        if (auto aperto = pdf::open_pdf_file(cartella_ / "denso.pdf"))
            documento_ = std::move(*aperto);
    }
    const pdf::PdfDocument& documento() const { return documento_; }

  private:
    fixture::CartellaTemporanea cartella_;
    pdf::PdfDocument documento_;
};

void parole_pagine(benchmark::State& state, int pagine, int ripassi) {
    const Documento documento(pagine, ripassi);
    if (!documento.documento().is_open()) {
        state.SkipWithError("PDFium or the document is not available");
        return;
    }
    std::size_t parole = 0;
    for (auto _ : state) {
        parole = 0;
        for (int p = 0; p < pagine; ++p) {
            auto estratte = extract_page_text(documento.documento(), static_cast<std::uint32_t>(p));
            if (!estratte) {
                state.SkipWithError("extraction failed");
                return;
            }
            parole += estratte->size();
            benchmark::DoNotOptimize(estratte);
        }
    }
    state.counters["parole"] = static_cast<double>(parole);
    state.counters["pagine/s"] = benchmark::Counter(static_cast<double>(pagine),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ParolePaginaDensa(benchmark::State& state) {
    parole_pagine(state, 1, 0);
}
void BM_ParolePaginaDensaSovrastampata(benchmark::State& state) {
    parole_pagine(state, 1, 1);
}
void BM_ParoleDocumento50Pagine(benchmark::State& state) {
    parole_pagine(state, 50, 0);
}

BENCHMARK(BM_ParolePaginaDensa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParolePaginaDensaSovrastampata)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParoleDocumento50Pagine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velocarta::estrazione_parole
