// The export of a 10-page text document at the three resolutions the interface offers, with
// pages per second and the process's peak memory; the peak memory of exports of 1 to 80 pages
// at 300 dpi, which should not grow with the page count (run one case per process,
// --benchmark_filter=Esporta/150$, EsportaPagine/80 and so on, to read its own peak); and the
// export with one, four and a worker a core against the routes outside this program that turn
// every page into pixels too, in the same iterations.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "pdfium/document.hpp"
#include "redazione/esporta.hpp"
#include "support/campionatore.hpp"
#include "support/pdf_fixture.hpp"

namespace {

using namespace velocarta;

std::string documento_di_testo(int pagine) {
    std::vector<fixture::PaginaFixture> elenco;
    for (int p = 0; p < pagine; ++p) {
        std::string contenuto;
        for (int riga = 0; riga < 50; ++riga) {
            // Baselines go from 790 down to 790 - 14.5 * 49 = 79.5; nomi_su_ogni_riga repeats this
            // spacing, so a change here must be made there too.
            contenuto += fixture::testo_in(
                60, 790 - 14.5 * riga,
                "Il signor Hans Muster, nato il 12.03.1961, abita in Via Roma 12, 6900 Lugano.",
                11);
        }
        elenco.push_back(fixture::PaginaFixture{.contenuto = contenuto});
    }
    return fixture::pdf_semplice(elenco);
}

// Linux gives ru_maxrss in KiB, hence the division. It is a high-water mark for the whole process
// and never falls, so a small case run after a large one reports the large one's peak.
double picco_mib() {
    rusage uso{};
    ::getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

// Two detected names on every line of every page.
std::vector<redazione::Redaction> nomi_su_ogni_riga(std::uint32_t pagine) {
    std::vector<redazione::Redaction> redazioni;
    for (std::uint32_t p = 0; p < pagine; ++p) {
        for (int riga = 0; riga < 50; ++riga) {
            // Text is placed from the bottom of the 842-point page, the rectangles from its top.
            // The first baseline at 790 is 52 from the top; taking off 9 gives a box from 43 to
            // 54, which covers the letters above the baseline and a little below it. The last
            // line's box starts at 753.5.
            const double y = 842 - (790 - 14.5 * riga) - 9;
            redazione::Redaction r;
            r.page = p;
            r.rect = {96, y, 160, y + 11};
            redazioni.push_back(r);
        }
    }
    return redazioni;
}

// Pages scanned at 200 dpi: a picture of grey noise over the whole page, with a name on it.
std::string documento_scansionato(int pagine) {
    fixture::CostruttorePdf costruttore;
    costruttore.riserva();
    costruttore.riserva();
    std::vector<fixture::PaginaFixture> elenco;
    // A4, 210 x 297 mm, at 200 dpi: 1654 x 2339 pixels, one grey byte each, about 3.9 MB a page
    // before any compression.
    constexpr std::uint32_t lato_x = 1654;
    constexpr std::uint32_t lato_y = 2339;
    std::vector<std::uint8_t> pixel(std::size_t{lato_x} * lato_y);
    // A fixed start gives the same noise on every run. The sequence carries on from page to page,
    // so the pictures differ from each other.
    std::uint32_t seme = 1;
    for (int p = 0; p < pagine; ++p) {
        for (auto& valore : pixel) {
            seme = seme * 1664525U + 1013904223U;
            // The shift keeps the top five bits, 0 to 31, so values lie between 200 and 231 and
            // fit a byte. The low bits of such a generator repeat after short periods and would
            // draw patterns instead of noise.
            valore = static_cast<std::uint8_t>(200 + (seme >> 27));
        }
        // The picture is added before its page is described, because the page's resources need the
        // object number returned here. Every page calls its picture Im1, each pointing at its own
        // object.
        const int immagine = fixture::aggiungi_immagine_grigia(costruttore, lato_x, lato_y, pixel);
        elenco.push_back(
            {.contenuto = fixture::disegna_immagine("Im1", 0, 0, 595, 842) +
                          fixture::testo_in(72, 700, "Il signor Hans Muster abita a Lugano."),
             .risorse_extra = "/XObject << /Im1 " + std::to_string(immagine) + " 0 R >>"});
    }
    return fixture::pdf_semplice(elenco, "", std::move(costruttore));
}

// The common body of Esporta and EsportaPagine. The fixture, the open document and the redactions
// are prepared once; the loop times the export alone, writing to the same output path each time.
void esporta(benchmark::State& stato, std::uint32_t pagine, std::uint32_t dpi) {
    fixture::CartellaTemporanea cartella;
    const auto originale = cartella / "originale.pdf";
    fixture::scrivi_file(originale, documento_di_testo(static_cast<int>(pagine)));
    auto documento = pdf::open_pdf_file(originale);
    if (!documento) {
        stato.SkipWithError("cannot open the fixture");
        return;
    }
    const auto redazioni = nomi_su_ogni_riga(pagine);
    for (auto _ : stato) {
        auto esito = redazione::export_redacted_pdf(*documento, {}, originale, redazioni, dpi, {},
                                                    cartella / "redatto.pdf");
        if (!esito) stato.SkipWithError(esportazione::messaggio(esito.error()).c_str());
    }
    // kIsRate divides the total by the elapsed time, which is wall time under UseRealTime: 10
    // pages over 5 iterations in 4 seconds give 12.5 pages a second.
    stato.counters["pagine_al_secondo"] =
        benchmark::Counter(static_cast<double>(pagine) * static_cast<double>(stato.iterations()),
                           benchmark::Counter::kIsRate);
    stato.counters["picco_MiB"] = picco_mib();
}

void Esporta(benchmark::State& stato) {
    esporta(stato, 10, static_cast<std::uint32_t>(stato.range(0)));
}
BENCHMARK(Esporta)->Arg(150)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

void EsportaPagine(benchmark::State& stato) {
    esporta(stato, static_cast<std::uint32_t>(stato.range(0)), 300);
}
// The argument is the page count. Iterations(1) pins each case to a single export, however short
// it is.
BENCHMARK(EsportaPagine)
    ->Arg(1)
    ->Arg(10)
    ->Arg(40)
    ->Arg(80)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

using Orologio = std::chrono::steady_clock;

// The steady clock never goes backwards, so a change of the system time cannot distort a
// measurement.
double secondi_da(Orologio::time_point inizio) {
    return std::chrono::duration<double>(Orologio::now() - inizio).count();
}

// Reads the bytes unchanged, in binary mode; a file that cannot be opened comes back as an empty
// string.
std::string contenuto_di(const std::filesystem::path& percorso) {
    std::ifstream file(percorso, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The document exported with one, four and a worker a core, then by poppler's pdftoppm at the same
// resolution with img2pdf, then by mat2 (which renders at a resolution of its own), all in every
// iteration. Args: 0 the 10-page text document, 1 four scanned pages; the resolution.
void EsportaAConfronto(benchmark::State& stato) {
    const bool scansione = stato.range(0) == 1;
    const auto dpi = static_cast<std::uint32_t>(stato.range(1));
    const std::uint32_t pagine = scansione ? 4 : 10;
    fixture::CartellaTemporanea cartella;
    const auto originale = cartella / "originale.pdf";
    fixture::scrivi_file(originale, scansione ? documento_scansionato(static_cast<int>(pagine))
                                              : documento_di_testo(static_cast<int>(pagine)));
    auto documento = pdf::open_pdf_file(originale);
    if (!documento) {
        stato.SkipWithError("cannot open the fixture");
        return;
    }
    // The scanned document is exported with no redactions, so that case measures the handling of
    // full-page pictures alone.
    const auto redazioni =
        scansione ? std::vector<redazione::Redaction>{} : nomi_su_ogni_riga(pagine);
    // Paths are in single quotes for the shell, but the pattern /pagina-*.png stays outside them,
    // or it would not be expanded. pdftoppm pads page numbers to equal width, so the sorted names
    // follow page order; && runs img2pdf only if the rendering succeeded.
    const std::string pixel = "pdftoppm -r " + std::to_string(dpi) + " -png '" +
                              originale.string() + "' '" + (cartella / "pagina").string() +
                              "' && img2pdf '" + cartella.percorso().string() +
                              "'/pagina-*.png -o '" + (cartella / "pixel.pdf").string() + "'";
    fixture::scrivi_file(cartella / "mat2.pdf", contenuto_di(originale));
    const std::string mat2 = "mat2 '" + (cartella / "mat2.pdf").string() + "' >/dev/null";

    // The position here is the index used throughout: runs 0, 1 and 2 fill the same slots of tempi
    // and picchi, while tempi[3] and tempi[4] belong to the two outside routes.
    const std::size_t lavoratori_per_corsa[3] = {1, 4, sistema::lavoratori_predefiniti()};
    double tempi[5] = {};
    fixture::Picchi picchi[3];
    for (auto _ : stato) {
        for (int i = 0; i < 3; ++i) {
            const std::size_t lavoratori = lavoratori_per_corsa[i];
            fixture::Campionatore campionatore;
            // The clock starts after the sampler is built and is read before ferma(), so setting
            // up and stopping the sampler stay out of the time.
            const auto inizio = Orologio::now();
            auto esito = redazione::export_redacted_pdf(
                *documento, {}, originale, redazioni, dpi, {},
                cartella / ("redatto-" + std::to_string(i) + ".pdf"), {.lavoratori = lavoratori});
            tempi[i] += secondi_da(inizio);
            const auto visti = campionatore.ferma();
            // Times are summed over the iterations, to be averaged later, while for memory the
            // highest reading is kept.
            picchi[i].processo_mib = std::max(picchi[i].processo_mib, visti.processo_mib);
            if (!esito) {
                stato.SkipWithError(esportazione::messaggio(esito.error()).c_str());
                return;
            }
        }
        // The number of workers must not change the output: the three files are compared byte for
        // byte, outside the timed stretches, and a difference ends the benchmark before the
        // counters are set.
        const std::string uno = contenuto_di(cartella / "redatto-0.pdf");
        if (uno != contenuto_di(cartella / "redatto-1.pdf") ||
            uno != contenuto_di(cartella / "redatto-2.pdf")) {
            stato.SkipWithError("one, four and a worker a core wrote different files");
            return;
        }
        auto inizio = Orologio::now();
        if (std::system(pixel.c_str()) != 0) stato.SkipWithError("pdftoppm + img2pdf failed");
        tempi[3] += secondi_da(inizio);
        // Removed before the clock restarts, so the deletion is charged to neither route. On the
        // first iteration there is nothing to remove, which is not an error.
        std::filesystem::remove(cartella / "mat2.cleaned.pdf");
        inizio = Orologio::now();
        if (std::system(mat2.c_str()) != 0) stato.SkipWithError("mat2 failed");
        tempi[4] += secondi_da(inizio);
    }
    const auto n = static_cast<double>(stato.iterations());
    stato.counters["s_1_lavoratore"] = tempi[0] / n;
    stato.counters["s_4_lavoratori"] = tempi[1] / n;
    stato.counters["s_tutti_lavoratori"] = tempi[2] / n;
    // A page count below the worker count caps the figure: 16 workers on the 10-page document are
    // reported as 10.
    stato.counters["lavoratori_tutti"] =
        static_cast<double>(std::min<std::size_t>(lavoratori_per_corsa[2], pagine));
    stato.counters["s_pdftoppm_img2pdf"] = tempi[3] / n;
    stato.counters["s_mat2"] = tempi[4] / n;
    // Ratios of sums over the same iterations, so n cancels out: 12 s with one worker and 4 s with
    // four give 3. The other three ratios also take the four-worker run as their base; in the
    // contro_ ones, above 1 means the outside route was slower.
    stato.counters["accelerazione"] = tempi[0] / tempi[1];
    stato.counters["accelerazione_tutti"] = tempi[1] / tempi[2];
    stato.counters["contro_pixel"] = tempi[3] / tempi[1];
    stato.counters["contro_mat2"] = tempi[4] / tempi[1];
    stato.counters["picco_1_MiB"] = picchi[0].processo_mib;
    stato.counters["picco_4_MiB"] = picchi[1].processo_mib;
    stato.counters["picco_tutti_MiB"] = picchi[2].processo_mib;
}
// Each case is a document kind and a resolution. Three fixed iterations mean nine exports and
// three runs of each outside route per case.
BENCHMARK(EsportaAConfronto)
    ->Args({0, 200})
    ->Args({0, 300})
    ->Args({1, 200})
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The reference: poppler rendering the same file to PNG at 300 dpi.
void PdftoppmPng300(benchmark::State& stato) {
    fixture::CartellaTemporanea cartella;
    const auto originale = cartella / "dieci.pdf";
    fixture::scrivi_file(originale, documento_di_testo(10));
    const std::string comando = "pdftoppm -r 300 -png '" + originale.string() + "' '" +
                                (cartella / "pagina").string() + "'";
    for (auto _ : stato) {
        // The time includes starting the shell and the program, which the exports measured in this
        // process do not pay.
        if (std::system(comando.c_str()) != 0) stato.SkipWithError("pdftoppm failed");
    }
    stato.counters["pagine_al_secondo"] = benchmark::Counter(
        10.0 * static_cast<double>(stato.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PdftoppmPng300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
