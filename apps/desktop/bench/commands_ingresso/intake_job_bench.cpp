// A folder of 200 PDFs of 1 to 5 MB (sizes drawn once, about 600 MB in all) taken in as a new
// batch by the intake job: the walk, the SHA-256 of every file and the 200 rows. Time per job,
// and the peak memory of a process that runs one job (measured in a child, whose high-water
// mark holds only the job's own work), beside that of a child that does nothing. The files are
// read from the page cache: they were just written.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <variant>

#include "blocco/blocco.hpp"
#include "commands_ingresso/intake_job.hpp"
#include "comune/cartella_bench.hpp"
#include "ingresso/cartella_istanza.hpp"
#include "ingresso/percorsi.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "state/state.hpp"
#include "support/pdf_fixture.hpp"

namespace {

using namespace velocarta;
namespace fs = std::filesystem;

constexpr int DOCUMENTI = 200;

const bench::CartellaBench cartella("velocarta-bench-lavoro-");

using bench::picco_in_figlio;

// Each PDF holds one stream of random bytes (as a scan's image data would be) of its size.
struct Documenti {
    Documenti() {
        std::mt19937_64 caso(17);
        std::uniform_int_distribution<std::size_t> dimensione(1'000'000, 5'000'000);
        fs::create_directories(cartella_documenti);
        for (int i = 0; i < DOCUMENTI; ++i) {
            std::string dati(dimensione(caso) & ~std::size_t{7}, '\0');
            for (std::size_t j = 0; j < dati.size(); j += 8) {
                const std::uint64_t parola = caso();
                std::memcpy(dati.data() + j, &parola, 8);
            }
            fixture::CostruttorePdf costruttore;
            costruttore.riserva();  // 1: catalog
            costruttore.riserva();  // 2: page tree
            const int pagina =
                costruttore.aggiungi("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>");
            costruttore.aggiungi_stream("/Type /XObject /Subtype /Image /Width 1 /Height 1", dati);
            costruttore.imposta(1, "<< /Type /Catalog /Pages 2 0 R >>");
            costruttore.imposta(
                2, "<< /Type /Pages /Kids [" + std::to_string(pagina) + " 0 R] /Count 1 >>");
            char nome[32];
            std::snprintf(nome, sizeof nome, "Sentenza %03d.pdf", i);
            const std::string pdf = costruttore.costruisci(1);
            fixture::scrivi_file(cartella_documenti / nome, pdf);
            byte += pdf.size();
        }
    }
    fs::path cartella_documenti = cartella.percorso / "Fascicolo";
    std::uint64_t byte = 0;
};
const Documenti& documenti() {
    static const Documenti fatti;
    return fatti;
}

struct Stati {
    Stati()
        : ingresso([] {
              std::variant<ingresso::RegistroIstanza, std::string> istanza = std::string("-");
              if (auto registro = ingresso::create_instance_folder(cartella.percorso / "istanze")) {
                  istanza = std::move(*registro);
              }
              return std::make_unique<ingresso::StatoIngresso>(std::move(istanza));
          }()) {}
    std::unique_ptr<ingresso::StatoIngresso> ingresso;
    std::shared_ptr<state::AppState> stato = state::app_state_new();
    blocco::Blocco blocco;

    bool prendi(const fs::path& percorso) {
        const auto esito = commands_ingresso::intake_job(
            *ingresso, *stato, blocco, {percorso}, ingresso::ModoIngresso::blocco_nuovo, "it");
        return esito && esito->blocco && esito->blocco->righe.size() == DOCUMENTI;
    }
};

void BM_CartellaInBlocco(benchmark::State& stato) {
    const Documenti& fatti = documenti();
    Stati stati;
    for (auto _ : stato) {
        if (!stati.prendi(fatti.cartella_documenti)) stato.SkipWithError("cartella non presa");
    }
    stato.counters["documenti"] = DOCUMENTI;
    stato.counters["MB"] = static_cast<double>(fatti.byte) / 1e6;
    stato.counters["MB_al_s"] = benchmark::Counter(static_cast<double>(fatti.byte) / 1e6,
                                                   benchmark::Counter::kIsIterationInvariantRate);
    stato.counters["picco_MiB"] = picco_in_figlio([&fatti] {
        Stati nel_figlio;
        (void)nel_figlio.prendi(fatti.cartella_documenti);
    });
    stato.counters["picco_processo_vuoto_MiB"] = picco_in_figlio([] {});
}
BENCHMARK(BM_CartellaInBlocco)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
