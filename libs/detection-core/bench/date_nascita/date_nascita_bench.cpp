// Dates of birth on a dense page: 70 lines of 14 words of running court text, a birth trigger
// with its date on every fifth line, numbers and dates without a trigger elsewhere.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "date_nascita/date_nascita.hpp"
#include "support/pagina_prova.hpp"

namespace velocarta::date_nascita {
namespace {

prova::PaginaProva pagina_densa() {
    constexpr std::array<std::string_view, 5> righe{
        "Der Beschuldigte, geboren am 12. März 1980 in Bern, wohnhaft an der Hauptstrasse 5,",
        "wurde am 04.05.2020 um 14.30 Uhr von der Kantonspolizei in Thun zur Sache einvernommen",
        "und erklärte, er habe die Rechnung Nr. 2019-4471 vom 3. April 2019 nie bezahlt",
        "die Gegenpartei bestreitet dies; sie verweist auf das Schreiben vom 17.06.2019 und "
        "Beilage 4",
        "sowie auf die Aussagen der Zeugin (Jahrgang 1975) und des Zeugen, geb. 02.11.1968, und"};
    prova::PaginaProva pagina;
    for (std::size_t i = 0; i < 70; ++i) pagina.riga(righe[i % righe.size()]);
    return pagina;
}

void BM_RilevaDateNascita(benchmark::State& stato) {
    const auto pagina = pagina_densa();
    const auto righe = pagina.righe();
    std::vector<testo::Entita> entita;
    for (auto _ : stato) {
        entita.clear();
        rileva_date_nascita(righe, righe.size(), entita);
        benchmark::DoNotOptimize(entita.data());
    }
    stato.counters["parole"] = static_cast<double>(pagina.parole().size());
    stato.counters["date"] = static_cast<double>(entita.size());
}
BENCHMARK(BM_RilevaDateNascita);

}  // namespace
}  // namespace velocarta::date_nascita
