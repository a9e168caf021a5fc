// Our OCR of a page against one raw Tesseract pass over the same image, in the same run: a dense
// typed page, a scanned letter and a scanned page with a Swiss QR-bill. Each case prints the wall
// seconds of both and their ratio (`ratio`, ours over raw; the goal is 1.15 at most), the ratio
// of the passes run one after the other with no QR code given (`ratio_in_fila`), whether both
// read the same (`uguale`), and where the time beyond the raw pass goes. The scans are rendered
// pages made to look scanned: grey paper, noise, a soft edge and specks. The QR-bill page hands
// the OCR the QR code found on the page, as the analysis does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ocr/letture_insieme.hpp"
#include "ocr/ocr.hpp"
#include "ocr/ocr_inchiostro.hpp"
#include "ocr/rilettura.hpp"
#include "ocr/seconde_passate.hpp"
#include "ocr/tesseract.hpp"
#include "pdfium/document.hpp"
#include "pdfium/library.hpp"
#include "pdfium/page.hpp"
#include "pdfium/render.hpp"
#include "qr/qrencode_fixture.hpp"
#include "support/pdf_fixture.hpp"

namespace {

using namespace velocarta;

constexpr std::uint32_t dpi = 300;

std::string riga(double x, double y, std::string_view testo, double dimensione, double grigio = 0) {
    std::ostringstream flusso;
    flusso << grigio << " g " << fixture::testo_in(x, y, testo, dimensione) << " 0 g\n";
    return flusso.str();
}

// About 60 lines of 10-point text: a dense page of a court file.
std::string pagina_densa() {
    constexpr std::string_view frasi[] = {
        "Das Bezirksgericht Zuerich hat in der Sache der Klaegerin gegen den Beklagten "
        "entschieden, dass",
        "la demande est rejetee dans la mesure ou elle est recevable et que les frais sont mis a "
        "la charge",
        "la sentenza impugnata viene confermata e le spese processuali sono poste a carico del "
        "ricorrente,",
        "die Parteientschaedigung wird auf CHF 2'400.00 festgesetzt; Rechtsmittelbelehrung gemaess "
        "Art. 72",
    };
    std::string contenuto;
    for (int i = 0; i < 60; ++i) contenuto += riga(50, 800 - i * 12.5, frasi[i % 4], 9.5);
    return contenuto;
}

// A letter: sender, address block, place and date, subject, a few paragraphs, a signature.
std::string lettera() {
    std::string contenuto;
    contenuto += riga(72, 790, "Advokatur Muster & Partner AG, Bahnhofstrasse 12, 8001 Zuerich", 8);
    contenuto += riga(72, 700, "Herr", 11) + riga(72, 686, "Hans Beispiel", 11) +
                 riga(72, 672, "Seestrasse 44", 11) + riga(72, 658, "6300 Zug", 11);
    contenuto += riga(360, 600, "Zuerich, 14. Maerz 2024", 11);
    contenuto += riga(72, 560, "Betreff: Forderung aus Mietvertrag vom 1. April 2019", 11);
    constexpr std::string_view corpo[] = {
        "Sehr geehrter Herr Beispiel",
        "Namens und im Auftrag unserer Mandantin, der Immobilien Zug AG, teilen wir Ihnen mit,",
        "dass der Mietzins fuer die Monate Januar bis Maerz 2024 noch immer aussteht. Wir bitten",
        "Sie, den Betrag von CHF 7'350.00 innert 30 Tagen auf das Konto CH93 0076 2011 6238 5295 7",
        "zu ueberweisen. Bei Fragen erreichen Sie uns unter 044 123 45 67 oder per E-Mail an",
        "kanzlei@muster-partner.ch. Sollte die Zahlung ausbleiben, werden wir ohne weitere",
        "Ankuendigung die Betreibung einleiten.",
        "Freundliche Gruesse",
    };
    for (std::size_t i = 0; i < std::size(corpo); ++i)
        contenuto += riga(72, 520 - 18.0 * static_cast<double>(i), corpo[i], 11);
    contenuto += "1.2 w 80 330 m 100 360 120 300 150 340 c 170 360 185 310 210 330 c S\n";
    contenuto += riga(72, 300, "Dr. iur. Petra Muster, Rechtsanwaeltin", 11);
    // The recipient's entry stamp, light and small, and a note in the margin.
    contenuto += "0.6 G 1 w 380 640 m 520 640 l 520 700 l 380 700 l h S 0 G\n";
    contenuto += riga(390, 684, "EINGANG", 7, 0.5) + riga(390, 670, "18. Maerz 2024", 6, 0.5) +
                 riga(390, 656, "Ref. 2024/117", 5, 0.6);
    contenuto += riga(470, 300, "Kopie an Klientin", 5, 0.7);
    return contenuto;
}

// The QR code of the bill as filled squares, `lato` points a side, its top-left at (x, y).
std::string codice_qr(double x, double y, double lato, const qr::prova::Moduli& moduli) {
    std::ostringstream flusso;
    const double modulo = lato / static_cast<double>(moduli.size());
    flusso << "0 g\n";
    for (std::size_t r = 0; r < moduli.size(); ++r) {
        for (std::size_t c = 0; c < moduli[r].size(); ++c) {
            if (!moduli[r][c]) continue;
            flusso << x + modulo * static_cast<double>(c) << ' '
                   << y - modulo * static_cast<double>(r + 1) << ' ' << modulo << ' ' << modulo
                   << " re\n";
        }
    }
    flusso << "f\n";
    return flusso.str();
}

// An invoice whose lower third is the payment part of a Swiss QR-bill.
std::string fattura_qr() {
    std::string contenuto;
    contenuto += riga(72, 790, "Elektro Beispiel GmbH, Industriestrasse 7, 3000 Bern", 9);
    contenuto += riga(72, 720, "Rechnung Nr. 2024-0815", 14);
    contenuto += riga(72, 690, "Installation Beleuchtung Treppenhaus, 12 Stunden", 11);
    contenuto += riga(72, 672, "Material gemaess Lieferschein 4711", 11);
    contenuto += riga(400, 640, "Total CHF 1'845.60", 11);
    contenuto += "0.5 w 0 297 m 595 297 l S 178 297 m 178 0 l S\n";
    contenuto += riga(14, 280, "Empfangsschein", 11) + riga(14, 262, "Konto / Zahlbar an", 6) +
                 riga(14, 254, "CH44 3199 9123 0008 8901 2", 8) +
                 riga(14, 245, "Elektro Beispiel GmbH", 8) + riga(14, 200, "Referenz", 6) +
                 riga(14, 192, "21 00000 00003 13947 14300 09017", 8);
    contenuto += riga(190, 280, "Zahlteil", 11);
    contenuto += codice_qr(200, 260, 130,
                           qr::prova::moduli_qr("SPC 0200 1 CH4431999123000889012 S Elektro "
                                                "Beispiel GmbH Industriestrasse 7 3000 Bern CH "
                                                "1845 60 CHF S Hans Beispiel Seestrasse 44 6300 "
                                                "Zug CH QRR 210000000003139471430009017 EPD"));
    contenuto +=
        riga(340, 262, "Konto / Zahlbar an", 6) + riga(340, 254, "CH44 3199 9123 0008 8901 2", 8) +
        riga(340, 245, "Elektro Beispiel GmbH", 8) + riga(340, 200, "Referenz", 6) +
        riga(340, 192, "21 00000 00003 13947 14300 09017", 8) + riga(340, 160, "Zahlbar durch", 6) +
        riga(340, 152, "Hans Beispiel", 8) + riga(340, 144, "Seestrasse 44, 6300 Zug", 8);
    contenuto += riga(190, 110, "Waehrung  Betrag", 6) + riga(190, 100, "CHF  1 845.60", 8);
    return contenuto;
}

pdf::PageRaster rendi(const std::string& contenuto, double& larghezza, double& altezza) {
    if (!pdf::load_pdfium_library()) throw std::runtime_error("PDFium not loadable");
    fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(cartella / "pagina.pdf",
                         fixture::pdf_semplice({fixture::PaginaFixture{.contenuto = contenuto}}));
    auto documento = pdf::open_pdf_file(cartella / "pagina.pdf");
    if (!documento) throw std::runtime_error("fixture not opened");
    const auto geometria = pdf::page_geometry(*documento, 0);
    auto raster = pdf::render_pdf_page(*documento, 0, dpi, pdf::RENDER_ANNOTATIONS);
    if (!geometria || !raster) throw std::runtime_error("fixture not rendered");
    larghezza = pdf::displayed_width(*geometria);
    altezza = pdf::displayed_height(*geometria);
    return std::move(*raster);
}

// Grey paper, noise, a soft edge and specks, the same every run (a fixed generator).
void come_scansione(pdf::PageRaster& raster) {
    std::uint32_t stato = 12345;
    auto caso = [&stato] {
        stato = stato * 1664525u + 1013904223u;
        return stato >> 8;
    };
    const std::uint32_t w = raster.width;
    const std::uint32_t h = raster.height;
    std::vector<std::uint8_t> grigio(std::size_t{w} * h);
    for (std::size_t i = 0; i < grigio.size(); ++i) grigio[i] = raster.pixels[3 * i];
    for (std::uint32_t y = 1; y + 1 < h; ++y) {
        for (std::uint32_t x = 1; x + 1 < w; ++x) {
            const std::size_t i = std::size_t{y} * w + x;
            const int morbido =
                (4 * grigio[i] + grigio[i - 1] + grigio[i + 1] + grigio[i - w] + grigio[i + w]) / 8;
            int v = 28 + morbido * 205 / 255 + static_cast<int>(caso() % 25) - 12;
            if (caso() % 200000 == 0) v = 40;
            v = std::clamp(v, 0, 255);
            for (int c = 0; c < 3; ++c) raster.pixels[3 * i + c] = static_cast<std::uint8_t>(v);
        }
    }
}

ocr::OcrInput prepara(const std::string& contenuto, bool scansione) {
    double larghezza = 0;
    double altezza = 0;
    auto raster = rendi(contenuto, larghezza, altezza);
    if (scansione) come_scansione(raster);
    auto input = ocr::pgm_from_rgb(raster, 0, dpi, larghezza, altezza);
    if (!input) throw std::runtime_error(pdf::messaggio(input.error()));
    return std::move(*input);
}

double secondi_da(std::chrono::steady_clock::time_point inizio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
}

// Where our time beyond the raw pass goes, once per page: the second passes as a whole, the
// montages they read, and the work of our own in them (fitting, regions, montages), timed
// without Tesseract.
void scomponi(benchmark::State& state, const ocr::OcrInput& input, const std::string& prima) {
    const std::uint64_t area = input.larghezza * input.altezza;
    const ocr::VistaGrigia immagine{std::span(input.pgm).last(area), input.larghezza,
                                    input.altezza};
    auto inizio = std::chrono::steady_clock::now();
    const auto esito =
        ocr::seconde_passate(prima, immagine, dpi, ocr::letture_insieme_predefinite());
    state.counters["seconde_passate_s"] = secondi_da(inizio);
    inizio = std::chrono::steady_clock::now();
    const auto inchiostro = ocr::prepara_inchiostro(prima, immagine, dpi);
    const auto deboli = ocr::prepara_rilettura(esito.tsv, immagine, dpi);
    state.counters["nostro_lavoro_s"] = secondi_da(inizio);
    state.counters["montaggi_inchiostro"] = static_cast<double>(inchiostro.montaggi.size());
    state.counters["montaggi_deboli"] = static_cast<double>(deboli.montaggi.size());
}

// Per round: one raw Tesseract pass, our OCR (re-reads at once), and our OCR with the re-reads
// one after the other, whose words and flag must be the same.
void confronta(benchmark::State& state, const ocr::OcrInput& input) {
    double nostra = 0;
    double grezza = 0;
    double in_fila = 0;
    bool uguali = true;
    std::size_t parole = 0;
    for (auto _ : state) {
        auto inizio = std::chrono::steady_clock::now();
        const auto tesseract = ocr::run_tesseract(input.pgm, dpi, ocr::psm_pagina);
        grezza += secondi_da(inizio);
        inizio = std::chrono::steady_clock::now();
        const auto esito = ocr::ocr_page(input);
        nostra += secondi_da(inizio);
        inizio = std::chrono::steady_clock::now();
        const auto come_scritto = ocr::ocr_page(input, {.letture_insieme = 1});
        in_fila += secondi_da(inizio);
        if (!tesseract || !esito || !come_scritto) {
            state.SkipWithError("OCR failed");
            return;
        }
        if (parole == 0) scomponi(state, input, *tesseract);
        uguali = uguali && esito->parole == come_scritto->parole &&
                 esito->inchiostro_non_letto == come_scritto->inchiostro_non_letto;
        parole = esito->parole.size();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["tesseract_s"] = grezza / n;
    state.counters["nostra_s"] = nostra / n;
    state.counters["ratio"] = grezza > 0 ? nostra / grezza : 0;
    state.counters["ratio_in_fila"] = grezza > 0 ? in_fila / grezza : 0;
    state.counters["uguale"] = uguali ? 1 : 0;
    state.counters["parole"] = static_cast<double>(parole);
}

void BM_pagina_densa(benchmark::State& state) {
    static const auto pagina = prepara(pagina_densa(), false);
    confronta(state, pagina);
}
void BM_lettera_scansionata(benchmark::State& state) {
    static const auto pagina = prepara(lettera(), true);
    confronta(state, pagina);
}
void BM_fattura_qr_scansionata(benchmark::State& state) {
    static const auto pagina = prepara(fattura_qr(), true);
    confronta(state, pagina);
}

BENCHMARK(BM_pagina_densa)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_lettera_scansionata)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_fattura_qr_scansionata)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
