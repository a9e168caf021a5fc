/*
 * Turns an RGB raster into a grey PGM with its page scales, has Tesseract read it and parses the
 * outcome into page words. pgm_from_rgb prepares the input that ocr_page consumes; ocr_page takes
 * the first reading as TSV, passes it with the same pixels through the second passes, and parses
 * only the final TSV. The remaining functions work on finished word lists, merging OCR words into
 * a text page's words and collecting boxes.
 */
#include "ocr/ocr.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "ocr/errore_motore.hpp"
#include "ocr/lettore_tsv.hpp"
#include "ocr/letture_insieme.hpp"
#include "ocr/ocr_inchiostro.hpp"
#include "ocr/seconde_passate.hpp"
#include "ocr/tesseract.hpp"
#include "ocr/vista_grigia.hpp"

namespace velocarta::ocr {

namespace {

// Used both to write the image and to work out where its pixels begin, so the two cannot disagree
// about the header's length.
std::string intestazione_pgm(std::uint64_t larghezza, std::uint64_t altezza) {
    return fmt::format("P5\n{} {}\n255\n", larghezza, altezza);
}

}  // namespace

std::expected<OcrInput, pdf::PdfEngineError> pgm_from_rgb(
    std::span<const std::uint8_t> rgb, std::uint32_t larghezza, std::uint32_t altezza,
    std::uint32_t pagina, std::uint32_t dpi, double larghezza_punti, double altezza_punti) {
    // Both sides are below 2^32, so the count fits 64 bits with room for the factor 3.
    const std::uint64_t attesi = 3 * std::uint64_t{larghezza} * altezza;
    if (rgb.size() != attesi) {
        // A header that claims more pixels than follow would have Tesseract and the second
        // passes read past the image.
        return std::unexpected(pdf::text_error(
            pdf::PdfEngineErrorKind::OcrFailed,
            fmt::format("la pagina {} ha un raster di {} byte invece dei {} attesi per {}x{} pixel "
                        "RGB8",
                        std::uint64_t{pagina} + 1, rgb.size(), attesi, larghezza, altezza)));
    }
    OcrInput input;
    input.larghezza = larghezza;
    input.altezza = altezza;
    // The lower bound of 1 avoids dividing by zero on an empty raster. A page 612 points wide
    // rendered at 2550 pixels gives 0.24 points per pixel.
    input.scala_x = larghezza_punti / static_cast<double>(std::max<std::uint32_t>(larghezza, 1));
    input.scala_y = altezza_punti / static_cast<double>(std::max<std::uint32_t>(altezza, 1));
    input.pagina = pagina;
    input.dpi = dpi;
    input.skip = larghezza == 0 || altezza == 0;
    // An empty raster is a success without an image; ocr_page answers it with no words and starts
    // no process.
    if (input.skip) return input;

    const std::string intestazione = intestazione_pgm(larghezza, altezza);
    const std::size_t pixel = rgb.size() / 3;
    input.pgm.resize(intestazione.size() + pixel);
    std::copy(intestazione.begin(), intestazione.end(), input.pgm.begin());
    const std::uint8_t* sorgente = rgb.data();
    std::uint8_t* destinazione = input.pgm.data() + intestazione.size();
    for (std::size_t i = 0; i < pixel; ++i) {
        const std::uint32_t r = sorgente[3 * i];
        const std::uint32_t g = sorgente[3 * i + 1];
        const std::uint32_t b = sorgente[3 * i + 2];
        // The weights add up to 1000, so white stays 255 and the sum, at most 255000, fits 32
        // bits. Pure red gives 299 * 255 / 1000 = 76.
        destinazione[i] = static_cast<std::uint8_t>((299 * r + 587 * g + 114 * b) / 1000);
    }
    return input;
}

std::expected<OcrInput, pdf::PdfEngineError> pgm_from_rgb(const pdf::PageRaster& raster,
                                                          std::uint32_t pagina, std::uint32_t dpi,
                                                          double larghezza_punti,
                                                          double altezza_punti) {
    return pgm_from_rgb(raster.pixels, raster.width, raster.height, pagina, dpi, larghezza_punti,
                        altezza_punti);
}

std::expected<OcrResult, pdf::PdfEngineError> ocr_page(const OcrInput& input,
                                                       const OpzioniOcr& opzioni) {
    if (input.skip) return OcrResult{};
    const std::size_t insieme =
        opzioni.letture_insieme != 0 ? opzioni.letture_insieme : letture_insieme_predefinite();
    // The page's own reading takes its slot first; then the re-reads' processes, where slots
    // are free, load their language data while the page is read.
    TesseractAvviato pagina(input.dpi, psm_pagina, opzioni.arresto);
    // Stays empty when only one reading may run at a time or the re-read resolution is not valid;
    // the montages then start their own processes. The stock holds a mutex and cannot be moved, so
    // it is built in place.
    std::optional<ScortaTesseract> scorta;
    if (insieme > 1 && risoluzione_rilettura_valida(input.dpi)) {
        // Montages are enlarged twice, hence the doubled dpi. One of the `insieme` readings is the
        // page's own: 2 leaves one process to start ahead, while 4 leaves three, cut to
        // letture_anticipate.
        scorta.emplace(std::min(insieme - 1, letture_anticipate), 2 * input.dpi, opzioni.arresto);
    }
    auto lettura = pagina.leggi(input.pgm);
    // Without a first reading there is nothing for the second passes to extend, so the page fails
    // here and the stock is destroyed on return.
    if (!lettura) return std::unexpected(errore_motore(lettura.error()));

    std::string tsv = std::move(*lettura);
    std::uint8_t non_letto = 0;
    std::uint64_t area = 0;
    // An area that overflows 64 bits turns the second passes off instead of wrapping to a small
    // number that would pass the check below.
    const bool area_valida = !__builtin_mul_overflow(input.larghezza, input.altezza, &area);
    // The pixels are what follows the header; counting the header's bytes as pixels would let
    // a short image pass.
    const std::size_t intestazione = intestazione_pgm(input.larghezza, input.altezza).size();
    // An image shorter than its own header counts as 0 pixels, since the unsigned subtraction
    // would wrap.
    const std::size_t pixel = input.pgm.size() > intestazione ? input.pgm.size() - intestazione : 0;
    // When the pixels do not cover the stated size, the second passes are skipped: the first
    // reading's TSV is parsed as it stands and the unread-ink byte stays 0.
    if (area_valida && area >= 1 && area <= pixel) {
        // A view of the pixels after the header: the bytes Tesseract read, not a copy.
        const VistaGrigia immagine{std::span(input.pgm).last(area), input.larghezza, input.altezza};
        // The stock is lent as a plain pointer and remains owned here, so it must outlive this
        // call; null means no process was started ahead.
        auto esito = seconde_passate(tsv, immagine, input.dpi, insieme, scorta ? &*scorta : nullptr,
                                     opzioni.arresto);
        non_letto = esito.inchiostro_non_letto;
        tsv = std::move(esito.tsv);
    }
    // Re-reads cut short by the stop would pass as failed ones: the page is no reading.
    if (opzioni.arresto.stop_requested()) {
        return std::unexpected(errore_motore(lettura_interrotta()));
    }
    // Parsing comes last because it converts pixels to page points, while the second passes work
    // on the TSV and the image in pixels.
    auto parole = parse_tsv_words(tsv, input.pagina, input.scala_x, input.scala_y);
    if (!parole) return std::unexpected(errore_motore(parole.error()));
    return OcrResult{std::move(*parole), non_letto};
}

std::optional<std::vector<testo::ParolaPagina>> filter_page_words(
    const std::vector<testo::ParolaPagina>& parole_disegnate,
    const std::vector<testo::ParolaPagina>& parole_discordanti,
    const std::vector<std::size_t>& indici_discordanti,
    const std::vector<testo::ParolaPagina>& parole_testo) {
    // Drawn words alone do not produce a new list: without a discordant word the answer is
    // nothing, even if `parole_disegnate` has entries.
    if (parole_discordanti.empty()) return std::nullopt;
    // The indices refer to positions in `parole_testo`. Repeated ones collapse in the set, and one
    // past the end matches no word.
    const std::set<std::size_t> scartate(indici_discordanti.begin(), indici_discordanti.end());
    std::vector<testo::ParolaPagina> risultato;
    risultato.reserve(parole_testo.size() + parole_disegnate.size() + parole_discordanti.size());
    // The text words kept come first in their old order, followed by the drawn and then the
    // discordant ones. With four text words and index 1 discarded, words 0, 2 and 3 open the list.
    for (std::size_t i = 0; i < parole_testo.size(); ++i) {
        if (!scartate.contains(i)) risultato.push_back(testo::clona_parola_pagina(parole_testo[i]));
    }
    for (const auto& parola : parole_disegnate)
        risultato.push_back(testo::clona_parola_pagina(parola));
    for (const auto& parola : parole_discordanti)
        risultato.push_back(testo::clona_parola_pagina(parola));
    return risultato;
}

std::vector<testo::DocumentRect> word_boxes_of_lists(
    const std::vector<testo::ParolaPagina>& prima,
    const std::vector<testo::ParolaPagina>& seconda) {
    std::vector<testo::DocumentRect> riquadri;
    // Iterates over pointers so that the two lists are not copied; the boxes of `prima` come
    // before those of `seconda`.
    for (const auto* elenco : {&prima, &seconda}) {
        for (const auto& parola : *elenco) {
            // A grouped word contributes its pieces in place of its overall box, which would also
            // cover the gaps between them; a word with three pieces adds three boxes.
            if (parola.riquadri_pezzi.empty()) {
                riquadri.push_back(parola.riquadro);
            } else {
                riquadri.insert(riquadri.end(), parola.riquadri_pezzi.begin(),
                                parola.riquadri_pezzi.end());
            }
        }
    }
    return riquadri;
}

}  // namespace velocarta::ocr
