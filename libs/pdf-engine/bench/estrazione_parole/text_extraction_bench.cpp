// Words of a dense page, of a page drawn one character at a time and of a 50-page document
// through the real PDFium library.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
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

// The text of the next line of a dense page: 14 words.
std::string riga_densa(std::size_t& k) {
    std::string testo;
    for (int parola = 0; parola < 14; ++parola) {
        if (parola > 0) testo += ' ';
        testo += PAROLE[k++ % std::size(PAROLE)];
    }
    return testo;
}

// 70 lines of 10-point text, about 14 words a line: a page of a court decision set close.
std::string contenuto_denso(int pagina, int ripassi) {
    std::string contenuto;
    std::size_t k = static_cast<std::size_t>(pagina) * 7;
    for (int riga = 0; riga < 70; ++riga) {
        const std::string testo = riga_densa(k);
        const double y = 800.0 - riga * 11.0;
        contenuto += fixture::testo_in(40, y, testo, 10);
        // Overprinted lines, as fake bold, make the extraction build the page character table.
        for (int r = 0; r < ripassi; ++r)
            contenuto += fixture::testo_in(40.4 + r * 0.4, y, testo, 10);
    }
    return contenuto;
}

// The dense page printed, then printed again over itself a quarter point off: the copies come
// too far after their lines for PDFium to drop them, so the extraction finds and drops them.
std::string contenuto_stampato_due_volte() {
    std::string copia;
    std::size_t k = 0;
    for (int riga = 0; riga < 70; ++riga)
        copia += fixture::testo_in(40.25, 800.25 - riga * 11.0, riga_densa(k), 10);
    return contenuto_denso(0, 0) + copia;
}

// About `caratteri` letters in lines of 6-point Courier, each letter its own text object, as
// some printer drivers and justified-text writers draw them; spaces are only gaps.
std::string contenuto_per_carattere(int caratteri) {
    constexpr double PASSO = 3.6;  // Courier advances 0.6 em
    std::string contenuto;
    std::size_t k = 0;
    int disegnati = 0;
    for (int riga = 0; disegnati < caratteri && riga < 110; ++riga) {
        const double y = 800.0 - riga * 7.0;
        double x = 40.0;
        while (disegnati < caratteri) {
            const std::string_view parola = PAROLE[k % std::size(PAROLE)];
            if (x + parola.size() * PASSO > 555.0) break;
            ++k;
            for (const char c : parola) {
                contenuto += fixture::testo_in(x, y, std::string(1, c), 6, "F3");
                x += PASSO;
                ++disegnati;
            }
            x += PASSO;
        }
    }
    return contenuto;
}

class Documento {
  public:
    explicit Documento(std::vector<std::string> contenuti) {
        if (!pdf::load_pdfium_library()) return;
        std::vector<fixture::PaginaFixture> fogli(contenuti.size());
        for (std::size_t i = 0; i < contenuti.size(); ++i)
            fogli[i].contenuto = std::move(contenuti[i]);
        fixture::scrivi_file(cartella_ / "denso.pdf", fixture::pdf_semplice(fogli));
        if (auto aperto = pdf::open_pdf_file(cartella_ / "denso.pdf"))
            documento_ = std::move(*aperto);
    }
    const pdf::PdfDocument& documento() const { return documento_; }

  private:
    fixture::CartellaTemporanea cartella_;
    pdf::PdfDocument documento_;
};

std::vector<std::string> pagine_dense(int pagine, int ripassi) {
    std::vector<std::string> contenuti;
    for (int i = 0; i < pagine; ++i) contenuti.push_back(contenuto_denso(i, ripassi));
    return contenuti;
}

void parole_pagine(benchmark::State& state, std::vector<std::string> contenuti) {
    const int pagine = static_cast<int>(contenuti.size());
    const Documento documento(std::move(contenuti));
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
    parole_pagine(state, pagine_dense(1, 0));
}
void BM_ParolePaginaDensaSovrastampata(benchmark::State& state) {
    parole_pagine(state, pagine_dense(1, 1));
}
void BM_ParolePaginaDensaStampataDueVolte(benchmark::State& state) {
    parole_pagine(state, {contenuto_stampato_due_volte()});
}
void BM_ParolePaginaPerCarattere(benchmark::State& state) {
    parole_pagine(state, {contenuto_per_carattere(static_cast<int>(state.range(0)))});
}
void BM_ParoleDocumento50Pagine(benchmark::State& state) {
    parole_pagine(state, pagine_dense(50, 0));
}

BENCHMARK(BM_ParolePaginaDensa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParolePaginaDensaSovrastampata)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParolePaginaDensaStampataDueVolte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParolePaginaPerCarattere)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParoleDocumento50Pagine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velocarta::estrazione_parole
