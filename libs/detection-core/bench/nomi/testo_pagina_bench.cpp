// The page model of a dense page: pieces repaired, lines and tokens built, the model's text.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "nomi/nomi_testo.hpp"
#include "nomi/testo_pagina.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::nomi {
namespace {

// 60 lines of 12 words in two columns; every fourth word drawn in two pieces, as producers that
// place syllables one by one do.
std::vector<testo::ParolaPagina> pagina_densa() {
    std::vector<testo::ParolaPagina> parole;
    for (int riga = 0; riga < 60; ++riga) {
        double x = 40;
        const double y = 60 + riga * 12.0;
        for (int colonna = 0; colonna < 12; ++colonna) {
            // The gap between the two columns: column 5 ends at x = 240 and column 6 starts at
            // 284, so 44 apart where neighbouring words are 4 apart.
            if (colonna == 6) x += 40;
            testo::ParolaPagina p;
            p.riquadro = {x, y, x + 30, y + 10};
            // Columns 0, 4 and 8 are split, so a line gives 15 entries and the page 900 for its
            // 720 words. At x = 40 the two pieces span 40 to 55 and 55.1 to 70, a gap of 0.1.
            if (colonna % 4 == 0) {
                p.testo = "Bel";
                p.riquadro.x1 = x + 15;
                // Copied before p is moved from; only the text and the box are then replaced.
                testo::ParolaPagina resto = p;
                resto.testo = "linzona";
                resto.riquadro = {x + 15.1, y, x + 30, y + 10};
                parole.push_back(std::move(p));
                parole.push_back(std::move(resto));
            } else {
                p.testo = "parola" + std::to_string(colonna);
                parole.push_back(std::move(p));
            }
            x += 34;
        }
    }
    return parole;
}

void BM_UnisciPezzi(benchmark::State& stato) {
    const auto parole = pagina_densa();
    for (auto _ : stato) benchmark::DoNotOptimize(unisci_pezzi(parole).parole().size());
    // Counts the pieces put in, 900 a pass, not the words that come out.
    stato.SetItemsProcessed(stato.iterations() * static_cast<std::int64_t>(parole.size()));
}
BENCHMARK(BM_UnisciPezzi);

void BM_CostruisciRighe(benchmark::State& stato) {
    const auto parole = pagina_densa();
    // Joined once before the loop, so that only the line building is timed.
    const auto riparate = unisci_pezzi(parole);
    for (auto _ : stato)
        benchmark::DoNotOptimize(testo::costruisci_righe(riparate.parole()).size());
    stato.SetItemsProcessed(stato.iterations() *
                            static_cast<std::int64_t>(riparate.parole().size()));
}
BENCHMARK(BM_CostruisciRighe);

// Times the whole path from raw pieces to text, with no item rate set.
void BM_TestoPagina(benchmark::State& stato) {
    const auto parole = pagina_densa();
    for (auto _ : stato) benchmark::DoNotOptimize(testo_pagina(parole).size());
}
BENCHMARK(BM_TestoPagina);

}  // namespace
}  // namespace velocarta::nomi
