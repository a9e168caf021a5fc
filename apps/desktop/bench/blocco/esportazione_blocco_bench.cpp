// The batch export of 20 prepared ten-page documents at 200 dpi, against the export core run on
// the same 20 documents one after the other, as the document screen would. Both count pages per
// second and report the process's peak memory; run them in one process for the rates and one
// case per process (--benchmark_filter=EsportazioneBlocco or EsportazioneSingola) to read each
// case's own peak.
//
// The rows are prepared the way the preparation leaves them (session open, analysis concluded,
// selection frozen, fingerprints taken), with 50 redactions a page made directly instead of by
// the analysis, whose minutes of OCR would say nothing about the export.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "blocco/esportazione_blocco.hpp"
#include "blocco/impronte.hpp"
#include "ingresso/percorsi.hpp"
#include "pdfium/document.hpp"
#include "redazione/esporta.hpp"
#include "support/pdf_fixture.hpp"

namespace {

using namespace velocarta;
namespace fs = std::filesystem;

constexpr int DOCUMENTI = 20;
constexpr int PAGINE = 10;
constexpr int RIGHE = 50;
constexpr std::uint32_t DPI = 200;

std::string documento_di_testo() {
    std::vector<fixture::PaginaFixture> elenco;
    for (int p = 0; p < PAGINE; ++p) {
        std::string contenuto;
        for (int riga = 0; riga < RIGHE; ++riga) {
            contenuto += fixture::testo_in(
                60, 790 - 14.5 * riga,
                "Il signor Hans Muster, nato il 12.03.1961, abita in Via Roma 12, 6900 Lugano.",
                11);
        }
        elenco.push_back(fixture::PaginaFixture{.contenuto = contenuto});
    }
    return fixture::pdf_semplice(elenco);
}

// Two detected names on every line, as automatic redactions.
std::vector<state::Redaction> redazioni() {
    std::vector<state::Redaction> elenco;
    for (std::uint32_t p = 0; p < PAGINE; ++p) {
        for (int riga = 0; riga < RIGHE; ++riga) {
            const double y = 842 - (790 - 14.5 * riga) - 9;
            state::Redaction r;
            r.id.uuid = testo::nuovo_uuid_v4();
            r.page = p;
            r.rect = {96, y, 160, y + 11};
            r.source = redazione::OrigineRedazione::automatica;
            elenco.push_back(r);
        }
    }
    return elenco;
}

double picco_mib() {
    rusage uso{};
    ::getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

// The 20 files, written once for the whole run.
struct Banco {
    Banco() {
        const auto testo = documento_di_testo();
        for (int d = 0; d < DOCUMENTI; ++d) {
            file.push_back(cartella / fmt::format("Pratica {:02}.pdf", d));
            fixture::scrivi_file(file.back(), testo);
        }
        fs::create_directory(cartella / "uscita");
    }
    fixture::CartellaTemporanea cartella;
    std::vector<fs::path> file;
};

const Banco& banco() {
    static const Banco b;
    return b;
}

// Opens every file into a session with its redactions; answers the document ids.
std::vector<testo::Uuid> apri(state::AppState& stato) {
    std::vector<testo::Uuid> ids;
    for (const auto& percorso : banco().file) {
        auto documento = pdf::open_pdf_file(percorso);
        if (!documento) return {};
        auto id = state::register_document_session(stato, std::move(*documento), percorso);
        if (!id) return {};
        state::SessionLock sezione(stato);
        auto& sessione = *sezione.data().find(*id);
        sessione.redactions = redazioni();
        sessione.detection_state = state::StatoRilevazione::conclusa;
        ids.push_back(*id);
    }
    return ids;
}

// The batch as the preparation leaves it: every row ready, its fingerprints taken.
void prepara(state::AppState& stato, blocco::Blocco& lotto, const fs::path& destinazione) {
    lotto.dati = {};
    lotto.dati.cartella = destinazione;
    lotto.dati.selezione_congelata = state::Selezione{};
    const auto ids = apri(stato);
    for (std::size_t d = 0; d < ids.size(); ++d) {
        blocco::RigaBlocco riga;
        riga.id = static_cast<std::uint32_t>(d);
        riga.nome = banco().file[d].filename().string();
        riga.percorso = banco().file[d];
        riga.stato = blocco::StatoRiga::pronto;
        riga.id_documento = ids[d];
        riga.pagine = PAGINE;
        riga.impronta_file = blocco::file_fingerprint(riga.percorso, riga.identita);
        state::SessionLock sezione(stato);
        riga.impronta_revisione = blocco::review_fingerprint(*sezione.data().find(ids[d]));
        lotto.dati.righe.push_back(std::move(riga));
    }
}

void conta(benchmark::State& stato) {
    stato.counters["pagine_al_secondo"] = benchmark::Counter(
        static_cast<double>(DOCUMENTI * PAGINE) * static_cast<double>(stato.iterations()),
        benchmark::Counter::kIsRate);
    stato.counters["picco_MiB"] = picco_mib();
}

void EsportazioneBlocco(benchmark::State& stato) {
    auto app = state::app_state_new();
    blocco::Blocco lotto;
    blocco::RichiestaEsportazione richiesta{.ids = {},
                                            .ids_avviso = {},
                                            .dpi = DPI,
                                            .suffisso = "-redatto",
                                            .lingua = "it",
                                            .ora_locale = "2026-03-05 0907"};
    for (std::uint32_t d = 0; d < DOCUMENTI; ++d) richiesta.ids.push_back(d);
    const auto destinazione = banco().cartella / "uscita";
    for (auto _ : stato) {
        stato.PauseTiming();
        prepara(*app, lotto, destinazione);
        stato.ResumeTiming();
        auto esito = blocco::batch_export_job(lotto, *app, {}, richiesta, state::Selezione{});
        if (!esito) {
            stato.SkipWithError("the batch export was refused");
            return;
        }
        for (const auto& riga : esito->righe) {
            if (riga.stato != blocco::StatoRiga::esportato) {
                const std::string motivo(riga.errore ? riga.errore->testo()
                                                     : "a row was not exported");
                stato.SkipWithError(motivo.c_str());
                return;
            }
        }
        stato.PauseTiming();
        ingresso::remove_path(*lotto.dati.sottocartella);
        stato.ResumeTiming();
    }
    conta(stato);
}
BENCHMARK(EsportazioneBlocco)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void EsportazioneSingola(benchmark::State& stato) {
    auto app = state::app_state_new();
    const auto ids = apri(*app);
    if (ids.size() != DOCUMENTI) {
        stato.SkipWithError("cannot open the documents");
        return;
    }
    const auto destinazione = banco().cartella / "uscita";
    for (auto _ : stato) {
        for (std::size_t d = 0; d < ids.size(); ++d) {
            state::SessionLock sezione(*app);
            const auto& sessione = *sezione.data().find(ids[d]);
            auto esito = redazione::export_redacted_pdf(
                sessione.pdf, sessione.ocr_words, sessione.path, sessione.redactions, DPI, {},
                destinazione / fmt::format("{:02}-redatto.pdf", d));
            if (!esito) {
                stato.SkipWithError(esportazione::messaggio(esito.error()).c_str());
                return;
            }
        }
    }
    conta(stato);
}
BENCHMARK(EsportazioneSingola)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
