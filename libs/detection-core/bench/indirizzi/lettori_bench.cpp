// The street, complement and locality readers and the context test over every token of a dense
// address page, as the detector asks them around its postcode anchors.
#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <string_view>

#include "indirizzi/contesto_indirizzo.hpp"
#include "indirizzi/lettori_localita.hpp"
#include "indirizzi/vie.hpp"
#include "pagina_densa.hpp"

namespace velocarta::indirizzi {
namespace {

// Lines and tokens are prepared once outside the loop; each pass then puts all five questions to
// each token, whether or not an address could start there.
void BM_LettoriIndirizzo(benchmark::State& stato) {
    const auto pagina = pagina_densa();
    const auto righe = pagina.righe();
    const auto token = testo::token_righe(righe);
    std::size_t trovati = 0;
    for (auto _ : stato) {
        for (std::size_t r = 0; r < righe.size(); ++r) {
            const Parole parole = righe[r].parole;
            const Token t = token[r];
            for (std::size_t i = 0; i < t.size(); ++i) {
                // The sum mixes yes/no answers, counted as 0 or 1, with the end index added below.
                // It only keeps the results in use and is no count of addresses.
                trovati += inizio_via(parole, t, i).has_value();
                trovati += leggi_complemento(parole, t, i).has_value();
                trovati += tratto_localita(parole, t, i).fine;
                trovati += collegamento_localita(t, i);
                const auto precedente =
                    i > 0 ? std::optional<std::string_view>(t[i - 1].testo) : std::nullopt;
                std::array<std::string_view, 4> seguenti{};
                std::size_t n = 0;
                // Stops at four words or at the line's end: with six tokens and i = 3, tokens 4
                // and 5 are copied and n ends at 2. Only those n entries are passed on, so the
                // unfilled ones are not taken for words.
                for (; n < 4 && i + 1 + n < t.size(); ++n) seguenti[n] = t[i + 1 + n].testo;
                trovati +=
                    contesto_non_indirizzo(precedente, t[i].testo, std::span(seguenti).first(n));
            }
        }
        benchmark::DoNotOptimize(trovati);
    }
    stato.SetItemsProcessed(stato.iterations() * static_cast<std::int64_t>(righe.size()));
}
BENCHMARK(BM_LettoriIndirizzo)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velocarta::indirizzi
