/*
 * Builds the pages and documents used by the analysis tests: dense text, scans, stamps, form
 * fields, and a recorder of progress. The common unit is Riga, a line with its position, text and
 * size, which contenuto turns into page operators. Image helpers write such lines to a temporary
 * PDF, let PDFium render it and embed the pixels. Fonts, images and fields go into a
 * CostruttorePdf and are referred to by object number, so the same builder has to be passed on
 * with the pages that use them. Positions are in points from the bottom left, and dall_alto counts
 * down from 842.
 */
#include "support/documenti_analisi.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "estrazione_parole/text_extraction.hpp"
#include "pdfium/document.hpp"
#include "pdfium/render.hpp"
#include "testo/unicode.hpp"

namespace velocarta::prova {

// Lines are spaced by the type size plus 9 points: with dall_alto 100 and size 11 the first is at
// y 742 and the second at 722. The four sentences repeat in turn. Nothing stops at the bottom
// edge, so the caller must ask for a number of lines that fits.
std::vector<Riga> testo_denso(double dall_alto, int righe, double dimensione) {
    static const char* const frasi[] = {
        "Der Beschwerdeführer Hans Muster, wohnhaft an der Bahnhofstrasse 12 in 8001 Zürich,",
        "beantragt mit Eingabe vom 12. März 2024 die Aufhebung der angefochtenen Verfügung.",
        "Die Vorinstanz hat die Frist zur Stellungnahme am 3. April 2024 unbenutzt verstreichen",
        "lassen; die Akten des Verfahrens FE230045-L wurden dem Gericht vollständig übermittelt.",
    };
    std::vector<Riga> r;
    for (int i = 0; i < righe; ++i) {
        r.push_back({56, 842 - dall_alto - (dimensione + 9) * i, frasi[i % 4], dimensione});
    }
    return r;
}

// Writes the same lines with the text operators that scrittura selects, so tests can compare ways
// of writing a text that looks alike.
std::string contenuto(const std::vector<Riga>& righe, Scrittura scrittura) {
    std::string testo;
    for (const auto& riga : righe) {
        // There is no default case, so a compiler that warns about unhandled enumerators can point
        // here when one is added.
        switch (scrittura) {
            case Scrittura::tj:
                testo += fixture::testo_latino(riga.x, riga.y, riga.testo, riga.dimensione);
                break;
            case Scrittura::tj_crenato:
                testo += fixture::testo_tj_latino(riga.x, riga.y, riga.testo, riga.dimensione);
                break;
            case Scrittura::parole:
                testo += fixture::testo_parole_latino(riga.x, riga.y, riga.testo, riga.dimensione);
                break;
            case Scrittura::legature:
                // This helper is given Latin bytes, so the conversion happens here; the other
                // three receive the line's text as it is.
                testo += fixture::testo_tj_legature(riga.x, riga.y, fixture::in_latino(riga.testo),
                                                    riga.dimensione);
                break;
        }
    }
    return testo;
}

namespace {

// The lines rendered by PDFium into grey pixels.
std::vector<std::uint8_t> pixel_di_righe(const std::vector<Riga>& righe, double w, double h,
                                         std::uint32_t dpi, std::uint32_t& larghezza,
                                         std::uint32_t& altezza) {
    // The page is exactly as large as the image, so the lines' coordinates count from the image's
    // own lower left corner.
    fixture::PaginaFixture pagina;
    pagina.larghezza = w;
    pagina.altezza = h;
    pagina.contenuto = contenuto(righe);
    // Declared before the document, so the document is destroyed first on the way out.
    const fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(cartella / "righe.pdf", fixture::pdf_semplice({pagina}));
    auto documento = pdf::open_pdf_file(cartella / "righe.pdf");
    if (!documento) throw std::runtime_error("the image's page does not open");
    // The pixel size follows from 72 points to the inch: 200 points at 300 dpi are about 833
    // pixels.
    auto raster = pdf::render_pdf_page(*documento, 0, dpi, pdf::RENDER_PLAIN);
    if (!raster) throw std::runtime_error("the image's page does not render");
    larghezza = raster->width;
    altezza = raster->height;
    // Widening one factor first keeps the product from overflowing 32 bits.
    std::vector<std::uint8_t> grigi(std::size_t{larghezza} * altezza);
    // Takes the first of a pixel's three bytes as its grey value, which is enough for black text
    // on white, where the three are equal.
    for (std::size_t i = 0; i < grigi.size(); ++i) grigi[i] = raster->pixels[3 * i];
    return grigi;
}

}  // namespace

// Returns left, bottom, right and top of the box around a word of the line. The sides come from
// the glyph boxes PDFium reports for a page holding just this line, so they follow the chosen way
// of writing; bottom and top come from the type size.
std::array<double, 4> riquadro_sulle_lettere(const Riga& riga, std::string_view parola,
                                             Scrittura scrittura) {
    // Finds the first occurrence, so a word that is repeated in the line gets the box of its first
    // place.
    const auto inizio_byte = riga.testo.find(parola);
    if (inizio_byte == std::string::npos)
        throw std::invalid_argument("the word is not in the line");
    // The fixtures' fonts give one character of the text page per character of the line.
    const std::size_t da =
        testo::conta_caratteri(std::string_view(riga.testo).substr(0, inizio_byte));
    // Glyphs are indexed by character and find counts bytes, so both ends are converted. In
    // "Zürich Muster" the second word starts at byte 8 but at character 7, giving the range 7 to
    // 13, end excluded.
    const std::size_t a = da + testo::conta_caratteri(parola);
    const fixture::CartellaTemporanea cartella;
    fixture::PaginaFixture pagina;
    pagina.contenuto = contenuto({riga}, scrittura);
    fixture::scrivi_file(cartella / "riga.pdf", fixture::pdf_semplice({pagina}));
    const auto documento = pdf::open_pdf_file(cartella / "riga.pdf");
    if (!documento) throw std::runtime_error("the line's page does not open");
    const auto letto = estrazione_parole::extract_page_text_and_glyphs(*documento, 0);
    if (!letto) throw std::runtime_error("the line's page has no text");
    // The limits start the wrong way round so that the first matching glyph replaces both. If none
    // matches, x0 stays above x1 and the check after the loop throws.
    double x0 = 1e9;
    double x1 = -1e9;
    for (const auto& glifo : letto->glyphs) {
        if (glifo.index < da || glifo.index >= a) continue;
        x0 = std::min(x0, glifo.glyph.x0);
        x1 = std::max(x1, glifo.glyph.x1);
    }
    if (x0 > x1) throw std::runtime_error("PDFium gave no box for the word's letters");
    // With y 700 and size 10 the box runs from 697.93 to 707.18, whichever letters the word has.
    return {x0, riga.y - 0.207 * riga.dimensione, x1, riga.y + 0.718 * riga.dimensione};
}

// Returns two parts that belong together: the resource entry, such as "/Scan 5 0 R", and the
// operators that draw the image under that same name. A page must include both. Here w and h are
// the size of the rendered page as well as the size at which the image is placed.
Immagine immagine_di_righe(fixture::CostruttorePdf& costruttore, std::string_view nome,
                           const std::vector<Riga>& righe, double x, double y, double w, double h,
                           TipoImmagine tipo, std::uint32_t dpi) {
    std::uint32_t larghezza = 0;
    std::uint32_t altezza = 0;
    // Fills larghezza and altezza, so it has to come before the image object is made.
    const auto pixel = pixel_di_righe(righe, w, h, dpi, larghezza, altezza);
    const int oggetto =
        tipo == TipoImmagine::grigia
            ? fixture::aggiungi_immagine_grigia(costruttore, larghezza, altezza, pixel)
            : fixture::aggiungi_maschera(costruttore, larghezza, altezza, pixel);
    return {"/" + std::string(nome) + " " + std::to_string(oggetto) + " 0 R",
            fixture::disegna_immagine(nome, x, y, w, h)};
}

// The image covers the page and is its sole content, so the words exist as pixels and there is no
// text for extraction to find.
fixture::PaginaFixture pagina_scansionata(fixture::CostruttorePdf& costruttore,
                                          const std::vector<Riga>& righe) {
    fixture::PaginaFixture pagina;
    const auto immagine = immagine_di_righe(costruttore, "Scan", righe, 0, 0, pagina.larghezza,
                                            pagina.altezza, TipoImmagine::grigia, 300);
    pagina.risorse_extra = "/XObject << " + immagine.risorsa + " >>";
    pagina.contenuto = immagine.disegno;
    return pagina;
}

// The stamp's lines are placed relative to its own lower left corner, and x and y put that corner
// on the page.
fixture::PaginaFixture pagina_con_timbro(fixture::CostruttorePdf& costruttore,
                                         const std::vector<Riga>& testo,
                                         const std::vector<Riga>& timbro, double x, double y,
                                         double w, double h) {
    fixture::PaginaFixture pagina;
    // An image mask has no colour of its own and is painted in the current fill colour. The
    // content sets that colour just before drawing and goes back to black afterwards.
    const auto immagine =
        immagine_di_righe(costruttore, "Timbro", timbro, x, y, w, h, TipoImmagine::maschera);
    pagina.risorse_extra = "/XObject << " + immagine.risorsa + " >>";
    // Stamp ink is blue-black; the text under it stays visible.
    pagina.contenuto = contenuto(testo) + "0.1 0.1 0.4 rg " + immagine.disegno + "0 g\n";
    return pagina;
}

// Returns the page's /Annots entry and the catalog's /AcroForm entry. Both refer to the same
// objects, each of which is a form field and its widget in one, so a document needs the two
// together.
Modulo modulo(fixture::CostruttorePdf& costruttore, const std::vector<Campo>& campi) {
    const int helv = costruttore.aggiungi(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::string risorse = "<< /Font << /Helv " + std::to_string(helv) + " 0 R >> >>";
    std::string riferimenti;
    for (const auto& campo : campi) {
        const double w = campo.x1 - campo.x0;
        const double h = campo.y1 - campo.y0;
        // The appearance is added first because the widget needs its number. Its box starts at 0
        // 0, so the text is placed relative to the field: a height of 20 puts the baseline at 7.
        const int aspetto = costruttore.aggiungi_stream(
            "/Type /XObject /Subtype /Form /BBox [0 0 " + fixture::numero_pdf(w) + " " +
                fixture::numero_pdf(h) + "] /Resources " + risorse,
            "/Tx BMC q " + fixture::testo_latino(2, (h - 10) / 2 + 2, campo.valore, 10, "Helv") +
                "Q EMC");
        // The value becomes Latin bytes before it is escaped, so the escaping works on the bytes
        // that are written. The trailing space keeps references apart, as in "7 0 R 9 0 R ".
        riferimenti +=
            std::to_string(costruttore.aggiungi(
                "<< /Type /Annot /Subtype /Widget /FT /Tx /T (" + fixture::escape_pdf(campo.nome) +
                ") /V (" + fixture::escape_pdf(fixture::in_latino(campo.valore)) +
                ") /F 4 /Rect [" + fixture::numero_pdf(campo.x0) + " " +
                fixture::numero_pdf(campo.y0) + " " + fixture::numero_pdf(campo.x1) + " " +
                fixture::numero_pdf(campo.y1) + "] /DA (/Helv 10 Tf 0 g) /AP << /N " +
                std::to_string(aspetto) + " 0 R >> >>")) +
            " 0 R ";
    }
    const int forma = costruttore.aggiungi("<< /Fields [" + riferimenti +
                                           "] /DA (/Helv 10 Tf 0 g) /DR " + risorse + " >>");
    return {"/Annots [" + riferimenti + "]", "/AcroForm " + std::to_string(forma) + " 0 R"};
}

// Lines are 16 points apart: with dall_alto 72 they start at 770, then 754. An empty text still
// takes its step, which leaves a gap between paragraphs.
std::vector<Riga> righe_di_testo(std::initializer_list<const char*> testi, double dall_alto) {
    std::vector<Riga> r;
    double y = 842 - dall_alto;
    for (const char* t : testi) {
        r.push_back({72, y, t});
        y -= 16;
    }
    return r;
}

fixture::PaginaFixture pagina_di_righe(const std::vector<Riga>& righe, Scrittura scrittura) {
    return {.contenuto = contenuto(righe, scrittura)};
}

std::string documento_con_timbro() {
    auto costruttore = costruttore_documento();
    // Built before the final call, because the stamp's image must be in the builder when the
    // builder is moved away. The name and the file number recur in the text and in the stamp, once
    // as characters and once as pixels.
    auto seconda = pagina_con_timbro(
        costruttore,
        righe_di_testo({"Die Eingabe ist fristgerecht eingegangen und wird",
                        "der Gegenpartei zur Kenntnis zugestellt.", "",
                        "Herr Bernasconi erhält eine Kopie.", "", "Der Präsident"}),
        {{8, 46, "EINGANG 15.03.2024", 16}, {8, 26, "FE230045-L", 16}, {8, 6, "Bernasconi", 16}},
        300, 700, 200, 70);
    return fixture::pdf_semplice(
        {pagina_di_righe(righe_di_testo({"Verfügung", "Geschäfts-Nr. FE230045-L", "",
                                         "Herr Marco Bernasconi, Langstrasse 40, 8004 Zürich,",
                                         "ersucht um Fristerstreckung bis zum 30. April 2024."})),
         seconda},
        "", std::move(costruttore));
}

fixture::CostruttorePdf costruttore_documento() {
    fixture::CostruttorePdf costruttore;
    // Objects 1 and 2 are filled before any font or image is added. Callers that add objects ahead
    // of pdf_semplice start from this builder, as documento_con_timbro does.
    costruttore.imposta(1, "null");
    costruttore.imposta(2, "null");
    return costruttore;
}

state::ProgressSink Registro::sink() {
    // The function captures a copy of the pointer to the record and not this, so sinks made from
    // one Registro add to the same list.
    return std::make_shared<const std::function<void(const state::Progresso&)>>(
        [ricevuti = ricevuti_](const state::Progresso& progresso) {
            const std::lock_guard blocco(ricevuti->mutex);
            ricevuti->elenco.push_back(progresso);
        });
}

std::vector<state::Progresso> Registro::ricevuti() const {
    // The list is copied while the lock is held, so the caller can read its copy while reports
    // keep arriving.
    const std::lock_guard blocco(ricevuti_->mutex);
    return ricevuti_->elenco;
}

// Puts a session without pages straight into the map, since register_document_session refuses such
// a document. The lock is held until the function returns.
testo::Uuid registra_senza_pagine(state::AppState& stato) {
    const testo::Uuid id = testo::nuovo_uuid_v4();
    state::SessionLock blocco(stato);
    blocco.data().documents.insert_or_assign(
        id, state::DocumentSession(pdf::PdfDocument(), "vuoto.pdf", stato.ner));
    return id;
}

}  // namespace velocarta::prova
