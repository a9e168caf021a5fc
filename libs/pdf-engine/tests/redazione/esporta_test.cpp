/*
 * Exports small generated PDFs through export_redacted_pdf and judges the result by its files, its
 * pixels and its errors. A typical test writes a PDF into a temporary folder, opens it, takes word
 * boxes from the extracted text, turns them into redactions, exports, then has poppler draw the
 * output and measures how dark those boxes are. Boxes are in points from the top left of the
 * displayed page, so they are multiplied by dpi/72 to reach pixels. Pages count from 0 in
 * redactions and library calls, but from 1 in poppler commands and in export errors. The failure
 * tests also list the folder afterwards, so that a leftover temporary file or a changed
 * destination shows up.
 */
#include "redazione/esporta.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stop_token>
#include <thread>

#include "estrazione_parole/text_extraction.hpp"
#include "pdfium/document.hpp"
#include "pdfium/render.hpp"
#include "sistema/nuclei.hpp"
#include "support/documenti_campione.hpp"
#include "support/pdf_fixture.hpp"
#include "testo/normalizza.hpp"

namespace velocarta::redazione {
namespace {

namespace fs = std::filesystem;
using esportazione::ExportError;
using esportazione::ExportOptions;
using testo::DocumentRect;

// Runs a shell command and returns what it wrote to standard output. A pipe that cannot be opened
// gives an empty string, and the command's exit status is not passed on.
std::string esegui(const std::string& comando) {
    std::string uscita;
    if (FILE* tubo = ::popen(comando.c_str(), "r")) {
        char blocco[4096];
        // Appends by the count fread returned, not as a C string, because the decoded image data
        // read through here may hold zero bytes. A short last block is appended at its real
        // length, and a count of 0 ends the loop.
        for (std::size_t n; (n = std::fread(blocco, 1, sizeof blocco, tubo)) > 0;)
            uscita.append(blocco, n);
        ::pclose(tubo);
    }
    return uscita;
}

// A binary PPM (P6) decoded from poppler's pdftoppm, an engine other than the one that wrote it.
struct Immagine {
    int larghezza = 0;
    int altezza = 0;
    // Three bytes per pixel in the order red, green, blue, rows from top to bottom without
    // padding. Pixel (x, y) therefore starts at 3 * (y * larghezza + x).
    std::string pixel;
    // True when each pixel inside the box is nearly black. The box is in points and s is pixels
    // per point. The index is not checked against the image, so the box must lie on the page and
    // have its corners in order. At 72 dpi a box from x 100 to 200 is read from column 101 to 198.
    bool nero_in(const DocumentRect& r, double s) const {
        // Inset by a pixel: resampling may soften the bar's outermost row.
        const int x0 = static_cast<int>(r.x0 * s) + 1;
        const int x1 = static_cast<int>(r.x1 * s) - 1;
        const int y0 = static_cast<int>(r.y0 * s) + 1;
        const int y1 = static_cast<int>(r.y1 * s) - 1;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const auto* p = reinterpret_cast<const unsigned char*>(
                    &pixel[3 * (std::size_t(y) * larghezza + x)]);
                // One channel above 16 out of 255 is enough to end the search, so a coloured pixel
                // counts as not black even when its other channels are 0.
                if (p[0] > 16 || p[1] > 16 || p[2] > 16) return false;
            }
        }
        // A box with nothing left after the inset gives false. Without this the loops would run
        // zero times and a tiny or inverted box would pass as black.
        return x1 > x0 && y1 > y0;
    }
    // The share of dark pixels in the box: glyphs darken a small part of a word, a bar all.
    double quota_scura(const DocumentRect& r, double s) const {
        std::size_t scuri = 0;
        std::size_t tutti = 0;
        for (int y = static_cast<int>(r.y0 * s) + 1; y < static_cast<int>(r.y1 * s) - 1; ++y) {
            for (int x = static_cast<int>(r.x0 * s) + 1; x < static_cast<int>(r.x1 * s) - 1; ++x) {
                const auto* p = reinterpret_cast<const unsigned char*>(
                    &pixel[3 * (std::size_t(y) * larghezza + x)]);
                // A pixel is dark when its three channels are each below 128, so the soft edges of
                // a glyph count only in part and ordinary text stays well below a filled bar.
                scuri += p[0] < 128 && p[1] < 128 && p[2] < 128 ? 1 : 0;
                ++tutti;
            }
        }
        return tutti == 0 ? 0.0 : static_cast<double>(scuri) / static_cast<double>(tutti);
    }
};

// Draws one page to a file and reads it back. The page number counts from 1, as poppler counts, so
// callers holding an index from 0 add 1. A second call for the same page number in the same folder
// reuses the file name, so the image is loaded into memory before returning.
Immagine rendi_con_poppler(const fs::path& pdf, int pagina, int dpi, const fs::path& cartella) {
    const auto base = cartella / ("pagina" + std::to_string(pagina));
    // With -singlefile pdftoppm adds no page number to the name, which makes the result exactly
    // base plus ".ppm". The paths are in single quotes for the shell, so they must not contain one
    // themselves.
    const std::string comando = "pdftoppm -r " + std::to_string(dpi) + " -f " +
                                std::to_string(pagina) + " -l " + std::to_string(pagina) +
                                " -singlefile '" + pdf.string() + "' '" + base.string() + "'";
    // EXPECT and not ASSERT, since the fatal macros can only be used in functions returning void.
    // The test goes on after a failure here, with the command shown in the message.
    EXPECT_EQ(std::system(comando.c_str()), 0) << comando;
    std::ifstream file(base.string() + ".ppm", std::ios::binary);
    std::string magico;
    int massimo = 0;
    Immagine immagine;
    file >> magico >> immagine.larghezza >> immagine.altezza >> massimo;
    // One whitespace byte separates the header's maximum value from the pixels, and the formatted
    // reads leave it in the stream. If it stayed there, each channel would be shifted by one byte.
    file.get();
    // The buffer gets its full size from the header first, because read fills existing storage.
    // For 1240 pixels across, one row takes 3720 bytes.
    immagine.pixel.assign(std::size_t(immagine.larghezza) * immagine.altezza * 3, '\0');
    file.read(immagine.pixel.data(), static_cast<std::streamsize>(immagine.pixel.size()));
    EXPECT_EQ(magico, "P6");
    return immagine;
}

// GoogleTest builds a new object of this class for each test, so each starts with its own folder.
// The tests that list the folder's contents depend on that.
class EsportaTest : public ::testing::Test {
  protected:
    fixture::CartellaTemporanea cartella;

    fs::path scrivi(const std::string& nome, const std::string& pdf) {
        const auto percorso = cartella / nome;
        fixture::scrivi_file(percorso, pdf);
        return percorso;
    }
    // Opens a fixture into `documento`; a failure is fatal, so call it under
    // ASSERT_NO_FATAL_FAILURE.
    static void apri(const fs::path& percorso, pdf::PdfDocument& documento) {
        auto aperto = pdf::open_pdf_file(percorso);
        // A fatal assertion returns from the function it stands in, which must then return void.
        // That is why the document comes back through a parameter and not as the result.
        ASSERT_TRUE(aperto.has_value()) << pdf::messaggio(aperto.error());
        documento = std::move(*aperto);
    }
    // Takes a page index from 0. A failed extraction is recorded without stopping the test and
    // yields an empty list, so a later search for a word reports a second failure.
    static std::vector<testo::ParolaPagina> parole(const pdf::PdfDocument& documento,
                                                   std::uint32_t pagina) {
        auto p = estrazione_parole::extract_page_text(documento, pagina);
        EXPECT_TRUE(p.has_value());
        return p ? *p : std::vector<testo::ParolaPagina>{};
    }
    // The box of one token of the page's text (its piece box).
    static DocumentRect riquadro_di(const std::vector<testo::ParolaPagina>& parole,
                                    std::string_view testo) {
        // Splits each extracted word's text into tokens and pairs them by position with the piece
        // boxes, stopping at the shorter of the two lists. The whole token must match, punctuation
        // included, so "Bern." is found and "Bern" would not be. The first match wins, so a word
        // looked up here should occur once on its page.
        for (const auto& p : parole) {
            const auto token = testo::dividi_parole(p.testo);
            for (std::size_t i = 0; i < token.size() && i < p.riquadri_pezzi.size(); ++i) {
                if (token[i] == testo) return p.riquadri_pezzi[i];
            }
        }
        ADD_FAILURE() << "no word " << testo;
        return {};
    }
};

// The origin changes how the bar is drawn. A box of detected text, the default, may have its bar
// run on towards what follows on the line, while one drawn by hand keeps its shape apart from a
// fixed margin.
Redaction redazione(DocumentRect r, std::uint32_t pagina,
                    OrigineRedazione origine = OrigineRedazione::entita) {
    Redaction red;
    red.rect = r;
    red.page = pagina;
    red.source = origine;
    return red;
}

// Combines the kinds of redaction that a single export can meet: words, a full line, a hand-drawn
// box, a turned page, and boxes that touch no page. The text is placed with y measured from the
// bottom of the page, whereas the boxes read back are measured from the top.
TEST_F(EsportaTest, RedactedWordsLinesAndRectanglesAreBlackAndNoTextSurvives) {
    std::string contenuto;
    contenuto += fixture::testo_in(72, 760, "Il signor Hans Muster abita a Bern.");
    contenuto += fixture::testo_in(72, 740, "Telefono 079 123 45 67 e nient'altro.");
    contenuto += fixture::testo_in(72, 720, "Riga intera da coprire del tutto");
    // A table rule just right of the first line's end, left of the second line's end.
    contenuto += "0 0 0 RG 1 w 262 740 m 262 790 l S\n";
    // The second page has no content and is turned by 90 degrees. It serves to check that a box
    // given in displayed coordinates lands in the right place.
    const auto originale = scrivi(
        "originale.pdf", fixture::pdf_semplice({fixture::PaginaFixture{.contenuto = contenuto},
                                                fixture::PaginaFixture{.rotate = 90}}));
    pdf::PdfDocument documento;
    ASSERT_NO_FATAL_FAILURE(apri(originale, documento));
    const auto p = parole(documento, 0);
    const auto hans = riquadro_di(p, "Hans");
    const auto muster = riquadro_di(p, "Muster");
    // The union of the first and the last word's boxes covers the full line, including the words
    // between them.
    const auto riga = testo::unione(riquadro_di(p, "Riga"), riquadro_di(p, "tutto"));
    const auto bern = riquadro_di(p, "Bern.");
    const DocumentRect a_mano{300, 300, 400, 350};
    const std::vector<Redaction> redazioni{
        redazione(testo::unione(hans, muster), 0),
        redazione(bern, 0),
        redazione(riga, 0),
        redazione(a_mano, 0, OrigineRedazione::manuale),
        redazione({100, 100, 200, 120}, 1, OrigineRedazione::manuale),
        redazione({10, 10, 50, 50}, 7),  // a page the document does not have
        // Wholly left of and above the displayed page: requested, dropped, never painted.
        redazione({-30, 10, -2, 20}, 0, OrigineRedazione::manuale),
        redazione({10, -30, 20, -2}, 0),
    };
    const auto destinazione = cartella / "redatto.pdf";
    const auto esito = export_redacted_pdf(documento, {}, originale, redazioni, 150,
                                           ExportOptions{}, destinazione);
    ASSERT_TRUE(esito.has_value()) << esportazione::messaggio(esito.error());
    // All eight entries count as requested. Five are painted, four on the first page and one on
    // the second; the entry for page index 7 and the two boxes off the page are dropped without
    // making the export fail.
    EXPECT_EQ(esito->redactions_requested, 8u);
    EXPECT_EQ(esito->redactions_painted, 5u);
    EXPECT_EQ(esito->pages, 2u);
    EXPECT_EQ(esito->dpi, 150u);
    EXPECT_EQ(esito->bytes, fs::file_size(destinazione));
    EXPECT_EQ(esito->path, destinazione);

    // pdftotext puts spaces, line breaks and a form feed between pages even when there is no text,
    // so tr removes those first. Any character that remains is text that outlived the export.
    EXPECT_EQ(esegui("pdftotext '" + destinazione.string() + "' - | tr -d ' \\n\\f'"), "");
    EXPECT_EQ(std::system(("qpdf --check '" + destinazione.string() + "' >/dev/null").c_str()), 0);
    // Pixels per point, about 2.083. It must use the resolution given to poppler in the next call,
    // or the boxes would be looked for in the wrong place.
    const double s = 150.0 / 72.0;
    const auto prima = rendi_con_poppler(destinazione, 1, 150, cartella.percorso());
    // The page is 595 points wide, and 595 * 150 / 72 is 1239.6, which comes to 1240 whole pixels.
    EXPECT_EQ(prima.larghezza, 1240);
    EXPECT_TRUE(prima.nero_in(testo::unione(hans, muster), s));
    EXPECT_TRUE(prima.nero_in(riga, s));
    EXPECT_TRUE(prima.nero_in(a_mano, s));
    EXPECT_FALSE(prima.nero_in(riquadro_di(p, "Telefono"), s)) << "unredacted words stay readable";
    // The name's bar runs on towards "abita" but stops before it.
    EXPECT_FALSE(prima.nero_in(riquadro_di(p, "abita"), s));
    // The bar after "Bern." would run to the next line's end (x 266) but stops before the rule.
    EXPECT_TRUE(prima.nero_in(bern, s));
    // A thin strip at mid-height of the bar, from x 263 to 266, just beyond the rule at 262. At
    // this scale it covers columns 548 to 552 and at least two rows, so a false result comes from
    // a light pixel and not from an empty box.
    const double meta = (bern.y0 + bern.y1) / 2;
    EXPECT_FALSE(prima.nero_in({263, meta - 1, 266, meta + 1}, s));
    const auto seconda = rendi_con_poppler(destinazione, 2, 150, cartella.percorso());
    // Turned, the page is 842 points wide: 842 * 150 / 72 is 1754.2, rounded up to 1755. Its
    // height is the upright page's width, 1240.
    EXPECT_EQ(seconda.larghezza, 1755) << "a quarter-turned page keeps its displayed size";
    EXPECT_EQ(seconda.altezza, 1240);
    // The box was given for the page as displayed, after the turn, so it is looked up with the
    // same numbers. The next check makes sure that the page was not simply blackened as a whole.
    EXPECT_TRUE(seconda.nero_in({100, 100, 200, 120}, s));
    EXPECT_FALSE(seconda.nero_in({300, 300, 400, 350}, s));
}

TEST_F(EsportaTest, ATurnedPageBlackensTheSameWordsAsTheUprightOne) {
    // A form whose labels and values stand in two columns, one field per line; the values are
    // redacted as detected text. On a page shown turned, the lines run across the displayed page.
    struct Campo {
        const char* etichetta;
        const char* valore;
        const char* nota;
    };
    const Campo campi[] = {
        {"Telefon", "079 123 45 67", "privat"},
        {"E-Mail", "hans.muster@example.ch", "neu"},
        {"AHV", "756.1234.5678.97", "alt"},
        {"geboren", "12.03.1961", "in"},
        {"Ort", "Bern", "Schweiz"},
    };
    std::string contenuto;
    for (std::size_t i = 0; i < std::size(campi); ++i) {
        // Baselines 16 points apart, from 700 down to 636. Lines this close let a bar that grows
        // into the wrong direction reach a neighbouring field.
        const double y = 700 - 16.0 * static_cast<double>(i);
        contenuto += fixture::testo_in(72, y, campi[i].etichetta, 11);
        contenuto +=
            fixture::testo_in(120, y, std::string(campi[i].valore) + "  " + campi[i].nota, 11);
    }
    std::vector<fixture::PaginaFixture> pagine;
    // Four pages with the same content that differ only in how they are turned, so a difference in
    // the result comes from the rotation. The page index times 90 is the angle, which the failure
    // messages use.
    for (const int rotate : {0, 90, 180, 270})
        pagine.push_back(fixture::PaginaFixture{.contenuto = contenuto, .rotate = rotate});
    const auto originale = scrivi("modulo.pdf", fixture::pdf_semplice(pagine));
    pdf::PdfDocument documento;
    ASSERT_NO_FATAL_FAILURE(apri(originale, documento));

    std::vector<Redaction> redazioni;
    std::vector<std::vector<testo::ParolaPagina>> parole_pagine;
    for (std::uint32_t pagina = 0; pagina < 4; ++pagina) {
        parole_pagine.push_back(parole(documento, pagina));
        for (const auto& campo : campi) {
            const auto token = testo::dividi_parole(campo.valore);
            // The union starts from the first token's own box and then takes in the others, so
            // "079 123 45 67" becomes one box over four tokens. The boxes come from each page's
            // own extraction and already follow its rotation.
            auto r = riquadro_di(parole_pagine.back(), token.front());
            for (const auto& t : token) r = testo::unione(r, riquadro_di(parole_pagine.back(), t));
            // The redactions are stored page by page, five to a page in the order of the fields.
            // The checks below rely on it: field 3 of page index 2 is entry 5 * 2 + 3 = 13.
            redazioni.push_back(redazione(r, pagina));
        }
    }
    const auto destinazione = cartella / "redatto.pdf";
    const auto esito = export_redacted_pdf(documento, {}, originale, redazioni, 100,
                                           ExportOptions{}, destinazione);
    ASSERT_TRUE(esito.has_value()) << esportazione::messaggio(esito.error());

    const double s = 100.0 / 72.0;
    for (std::uint32_t pagina = 0; pagina < 4; ++pagina) {
        const auto letta =
            rendi_con_poppler(destinazione, static_cast<int>(pagina) + 1, 100, cartella.percorso());
        for (std::size_t i = 0; i < std::size(campi); ++i) {
            const auto& parole_pagina = parole_pagine[pagina];
            // A bar would bring the share of dark pixels close to 1, while the strokes of a word
            // leave it below one half. nero_in alone would not do here, since it also turns false
            // for a word that is covered in part.
            EXPECT_LT(letta.quota_scura(riquadro_di(parole_pagina, campi[i].etichetta), s), 0.5)
                << campi[i].etichetta << " stays readable on the page turned " << 90 * pagina;
            EXPECT_LT(letta.quota_scura(riquadro_di(parole_pagina, campi[i].nota), s), 0.5)
                << campi[i].nota << " stays readable on the page turned " << 90 * pagina;
            EXPECT_TRUE(letta.nero_in(redazioni[5 * pagina + i].rect, s))
                << campi[i].valore << " is black on the page turned " << 90 * pagina;
        }
    }
}

// A box may arrive with x0 greater than x1 and y0 greater than y1, as when it is drawn from the
// bottom right upwards. The export must still paint it, whether drawn by hand or detected.
TEST_F(EsportaTest, RectanglesWithTheirCornersSwappedArePaintedAllTheSame) {
    const auto originale =
        scrivi("originale.pdf", fixture::pdf_semplice({fixture::PaginaFixture{}}));
    pdf::PdfDocument documento;
    ASSERT_NO_FATAL_FAILURE(apri(originale, documento));
    const DocumentRect a_mano{200, 300, 100, 250};
    const DocumentRect rilevata{400, 520, 300, 500};
    const std::vector<Redaction> redazioni{redazione(a_mano, 0, OrigineRedazione::manuale),
                                           redazione(rilevata, 0)};
    const auto destinazione = cartella / "redatto.pdf";
    const auto esito =
        export_redacted_pdf(documento, {}, originale, redazioni, 72, ExportOptions{}, destinazione);
    ASSERT_TRUE(esito.has_value()) << esportazione::messaggio(esito.error());
    EXPECT_EQ(esito->redactions_painted, 2u);
    const auto pagina = rendi_con_poppler(destinazione, 1, 72, cartella.percorso());
    // The expected boxes are written with their corners in order, because nero_in returns false
    // for a swapped one. At 72 dpi a point is a pixel, hence the scale of 1.0.
    EXPECT_TRUE(pagina.nero_in({100, 250, 200, 300}, 1.0));
    EXPECT_TRUE(pagina.nero_in({300, 500, 400, 520}, 1.0));
}

// The first two pages can be rendered, so the failure comes in a document that is partly good. At
// 300 dpi a side of 14000 points would need about 58,333 pixels.
TEST_F(EsportaTest, ARenderFailureNamesItsPageAndLeavesNothingBehind) {
    // Page 3 is far too large to render at this resolution.
    const auto originale = scrivi(
        "grande.pdf",
        fixture::pdf_semplice({fixture::PaginaFixture{}, fixture::PaginaFixture{},
                               fixture::PaginaFixture{.larghezza = 14000, .altezza = 14000}}));
    pdf::PdfDocument documento;
    ASSERT_NO_FATAL_FAILURE(apri(originale, documento));
    const auto destinazione = cartella / "redatto.pdf";
    const auto esito =
        export_redacted_pdf(documento, {}, originale, {}, 300, ExportOptions{}, destinazione);
    ASSERT_FALSE(esito.has_value());
    const auto* pagina = std::get_if<ExportError::EnginePage>(&esito.error().variante);
    ASSERT_NE(pagina, nullptr);
    // Errors name pages as a reader counts them, so the page at index 2 is reported as 3.
    EXPECT_EQ(pagina->page, 3u);
    EXPECT_EQ(esportazione::messaggio(esito.error()),
              "il motore PDF ha fallito sulla pagina 3: fallimento di rendering: "
              "PdfiumLibraryInternalError(Unknown)");
    std::vector<std::string> rimasti;
    for (const auto& voce : fs::directory_iterator(cartella.percorso()))
        rimasti.push_back(voce.path().filename());
    // Just the original may be left: neither the destination nor a temporary file under another
    // name.
    EXPECT_EQ(rimasti, std::vector<std::string>{"grande.pdf"});
}

// Pages whose boxes cannot be used as they stand export at the size readers show them, each
// redaction black over its word; a form left out for its field tree exports with its filled
// field drawn where the page shows it, its value covered like any text.
TEST_F(EsportaTest, DamagedDocumentsExportAsReadersShowThem) {
    struct Caso {
        std::string nome;
        std::string pdf;
        // The length of this list also sets how many pages the test redacts and checks, so it must
        // not be longer than the document.
        std::vector<std::pair<int, int>> lati;  // each page's size at 72 dpi
        std::string_view coperta;               // the word under a bar on every page
        std::string_view visibile;              // a word left readable
    };
    const Caso casi[] = {
        {"riquadri.pdf",
         fixture::pdf_riquadri_inutilizzabili(),
         {{612, 792}, {595, 842}, {612, 792}},
         "Hans",
         "Herr"},
        {"modulo.pdf", fixture::pdf_campi_condivisi(26), {{595, 842}}, "Rossi", "Mario"},
    };
    // The document is opened anew for each case, and the file name in the trace tells which case a
    // failed check belongs to.
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const auto originale = scrivi(caso.nome, caso.pdf);
        pdf::PdfDocument documento;
        ASSERT_NO_FATAL_FAILURE(apri(originale, documento));
        std::vector<Redaction> redazioni;
        std::vector<std::pair<DocumentRect, DocumentRect>> riquadri;
        for (std::uint32_t p = 0; p < caso.lati.size(); ++p) {
            const auto sulla_pagina = parole(documento, p);
            // Keeps the covered and the readable word's boxes of each page, at the page's own
            // index. They are needed again once the export is done, to look at the same places in
            // the drawn output.
            riquadri.emplace_back(riquadro_di(sulla_pagina, caso.coperta),
                                  riquadro_di(sulla_pagina, caso.visibile));
            // Marked as drawn by hand so that the bar stays close to the word. A detected one
            // could run on along the line, where the neighbouring word has to remain readable.
            redazioni.push_back(redazione(riquadri.back().first, p, OrigineRedazione::manuale));
        }
        const auto destinazione = cartella / ("redatto-" + caso.nome);
        const auto esito = export_redacted_pdf(documento, {}, originale, redazioni, 72,
                                               ExportOptions{}, destinazione);
        ASSERT_TRUE(esito.has_value()) << esportazione::messaggio(esito.error());
        for (std::size_t p = 0; p < caso.lati.size(); ++p) {
            const auto pagina =
                rendi_con_poppler(destinazione, static_cast<int>(p) + 1, 72, cartella.percorso());
            EXPECT_EQ(std::pair(pagina.larghezza, pagina.altezza), caso.lati[p]) << "page " << p;
            EXPECT_TRUE(pagina.nero_in(riquadri[p].first, 1.0)) << "page " << p;
            // The two limits say different things. More than 0.05 proves that the word is drawn at
            // all, which a missing form field would fail; less than 0.6 proves that no bar lies
            // over it.
            EXPECT_GT(pagina.quota_scura(riquadri[p].second, 1.0), 0.05) << "page " << p;
            EXPECT_LT(pagina.quota_scura(riquadri[p].second, 1.0), 0.6) << "page " << p;
        }
    }
}

TEST_F(EsportaTest, DestinationChecksComeBeforeAnyRendering) {
    const auto originale =
        scrivi("originale.pdf", fixture::pdf_semplice({fixture::PaginaFixture{}}));
    pdf::PdfDocument documento;
    ASSERT_NO_FATAL_FAILURE(apri(originale, documento));
    // The original is passed as its own destination. This is refused with a dedicated error, even
    // though overwriting is not forbidden by these options.
    const auto su_se_stesso =
        export_redacted_pdf(documento, {}, originale, {}, 150, ExportOptions{}, originale);
    ASSERT_FALSE(su_se_stesso.has_value());
    EXPECT_TRUE(
        std::holds_alternative<ExportError::DestinationIsOriginal>(su_se_stesso.error().variante));

    // The content need not be a PDF, since it is just a marker: reading it back unchanged shows
    // that the refused export did not write over the file.
    const auto esistente = scrivi("esistente.pdf", "non toccare");
    const auto vietato =
        export_redacted_pdf(documento, {}, originale, {}, 150,
                            ExportOptions{.privacy_massima = false, .no_clobber = true}, esistente);
    ASSERT_FALSE(vietato.has_value());
    const auto* io = std::get_if<ExportError::Io>(&vietato.error().variante);
    ASSERT_NE(io, nullptr);
    // The code is compared with the portable error condition, and the path in the error must be
    // the destination, not the original.
    EXPECT_EQ(io->error.codice, std::errc::file_exists);
    EXPECT_EQ(io->error.testo, "") << "the already-exists error carries no text of its own";
    EXPECT_EQ(io->path, esistente);
    std::ifstream file(esistente);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "non toccare");
}

// The decoded image of one exported page, read from its stream by qpdf.
std::string immagine_esportata(const fs::path& pdf, int oggetto) {
    // Asks qpdf for the stream after its filters are undone, which gives the raw pixel bytes to
    // compare with a render. The object number must be that of an image.
    return esegui("qpdf --show-object=" + std::to_string(oggetto) + " --filtered-stream-data '" +
                  pdf.string() + "'");
}

// Compares the stored images byte for byte with fresh renders from the same engine, which is
// stricter than the darkness checks through poppler. At 72 dpi both pages are small and one point
// is one pixel.
TEST_F(EsportaTest, AManualRectangleIsPaintedExactlyAndAPageWithoutRedactionsIsStoredAsRendered) {
    std::string testo = fixture::testo_in(20, 150, "Hans Muster");
    testo += fixture::testo_in(20, 130, "Una riga seguente molto piu' lunga");
    const auto originale =
        scrivi("originale.pdf",
               fixture::pdf_semplice(
                   {fixture::PaginaFixture{.larghezza = 300, .altezza = 200, .contenuto = testo},
                    fixture::PaginaFixture{
                        .larghezza = 300, .altezza = 200, .contenuto = testo, .rotate = 270}}));
    pdf::PdfDocument documento;
    ASSERT_NO_FATAL_FAILURE(apri(originale, documento));
    // Over "Muster", which ends its line above a longer one: a text redaction there would run on
    // to the end of the longer line, one drawn by hand stays as drawn.
    const auto muster = riquadro_di(parole(documento, 0), "Muster");
    // The edges are moved by fractions of a point so that they need not fall on whole pixels,
    // which puts the outward rounding to the test.
    const DocumentRect a_mano{muster.x0 - 0.5, muster.y0 - 0.75, muster.x1 + 0.25, muster.y1 + 0.5};
    const auto destinazione = cartella / "redatto.pdf";
    const auto esito = export_redacted_pdf(documento, {}, originale,
                                           {redazione(a_mano, 0, OrigineRedazione::manuale)}, 72,
                                           ExportOptions{}, destinazione);
    ASSERT_TRUE(esito.has_value()) << esportazione::messaggio(esito.error());
    EXPECT_EQ(esito->redactions_painted, 1u);

    // The reference render must use the same resolution and flags as the export, or the two would
    // differ without any fault in the painting.
    auto prima = pdf::render_pdf_page(documento, 0, 72, pdf::RENDER_ANNOTATIONS);
    ASSERT_TRUE(prima.has_value());
    // The painting below uses 300 as the row length, so a different width must stop the test here.
    ASSERT_EQ(prima->width, 300u);
    // 2 points around the rectangle, widened to whole pixels.
    const auto x0 = static_cast<std::size_t>(std::floor(a_mano.x0 - 2));
    // Exclusive end of the columns. A left edge at 60.4 and a right edge at 100.2 would give
    // floor(58.4) = 58 and ceil(102.2) = 103, so columns 58 to 102 are painted.
    const auto x1 = static_cast<std::size_t>(std::ceil(a_mano.x1 + 2));
    for (auto y = static_cast<std::size_t>(std::floor(a_mano.y0 - 2)); y < std::ceil(a_mano.y1 + 2);
         ++y) {
        // Blackens one row of the bar at a time. A pixel takes three bytes and a row 300 pixels,
        // so the offset is 3 * (y * 300 + x0).
        std::fill_n(prima->pixels.begin() + static_cast<std::ptrdiff_t>(3 * (y * 300 + x0)),
                    3 * (x1 - x0), 0);
    }
    // The image of the first page is object 4 and that of the second is object 7. These numbers
    // follow from the order in which the exporter writes its objects, so a change to that order
    // has to be carried over here.
    const auto letta = immagine_esportata(destinazione, 4);
    // Compared inside EXPECT_TRUE, so that a difference prints the short message and not two
    // strings of 180,000 bytes.
    EXPECT_TRUE(letta == std::string(prima->pixels.begin(), prima->pixels.end()))
        << "the first page differs from its render with the one bar painted";

    const auto seconda = pdf::render_pdf_page(documento, 1, 72, pdf::RENDER_ANNOTATIONS);
    ASSERT_TRUE(seconda.has_value());
    EXPECT_EQ(seconda->width, 200u);
    EXPECT_TRUE(immagine_esportata(destinazione, 7) ==
                std::string(seconda->pixels.begin(), seconda->pixels.end()))
        << "a page without redactions is stored exactly as rendered";
    // Poppler reads the displayed sizes: the page turned by 270 degrees stands upright.
    EXPECT_EQ(esegui("pdfinfo -f 1 -l 2 '" + destinazione.string() + "' | grep '^Page.*size'"),
              "Page    1 size:  300 x 200 pts\nPage    2 size:  200 x 300 pts\n");
}

// Fixes which error wins when several things are wrong, and that none of these failures leaves a
// file behind.
TEST_F(EsportaTest, PreparationFailsInItsOrderBeforeAnyFileIsWritten) {
    const auto originale =
        scrivi("originale.pdf", fixture::pdf_semplice({fixture::PaginaFixture{}}));
    const auto vuoto = scrivi("vuoto.pdf", fixture::pdf_semplice({}));
    pdf::PdfDocument documento;
    ASSERT_NO_FATAL_FAILURE(apri(originale, documento));
    pdf::PdfDocument senza_pagine;
    ASSERT_NO_FATAL_FAILURE(apri(vuoto, senza_pagine));
    // The case of the empty document proves nothing unless the fixture really has no pages, so
    // this is checked first.
    ASSERT_EQ(pdf::pdf_page_count(senza_pagine), 0u);
    fs::create_directory(cartella / "cartella");
    // The link exists but its target does not. Looking at the link itself finds an entry, while
    // following it finds nothing, and the expected error tells the two apart.
    fs::create_symlink(cartella / "assente.pdf", cartella / "pendente.pdf");
    const auto mancante = cartella / "mancante.pdf";

    struct Caso {
        const char* perche;
        // A reference, because both documents are locals that outlive the table. Several cases can
        // then share one open document.
        const pdf::PdfDocument& documento;
        fs::path originale;
        fs::path destinazione;
        bool no_clobber;
        ExportError atteso;
        std::string testo;
    };
    // Two cases carry two possible errors at once. The dangling link is combined with no_clobber
    // and must report "not found", not "already exists". The folder as destination is combined
    // with a document without pages and must report the destination, which shows that this check
    // comes first.
    const Caso casi[] = {
        {"an original that cannot be resolved is named as the caller gave it", documento, mancante,
         cartella / "redatto.pdf", false,
         esportazione::make_io_error(mancante,
                                     esportazione::errore_io(std::errc::no_such_file_or_directory)),
         "errore di I/O su " + mancante.string()},
        {"the destination's own check runs before the no-clobber look: a dangling link is not "
         "found",
         documento, originale, cartella / "pendente.pdf", true,
         esportazione::make_io_error(cartella / "pendente.pdf",
                                     esportazione::errore_io(std::errc::no_such_file_or_directory)),
         "errore di I/O su " + (cartella / "pendente.pdf").string()},
        {"a document without pages", senza_pagine, vuoto, cartella / "redatto.pdf", false,
         ExportError{ExportError::NoPages{}}, "il documento non contiene pagine"},
        {"the destination is checked before the pages are counted", senza_pagine, vuoto,
         cartella / "cartella", false,
         esportazione::make_io_error(
             cartella / "cartella",
             esportazione::errore_io(std::errc::invalid_argument,
                                     "la destinazione non e' un file regolare")),
         "errore di I/O su " + (cartella / "cartella").string()},
    };
    for (const auto& caso : casi) {
        const auto esito = export_redacted_pdf(
            caso.documento, {}, caso.originale, {}, 150,
            ExportOptions{.privacy_massima = false, .no_clobber = caso.no_clobber},
            caso.destinazione);
        ASSERT_FALSE(esito.has_value()) << caso.perche;
        // The whole error is compared, with its path, code and text, and then the message shown to
        // the user.
        EXPECT_EQ(esito.error(), caso.atteso) << caso.perche;
        EXPECT_EQ(esportazione::messaggio(esito.error()), caso.testo) << caso.perche;
        std::vector<std::string> nomi;
        for (const auto& voce : fs::directory_iterator(cartella.percorso()))
            nomi.push_back(voce.path().filename());
        // directory_iterator gives entries in no fixed order, so the names are sorted before the
        // comparison. The dangling link is listed too, since the iterator does not follow it.
        std::ranges::sort(nomi);
        EXPECT_EQ(nomi, (std::vector<std::string>{"cartella", "originale.pdf", "pendente.pdf",
                                                  "vuoto.pdf"}))
            << caso.perche;
    }
}

// The folder's entries, sorted.
std::vector<std::string> nomi_in(const fs::path& cartella) {
    std::vector<std::string> nomi;
    for (const auto& voce : fs::directory_iterator(cartella))
        nomi.push_back(voce.path().filename());
    std::ranges::sort(nomi);
    return nomi;
}

// Reads the file in binary so that two exports can be compared byte for byte. A file that cannot
// be opened gives an empty string.
std::string contenuto_di(const fs::path& percorso) {
    std::ifstream file(percorso, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Fifty lines of names on a page, each to be covered as detected text.
std::string righe_di_nomi() {
    std::string contenuto;
    // Baselines go from 790 down to 790 - 14.5 * 49 = 79.5, so the fifty lines fit on a page 842
    // points high.
    for (int riga = 0; riga < 50; ++riga) {
        contenuto += fixture::testo_in(
            60, 790 - 14.5 * riga,
            "Il signor Hans Muster, nato il 12.03.1961, abita in Via Roma 12, 6900 Lugano.", 11);
    }
    return contenuto;
}

std::vector<Redaction> nomi_su_ogni_riga(std::uint32_t pagine) {
    std::vector<Redaction> redazioni;
    for (std::uint32_t p = 0; p < pagine; ++p) {
        for (int riga = 0; riga < 50; ++riga) {
            // Turns the baseline, measured from the bottom, into a top edge measured from the top,
            // 9 points above the baseline. The first line gives 842 - 790 - 9 = 43, a box from 43
            // to 54 around a baseline at 52. These numbers must follow those in righe_di_nomi.
            const double y = 842 - (790 - 14.5 * riga) - 9;
            redazioni.push_back(redazione({96, y, 160, y + 11}, p));
        }
    }
    return redazioni;
}

// A page-sized picture of grey noise, as a scanner leaves it, with a line of text over it.
fixture::PaginaFixture pagina_scansionata(fixture::CostruttorePdf& costruttore, std::uint8_t seme) {
    constexpr std::uint32_t lato_x = 300;
    constexpr std::uint32_t lato_y = 420;
    std::vector<std::uint8_t> pixel(std::size_t{lato_x} * lato_y);
    std::uint32_t stato = seme + 1U;
    for (auto& p : pixel) {
        // Unsigned arithmetic wraps, so the sequence is the same on each run and the document
        // never varies. The seed gives each page a different picture.
        stato = stato * 1664525U + 1013904223U;
        // The shift keeps the top five bits, 0 to 31, so the greys lie between 200 and 231: noisy,
        // yet light enough for the text to stand out.
        p = static_cast<std::uint8_t>(200 + (stato >> 27));
    }
    const int immagine = aggiungi_immagine_grigia(costruttore, lato_x, lato_y, pixel);
    // The name Im1 must be the same in the content and in the resources, where it is tied to the
    // object number just returned. The picture is drawn first, or it would hide the text.
    return {.contenuto = fixture::disegna_immagine("Im1", 0, 0, 595, 842) +
                         fixture::testo_in(72, 700, "Hans Muster, Via Roma 12"),
            .risorse_extra = "/XObject << /Im1 " + std::to_string(immagine) + " 0 R >>"};
}

// One worker, four, and one a core (two at least) write the same bytes.
TEST_F(EsportaTest, EveryWorkerCountWritesTheBytesOneWorkerWrites) {
    struct Caso {
        const char* perche;
        std::string pdf;
        std::vector<Redaction> redazioni;
        std::uint32_t dpi;
    };
    std::vector<Caso> casi;
    casi.push_back({"ten text pages, a name covered on every line",
                    fixture::pdf_semplice(std::vector<fixture::PaginaFixture>(
                        10, fixture::PaginaFixture{.contenuto = righe_di_nomi()})),
                    nomi_su_ogni_riga(10), 150});
    {
        fixture::CostruttorePdf costruttore;
        costruttore.riserva();
        costruttore.riserva();
        std::vector<fixture::PaginaFixture> pagine;
        // The object numbers written into these pages belong to this builder, so the pages and the
        // builder have to be handed to pdf_semplice together.
        for (std::uint8_t i = 0; i < 4; ++i) pagine.push_back(pagina_scansionata(costruttore, i));
        std::vector<Redaction> redazioni;
        for (std::uint32_t p = 0; p < 4; ++p)
            redazioni.push_back(redazione({70, 128, 160, 145}, p));
        casi.push_back({"four scanned pages",
                        fixture::pdf_semplice(pagine, "", std::move(costruttore)),
                        std::move(redazioni), 200});
    }
    {
        std::vector<fixture::PaginaFixture> pagine(
            5, fixture::PaginaFixture{.contenuto = righe_di_nomi()});
        // On the turned pages the computed boxes no longer lie over the names. That does not
        // matter here, because the test compares the exports with each other and not with the
        // text.
        pagine[1].rotate = 90;
        pagine[3].rotate = 270;
        casi.push_back({"pages turned among upright ones", fixture::pdf_semplice(pagine),
                        nomi_su_ogni_riga(5), 100});
    }
    {
        std::vector<fixture::PaginaFixture> pagine(
            6, fixture::PaginaFixture{.contenuto = righe_di_nomi()});
        // The fifth page is replaced and a sixth good one follows. With several workers that one
        // may be under way when the fifth fails, and the error must still name page 5.
        pagine[4] = fixture::PaginaFixture{.larghezza = 14000, .altezza = 14000};
        casi.push_back({"a page too large to render after four that can be",
                        fixture::pdf_semplice(pagine), nomi_su_ogni_riga(6), 150});
    }

    // The count of one comes first because entry 0 is the reference below. The lower limit of two
    // makes sure that the last entry uses several workers even on a machine with one core.
    const std::size_t tutti_i_lavoratori[] = {1, 4,
                                              std::max<std::size_t>(sistema::nuclei_in_linea(), 2)};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.perche);
        const fixture::CartellaTemporanea cartella_caso;
        const auto originale = cartella_caso / "originale.pdf";
        fixture::scrivi_file(originale, caso.pdf);
        pdf::PdfDocument documento;
        ASSERT_NO_FATAL_FAILURE(apri(originale, documento));
        std::vector<std::expected<esportazione::ExportOutcome, ExportError>> esiti;
        std::vector<std::string> file;
        for (const std::size_t lavoratori : tutti_i_lavoratori) {
            // The number of results so far names the file, so the three exports go to redatto-0,
            // redatto-1 and redatto-2 and do not overwrite each other.
            const auto destinazione =
                cartella_caso / ("redatto-" + std::to_string(esiti.size()) + ".pdf");
            esiti.push_back(export_redacted_pdf(documento, {}, originale, caso.redazioni, caso.dpi,
                                                ExportOptions{}, destinazione,
                                                {.lavoratori = lavoratori}));
            // A failed export adds an empty string, which keeps this list in step with the
            // results.
            file.push_back(esiti.back() ? contenuto_di(destinazione) : "");
        }
        for (std::size_t i = 1; i < esiti.size(); ++i) {
            SCOPED_TRACE(tutti_i_lavoratori[i]);
            // Fatal, because the lines below read either the value or the error of both results,
            // and that needs both to have ended the same way.
            ASSERT_EQ(esiti[0].has_value(), esiti[i].has_value());
            EXPECT_TRUE(file[0] == file[i]) << "the files differ";
            if (esiti[0]) {
                // The fields are compared one by one, since the paths in the outcomes differ by
                // design.
                EXPECT_EQ(esiti[0]->redactions_painted, esiti[i]->redactions_painted);
                EXPECT_EQ(esiti[0]->bytes, esiti[i]->bytes);
                EXPECT_EQ(esiti[0]->pages, esiti[i]->pages);
            } else {
                EXPECT_EQ(esiti[0].error(), esiti[i].error());
            }
        }
        // Checking the first file is enough, as the others have just been compared with it byte
        // for byte. For the failing case the folder must hold nothing but the original.
        if (esiti[0]) {
            EXPECT_EQ(std::system(("qpdf --check '" + (cartella_caso / "redatto-0.pdf").string() +
                                   "' >/dev/null")
                                      .c_str()),
                      0);
        } else {
            const auto* pagina = std::get_if<ExportError::EnginePage>(&esiti[0].error().variante);
            ASSERT_NE(pagina, nullptr);
            EXPECT_EQ(pagina->page, 5U);
            EXPECT_EQ(nomi_in(cartella_caso.percorso()), std::vector<std::string>{"originale.pdf"});
        }
    }
}

// Eight pages 300, 310, ... 370 points wide: a compressor knows each by the size of its image.
std::string otto_pagine_di_larghezze_diverse() {
    std::vector<fixture::PaginaFixture> pagine;
    for (int p = 0; p < 8; ++p) {
        // At 72 dpi an image takes 3 * width * 400 bytes, so page index 2, 320 points wide, gives
        // 384,000 and no other page does.
        pagine.push_back(
            fixture::PaginaFixture{.larghezza = 300.0 + 10 * p,
                                   .altezza = 400,
                                   .contenuto = fixture::testo_in(20, 300, "Hans Muster")});
    }
    return fixture::pdf_semplice(pagine);
}

TEST_F(EsportaTest, ACompressionFailureStopsTheExportWithItsErrorAndLeavesNoFile) {
    // Pages of different widths, so that the compressor knows the third one by its size.
    const auto originale = scrivi("originale.pdf", otto_pagine_di_larghezze_diverse());
    pdf::PdfDocument documento;
    ASSERT_NO_FATAL_FAILURE(apri(originale, documento));
    // The destination already holds an earlier version. A failed export must leave it untouched,
    // so new content may not go into it before the export has succeeded.
    const auto destinazione = scrivi("redatto.pdf", "la versione di prima");
    const std::size_t terza = 3 * std::size_t{320} * 400;
    // Stands in for the real compressor and fails for one page alone, whichever worker handles it.
    // It just reads what it captures, so it can be called from several workers at once. The
    // failing result is spelled out in full because both returns must have the same type.
    const esportazione::Compressore guasto = [&](std::span<const std::uint8_t> pixel) {
        if (pixel.size() == terza)
            return std::expected<std::vector<std::uint8_t>, int>(std::unexpected(Z_MEM_ERROR));
        return esportazione::comprimi_zlib(pixel);
    };
    for (const std::size_t lavoratori : {1, 4}) {
        const auto esito = export_redacted_pdf(
            documento, {}, originale, {redazione({20, 90, 100, 105}, 2)}, 72, ExportOptions{},
            destinazione, {.lavoratori = lavoratori, .comprimi = guasto});
        ASSERT_FALSE(esito.has_value()) << lavoratori;
        // The zlib code must come back as readable text together with the page number, 3 for index
        // 2.
        EXPECT_EQ(esito.error(),
                  (ExportError{ExportError::CompressionFailed{3, "memoria insufficiente"}}));
        EXPECT_EQ(esportazione::messaggio(esito.error()),
                  "la compressione dell'immagine della pagina 3 non e' riuscita: memoria "
                  "insufficiente");
        EXPECT_EQ(nomi_in(cartella.percorso()),
                  (std::vector<std::string>{"originale.pdf", "redatto.pdf"}));
        EXPECT_EQ(contenuto_di(destinazione), "la versione di prima");
    }
}

TEST_F(EsportaTest, AStoppedExportEndsInterruptedAndLeavesNoFileWhereverTheStopCame) {
    // Stopped before it starts, or while its third page is compressed (the program closing):
    // no temporary file stays and the destination is as it was.
    const auto originale = scrivi("originale.pdf", otto_pagine_di_larghezze_diverse());
    pdf::PdfDocument documento;
    ASSERT_NO_FATAL_FAILURE(apri(originale, documento));
    const auto destinazione = scrivi("redatto.pdf", "la versione di prima");
    const std::size_t terza = 3 * std::size_t{320} * 400;
    // Four runs: stopped before or during the export, each with one worker and with four. They
    // share the same destination, which must still hold its old content after each.
    for (const bool subito : {true, false}) {
        for (const std::size_t lavoratori : {1, 4}) {
            SCOPED_TRACE(::testing::Message()
                         << (subito ? "before" : "during") << ", " << lavoratori << " workers");
            // A new source for each run, since a stop once requested cannot be taken back and
            // would end the next run before it started.
            std::stop_source fonte;
            if (subito) fonte.request_stop();
            const esportazione::Compressore ferma_alla_terza =
                [&](std::span<const std::uint8_t> pixel) {
                    // The stop is requested from inside the export, at a known page, and that page
                    // is still compressed normally. The error can then only come from the stop and
                    // not from the compression. Requesting a stop is allowed from any thread.
                    if (pixel.size() == terza) fonte.request_stop();
                    return esportazione::comprimi_zlib(pixel);
                };
            const auto esito =
                export_redacted_pdf(documento, {}, originale, {}, 72, ExportOptions{}, destinazione,
                                    {.lavoratori = lavoratori,
                                     .comprimi = ferma_alla_terza,
                                     .fermata = fonte.get_token()});
            ASSERT_FALSE(esito.has_value());
            // The result is the same wherever the stop came, with no page number, because being
            // interrupted is not a failure of a page.
            EXPECT_EQ(esito.error(), (ExportError{ExportError::Interrupted{}}));
            EXPECT_EQ(nomi_in(cartella.percorso()),
                      (std::vector<std::string>{"originale.pdf", "redatto.pdf"}));
            EXPECT_EQ(contenuto_di(destinazione), "la versione di prima");
        }
    }
}

}  // namespace
}  // namespace velocarta::redazione
