// Company names on a dense page of 70 lines of 14 words: running text, and a page where forms
// stand everywhere so every rule does its scans.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "aziende/aziende.hpp"
#include "support/pagina_prova.hpp"

namespace velocarta::aziende {
namespace {

// Running text of a decision: a legal form or a leading form every few lines.
constexpr std::array<std::string_view, 42> TESTO_CORRENTE{
    "Die",
    "Beschwerdeführerin",
    "hat",
    "am",
    "12.",
    "März",
    "2024",
    "mit",
    "der",
    "Muster",
    "Bau",
    "AG",
    "einen",
    "Vertrag",
    "über",
    "die",
    "Lieferung",
    "von",
    "Baustoffen",
    "geschlossen.",
    "Gemäss",
    "Art.",
    "12",
    "Abs.",
    "2",
    "OR",
    "ist",
    "die",
    "Stiftung",
    "Sonnenhalde",
    "nicht",
    "Partei",
    "des",
    "Verfahrens",
    "vor",
    "dem",
    "Bezirksgericht",
    "Zürich,",
    "wie",
    "die",
    "Vorinstanz",
    "festhielt.",
};
// Every third word a legal form, a leading form, a number or a list comma: every rule scans.
constexpr std::array<std::string_view, 23> FORME_OVUNQUE{
    "Die",      "Muster",  "Bau",    "AG",       "hat",         "am",   "12.",  "März",
    "2024",     "mit",     "der",    "Stiftung", "Sonnenhalde", "und",  "Beta", "GmbH",
    "Vertrag,", "Zürich.", "Banque", "de",       "la",          "Gare", "SA",
};

template <std::size_t N>
prova::PaginaProva pagina_densa(const std::array<std::string_view, N>& parole) {
    prova::PaginaProva pagina(0, 8.0, 11.0);  // an A4 page of small print
    std::size_t n = 0;
    for (int riga = 0; riga < 70; ++riga) {
        std::string testo;
        for (int parola = 0; parola < 14; ++parola) {
            if (!testo.empty()) testo.push_back(' ');
            testo.append(parole[n++ % parole.size()]);
        }
        pagina.riga(testo, 40);
    }
    return pagina;
}

template <std::size_t N>
void misura(benchmark::State& stato, const std::array<std::string_view, N>& parole) {
    const auto pagina = pagina_densa(parole);
    const auto righe = pagina.righe();
    std::vector<testo::Entita> entita;
    for (auto _ : stato) {
        entita.clear();
        rileva_aziende(righe, righe.size(), entita);
        benchmark::DoNotOptimize(entita.data());
    }
    stato.counters["entita"] = static_cast<double>(entita.size());
    stato.SetItemsProcessed(stato.iterations() * static_cast<std::int64_t>(righe.size()));
}

void BM_RilevaAziendeTestoCorrente(benchmark::State& stato) {
    misura(stato, TESTO_CORRENTE);
}
BENCHMARK(BM_RilevaAziendeTestoCorrente)->Unit(benchmark::kMicrosecond);

void BM_RilevaAziendeFormeOvunque(benchmark::State& stato) {
    misura(stato, FORME_OVUNQUE);
}
BENCHMARK(BM_RilevaAziendeFormeOvunque)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velocarta::aziende
