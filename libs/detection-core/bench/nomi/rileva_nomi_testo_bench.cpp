// The rule-based name detection of a dense page: 70 lines of 14 words of running text with
// titles, labels, role words and names, as in a court decision.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "nomi/rileva_nomi_testo.hpp"
#include "support/pagina_prova.hpp"

namespace {

using velocarta::prova::PaginaProva;

// Each line has 14 words.
constexpr std::array<std::string_view, 7> RIGHE{
    "Der Gesuchsteller Hans Meier wohnt seit dem Jahr 2019 ebenfalls in der Gemeinde Bern",
    "vertreten durch Rechtsanwalt Dr. iur. Peter Brunner, Bahnhofstrasse 5, gegen die "
    "Gesuchsgegnerin "
    "Anna Weber",
    "Cognome: Rossi Nome: Mario nato il 12.03.1980 a Bellinzona, domiciliato in via Roma 7",
    "Madame Sophie Dubois et M. Jean-Marc Favre ont signé le contrat de bail commun",
    "vgl. BGE 140 III 1; Meier/Schmid, a.a.O., N 5 und Keller C. A., 2019",
    "MÜLLER Hans, KELLER Xeno, MEIER Quirin, SCHMID Anna, BRUNNER Peter, HUBER Sandra, WEBER Rolf",
    "Das Gericht zieht in Erwägung, dass die Vereinbarung der Parteien offensichtlich nicht gültig "
    "ist",
};

// The seven lines are repeated in order, ten times each, so the mix of titles, labels and names is
// the same on each run.
PaginaProva pagina_densa() {
    PaginaProva p(0, 8.0, 11.0);
    for (std::size_t k = 0; k < 70; ++k) p.riga(RIGHE[k % RIGHE.size()]);
    return p;
}

void BM_RilevaNomiTestoPaginaDensa(benchmark::State& state) {
    const auto pagina = pagina_densa();
    const auto righe = pagina.righe();
    std::size_t trovati = 0;
    for (auto _ : state) {
        // The vector is new in each pass, so its allocations and its release are part of the
        // measured time. Reusing one across passes would give figures that can't be compared with
        // these.
        std::vector<velocarta::testo::Entita> entita;
        velocarta::nomi::rileva_nomi_testo(righe, entita);
        // The count is copied out because the vector ends with the pass; after the loop it holds
        // the last pass's number, not a total.
        trovati = entita.size();
        benchmark::DoNotOptimize(entita.data());
    }
    // Both counters are plain values for one page, not rates, so a change in the names found shows
    // up beside the time.
    state.counters["nomi"] = static_cast<double>(trovati);
    state.counters["righe"] = static_cast<double>(righe.size());
}
BENCHMARK(BM_RilevaNomiTestoPaginaDensa)->Unit(benchmark::kMillisecond);

}  // namespace
