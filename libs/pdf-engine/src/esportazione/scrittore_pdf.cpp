/*
 * Writes a PDF made of page images, front to back, without ever seeking. Each raster is checked
 * and compressed by comprimi_pagina, then ScrittoreRaster appends the page's three objects and
 * notes the byte offset of each. Those offsets come from a running count of the bytes the output
 * accepted, and the closing table is built from them. The three write_raster_pdf overloads share
 * this path and differ in where pages come from and where bytes go. The first error stops the work
 * and is handed back unchanged.
 */
#include "esportazione/scrittore_pdf.hpp"

#include <zlib.h>

#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "esportazione/numero_pdf.hpp"

namespace velocarta::esportazione {

namespace {

// The length is stated and must follow any edit: 9 bytes for the version line, 5 for the percent
// sign and the four high bytes, 2 line feeds. Object 1 therefore starts at offset 16.
constexpr std::string_view INTESTAZIONE{"%PDF-1.7\n%\x80\x80\x80\x80\n\n", 16};
constexpr int LIVELLO_FLATE = 6;

// Object numbers are positive 32-bit integers: 3 + 3n of them.
constexpr std::uint32_t MASSIMO_PAGINE = (std::numeric_limits<std::int32_t>::max() - 3) / 3;
// A classic cross-reference entry holds an offset of ten digits.
constexpr std::uint64_t MASSIMA_POSIZIONE = 9'999'999'999ULL;
// Excluded itself: the longest side accepted is 2^31 - 1 pixels.
constexpr std::uint32_t LIMITE_PIXEL = std::uint32_t{1} << 31;
// The largest double that still rounds to a finite float (halfway to the next power rounds up
// to infinity), and the smallest that rounds to a positive one.
constexpr double MASSIMO_PUNTI = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
constexpr double MINIMO_PUNTI = 0x1p-150;

// Takes an index counted from 0 and stores the page counted from 1, so index 0 is reported as page
// 1.
ExportError troppo_grande(std::uint32_t indice) {
    return ExportError{ExportError::PageTooLarge{indice + 1}};
}

}  // namespace

ExportError errore_compressione(int codice_zlib, std::uint32_t indice) {
    std::string motivo;
    switch (codice_zlib) {
        case Z_MEM_ERROR:
            motivo = "memoria insufficiente";
            break;
        case Z_BUF_ERROR:
            motivo = "spazio insufficiente per il risultato";
            break;
        // Other codes are given by number: Z_STREAM_ERROR, which is -2, reads "errore zlib -2".
        default:
            motivo = "errore zlib " + std::to_string(codice_zlib);
            break;
    }
    return ExportError{ExportError::CompressionFailed{indice + 1, std::move(motivo)}};
}

namespace {

// Both bounds are excluded because each lies halfway between two results and rounds the wrong way:
// the upper one to infinity, the lower one to zero. NaN fails both comparisons and is refused too.
bool punti_rappresentabili(double punti) {
    return punti > MINIMO_PUNTI && punti < MASSIMO_PUNTI;
}

}  // namespace

std::expected<std::vector<std::uint8_t>, int> comprimi_zlib(std::span<const std::uint8_t> pixel) {
    // Goes into compress2 as the capacity of the buffer and comes out as the size of the result.
    uLongf lunghezza = compressBound(static_cast<uLong>(pixel.size()));
    // Room for the worst case, written but never read past the result, so left uninitialised.
    const std::unique_ptr<Bytef[]> buffer(new (std::nothrow) Bytef[lunghezza]);
    if (!buffer) return std::unexpected(Z_MEM_ERROR);
    const int esito = compress2(buffer.get(), &lunghezza, pixel.data(),
                                static_cast<uLong>(pixel.size()), LIVELLO_FLATE);
    if (esito != Z_OK) return std::unexpected(esito);
    // Copies just the bytes produced, so the worst-case buffer is freed here and a well-compressed
    // page keeps little memory.
    return std::vector<std::uint8_t>(buffer.get(), buffer.get() + lunghezza);
}

// The order of the checks matters: the sides are bounded before they are multiplied, and the
// raster's size is confirmed before the compressor sees it. No state is shared between calls, so a
// caller's own `comprimi` must also bear parallel use if pages are compressed side by side.
std::expected<PaginaCompressa, ExportError> comprimi_pagina(const RasterPage& raster,
                                                            std::uint32_t indice,
                                                            const Compressore& comprimi) {
    if (raster.width == 0 || raster.height == 0 || raster.width >= LIMITE_PIXEL ||
        raster.height >= LIMITE_PIXEL || !punti_rappresentabili(raster.width_pt) ||
        !punti_rappresentabili(raster.height_pt)) {
        return std::unexpected(troppo_grande(indice));
    }
    // Both sides are below 2^31, so the product fits 64 bits.
    const std::uint64_t attesi = 3 * std::uint64_t{raster.width} * raster.height;
    // A 2x2 raster must hold exactly 12 bytes; a longer one is refused just as a shorter one is.
    if (raster.pixels.size() != attesi) {
        return std::unexpected(ExportError{ExportError::RasterMismatch{
            indice + 1, raster.pixels.size(), static_cast<std::size_t>(attesi), raster.width,
            raster.height}});
    }
    auto immagine = comprimi(raster.pixels);
    // A failure of the compressor itself is told as what it is; a result that would not fit a
    // stream's /Length makes the page too large.
    if (!immagine) return std::unexpected(errore_compressione(immagine.error(), indice));
    // The limit is 2^31 - 1 bytes, and a result of exactly that size still passes.
    if (immagine->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return std::unexpected(troppo_grande(indice));
    return PaginaCompressa{std::move(*immagine), raster.width_pt, raster.height_pt, raster.width,
                           raster.height};
}

namespace {

void aggiungi_riferimento(std::string& testo, std::uint64_t numero) {
    aggiungi_intero(testo, numero);
    testo += " 0 R";
}

// Keeps the state of one file: the bytes written so far and the offset of each object. Call inizia
// once, then pagina for every index from 0 in order, then concludi. A skipped or repeated page
// would shift the offsets against the object numbers. After an error the instance must not be used
// further.
class ScrittoreRaster {
  public:
    ScrittoreRaster(std::uint32_t pagine, const UscitaPdf& uscita)
        : pagine_(pagine), uscita_(uscita) {}

    std::expected<void, ExportError> inizia() {
        // Two fixed objects and three per page: 3 pages make 11 entries.
        posizioni_.reserve(2 + 3 * static_cast<std::size_t>(pagine_));
        auto esito = scrivi(INTESTAZIONE);
        if (!esito) return esito;
        esito = oggetto(1, "<< /Type /Catalog /Pages 2 0 R >>");
        if (!esito) return esito;
        std::string albero = "<< /Type /Pages /Kids [";
        // The page objects are named before they exist, which works because their numbers follow
        // from the index alone: 3, 6, 9 for three pages.
        for (std::uint32_t i = 0; i < pagine_; ++i) {
            if (i > 0) albero += ' ';
            aggiungi_riferimento(albero, 3 + 3 * std::uint64_t{i});
        }
        albero += "] /Count ";
        aggiungi_intero(albero, pagine_);
        albero += " >>";
        return oggetto(2, albero);
    }

    // Relies on the checks of comprimi_pagina and does not repeat them: sizes and image go into
    // the file as given.
    std::expected<void, ExportError> pagina(std::uint32_t indice,
                                            const PaginaCompressa& compressa) {
        // Page 0 takes objects 3, 4 and 5, page 1 takes 6, 7 and 8: page, image, content.
        const std::uint64_t k = 3 + 3 * std::uint64_t{indice};
        std::string larghezza;
        std::string altezza;
        aggiungi_reale(larghezza, static_cast<float>(compressa.width_pt));
        aggiungi_reale(altezza, static_cast<float>(compressa.height_pt));

        // The same two strings go into the MediaBox and into the drawing matrix below, so the
        // image and the page cannot differ by a rounding.
        std::string testo = "<< /Type /Page /MediaBox [0 0 " + larghezza + " " + altezza +
                            "] /Parent 2 0 R /Contents ";
        aggiungi_riferimento(testo, k + 2);
        testo += " /Resources << /XObject << /Im0 ";
        aggiungi_riferimento(testo, k + 1);
        testo += " >> >> >>";
        auto esito = oggetto(k, testo, indice);
        if (!esito) return esito;

        testo = "<< /Length ";
        aggiungi_intero(testo, compressa.immagine.size());
        testo += " /Type /XObject /Subtype /Image /Filter /FlateDecode /Width ";
        aggiungi_intero(testo, compressa.width);
        testo += " /Height ";
        aggiungi_intero(testo, compressa.height);
        testo += " /ColorSpace /DeviceRGB /BitsPerComponent 8 >>";
        // The compressed bytes are viewed in place, not copied; the view is used only during this
        // call.
        esito = stream(k + 1, testo,
                       std::string_view(reinterpret_cast<const char*>(compressa.immagine.data()),
                                        compressa.immagine.size()),
                       indice);
        if (!esito) return esito;

        // An image is drawn on a square of side 1, and the matrix stretches it to the page's width
        // and height. The q and Q pair saves and restores the graphics state around it.
        const std::string contenuto = "q\n" + larghezza + " 0 0 " + altezza + " 0 0 cm\n/Im0 Do\nQ";
        testo = "<< /Length ";
        aggiungi_intero(testo, contenuto.size());
        testo += " >>";
        return stream(k + 2, testo, contenuto, indice);
    }

    std::expected<std::uint64_t, ExportError> concludi() {
        // Read before the tail is written, while the count still equals the offset at which the
        // cross-reference table begins.
        const std::uint64_t tabella = scritti_;
        std::string testo;
        aggiungi_coda(testo, posizioni_, tabella);
        auto esito = scrivi(testo);
        if (!esito) return std::unexpected(esito.error());
        return scritti_;
    }

  private:
    std::expected<void, ExportError> scrivi(std::string_view byte) {
        auto esito = uscita_(byte);
        // Counts only what the output accepted. A byte sent around this method would make every
        // later offset wrong.
        if (esito) scritti_ += byte.size();
        return esito;
    }

    // Records where object `numero` starts; objects are written in number order.
    std::expected<void, ExportError> apri_oggetto(std::uint64_t numero, std::uint32_t indice) {
        // Checked before anything of the object is written; the error names the page that the
        // object belongs to.
        if (scritti_ > MASSIMA_POSIZIONE) return std::unexpected(troppo_grande(indice));
        // Entry 0 belongs to object 1, so the position in the vector is the object number less
        // one.
        posizioni_.push_back(scritti_);
        std::string testo;
        aggiungi_intero(testo, numero);
        testo += " 0 obj\n";
        return scrivi(testo);
    }

    // The default index serves the catalog and the page tree, which belong to no page; an error on
    // their position would name page 1.
    std::expected<void, ExportError> oggetto(std::uint64_t numero, std::string_view corpo,
                                             std::uint32_t indice = 0) {
        auto esito = apri_oggetto(numero, indice);
        if (!esito) return esito;
        esito = scrivi(corpo);
        if (!esito) return esito;
        return scrivi("\nendobj\n");
    }

    std::expected<void, ExportError> stream(std::uint64_t numero, std::string_view dizionario,
                                            std::string_view dati, std::uint32_t indice) {
        auto esito = apri_oggetto(numero, indice);
        if (!esito) return esito;
        esito = scrivi(dizionario);
        if (!esito) return esito;
        esito = scrivi("\nstream\n");
        if (!esito) return esito;
        esito = scrivi(dati);
        if (!esito) return esito;
        // The line feed before endstream is not part of the data, so /Length leaves it out.
        return scrivi("\nendstream\nendobj\n");
    }

    std::uint32_t pagine_;
    // A reference, not a copy: the function passed in must outlive the writer.
    const UscitaPdf& uscita_;
    // Also the offset of the next byte to be written.
    std::uint64_t scritti_ = 0;
    std::vector<std::uint64_t> posizioni_;  // of objects 1, 2, 3, ...
};

std::expected<void, ExportError> verifica_conteggio(std::uint32_t pagine) {
    if (pagine == 0) return std::unexpected(ExportError{ExportError::NoPages{}});
    // The most pages allowed is 715,827,881, whose last object is number 2,147,483,645. The error
    // names the first page beyond that limit, not the count asked for.
    if (pagine > MASSIMO_PAGINE) return std::unexpected(troppo_grande(MASSIMO_PAGINE));
    return {};
}

}  // namespace

std::expected<std::uint64_t, ExportError> write_raster_pdf(std::uint32_t pagine,
                                                           const FornitorePaginaCompressa& pagina,
                                                           const UscitaPdf& uscita) {
    auto conteggio = verifica_conteggio(pagine);
    if (!conteggio) return std::unexpected(conteggio.error());
    ScrittoreRaster scrittore(pagine, uscita);
    auto esito = scrittore.inizia();
    if (!esito) return std::unexpected(esito.error());
    for (std::uint32_t i = 0; i < pagine; ++i) {
        // The page lives only for this turn of the loop.
        auto compressa = pagina(i);
        // Earlier pages have already gone to the output by now, so an error here leaves a partial
        // file behind.
        if (!compressa) return std::unexpected(compressa.error());
        esito = scrittore.pagina(i, *compressa);
        if (!esito) return std::unexpected(esito.error());
    }
    return scrittore.concludi();
}

std::expected<std::uint64_t, ExportError> write_raster_pdf(std::uint32_t pagine,
                                                           const FornitorePagina& pagina,
                                                           const UscitaPdf& uscita) {
    // Wraps the supplier so that each page is rendered and compressed inside the writer's loop,
    // one after the other. The lambda states its return type because its two returns have
    // different types and none could be deduced.
    return write_raster_pdf(
        pagine,
        [&](std::uint32_t indice) -> std::expected<PaginaCompressa, ExportError> {
            auto raster = pagina(indice);
            if (!raster) return std::unexpected(raster.error());
            return comprimi_pagina(*raster, indice);
        },
        uscita);
}

std::expected<std::string, ExportError> write_raster_pdf(std::span<const RasterPage> pagine) {
    // Must come before the narrowing to 32 bits: a count of 2^32 + 1 would otherwise turn into 1
    // and pass the next check.
    if (pagine.size() > MASSIMO_PAGINE) return std::unexpected(troppo_grande(MASSIMO_PAGINE));
    const auto numero = static_cast<std::uint32_t>(pagine.size());
    auto conteggio = verifica_conteggio(numero);
    if (!conteggio) return std::unexpected(conteggio.error());

    std::string file;
    file.reserve(8 * 1024);
    // Needs a name and a place before the writer, which holds only a reference to it; a temporary
    // would be gone after the constructor.
    const UscitaPdf in_memoria =
        [&file](std::string_view byte) -> std::expected<void, ExportError> {
        file.append(byte);
        return {};
    };
    ScrittoreRaster scrittore(numero, in_memoria);
    auto esito = scrittore.inizia();
    // The condition also covers a failure of inizia: no page is compressed then, and the check
    // after the loop reports it.
    for (std::uint32_t i = 0; esito && i < numero; ++i) {
        auto compressa = comprimi_pagina(pagine[i], i);
        if (!compressa) return std::unexpected(compressa.error());
        esito = scrittore.pagina(i, *compressa);
    }
    if (!esito) return std::unexpected(esito.error());
    auto fine = scrittore.concludi();
    if (!fine) return std::unexpected(fine.error());
    return file;
}

}  // namespace velocarta::esportazione
