// The reference pass over a dense page: 70 lines of a court decision with payment and land
// register references among ordinary text, as the page rule pass hands them over (lines built
// once, outside the measured loop).
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>
#include <vector>

#include "riferimenti/rileva_riferimenti.hpp"
#include "support/pagina_prova.hpp"

namespace {

// The benchmark walks these in order and starts again after the last, so its 70 lines hold each of
// the 14 exactly five times. Changing the number of lines here changes that mix, and with it the
// "entita" counter and the timing.
constexpr std::array<std::string_view, 14> RIGHE{
    "Obergericht des Kantons Zürich, II. Zivilkammer, Geschäfts-Nr.: LB190012-O/U",
    "Urteil vom 12. März 2020 in Sachen A. Meier, Gesuchsteller und Berufungskläger,",
    "vertreten durch Rechtsanwalt Dr. iur. B. Keller, Bahnhofstrasse 12, 8001 Zürich",
    "gegen die Verfügung des Bezirksgerichts vom 3. Januar 2020 (Verfahren 12.2019.123)",
    "betreffend Forderung aus Mietvertrag, Parzelle 123, 456 und 789, Grundbuch Bern Nr. 55",
    "Die Kosten von CHF 1'200.- werden dem Beklagten auferlegt; zahlbar auf Konto 30-1234-8",
    "Referenz: 21 00000 00003 13947 14300 09017 gemäss Einzahlungsschein vom 01.02.2020",
    "Erwägungen: Das Bundesgericht hat im Entscheid 4A_123/2020 festgehalten, dass",
    "die Rechnung 654321 vom 01.02.2020 innert 30 Tagen zu bezahlen ist (Art. 75 OR).",
    "Die Gegenpartei verweist auf BGE 141 III 28 E. 3.2 und auf die Literatur (BSK OR I).",
    "Ihr Zeichen: AZ 12 345; unser Zeichen: 2020-0042; Kunden-Nr. 778899 bei der ZKB",
    "Der Betrag ist bis zum 30. April 2020 mit der Referenz RF18 5390 0754 7034 zu leisten.",
    "Im Übrigen wird auf die Ausführungen der Vorinstanz verwiesen, welche zutreffend sind.",
    "Zürich, 12. März 2020 Der Gerichtsschreiber: lic. iur. C. Huber, Seite 2 von 5",
};

void BM_RilevaRiferimentiPaginaDensa(benchmark::State& stato) {
    velocarta::prova::PaginaProva pagina(0, 9.0, 11.0);
    for (std::size_t r = 0; r < 70; ++r) pagina.riga(RIGHE[r % RIGHE.size()]);
    // Taken once before the loop, so neither laying out the page nor building its lines is part of
    // the measured time.
    const auto righe = pagina.righe();
    std::size_t trovate = 0;
    for (auto _ : stato) {
        // The pass delivers its findings through this vector. A new one for each iteration keeps
        // the count to a single page and makes the growth of the vector part of the measured time.
        std::vector<velocarta::testo::Entita> entita;
        velocarta::riferimenti::rileva_riferimenti(righe, righe.size(), entita);
        // Saved outside the loop because entita is gone at the end of the iteration; the counter
        // shows the value of the last pass.
        trovate = entita.size();
        benchmark::DoNotOptimize(entita.data());
    }
    // Plain values for one page, not rates: they tell whether two runs did the same work.
    stato.counters["righe"] = static_cast<double>(righe.size());
    stato.counters["entita"] = static_cast<double>(trovate);
}
BENCHMARK(BM_RilevaRiferimentiPaginaDensa)->Unit(benchmark::kMicrosecond);

}  // namespace
