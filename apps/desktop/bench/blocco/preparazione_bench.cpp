// The batch preparation as a user starts it: 20 born-digital documents of ten dense pages, and
// 5 scans of four pages. Each run prepares every row from its file (reading, analysis, selection,
// preflight); the counters give the seconds per page, the share of the time spent in the OCR
// (every Tesseract reading, the text pages' drawn-part readings included) and the peak resident
// memory of the process and of the largest Tesseract child. Every text page is read by OCR too
// (its drawn parts), so one run takes minutes: each benchmark runs once. Run one benchmark per
// process (--benchmark_filter) for a peak that belongs to it alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "blocco/preparazione.hpp"
#include "ingresso/documento_ingresso.hpp"
#include "support/documenti_analisi.hpp"
#include "support/pdf_fixture.hpp"

namespace {

using namespace velocarta;
using Orologio = std::chrono::steady_clock;

std::string documento_di_testo(int pagine) {
    std::vector<fixture::PaginaFixture> elenco;
    for (int i = 0; i < pagine; ++i) {
        elenco.push_back({.contenuto = prova::contenuto(prova::testo_denso())});
    }
    return fixture::pdf_semplice(elenco);
}

std::string documento_scansionato(int pagine) {
    auto costruttore = prova::costruttore_documento();
    std::vector<fixture::PaginaFixture> elenco;
    for (int i = 0; i < pagine; ++i) {
        elenco.push_back(prova::pagina_scansionata(costruttore, prova::testo_denso(70, 30, 12)));
    }
    return fixture::pdf_semplice(elenco, "", std::move(costruttore));
}

double secondi(Orologio::duration d) {
    return std::chrono::duration<double>(d).count();
}

long picco_kib(int chi) {
    rusage uso{};
    getrusage(chi, &uso);
    return uso.ru_maxrss;
}

// The real readers, the OCR timed.
analysis::AnalysisServices ocr_cronometrato(double& ocr) {
    const auto& reali = analysis::real_analysis_services();
    auto servizi = reali;
    servizi.ocr = [&ocr, &reali](const ocr::OcrInput& input, const ocr::OpzioniOcr& opzioni) {
        const auto inizio = Orologio::now();
        auto esito = reali.ocr(input, opzioni);
        ocr += secondi(Orologio::now() - inizio);
        return esito;
    };
    return servizi;
}

void prepara(benchmark::State& stato_bench, int documenti, int pagine, bool scansione) {
    fixture::CartellaTemporanea cartella;
    const std::string pdf = scansione ? documento_scansionato(pagine) : documento_di_testo(pagine);
    std::vector<ingresso::DocumentoIngresso> ingressi;
    for (int i = 0; i < documenti; ++i) {
        ingresso::DocumentoIngresso d;
        d.nome = "documento-" + std::to_string(i) + ".pdf";
        d.percorso = cartella / d.nome;
        d.origine = d.nome;
        fixture::scrivi_file(d.percorso, pdf);
        ingressi.push_back(std::move(d));
    }
    double ocr = 0;
    double totale = 0;
    const auto servizi = ocr_cronometrato(ocr);
    for (auto _ : stato_bench) {
        // A fresh batch and fresh sessions every time, made outside the timing.
        auto stato = state::app_state_new();
        auto blocco = std::make_shared<blocco::Blocco>();
        for (std::uint32_t i = 0; i < ingressi.size(); ++i) {
            blocco->dati.righe.push_back(blocco::new_batch_row(ingressi[i], i));
        }
        const runtime::AppHandle app{nullptr, {stato, blocco, nullptr, nullptr}};
        const auto inizio = Orologio::now();
        const auto vista = blocco::batch_prepare_worker({}, blocco, *stato, app, servizi);
        const double tempo = secondi(Orologio::now() - inizio);
        totale += tempo;
        stato_bench.SetIterationTime(tempo);
        if (!vista) {
            stato_bench.SkipWithError("the batch is busy");
            return;
        }
        for (const auto& riga : vista->righe) {
            if (riga.stato == blocco::StatoRiga::errore) stato_bench.SkipWithError("a row failed");
        }
    }
    const double pagine_totali =
        static_cast<double>(documenti) * pagine * static_cast<double>(stato_bench.iterations());
    stato_bench.counters["s_per_pagina"] = totale / pagine_totali;
    stato_bench.counters["quota_ocr"] = ocr / totale;
    stato_bench.counters["picco_MiB"] = static_cast<double>(picco_kib(RUSAGE_SELF)) / 1024;
    stato_bench.counters["picco_tesseract_MiB"] =
        static_cast<double>(picco_kib(RUSAGE_CHILDREN)) / 1024;
}

void BM_VentiDocumentiDiDieciPagine(benchmark::State& stato) {
    prepara(stato, 20, 10, false);
}

void BM_CinqueScansioniDiQuattroPagine(benchmark::State& stato) {
    prepara(stato, 5, 4, true);
}

BENCHMARK(BM_VentiDocumentiDiDieciPagine)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_CinqueScansioniDiQuattroPagine)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
