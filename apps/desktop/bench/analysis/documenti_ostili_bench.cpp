// Hostile pages through the whole analysis, with the stand-in Tesseract: a page of many short
// words each drawn on its own, a page of many label lines, and a scanned page whose reading
// answers tens of thousands of rows. The time should grow with the page's content, not with its
// square: compare the figures of the sizes four times apart. Last, the peak memory and time of
// tiny files that once took gigabytes or minutes, each analysed by velocarta-analizza in a
// process of its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analyze_document.hpp"
#include "support/documenti_analisi.hpp"
#include "support/documenti_campione.hpp"
#include "support/pdf_fixture.hpp"

namespace {

using namespace velocarta;
using Orologio = std::chrono::steady_clock;

constexpr const char* PAROLE[] = {"Gericht", "Rekurrent", "Entscheid", "vom",      "betreffend",
                                  "Mario",   "Rossi",     "Zug",       "tribunal", "du",
                                  "Art.",    "CHF",       "Lugano",    "e"};

// `quante` short words in lines of forty, each word a text object of its own, in a size that
// fits them all on an A4 page.
std::string parole_sparse(int quante) {
    const int righe = (quante + 39) / 40;
    const double corpo = std::min(6.0, 800.0 / righe);
    std::string contenuto = "BT /F1 " + fixture::numero_pdf(corpo) + " Tf\n";
    for (int k = 0; k < quante; ++k) {
        const int riga = k / 40;
        const double x = 10 + (k % 40) * corpo * 2.4;
        contenuto += "1 0 0 1 " + fixture::numero_pdf(x) + " " +
                     fixture::numero_pdf(820 - riga * corpo) + " Tm (" +
                     PAROLE[static_cast<std::size_t>(k) % std::size(PAROLE)] + ") Tj\n";
    }
    return contenuto + "ET\n";
}

// `quante` lines of one label each, down an A4 page.
std::string etichette(int quante) {
    const double passo = 820.0 / quante;
    std::string contenuto = "BT /F1 " + fixture::numero_pdf(std::min(10.0, passo)) + " Tf\n";
    for (int k = 0; k < quante; ++k)
        contenuto +=
            "1 0 0 1 20 " + fixture::numero_pdf(830 - k * passo) + " Tm (Aktenzeichen:) Tj\n";
    return contenuto + "ET\n";
}

// Black and white stripes a point high over the page: every word box of the stand-in's grid
// holds ink and paper, so its rows go all the way through the reading.
std::string strisce() {
    std::string contenuto = "0 g\n";
    for (double y = 0; y < 842; y += 2)
        contenuto += "0 " + fixture::numero_pdf(y) + " 595 1 re f\n";
    return contenuto;
}

class Variabile {
  public:
    Variabile(const char* nome, const std::string& valore) : nome_(nome) {
        ::setenv(nome, valore.c_str(), 1);
    }
    ~Variabile() { ::unsetenv(nome_); }
    Variabile(const Variabile&) = delete;
    Variabile& operator=(const Variabile&) = delete;

  private:
    const char* nome_;
};

// The analysis of a one-page document of `contenuto`, its seconds counted per run.
void analisi_di(benchmark::State& stato, const std::string& contenuto, long righe_ocr = 0) {
    const Variabile tesseract("VELOCARTA_TESSERACT", VELOCARTA_TESSERACT_FINTO);
    const Variabile righe("TESSERACT_FINTO_RIGHE", std::to_string(righe_ocr));
    const fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(cartella / "pagina.pdf",
                         fixture::pdf_semplice({{.contenuto = contenuto}}));
    double secondi = 0;
    for (auto _ : stato) {
        const auto app = state::app_state_new();
        auto documento = pdf::open_pdf_file(cartella / "pagina.pdf");
        if (!documento) {
            stato.SkipWithError("the document does not open");
            return;
        }
        const auto id =
            state::register_document_session(*app, std::move(*documento), cartella / "pagina.pdf");
        if (!id) {
            stato.SkipWithError("no session");
            return;
        }
        const auto inizio = Orologio::now();
        const auto esito =
            analysis::analyze_document(*app, *id, analysis::ProgressSlot::document_screen);
        secondi += std::chrono::duration<double>(Orologio::now() - inizio).count();
        if (!esito) stato.SkipWithError(analysis::messaggio(esito.error()).c_str());
    }
    stato.counters["s"] = secondi / static_cast<double>(stato.iterations());
}

void BM_ParoleSparse(benchmark::State& stato) {
    analisi_di(stato, parole_sparse(static_cast<int>(stato.range(0))));
}
void BM_RigheDiEtichette(benchmark::State& stato) {
    analisi_di(stato, etichette(static_cast<int>(stato.range(0))));
}
void BM_RigheOcr(benchmark::State& stato) {
    analisi_di(stato, strisce(), static_cast<long>(stato.range(0)));
}

std::string pagina_enorme() {
    return fixture::pdf_semplice(
        {{.larghezza = 14400,
          .altezza = 14400,
          .contenuto = prova::contenuto({{72, 700, "Herr Hans Muster"}})}});
}

// One page whose content stream inflates to a gigabyte.
std::string contenuto_di_un_gigabyte() {
    const auto flate = fixture::flate_riempito("BT /F1 12 Tf 72 700 Td (Hans Muster) Tj ET\n",
                                               std::uint64_t{1} << 30);
    auto costruttore = prova::costruttore_documento();
    const int flusso =
        costruttore.aggiungi("<< /Filter /FlateDecode /Length " + std::to_string(flate.size()) +
                             " >>\nstream\n" + flate + "\nendstream");
    const int pagina =
        costruttore.aggiungi("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " +
                             std::to_string(flusso) + " 0 R >>");
    costruttore.imposta(1, "<< /Type /Catalog /Pages 2 0 R >>");
    costruttore.imposta(2,
                        "<< /Type /Pages /Kids [" + std::to_string(pagina) + " 0 R] /Count 1 >>");
    return costruttore.costruisci(1);
}

// A form-field tree of 26 levels of shared kids: 67 million visits for PDFium's form.
std::string modulo_a_figli_condivisi() {
    return fixture::pdf_campi_condivisi(26);
}

// The peak resident memory of a running process as its status tells it, in KiB; 0 when gone.
long picco_di(pid_t pid) {
    std::FILE* stato = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (stato == nullptr) return 0;
    long kib = 0;
    char riga[256];
    while (std::fgets(riga, sizeof riga, stato) != nullptr) {
        if (std::sscanf(riga, "VmHWM: %ld kB", &kib) == 1) break;
    }
    std::fclose(stato);
    return kib;
}

// velocarta-analizza on one tiny file in a process of its own: its peak resident memory. The
// process's own high-water mark is read while it runs: the one wait4 reports counts the pages of
// this process, which the child shares between fork and exec.
void BM_PiccoFileMinuscolo(benchmark::State& stato, std::string (*pdf)()) {
    const Variabile tesseract("VELOCARTA_TESSERACT", VELOCARTA_TESSERACT_FINTO);
    const fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(cartella / "file.pdf", pdf());
    long picco_kib = 0;
    double secondi = 0;
    for (auto _ : stato) {
        const auto inizio = Orologio::now();
        const pid_t figlio = ::fork();
        if (figlio == 0) {
            const int nulla = ::open("/dev/null", O_WRONLY);
            ::dup2(nulla, STDOUT_FILENO);
            ::dup2(nulla, STDERR_FILENO);
            ::execl(VELOCARTA_ANALIZZA, VELOCARTA_ANALIZZA, (cartella / "file.pdf").c_str(),
                    nullptr);
            ::_exit(127);
        }
        int esito = 0;
        // Read only once the program runs: before its exec the child is a copy of this process.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        while (::waitpid(figlio, &esito, WNOHANG) == 0) {
            picco_kib = std::max(picco_kib, picco_di(figlio));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        secondi += std::chrono::duration<double>(Orologio::now() - inizio).count();
    }
    stato.counters["picco_MiB"] = static_cast<double>(picco_kib) / 1024;
    stato.counters["s"] = secondi / static_cast<double>(stato.iterations());
}

BENCHMARK(BM_ParoleSparse)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(20000)
    ->Unit(benchmark::kSecond)
    ->Iterations(3);
BENCHMARK(BM_RigheDiEtichette)->Arg(2000)->Arg(8000)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_RigheOcr)->Arg(25000)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_PiccoFileMinuscolo, pagina_enorme, &pagina_enorme)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_PiccoFileMinuscolo, contenuto_di_un_gigabyte, &contenuto_di_un_gigabyte)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_PiccoFileMinuscolo, modulo_a_figli_condivisi, &modulo_a_figli_condivisi)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
