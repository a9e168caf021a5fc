// The analysis of a document against the same work done by hand in the same iteration, so the
// ratio holds on a loaded machine: a scanned page against one raw Tesseract pass over its 300-dpi
// image; a text page with a stamp against its rendering plus the OCR that reads its drawn part;
// a 20-page text document, per page, with the peak memory of the process and of Tesseract; and
// 20- and 40-page text documents and a 6-page scan with four pages and with a page a core in
// flight, side by side in each iteration, with the cores they keep busy and the peaks of memory
// and of Tesseract processes at once; and the peaks of memory of 120 large pages, and of a long
// real document when one is named, with a page a core and as on a machine of 64 cores, within
// the memory budget.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analyze_document.hpp"
#include "analysis/memoria_in_volo.hpp"
#include "ocr/ocr.hpp"
#include "ocr/posti_tesseract.hpp"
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
            [&, misura](const ocr::OcrInput& input, const ocr::OpzioniOcr& opzioni) {
                return misura(tempi.ocr, [&] { return reali.ocr(input, opzioni); });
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
                     const ocr::OpzioniOcr&) -> std::expected<ocr::OcrResult, pdf::PdfEngineError> {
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

// CPU time of this process and of the children it has reaped (its Tesseract processes).
double secondi_cpu() {
    double totale = 0;
    for (const int chi : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage uso{};
        getrusage(chi, &uso);
        for (const timeval& t : {uso.ru_utime, uso.ru_stime})
            totale += static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    }
    return totale;
}

// One analysis of the document with `in_volo` pages in flight.
struct Corsa {
    double s = 0;    // wall time
    double cpu = 0;  // CPU time of the process and its Tesseract processes
    fixture::Picchi picchi;
    std::string stato;  // the review state, ids masked
};

std::optional<Corsa> corri(Documento& d, const analysis::AnalysisServices& servizi,
                           std::size_t in_volo, benchmark::State& stato) {
    // Memory the previous run freed goes back to the system, so each run's peak is its own.
    malloc_trim(0);
    Corsa corsa;
    fixture::Campionatore campionatore;
    const double cpu = secondi_cpu();
    const auto inizio = Orologio::now();
    const auto esito = analysis::analyze_document(
        *d.stato, d.id, analysis::ProgressSlot::document_screen, servizi, in_volo);
    corsa.s = secondi(Orologio::now() - inizio);
    corsa.cpu = secondi_cpu() - cpu;
    corsa.picchi = campionatore.ferma();
    if (!esito) {
        stato.SkipWithError(analysis::messaggio(esito.error()).c_str());
        return std::nullopt;
    }
    corsa.stato = stato_senza_id(*d.stato, d.id);
    return corsa;
}

// Args: the document (0 twenty born-digital pages of running text, 1 six scanned pages, 2 forty
// born-digital pages) and the OCR (0 real, 1 muted). Each iteration analyses it with four pages in
// flight, then with a page a core, compares the two review states, and measures what raw
// Tesseract readings gain side by side at that moment, four and a core's worth, to read the
// speed-up against. Wall time, cores busy (CPU time of the process and its Tesseract processes
// over wall time), the peaks of memory (the process, its Tesseract processes, both at one look)
// and of Tesseract processes at once, for each; then the memory one more page in flight takes in
// the process, and one Tesseract process.
void BM_PagineInVolo(benchmark::State& stato) {
    Documento d;
    auto costruttore = prova::costruttore_documento();
    std::vector<fixture::PaginaFixture> pagine;
    const bool scansione = stato.range(0) == 1;
    const int quante = scansione ? 6 : stato.range(0) == 2 ? 40 : 20;
    for (int i = 0; i < quante; ++i) {
        pagine.push_back(scansione ? prova::pagina_scansionata(costruttore, prova::testo_denso())
                                   : fixture::PaginaFixture{
                                         .contenuto = prova::contenuto(prova::testo_denso())});
    }
    if (!apri(d, fixture::pdf_semplice(pagine, "", std::move(costruttore)))) {
        stato.SkipWithError("the document does not open");
        return;
    }
    const std::size_t in_volo[2] = {4, sistema::lavoratori_predefiniti()};
    const bool muta = stato.range(1) == 1;
    const auto servizi = muta ? ocr_muta() : analysis::real_analysis_services();
    const auto input = rendi(d.pdf);
    if (!input) {
        stato.SkipWithError("the page does not render");
        return;
    }
    Corsa somma[2];
    double guadagno[2] = {};
    bool identici = true;
    for (auto _ : stato) {
        std::string stati[2];
        for (int i = 0; i < 2; ++i) {
            const auto corsa = corri(d, servizi, in_volo[i], stato);
            if (!corsa) return;
            somma[i].s += corsa->s;
            somma[i].cpu += corsa->cpu;
            auto& picchi = somma[i].picchi;
            picchi.processo_mib = std::max(picchi.processo_mib, corsa->picchi.processo_mib);
            picchi.tesseract = std::max(picchi.tesseract, corsa->picchi.tesseract);
            picchi.tesseract_mib = std::max(picchi.tesseract_mib, corsa->picchi.tesseract_mib);
            picchi.insieme_mib = std::max(picchi.insieme_mib, corsa->picchi.insieme_mib);
            stati[i] = corsa->stato;
        }
        identici = identici && stati[0] == stati[1];
        if (!muta) {
            for (int i = 0; i < 2; ++i) guadagno[i] += guadagno_tesseract(*input, in_volo[i]);
        }
    }
    const auto n = static_cast<double>(stato.iterations());
    const char* nomi[2] = {"4", "tutti"};
    for (int i = 0; i < 2; ++i) {
        const std::string nome = nomi[i];
        const auto& picchi = somma[i].picchi;
        stato.counters["s_" + nome] = somma[i].s / n;
        stato.counters["nuclei_" + nome] = somma[i].cpu / somma[i].s;
        stato.counters["picco_" + nome + "_MiB"] = picchi.insieme_mib;
        stato.counters["processo_" + nome + "_MiB"] = picchi.processo_mib;
        stato.counters["tesseract_" + nome] = static_cast<double>(picchi.tesseract);
        stato.counters["tesseract_" + nome + "_MiB"] = picchi.tesseract_mib;
        if (!muta) stato.counters["guadagno_tesseract_" + nome] = guadagno[i] / n;
    }
    // Pages in flight for real: never more than the document has.
    const auto effettive = [&](std::size_t richieste) {
        return static_cast<double>(std::min<std::size_t>(richieste, pagine.size()));
    };
    const double in_piu = effettive(in_volo[1]) - effettive(in_volo[0]);
    stato.counters["in_volo_tutti"] = effettive(in_volo[1]);
    stato.counters["limite_tesseract"] = static_cast<double>(ocr::posti_tesseract().limite());
    stato.counters["accelerazione"] = somma[0].s / somma[1].s;
    if (in_piu > 0) {
        stato.counters["MiB_per_pagina_in_volo"] =
            (somma[1].picchi.processo_mib - somma[0].picchi.processo_mib) / in_piu;
    }
    if (somma[1].picchi.tesseract > 0) {
        stato.counters["MiB_per_tesseract"] =
            somma[1].picchi.tesseract_mib / static_cast<double>(somma[1].picchi.tesseract);
    }
    stato.counters["identici"] = identici ? 1 : 0;
}

// A picture that fills a page: light grey shading with darker discs and bands, as a scanned
// figure or a photograph behind the text, so Tesseract sees a picture and the text over it.
std::vector<std::uint8_t> figura(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> pixel(std::size_t{w} * h);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            int grigio =
                200 + static_cast<int>(40 * x / w) + static_cast<int>((x * 7 + y * 13) % 17);
            const int dx = static_cast<int>(x % 300) - 150;
            const int dy = static_cast<int>(y % 300) - 150;
            if (dx * dx + dy * dy < 90 * 90) grigio -= 60;
            if ((y / 40) % 9 == 0) grigio -= 30;
            pixel[std::size_t{y} * w + x] = static_cast<std::uint8_t>(std::clamp(grigio, 0, 255));
        }
    }
    return pixel;
}

// A sound peak of this process's memory: the kernel's high-water mark, reset before each run.
void azzera_picco() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
double picco_vmhwm_mib() {
    std::ifstream status("/proc/self/status");
    for (std::string riga; std::getline(status, riga);) {
        if (riga.rfind("VmHWM:", 0) == 0) return std::stod(riga.substr(6)) / 1024;
    }
    return 0;
}

// The document of 120 A3 pages, each a full-page picture under 55 lines of dense text.
bool apri_pagine_con_figura(Documento& d) {
    auto costruttore = prova::costruttore_documento();
    constexpr std::uint32_t W = 1400;
    constexpr std::uint32_t H = 1980;
    const auto pixel = figura(W, H);
    const int oggetto = fixture::aggiungi_immagine_grigia(costruttore, W, H, pixel);
    std::vector<fixture::PaginaFixture> pagine;
    for (int i = 0; i < 120; ++i) {
        fixture::PaginaFixture pagina{.larghezza = 842, .altezza = 1191};
        pagina.risorse_extra = "/XObject << /Fig " + std::to_string(oggetto) + " 0 R >>";
        pagina.contenuto = fixture::disegna_immagine("Fig", 0, 0, 842, 1191) +
                           prova::contenuto(prova::testo_denso(-279, 55, 11));
        pagine.push_back(std::move(pagina));
    }
    return apri(d, fixture::pdf_semplice(pagine, "", std::move(costruttore)));
}

// A long real document named by VELOCARTA_DOCUMENTO_LUNGO (a thesis of a hundred pages with
// figures, say); none when the variable is not set.
std::optional<std::string> documento_lungo() {
    const char* percorso = std::getenv("VELOCARTA_DOCUMENTO_LUNGO");
    if (percorso == nullptr || *percorso == '\0') return std::nullopt;
    return std::string(percorso);
}

bool apri_file(Documento& d, const std::string& percorso) {
    auto sessione = pdf::open_pdf_file(percorso);
    if (!sessione) return false;
    auto id = state::register_document_session(*d.stato, std::move(*sessione), percorso);
    if (!id) return false;
    d.id = *id;
    return true;
}

// Resident memory of this process now, in MiB.
double residente_mib() {
    std::ifstream status("/proc/self/status");
    for (std::string riga; std::getline(status, riga);) {
        if (riga.rfind("VmRSS:", 0) == 0) return std::stod(riga.substr(6)) / 1024;
    }
    return 0;
}

// Args: the document (0 the 120 A3 pages above, 1 the long document of VELOCARTA_DOCUMENTO_LUNGO,
// skipped when it is not set) and the cores (0 a page a core, 1 as on a machine of 64 cores: 64
// pages in flight and 64 Tesseract slots), analysed with the memory budget of this machine. Each
// iteration gives the wall and CPU time (the process and its Tesseract processes), what the
// process held before the run, the peaks of the process (sampled, and the kernel's high-water
// mark) and of its Tesseract processes (their resident memory summed at each look, and the sum
// of each one's own peak), the most Tesseract processes at once, and whether the findings are
// those of the other runs of the same document.
void BM_MemoriaInVolo(benchmark::State& stato) {
    static std::map<std::int64_t, std::string> riferimenti;  // review states, ids masked
    Documento d;
    const bool reale = stato.range(0) == 1;
    if (reale) {
        const auto percorso = documento_lungo();
        if (!percorso) {
            stato.SkipWithError("VELOCARTA_DOCUMENTO_LUNGO names no document");
            return;
        }
        if (!apri_file(d, *percorso)) {
            stato.SkipWithError("the document does not open");
            return;
        }
    } else if (!apri_pagine_con_figura(d)) {
        stato.SkipWithError("the document does not open");
        return;
    }
    const bool sessantaquattro = stato.range(1) == 1;
    const std::size_t nuclei = sessantaquattro ? 64 : sistema::lavoratori_predefiniti();
    const std::size_t limite_prima = ocr::posti_tesseract().limite();
    ocr::posti_tesseract().imposta_limite(nuclei);
    const std::uint64_t budget = analysis::budget_memoria(analysis::memoria_disponibile());
    fixture::Picchi picchi;
    double hwm = 0;
    double prima = 0;
    double secondi_totali = 0;
    double cpu_totale = 0;
    bool identici = true;
    for (auto _ : stato) {
        malloc_trim(0);
        azzera_picco();
        prima = std::max(prima, residente_mib());
        fixture::Campionatore campionatore;
        const double cpu = secondi_cpu();
        const auto inizio = Orologio::now();
        const auto esito =
            analysis::analyze_document(*d.stato, d.id, analysis::ProgressSlot::document_screen,
                                       analysis::real_analysis_services(), nuclei, budget);
        secondi_totali += secondi(Orologio::now() - inizio);
        cpu_totale += secondi_cpu() - cpu;
        const auto visti = campionatore.ferma();
        hwm = std::max(hwm, picco_vmhwm_mib());
        picchi.processo_mib = std::max(picchi.processo_mib, visti.processo_mib);
        picchi.tesseract = std::max(picchi.tesseract, visti.tesseract);
        picchi.tesseract_mib = std::max(picchi.tesseract_mib, visti.tesseract_mib);
        picchi.tesseract_picchi_mib =
            std::max(picchi.tesseract_picchi_mib, visti.tesseract_picchi_mib);
        picchi.insieme_mib = std::max(picchi.insieme_mib, visti.insieme_mib);
        if (!esito) {
            ocr::posti_tesseract().imposta_limite(limite_prima);
            stato.SkipWithError(analysis::messaggio(esito.error()).c_str());
            return;
        }
        const std::string revisione = stato_senza_id(*d.stato, d.id);
        auto& riferimento = riferimenti[stato.range(0)];
        if (riferimento.empty()) riferimento = revisione;
        identici = identici && revisione == riferimento;
    }
    ocr::posti_tesseract().imposta_limite(limite_prima);
    const auto n = static_cast<double>(stato.iterations());
    stato.counters["s"] = secondi_totali / n;
    stato.counters["cpu_s"] = cpu_totale / n;
    stato.counters["nuclei"] = static_cast<double>(nuclei);
    stato.counters["budget_MiB"] = static_cast<double>(budget) / (1024.0 * 1024.0);
    stato.counters["prima_MiB"] = prima;
    stato.counters["processo_MiB"] = picchi.processo_mib;
    stato.counters["processo_vmhwm_MiB"] = hwm;
    stato.counters["tesseract"] = static_cast<double>(picchi.tesseract);
    stato.counters["tesseract_MiB"] = picchi.tesseract_mib;
    stato.counters["tesseract_picchi_MiB"] = picchi.tesseract_picchi_mib;
    stato.counters["insieme_MiB"] = picchi.insieme_mib;
    stato.counters["insieme_picchi_MiB"] = hwm + picchi.tesseract_picchi_mib;
    stato.counters["identici"] = identici ? 1 : 0;
}

BENCHMARK(BM_MemoriaInVolo)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK(BM_PagineInVolo)
    ->Args({0, 0})
    ->Args({2, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_PaginaScansionata)->Unit(benchmark::kSecond)->Iterations(2)->Repetitions(5);
BENCHMARK(BM_PaginaConTimbro)->Unit(benchmark::kSecond)->Iterations(2)->Repetitions(5);
BENCHMARK(BM_VentiPagineDiTesto)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

}  // namespace
