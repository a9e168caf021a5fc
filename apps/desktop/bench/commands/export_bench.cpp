// `export_document` of a 10-page text document at 200 dpi, the whole road of a request (dispatch,
// the checks, the proposal, the save dialog's hop to the main thread and back, the export core
// under the session lock, the second inspection, the batch hand-over with a batch of 200 rows,
// the report), against the export core alone on the same session and against poppler's
// pdftoppm -r 200 with img2pdf making a PDF of its pages. The difference between the first two
// is what the command itself costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "blocco/blocco.hpp"
#include "commands/export_naming.hpp"
#include "comune/sessione_bench.hpp"
#include "esportazione/ispezione_struttura.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "lib/lib.hpp"
#include "pdfium/document.hpp"
#include "pdfium/library.hpp"
#include "redazione/esporta.hpp"
#include "runtime/coda_apertura.hpp"
#include "shell/recording_shell.hpp"
#include "support/pdf_fixture.hpp"
#include "support/richiesta_prova.hpp"
#include "testo/uuid.hpp"

namespace {

using namespace velocarta;

constexpr std::uint32_t PAGINE = 10;
constexpr std::uint32_t DPI = 200;
constexpr int RIGHE = 50;

// Baseline of a line, measured from the bottom of the page: 790 for the first and 79.5 for the
// fiftieth. The text and the redactions both use it, so they move together.
double y_riga(int riga) {
    return 790 - 14.5 * riga;
}

std::string documento_di_testo() {
    std::vector<fixture::PaginaFixture> elenco;
    for (std::uint32_t p = 0; p < PAGINE; ++p) {
        std::string contenuto;
        for (int riga = 0; riga < RIGHE; ++riga) {
            contenuto += fixture::testo_in(
                60, y_riga(riga),
                "Il signor Hans Muster, nato il 12.03.1961, abita in Via Roma 12, 6900 Lugano.",
                11);
        }
        elenco.push_back(fixture::PaginaFixture{.contenuto = contenuto});
    }
    return fixture::pdf_semplice(elenco);
}

// The document analysed: one name found on every line, covered; a batch of 200 rows of other
// documents, with the terms of their names.
struct Documento {
    // The order of the members matters. stati is initialised from stato and blocco, which must
    // therefore come before it, and since destruction runs backwards the folder goes last, after
    // the dispatcher and the states.
    fixture::CartellaTemporanea cartella;
    std::shared_ptr<state::AppState> stato = state::app_state_new();
    std::shared_ptr<blocco::Blocco> blocco = std::make_shared<blocco::Blocco>();
    std::shared_ptr<shell::RecordingShell> shell = std::make_shared<shell::RecordingShell>();
    runtime::ManagedStates stati{
        stato, blocco,
        std::make_shared<ingresso::StatoIngresso>(std::string("nessuna cartella di istanza")),
        std::make_shared<runtime::CodaApertura>()};
    std::unique_ptr<lib::Dispatcher> dispatcher;
    testo::Uuid id{};
    bool aperto = false;

    // Every failure returns early and leaves aperto false, which the benchmarks check before they
    // use anything else here. aperto is set only once the session, the batch and the dispatcher
    // are all in place.
    Documento() {
        if (!pdf::load_pdfium_library()) return;
        const auto percorso = cartella / "Ricorso Hans Muster.pdf";
        fixture::scrivi_file(percorso, documento_di_testo());
        auto documento = pdf::open_pdf_file(percorso);
        if (!documento) return;
        auto registrato = state::register_document_session(*stato, std::move(*documento), percorso);
        if (!registrato) return;
        id = *registrato;
        {
            state::SessionLock sessioni(*stato);
            auto& sessione = *sessioni.data().find(id);
            sessione.detection_state = state::StatoRilevazione::conclusa;
            for (std::uint32_t p = 0; p < PAGINE; ++p) {
                for (int riga = 0; riga < RIGHE; ++riga) {
                    // Turns the baseline into a rectangle measured from the top of the page, 9
                    // points above the baseline and 2 below. The first line gives 842 - 790 - 9 =
                    // 43, so 43 to 54; the next starts at 57.5, so neighbours do not overlap.
                    // Fifty lines on ten pages make 500 redactions.
                    const double y = 842 - y_riga(riga) - 9;
                    bench::copri_nome(sessione, p, {96, y, 160, y + 11}, "Hans Muster");
                }
            }
        }
        // Only the rows are made, not the files their paths name. Each row brings a term of its
        // own, so the proposal has as many different batch terms as there are rows.
        for (std::uint32_t riga = 0; riga < blocco::MAX_RIGHE; ++riga) {
            blocco::RigaBlocco r;
            r.id = riga + 1;
            r.nome = "Atto " + std::to_string(riga) + ".pdf";
            r.stato = blocco::StatoRiga::fermo;
            r.percorso = cartella / r.nome;
            r.termini_nome = {{0, "Persona " + std::to_string(riga)}};
            blocco->dati.righe.push_back(std::move(r));
        }
        dispatcher = std::make_unique<lib::Dispatcher>(stati, lib::command_table());
        aperto = true;
    }
};

// Built by the first benchmark that asks for it and shared by the others. Each asks before its
// loop, so the setup is not timed.
Documento& documento() {
    static Documento uno;
    return uno;
}

void BM_ExportCore(benchmark::State& bench) {
    auto& d = documento();
    if (!d.aperto) return bench.SkipWithError("the document cannot be opened");
    // The lock is held only to collect these, so the loop times the core without any locking. The
    // pointers reach into the session, which must stay open and in place until the loop ends; only
    // the path is copied.
    const pdf::PdfDocument* pdf = nullptr;
    const estrazione_parole::ExtraWords* parole = nullptr;
    const std::vector<redazione::Redaction>* redazioni = nullptr;
    std::filesystem::path originale;
    {
        state::SessionLock sessioni(*d.stato);
        const auto& sessione = *sessioni.data().find(d.id);
        pdf = &sessione.pdf;
        parole = &sessione.ocr_words;
        redazioni = &sessione.redactions;
        originale = sessione.path;
    }
    for (auto _ : bench) {
        // Every iteration gives the same target, so from the second one on a file already stands
        // there.
        auto esito = redazione::export_redacted_pdf(*pdf, *parole, originale, *redazioni, DPI, {},
                                                    d.cartella / "nucleo.pdf");
        if (!esito) return bench.SkipWithError("the export failed");
    }
    bench::chiudi_prima_della_fine<documento>();
    // Pages of all iterations together, which kIsRate divides by the elapsed time. UseRealTime
    // makes that wall time, so waiting and work on other threads count as well.
    bench.counters["pagine_al_secondo"] =
        benchmark::Counter(static_cast<double>(PAGINE) * static_cast<double>(bench.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportCore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportDocumentCommand(benchmark::State& bench) {
    auto& d = documento();
    if (!d.aperto) return bench.SkipWithError("the document cannot be opened");
    // The resolution is written out here and again in the pdftoppm command, so a change of DPI has
    // to be made in both or the cases no longer compare.
    const std::string payload =
        R"({"documentId":")" + testo::testo_uuid(d.id) + R"(","dpi":200,"lingua":"it"})";
    for (auto _ : bench) {
        // One answer is queued for each request, before it is sent, because the command asks the
        // save dialog for its target.
        d.shell->queue_dialog_answer(std::vector<shell::ChosenEntry>{d.cartella / "comando.pdf"});
        auto prova = prova::richiesta("export_document", nlohmann::json::parse(payload),
                                      runtime::AppHandle{d.shell, d.stati});
        if (!lib::invoke_handler(*d.dispatcher, prova.request)) {
            return bench.SkipWithError("export_document is not registered");
        }
        // Waits for the answer, so the iteration covers the request from dispatch to report.
        const auto risposta = prova.answer.get();
        // Anything but a JSON answer ends the benchmark, with the answer's own text as the
        // message, or "bytes" when it has none.
        if (!std::holds_alternative<runtime::JsonAnswer>(risposta)) {
            return bench.SkipWithError(runtime::answer_json(risposta).value_or("bytes").c_str());
        }
    }
    bench::chiudi_prima_della_fine<documento>();
    bench.counters["pagine_al_secondo"] =
        benchmark::Counter(static_cast<double>(PAGINE) * static_cast<double>(bench.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportDocumentCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts of the command around the core, each alone: the second inspection of a published
// file of the ten pages, and the proposal (the batch terms of 200 rows, the name cleaned of them
// and of the document's findings).
void BM_SecondInspection(benchmark::State& bench) {
    auto& d = documento();
    if (!d.aperto) return bench.SkipWithError("the document cannot be opened");
    const auto pubblicato = d.cartella / "ispezionato.pdf";
    {
        state::SessionLock sessioni(*d.stato);
        const auto& sessione = *sessioni.data().find(d.id);
        if (!redazione::export_redacted_pdf(sessione.pdf, sessione.ocr_words, sessione.path,
                                            sessione.redactions, DPI, {}, pubblicato)) {
            return bench.SkipWithError("the export failed");
        }
    }
    for (auto _ : bench) {
        auto rapporto = esportazione::inspect_pdf_structure(pubblicato);
        if (!rapporto) return bench.SkipWithError("the inspection failed");
        benchmark::DoNotOptimize(rapporto);
    }
    bench::chiudi_prima_della_fine<documento>();
}
BENCHMARK(BM_SecondInspection)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Proposal(benchmark::State& bench) {
    auto& d = documento();
    if (!d.aperto) return bench.SkipWithError("the document cannot be opened");
    for (auto _ : bench) {
        // Collected anew in every iteration, so the time includes the walk over the batch rows as
        // well as the cleaning of the name.
        const auto termini = commands::batch_name_terms(*d.blocco);
        auto proposta = commands::export_default_name(*d.stato, d.id, "-redatto", "it", termini);
        if (!proposta) return bench.SkipWithError("no proposal");
        benchmark::DoNotOptimize(proposta);
    }
}
BENCHMARK(BM_Proposal)->Unit(benchmark::kMillisecond)->UseRealTime();

// Rendering with poppler and wrapping the page images into a PDF: a raster-only PDF made by
// common tools, without redactions or checks.
void BM_PdftoppmImg2pdf(benchmark::State& bench) {
    // Only img2pdf is looked for in advance. A missing pdftoppm shows up in the loop, where the
    // command returns a non-zero status.
    if (std::system("command -v img2pdf >/dev/null 2>&1") != 0) {
        return bench.SkipWithError("img2pdf is not installed");
    }
    fixture::CartellaTemporanea cartella;
    const auto originale = cartella / "dieci.pdf";
    fixture::scrivi_file(originale, documento_di_testo());
    const std::string pagine = (cartella / "pagina").string();
    // The quotes close before -*.png so that the shell expands the pattern while blanks in the
    // folder's path stay protected. pdftoppm pads the page numbers, 01 to 10, so the expansion
    // lists the pages in order.
    const std::string comando = "pdftoppm -r 200 -png '" + originale.string() + "' '" + pagine +
                                "' && img2pdf '" + pagine + "'-*.png -o '" +
                                (cartella / "poppler.pdf").string() + "'";
    // Each iteration also pays for starting a shell and both programs. They run as child
    // processes, whose work this process's CPU time would miss, hence UseRealTime below.
    for (auto _ : bench) {
        if (std::system(comando.c_str()) != 0) return bench.SkipWithError("pdftoppm or img2pdf");
    }
    bench.counters["pagine_al_secondo"] =
        benchmark::Counter(static_cast<double>(PAGINE) * static_cast<double>(bench.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PdftoppmImg2pdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
