// Loading a vocabulary the size of the name model's (250,000 pieces, generated here with the
// oracle fixture's character map and pipeline) and encoding 10,000 words one at a time, as the
// model's windows do.
#include "tokenizer/tokenizer.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velocarta::tokenizer {
namespace {

// VELOCARTA_TEST_DIR has to be defined by the build.
const std::filesystem::path CARTELLA_FIXTURE =
    std::filesystem::path(VELOCARTA_TEST_DIR) / "fixtures";

std::string leggi(const std::filesystem::path& percorso) {
    std::ifstream file(percorso, std::ios::binary);
    std::ostringstream contenuto;
    contenuto << file.rdbuf();
    return contenuto.str();
}

// Used as the 30 digits of a number system, so each entry must be distinct. They are strings
// because letters such as "ä" take more than one byte in UTF-8.
constexpr std::string_view ALFABETO[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "l",
                                         "m", "n", "o", "p", "r", "s", "t", "u", "v", "z",
                                         "ä", "ö", "ü", "é", "è", "à", "ç", "ß", "k", "w"};
// The full vocabulary size, with "<unk>" and the single letters included: ids run from 0 to
// 249,999, and PEZZI itself is the first free one.
constexpr std::size_t PEZZI = 250'000;

// Keeps the fixture's JSON and replaces just the vocabulary, the unknown id and the added tokens.
std::string vocabolario_grande() {
    nlohmann::json file = nlohmann::json::parse(leggi(CARTELLA_FIXTURE / "tokenizer.json"));
    nlohmann::json vocabolario = nlohmann::json::array();
    // An entry's position is its id, so "<unk>" has to come first to match the unk_id of 0 set
    // below.
    vocabolario.push_back({"<unk>", 0.0});
    // Every letter alone, then distinct runs of two letters or more (the numbers from 30 written in
    // base 30), half of them word starts.
    for (const auto lettera : ALFABETO) vocabolario.push_back({std::string(lettera), -8.0});
    for (std::size_t i = std::size(ALFABETO); vocabolario.size() < PEZZI; ++i) {
        std::string pezzo = i % 2 == 0 ? "\u2581" : "";
        // Writes the lowest digit first: 30 gives "ab", with the word-start mark as it is even,
        // and 31 gives "bb" without it. Starting at 30 means at least two letters, so no run
        // repeats a single letter; the last number, 249,998, needs four.
        for (std::size_t n = i; n > 0; n /= std::size(ALFABETO))
            pezzo += ALFABETO[n % std::size(ALFABETO)];
        // Spreads the scores from -1.0 down to -10.972, repeating after 9973 numbers.
        const float punteggio = -1.0F - static_cast<float>(i % 9973) / 1000.0F;
        vocabolario.push_back({pezzo, static_cast<double>(punteggio)});
    }
    file["model"]["vocab"] = vocabolario;
    file["model"]["unk_id"] = 0;
    nlohmann::json aggiunti = nlohmann::json::array();
    // Iterates over copies, so the new ids reach the file only through aggiunti. The two markers
    // move to 250,000 and 250,001, right behind the vocabulary; added tokens other than these and
    // "<unk>" are dropped.
    for (auto token : file["added_tokens"]) {
        if (token["content"] == "<unk>") aggiunti.push_back(token);
        if (token["content"] == "<<ENT>>" || token["content"] == "<<SEP>>") {
            token["id"] = token["content"] == "<<ENT>>" ? PEZZI : PEZZI + 1;
            aggiunti.push_back(token);
        }
    }
    file["added_tokens"] = aggiunti;
    return file.dump();
}

const std::string& json_grande() {
    // Built on the first call and shared by both benchmarks that need it, which call it before
    // their timed loops.
    static const std::string json = vocabolario_grande();
    return json;
}

void CaricaVocabolario250000(benchmark::State& stato) {
    const std::string& json = json_grande();
    for (auto _ : stato) {
        // The tokenizer is destroyed at the end of each iteration, so its teardown counts too.
        auto tokenizer = carica_tokenizer(json);
        if (!tokenizer) {
            stato.SkipWithError(messaggio(tokenizer.error()).c_str());
            return;
        }
        benchmark::DoNotOptimize(tokenizer->dimensione_vocabolario());
    }
    stato.counters["byte_json"] = static_cast<double>(json.size());
}
// The count is fixed at five instead of being chosen by the library.
BENCHMARK(CaricaVocabolario250000)->Unit(benchmark::kMillisecond)->Iterations(5);

void Codifica10000Parole(benchmark::State& stato) {
    auto tokenizer = carica_tokenizer(json_grande());
    if (!tokenizer) {
        stato.SkipWithError(messaggio(tokenizer.error()).c_str());
        return;
    }
    std::vector<std::string> parole;
    std::istringstream elenco(leggi(CARTELLA_FIXTURE / "parole.txt"));
    for (std::string riga; std::getline(elenco, riga);) parole.push_back(riga);
    std::vector<std::string> diecimila;
    // Repeats the word list from its start until there are 10,000 entries.
    for (std::size_t i = 0; diecimila.size() < 10'000; ++i)
        diecimila.push_back(parole[i % parole.size()]);
    // Sums the sizes of the encodings over all iterations; using the sum after the loop keeps the
    // encoding work from being optimised away.
    std::size_t id = 0;
    for (auto _ : stato) {
        for (const auto& parola : diecimila) {
            auto codificata = tokenizer->encode(parola);
            if (!codificata) {
                stato.SkipWithError(messaggio(codificata.error()).c_str());
                return;
            }
            id += codificata->size();
        }
    }
    benchmark::DoNotOptimize(id);
    stato.SetItemsProcessed(static_cast<std::int64_t>(stato.iterations()) * 10'000);
}
BENCHMARK(Codifica10000Parole)->Unit(benchmark::kMillisecond);

// Needs no tokenizer, just the text. The word list is appended whole until the page has at least
// 20,000 bytes, so the exact size depends on the fixture and is reported as bytes processed.
void ParoleModelloDiUnaPagina(benchmark::State& stato) {
    std::string pagina;
    const std::string parole = leggi(CARTELLA_FIXTURE / "parole.txt");
    while (pagina.size() < 20'000) pagina += parole;
    for (auto _ : stato) benchmark::DoNotOptimize(parole_modello(pagina).size());
    stato.SetBytesProcessed(static_cast<std::int64_t>(stato.iterations() * pagina.size()));
}
BENCHMARK(ParoleModelloDiUnaPagina)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velocarta::tokenizer
