// The analysis of a document against the same work done by hand in the same iteration, so the
// ratio holds on a loaded machine: a scanned page against one raw Tesseract pass over its 300-dpi
// image; a text page with a stamp against its rendering plus the OCR that reads its drawn part;
// a 20-page text document, per page, with the peak memory of the process and of Tesseract; and
// a 20-page text document and a 6-page scan with one page and with min(cores, 4) pages in flight,
// side by side in each iteration, with the peaks of memory and of Tesseract processes at once.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analyze_document.hpp"
#include "ocr/ocr.hpp"
#include "ocr/tesseract.hpp"
#include "pdfium/page.hpp"
#include "pdfium/render.hpp"
#include "review/review_state.hpp"
#include "support/campionatore.hpp"
#include "support/documenti_analisi.hpp"
#include "support/pdf_fixture.hpp"

namespace {

using namespace velocarta;
using Orologio = std::chrono::steady_clock;

double secondi(Orologio::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct Documento {
    std::shared_ptr<state::AppState> stato = state::app_state_new();
    fixture::CartellaTemporanea cartella;
    testo::Uuid id;
    pdf::PdfDocument pdf;  // a second opening, for the work done by hand
};

bool apri(Documento& d, const std::string& contenuto) {
    fixture::scrivi_file(d.cartella / "documento.pdf", contenuto);
    auto sessione = pdf::open_pdf_file(d.cartella / "documento.pdf");
    auto copia = pdf::open_pdf_file(d.cartella / "documento.pdf");
    if (!sessione || !copia) return false;
    d.pdf = std::move(*copia);
    auto id = state::register_document_session(*d.stato, std::move(*sessione),
                                               d.cartella / "documento.pdf");
    if (!id) return false;
    d.id = *id;
    return true;
}

// Where the analysis's time goes: the real services, each call timed.
struct Tempi {
    double ocr = 0;
    double qr = 0;
    double modello = 0;
};

analysis::AnalysisServices cronometrati(Tempi& tempi) {
    const auto& reali = analysis::real_analysis_services();
    const auto misura = [](double& somma, auto&& chiamata) {
        const auto inizio = Orologio::now();
        auto esito = chiamata();
        somma += secondi(Orologio::now() - inizio);
        return esito;
    };
    return {
        .ocr =
            [&, misura](const ocr::OcrInput& input, std::stop_token stop) {
                return misura(tempi.ocr, [&] { return reali.ocr(input, stop); });
            },
        .qr =
            [&, misura](std::vector<testo::ImmagineGrigia> immagini, std::uint32_t pagina, double w,
                        double h) {
                return misura(tempi.qr,
                              [&] { return reali.qr(std::move(immagini), pagina, w, h); });
            },
        .model =
            [&, misura](modello_nomi::StatoNer& ner,
                        const std::vector<testo::ParolaPagina>& parole) {
                return misura(tempi.modello, [&] { return reali.model(ner, parole); });
            },
    };
}

double analizza(Documento& d, benchmark::State& stato, Tempi& tempi) {
    const auto servizi = cronometrati(tempi);
    const auto inizio = Orologio::now();
    const auto esito = analysis::analyze_document(*d.stato, d.id,
                                                  analysis::ProgressSlot::document_screen, servizi);
    const double tempo = secondi(Orologio::now() - inizio);
    if (!esito) stato.SkipWithError(analysis::messaggio(esito.error()).c_str());
    return tempo;
}

void conta_tempi(benchmark::State& stato, const Tempi& tempi, double analisi) {
    const auto n = static_cast<double>(stato.iterations());
    stato.counters["ocr_s"] = tempi.ocr / n;
    stato.counters["qr_s"] = tempi.qr / n;
    stato.counters["resto_s"] = (analisi - tempi.ocr - tempi.qr - tempi.modello) / n;
}

// The page rendered at the analysis's resolution and turned into Tesseract's input.
std::expected<ocr::OcrInput, pdf::PdfEngineError> rendi(const pdf::PdfDocument& pdf) {
    const auto geometria = pdf::page_geometry(pdf, 0);
    if (!geometria) return std::unexpected(geometria.error());
    const double w = pdf::displayed_width(*geometria);
    const double h = pdf::displayed_height(*geometria);
    const auto dpi = analysis::render_resolution(w, h);
    const auto raster = pdf::render_pdf_page(pdf, 0, dpi, pdf::RENDER_ANNOTATIONS);
    if (!raster) return std::unexpected(raster.error());
    return ocr::pgm_from_rgb(*raster, 0, dpi, w, h);
}

void BM_PaginaScansionata(benchmark::State& stato) {
    Documento d;
    auto costruttore = prova::costruttore_documento();
    auto pagina = prova::pagina_scansionata(costruttore, prova::testo_denso());
    if (!apri(d, fixture::pdf_semplice({pagina}, "", std::move(costruttore)))) {
        stato.SkipWithError("the document does not open");
        return;
    }
    const auto input = rendi(d.pdf);
    if (!input) {
        stato.SkipWithError("the page does not render");
        return;
    }
    double analisi = 0;
    double tesseract = 0;
    Tempi tempi;
    for (auto _ : stato) {
        analisi += analizza(d, stato, tempi);
        const auto inizio = Orologio::now();
        benchmark::DoNotOptimize(ocr::run_tesseract(input->pgm, input->dpi, ocr::psm_pagina));
        tesseract += secondi(Orologio::now() - inizio);
    }
    stato.counters["analisi_s"] = analisi / static_cast<double>(stato.iterations());
    stato.counters["tesseract_s"] = tesseract / static_cast<double>(stato.iterations());
    stato.counters["rapporto"] = analisi / tesseract;
    conta_tempi(stato, tempi, analisi);
}

void BM_PaginaConTimbro(benchmark::State& stato) {
    Documento d;
    auto costruttore = prova::costruttore_documento();
    auto pagina = prova::pagina_con_timbro(
        costruttore, prova::testo_denso(70, 30),
        {{8, 46, "EINGANG 15.03.2024", 16}, {8, 26, "Anna Meier", 16}, {8, 6, "8004 Zürich", 16}},
        330, 80, 220, 70);
    if (!apri(d, fixture::pdf_semplice({pagina}, "", std::move(costruttore)))) {
        stato.SkipWithError("the document does not open");
        return;
    }
    double analisi = 0;
    double a_mano = 0;
    double grezzo = 0;
    Tempi tempi;
    for (auto _ : stato) {
        analisi += analizza(d, stato, tempi);
        const auto inizio = Orologio::now();
        const auto input = rendi(d.pdf);
        const auto resa = Orologio::now();
        if (!input) {
            stato.SkipWithError("the page does not render");
            return;
        }
        benchmark::DoNotOptimize(ocr::ocr_page(*input));
        a_mano += secondi(Orologio::now() - inizio);
        const auto prima = Orologio::now();
        benchmark::DoNotOptimize(ocr::run_tesseract(input->pgm, input->dpi, ocr::psm_pagina));
        grezzo += secondi(resa - inizio) + secondi(Orologio::now() - prima);
    }
    const auto n = static_cast<double>(stato.iterations());
    stato.counters["analisi_s"] = analisi / n;
    stato.counters["resa_e_ocr_s"] = a_mano / n;
    stato.counters["rapporto"] = analisi / a_mano;
    stato.counters["resa_e_tesseract_s"] = grezzo / n;
    stato.counters["rapporto_grezzo"] = analisi / grezzo;
    conta_tempi(stato, tempi, analisi);
}

long picco_kib(int chi) {
    rusage uso{};
    getrusage(chi, &uso);
    return uso.ru_maxrss;
}

void BM_VentiPagineDiTesto(benchmark::State& stato) {
    Documento d;
    std::vector<fixture::PaginaFixture> pagine;
    for (int i = 0; i < 20; ++i)
        pagine.push_back({.contenuto = prova::contenuto(prova::testo_denso())});
    if (!apri(d, fixture::pdf_semplice(pagine))) {
        stato.SkipWithError("the document does not open");
        return;
    }
    const long prima = picco_kib(RUSAGE_SELF);
    double analisi = 0;
    Tempi tempi;
    for (auto _ : stato) analisi += analizza(d, stato, tempi);
    stato.counters["s_per_pagina"] = analisi / static_cast<double>(stato.iterations()) / 20;
    stato.counters["picco_MiB"] = static_cast<double>(picco_kib(RUSAGE_SELF)) / 1024;
    stato.counters["picco_prima_MiB"] = static_cast<double>(prima) / 1024;
    stato.counters["picco_tesseract_MiB"] = static_cast<double>(picco_kib(RUSAGE_CHILDREN)) / 1024;
    conta_tempi(stato, tempi, analisi);
}

// The review state with its entity and redaction ids masked.
std::string stato_senza_id(state::AppState& stato, const testo::Uuid& id) {
    state::SessionLock blocco(stato);
    const state::DocumentSession* sessione = blocco.data().find(id);
    if (sessione == nullptr) return {};
    static const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    return std::regex_replace(
        review::serialize_review_state(review::review_state_of(*sessione)).dump(), uuid, "<id>");
}

// An OCR that reads nothing: what is left is the part of a run that Tesseract does not take.
analysis::AnalysisServices ocr_muta() {
    auto servizi = analysis::real_analysis_services();
    servizi.ocr = [](const ocr::OcrInput&,
                     std::stop_token) -> std::expected<ocr::OcrResult, pdf::PdfEngineError> {
        return ocr::OcrResult{};
    };
    return servizi;
}

// What the machine gives side by side at the moment: the time of one raw Tesseract reading of
// the page against as many readings at once as pages go in flight, as a throughput gain (the
// number of readings when nothing else runs, less on a loaded machine).
double guadagno_tesseract(const ocr::OcrInput& input, std::size_t insieme) {
    auto inizio = Orologio::now();
    benchmark::DoNotOptimize(ocr::run_tesseract(input.pgm, input.dpi, ocr::psm_pagina));
    const double uno = secondi(Orologio::now() - inizio);
    inizio = Orologio::now();
    {
        std::vector<std::jthread> letture;
        for (std::size_t i = 0; i < insieme; ++i) {
            letture.emplace_back([&] {
                benchmark::DoNotOptimize(ocr::run_tesseract(input.pgm, input.dpi, ocr::psm_pagina));
            });
        }
    }
    return static_cast<double>(insieme) * uno / secondi(Orologio::now() - inizio);
}

// Args: the document (0 the 20-page text document, 1 six scanned pages) and the OCR (0 real, 1
// muted). Each iteration analyses it with one page in flight, then with as many as the machine
// gives, compares the two review states, and measures what raw Tesseract readings gain side by
// side at that moment, to read the speed-up against.
void BM_PagineInVolo(benchmark::State& stato) {
    Documento d;
    auto costruttore = prova::costruttore_documento();
    std::vector<fixture::PaginaFixture> pagine;
    const bool scansione = stato.range(0) == 1;
    for (int i = 0; i < (scansione ? 6 : 20); ++i) {
        pagine.push_back(scansione ? prova::pagina_scansionata(costruttore, prova::testo_denso())
                                   : fixture::PaginaFixture{
                                         .contenuto = prova::contenuto(prova::testo_denso())});
    }
    if (!apri(d, fixture::pdf_semplice(pagine, "", std::move(costruttore)))) {
        stato.SkipWithError("the document does not open");
        return;
    }
    const std::size_t in_volo[2] = {1, sistema::lavoratori_predefiniti()};
    const auto servizi = stato.range(1) == 1 ? ocr_muta() : analysis::real_analysis_services();
    const auto input = rendi(d.pdf);
    if (!input) {
        stato.SkipWithError("the page does not render");
        return;
    }
    double guadagno = 0;
    double tempi[2] = {};
    fixture::Picchi picchi[2];
    bool identici = true;
    for (auto _ : stato) {
        std::string stati[2];
        for (int i = 0; i < 2; ++i) {
            fixture::Campionatore campionatore;
            const auto inizio = Orologio::now();
            const auto esito = analysis::analyze_document(
                *d.stato, d.id, analysis::ProgressSlot::document_screen, servizi, in_volo[i]);
            tempi[i] += secondi(Orologio::now() - inizio);
            const auto visti = campionatore.ferma();
            picchi[i].processo_mib = std::max(picchi[i].processo_mib, visti.processo_mib);
            picchi[i].tesseract = std::max(picchi[i].tesseract, visti.tesseract);
            picchi[i].tesseract_mib = std::max(picchi[i].tesseract_mib, visti.tesseract_mib);
            if (!esito) {
                stato.SkipWithError(analysis::messaggio(esito.error()).c_str());
                return;
            }
            stati[i] = stato_senza_id(*d.stato, d.id);
        }
        identici = identici && stati[0] == stati[1];
        guadagno += guadagno_tesseract(*input, in_volo[1]);
    }
    const auto n = static_cast<double>(stato.iterations());
    const auto pagine_documento = static_cast<double>(pagine.size());
    stato.counters["in_volo"] = static_cast<double>(in_volo[1]);
    stato.counters["s_1"] = tempi[0] / n;
    stato.counters["s_in_volo"] = tempi[1] / n;
    stato.counters["s_pagina_1"] = tempi[0] / n / pagine_documento;
    stato.counters["s_pagina_in_volo"] = tempi[1] / n / pagine_documento;
    stato.counters["accelerazione"] = tempi[0] / tempi[1];
    stato.counters["picco_1_MiB"] = picchi[0].processo_mib;
    stato.counters["picco_in_volo_MiB"] = picchi[1].processo_mib;
    stato.counters["tesseract_1"] = static_cast<double>(picchi[0].tesseract);
    stato.counters["tesseract_in_volo"] = static_cast<double>(picchi[1].tesseract);
    stato.counters["tesseract_1_MiB"] = picchi[0].tesseract_mib;
    stato.counters["tesseract_in_volo_MiB"] = picchi[1].tesseract_mib;
    stato.counters["identici"] = identici ? 1 : 0;
    stato.counters["guadagno_tesseract"] = guadagno / n;
}

BENCHMARK(BM_PagineInVolo)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_PaginaScansionata)->Unit(benchmark::kSecond)->Iterations(2)->Repetitions(5);
BENCHMARK(BM_PaginaConTimbro)->Unit(benchmark::kSecond)->Iterations(2)->Repetitions(5);
BENCHMARK(BM_VentiPagineDiTesto)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

}  // namespace
