// The identifier classifier over a mixed list of 10,000 candidates, as the identifier pass of a
// page hands them over: mostly ordinary words and numbers, with identifiers of every kind among
// them. The counter "allocazioni" is the heap allocations per candidate.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "validators/classificatore.hpp"
#include "validators/conta_allocazioni.hpp"

namespace {

constexpr std::string_view CAMPIONI[] = {
    // Running text and numbers that are no identifier.
    "Gesuchsteller",
    "vom",
    "Rechtsbegehren",
    "Tribunale",
    "2024",
    "12.03.2024",
    "Art.",
    "Abs.",
    "3",
    "CHF",
    "1'250.00",
    "Seite",
    "ZGB",
    "Urteil",
    "BGE",
    "145",
    "III",
    "Bern,",
    "Muster",
    "recourant",
    "(Beilage",
    "4A_123/2023",
    "Nr.",
    "que",
    "della",
    "0.5",
    "100%",
    "Fr.",
    "Gerichtspräsident",
    "Dossier",
    // Identifiers of every rule.
    "anna.muster@example.ch",
    "CH44 3199 9123 0008 8901 2",
    "CH93 0076 2011 6238 5295 7",
    "DE89 3704 0044 0532 0130 00",
    "756.1234.5678.97",
    "123.45.678.901",
    "CHE-109.179.325 MWST",
    "CH 7075 1234 5690",
    "4111 1111 1111 1111",
    "GE 1.234 CD",
    "ZH 12345",
    "079 123 45 67",
    "+41 79 123 45 67",
    "079.123.45.67",
    "8001",
    "CH-1000",
    "8000",
    // Near misses.
    "CH94 0076 2011 6238 5295 7",
    "756.1234.5678.98",
    "4111 1111 1111 1112",
    "023 123 45 67",
    "9659",
};

std::vector<std::string> candidati() {
    constexpr std::size_t numero = 10'000;
    std::vector<std::string> lista;
    lista.reserve(numero);
    for (std::size_t i = 0; i < numero; ++i)
        lista.emplace_back(CAMPIONI[(i * 7) % std::size(CAMPIONI)]);
    return lista;
}

void BM_ValidatePatterns(benchmark::State& stato) {
    const auto lista = candidati();
    std::size_t prima = 0;
    std::size_t riconosciuti = 0;
    for (auto _ : stato) {
        prima = allocazioni_finora();
        riconosciuti = 0;
        for (const auto& candidato : lista) {
            auto risultato = velocarta::validators::validate_patterns(candidato);
            riconosciuti += risultato.has_value();
            benchmark::DoNotOptimize(risultato);
        }
    }
    const auto per_giro = allocazioni_finora() - prima;
    stato.SetItemsProcessed(static_cast<std::int64_t>(stato.iterations() * lista.size()));
    stato.counters["allocazioni"] =
        static_cast<double>(per_giro) / static_cast<double>(lista.size());
    stato.counters["riconosciuti"] = static_cast<double>(riconosciuti);
}
BENCHMARK(BM_ValidatePatterns)->Unit(benchmark::kMicrosecond);

}  // namespace
