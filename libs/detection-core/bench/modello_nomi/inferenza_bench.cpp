// One 300-word window through the tiny model: the whole call, and the part of it spent outside the
// two runtime runs (word pattern, tokenising, tensors, embedding copies, span scoring). With the
// real model the runs grow by orders of magnitude while the rest stays as measured here.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "modello_nomi/modello_nomi.hpp"
#include "modello_nomi/selezione_span.hpp"
#include "modello_nomi/supporto_modelli.hpp"
#include "tokenizer/tokenizer.hpp"

namespace velocarta::modello_nomi {
namespace {

// 300 words in 30 lines of ten: names, short and long common words, punctuation.
std::string pagina_trecento_parole() {
    const char* parole[] = {"il",         "signor",      "Anna", "Rossi",  "e",
                            "Bernasconi", "domiciliata", "a",    "Lugano", ","};
    std::string testo;
    for (int riga = 0; riga < 30; ++riga) {
        if (riga > 0) testo += '\n';
        for (int i = 0; i < 10; ++i) {
            if (i > 0) testo += ' ';
            testo += parole[i];
        }
    }
    return testo;
}

void BM_FinestraTrecentoParole(benchmark::State& state) {
    auto modello = load_ner_model(prova::modello_buono(), static_cast<unsigned>(state.range(0)));
    if (!modello) {
        state.SkipWithError(messaggio(modello.error()).c_str());
        return;
    }
    const std::string testo = pagina_trecento_parole();
    const auto inizio = (*modello)->tempi();
    const auto orologio = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto spans = (*modello)->riconosci_persone(testo);
        benchmark::DoNotOptimize(spans);
    }
    const double totale =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - orologio).count();
    const auto fine = (*modello)->tempi();
    const double iterazioni = static_cast<double>(state.iterations());
    const double encoder = fine.secondi_encoder - inizio.secondi_encoder;
    const double testa = fine.secondi_testa - inizio.secondi_testa;
    state.counters["encoder_us"] = encoder / iterazioni * 1e6;
    state.counters["testa_us"] = testa / iterazioni * 1e6;
    state.counters["fuori_runtime_us"] = (totale - encoder - testa) / iterazioni * 1e6;
}
BENCHMARK(BM_FinestraTrecentoParole)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_ScegliSpanTrecentoParole(benchmark::State& state) {
    std::vector<float> logit(300 * MAX_LARGHEZZA_SPAN);
    for (std::size_t i = 0; i < logit.size(); ++i) logit[i] = (i % 97 == 0) ? 2.0F : -6.0F;
    for (auto _ : state) {
        auto scelti = scegli_span(logit, 300);
        benchmark::DoNotOptimize(scelti);
    }
}
BENCHMARK(BM_ScegliSpanTrecentoParole)->Unit(benchmark::kMicrosecond);

// The tokenizer's share of the time outside the runtime: the word pattern and one encode per word.
void BM_TokenizzaTrecentoParole(benchmark::State& state) {
    const auto tokenizer =
        tokenizer::carica_tokenizer(prova::leggi_tutto(prova::modello_buono() / "tokenizer.json"));
    if (!tokenizer) {
        state.SkipWithError(tokenizer::messaggio(tokenizer.error()).c_str());
        return;
    }
    const std::string testo = pagina_trecento_parole();
    for (auto _ : state) {
        std::size_t id = 0;
        for (const auto& parola : tokenizer::parole_modello(testo)) {
            const auto pezzi = tokenizer->encode(std::string_view(testo).substr(
                parola.inizio_byte, parola.fine_byte - parola.inizio_byte));
            id += pezzi ? pezzi->size() : 0;
        }
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(BM_TokenizzaTrecentoParole)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velocarta::modello_nomi
