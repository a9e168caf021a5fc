/*
 * Holds the in-memory character index to PDFium's own answers, with PDFium as the reference
 * instead of hand-written expectations. Seeded generators build awkward pages, which are written
 * to a temporary folder, opened and questioned through both the index and the library. The
 * questions cover bounded text, the characters meeting a box and the character at a point; after
 * them the extracted words are compared as well. The random engines have fixed seeds and are
 * passed by reference, so adding or moving a draw changes everything generated after it.
 */
#include "estrazione_parole/char_index.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "documenti_testo.hpp"
#include "estrazione_parole/text_extraction.hpp"
#include "estrazione_parole/text_page_chars.hpp"
#include "pdfium/handles.hpp"
#include "pdfium/library.hpp"
#include "pdfium/page.hpp"
#include "support/documenti_campione.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::estrazione_parole {
namespace {

using fixture::numero_pdf;

// Pages that exercise what PDFium's text page does with its characters: columns, turned text,
// text drawn twice or on top of other text, hidden text, letters drawn one at a time in random
// order, kerning gaps, scaled and spaced text, and turned pages.
std::string colonne(std::mt19937& caso) {
    static const char* const parole[] = {"Gericht", "Mario",  "Rossi", "8001", "Zug", "du",
                                         "Art.",    "1'250.", "e",     "AZ",   "Baar"};
    // Both ends of this distribution are included, hence the size less one.
    std::uniform_int_distribution<std::size_t> parola(0, std::size(parole) - 1);
    std::uniform_real_distribution<double> corpo(4, 14);
    std::string contenuto;
    for (int colonna = 0; colonna < 3; ++colonna) {
        double y = 800;
        while (y > 60) {
            std::string riga;
            const int quante = 1 + static_cast<int>(caso() % 5);
            for (int k = 0; k < quante; ++k)
                riga += std::string(k ? " " : "") + parole[parola(caso)];
            const double dimensione = corpo(caso);
            contenuto += fixture::testo_in(40 + colonna * 180, y, riga, dimensione,
                                           caso() % 3 == 0 ? "F2" : "F1");
            // With a size of at least 4 the step is at least 4 × 0.6 = 2.4 points, so the loop is
            // sure to get down to 60.
            y -= dimensione * (caso() % 4 == 0 ? 0.6 : 1.2);  // some lines overlap the next
        }
    }
    return contenuto;
}

std::string ruotato(std::mt19937& caso) {
    std::uniform_real_distribution<double> angolo(0, 6.2832);
    std::uniform_real_distribution<double> dove(80, 500);
    // Multiples of 45 degrees in radians. The first six lines take them in turn, so upright,
    // upside-down, quarter-turned and diagonal text occurs whatever the random angles are.
    const double fissi[] = {0, 0.7854, 1.5708, 2.3562, 3.1416, 4.7124};
    std::string contenuto;
    for (int i = 0; i < 40; ++i) {
        const double a = i < 6 ? fissi[i] : angolo(caso);
        // The font is selected at size 1 and the text matrix carries the 10 points as well as the
        // turn. At 1.5708 the matrix is about 0 10 -10 0, which is text running straight up the
        // page.
        const double c = std::cos(a) * 10;
        const double s = std::sin(a) * 10;
        contenuto += "BT /F1 1 Tf " + numero_pdf(c) + " " + numero_pdf(s) + " " + numero_pdf(-s) +
                     " " + numero_pdf(c) + " " + numero_pdf(dove(caso)) + " " +
                     numero_pdf(dove(caso)) + " Tm (Testo girato " + std::to_string(i) +
                     ") Tj ET\n";
    }
    return contenuto;
}

std::string sovrapposto(std::mt19937& caso) {
    std::uniform_real_distribution<double> scarto(-3, 3);
    std::string contenuto;
    for (int i = 0; i < 30; ++i) {
        // Integer division gives ten rows of three: i = 29 lands at x = 360 and y = 780 - 9 × 22 =
        // 582.
        const double x = 60 + (i % 3) * 150;
        const double y = 780 - (i / 3) * 22.0;
        contenuto += fixture::testo_in(x, y, "Mario Rossi Verdi", 11);
        // Fake bold, a shadow, or another text on top.
        contenuto += fixture::testo_in(x + scarto(caso), y + scarto(caso) / 3,
                                       i % 2 ? "Mario Rossi Verdi" : "Anna Meier", 11);
    }
    return contenuto;
}

std::string nascosto(std::mt19937& caso) {
    // Operands of Tr, the text rendering mode: 3 paints nothing, 7 only adds the text to the
    // clipping path, and the others fill, stroke or both.
    const int modi[] = {0, 3, 7, 1, 2, 4};
    std::string contenuto;
    for (int i = 0; i < 24; ++i) {
        contenuto += "BT " + std::to_string(modi[caso() % std::size(modi)]) + " Tr /F1 10 Tf " +
                     numero_pdf(60 + (i % 2) * 40.0) + " " + numero_pdf(780 - i * 11.0) +
                     " Td (Nascosto " + std::to_string(i) + " qui) Tj ET\n";
    }
    return contenuto;
}

std::string lettere_sparse(std::mt19937& caso) {
    struct Lettera {
        double x, y;
        char c;
    };
    std::vector<Lettera> lettere;
    const std::string testo = "Beschwerdefuehrer Hans Muster wohnhaft Bahnhofstrasse";
    for (int riga = 0; riga < 20; ++riga) {
        for (std::size_t k = 0; k < testo.size(); ++k) {
            // The blank is not drawn but still counts in k, so it leaves a gap: "Hans" starts at k
            // = 18, x = 40 + 18 × 5.4 = 137.2. Word breaks on this page can come from the
            // positions alone.
            if (testo[k] != ' ') lettere.push_back({40 + k * 5.4, 780 - riga * 9.0, testo[k]});
        }
    }
    // After the shuffle the order of the content stream says nothing about the reading order.
    std::shuffle(lettere.begin(), lettere.end(), caso);
    std::string contenuto;
    for (const auto& l : lettere)
        contenuto += fixture::testo_in(l.x, l.y, std::string(1, l.c), 9, "F3");
    return contenuto;
}

std::string spaziature(std::mt19937& caso) {
    std::string contenuto;
    for (int i = 0; i < 20; ++i) {
        const double y = 780 - i * 18.0;
        // Subtracting 1.0 turns the unsigned draw into a double, so a draw of 0 gives a rise of
        // -1; an integer 1 would wrap round. The numbers in the TJ array are thousandths of the
        // font size and are subtracted: at 10 points, -2500 opens a gap of 25 points before the
        // horizontal scaling, and 40 pulls the next piece back by 0.4.
        contenuto += "BT /F1 10 Tf " + std::to_string(50 + static_cast<int>(caso() % 150)) +
                     " Tz " + numero_pdf((caso() % 5) * 0.7) + " Tc " +
                     numero_pdf((caso() % 4) * 2.0) + " Tw " + numero_pdf((caso() % 3) - 1.0) +
                     " Ts 50 " + numero_pdf(y) + " Td [(Zah) -" + std::to_string(caso() % 900) +
                     " (lung) 40 (vom) -2500 (12.3.2024) -300 (CHF)] TJ ET\n";
    }
    // Degenerate sizes: glyphs half a point high, and a letter with no size at all.
    contenuto += fixture::testo_in(300, 100, "Tiny text", 0.5) + fixture::testo_in(50, 60, "Z", 0);
    return contenuto;
}

std::vector<std::string> pagine_generate() {
    std::vector<std::string> documenti;
    for (unsigned seme = 1; seme <= 3; ++seme) {
        // One engine serves the six pages of a document, so the content of a page depends on the
        // pages made before it. Changing the order of the generators changes the pages.
        std::mt19937 caso(seme);
        std::vector<fixture::PaginaFixture> pagine;
        for (const auto fabbrica :
             {colonne, ruotato, sovrapposto, nascosto, lettere_sparse, spaziature}) {
            fixture::PaginaFixture pagina;
            pagina.contenuto = fabbrica(caso);
            // Page rotation has to be a multiple of 90; this draws 0, 90, 180 or 270.
            pagina.rotate = static_cast<int>(caso() % 4) * 90;
            pagine.push_back(std::move(pagina));
        }
        documenti.push_back(fixture::pdf_semplice(pagine));
    }
    // Right to left: a b c d e map to shin, lamed, vav, final mem and alef.
    std::string ebraico;
    // The letters are drawn from left to right in visual order: "dcba" puts final mem leftmost and
    // shin rightmost, so read from the right it is shin, lamed, vav, final mem.
    for (int i = 0; i < 20; ++i) {
        ebraico += "BT /F9 11 Tf " + numero_pdf(60 + (i % 2) * 200.0) + " " +
                   numero_pdf(780 - i * 14.0) + " Td (dcba edc ba) Tj ET\n";
    }
    documenti.push_back(
        prova::pagina_con_mappa("<61> <05E9> <62> <05DC> <63> <05D5> <64> <05DD> <65> <05D0>",
                                ebraico + "BT /F9 11 Tf 60 400 Td (abc 12 de) Tj ET\n"));
    documenti.push_back(fixture::pdf_campo_testo({100, 700, 300, 720}));
    documenti.push_back(fixture::pdf_firmato());
    return documenti;
}

// PDFium's bounded text, cut as the extraction reads it: to as many units as PDFium counts
// characters.
std::vector<std::uint16_t> testo_pdfium(pdf::api::FPDF_TEXTPAGE pagina, const PdfiumRect& r) {
    // Asked with no buffer, PDFium returns the length, which sizes the buffer for the second call.
    // A code point above U+FFFF takes two units, so the buffer has room for twice the count and
    // two more. For a count of 5 that is 12 units, of which at most 5 are kept; a negative result
    // of the second call leaves none.
    const auto& pdfium = pdf::pdfium_api();
    const int caratteri =
        pdfium.FPDFText_GetBoundedText(pagina, r.left, r.top, r.right, r.bottom, nullptr, 0);
    if (caratteri <= 0) return {};
    std::vector<std::uint16_t> unita(2 * static_cast<std::size_t>(caratteri) + 2);
    const int scritte = pdfium.FPDFText_GetBoundedText(
        pagina, r.left, r.top, r.right, r.bottom, unita.data(), static_cast<int>(unita.size()));
    unita.resize(static_cast<std::size_t>(std::min(caratteri, std::max(scritte, 0))));
    return unita;
}

std::string descrivi(const PdfiumRect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.bottom) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.top) + ")";
}

// Asks both the index and PDFium the same questions about one page: the text and the characters
// of every text rectangle and of random rectangles, and the character at many points with
// tolerances small and large.
void confronta_domande(const pdf::PdfDocument& documento, std::uint32_t numero,
                       std::mt19937& caso) {
    // Declared first so that it is released last: the text page closes before the page it was
    // loaded from, and both close while the lock is still held.
    const pdf::PdfiumLock lock;
    const auto pagina = pdf::load_pdf_page(lock, documento, numero);
    ASSERT_TRUE(pagina.has_value());
    const auto& pdfium = pdf::pdfium_api();
    const pdf::TextPage testo(pdfium.FPDFText_LoadPage(pagina->page_handle()));
    ASSERT_TRUE(testo);
    auto indice = PageCharIndex::read(lock, testo.get());
    ASSERT_TRUE(indice.has_value());
    const auto tabella = page_char_table(lock, testo.get());

    std::vector<PdfiumRect> rettangoli;
    const int conteggio = pdfium.FPDFText_CountRects(testo.get(), 0, indice->size());
    for (int i = 0; i < conteggio; ++i) {
        double l = 0, t = 0, r = 0, b = 0;
        if (pdfium.FPDFText_GetRect(testo.get(), i, &l, &t, &r, &b) == 0) break;
        // FPDFText_GetRect hands back left, top, right, bottom, but PdfiumRect is filled as left,
        // bottom, right, top. Swapping the two vertical values would turn each rectangle upside
        // down.
        rettangoli.push_back({static_cast<float>(l), static_cast<float>(b), static_cast<float>(r),
                              static_cast<float>(t)});
    }
    std::uniform_real_distribution<float> dove(-20, 860);
    // Negative lengths put the right edge left of the left one, or the top below the bottom.
    std::uniform_real_distribution<float> lato(-5, 120);
    for (int i = 0; i < 150; ++i) {
        const float x = dove(caso);
        const float y = dove(caso);
        rettangoli.push_back({x, y, x + lato(caso), y + lato(caso) / 4});  // some turned round
    }
    // The extremes: a rectangle without area, and one far larger than the page.
    rettangoli.push_back({0, 0, 0, 0});
    rettangoli.push_back({-1e6f, -1e6f, 1e6f, 1e6f});

    for (const auto& r : rettangoli) {
        EXPECT_EQ(indice->bounded_text(r), testo_pdfium(testo.get(), r))
            << "text of " << descrivi(r) << " on page " << numero;
        // The text question gets the rectangle as it stands, turned round or not, whereas the box
        // questions need ordered edges.
        const UserSpaceBox box = normalised_box(r.left, r.bottom, r.right, r.top);
        EXPECT_EQ(indice->chars_meeting(box), chars_in_rect(tabella, box))
            << "characters of " << descrivi(r) << " on page " << numero;
        const auto p = end_probes(box);
        for (const float x : {p.left, p.right}) {
            EXPECT_EQ(indice->char_at(x, p.mid, p.tolerance_x, p.tolerance_y),
                      pdfium.FPDFText_GetCharIndexAtPos(testo.get(), x, p.mid, p.tolerance_x,
                                                        p.tolerance_y))
                << "end of " << descrivi(r) << " on page " << numero;
        }
    }
    std::uniform_real_distribution<float> tolleranza(0, 40);
    for (int i = 0; i < 400; ++i) {
        const float x = dove(caso);
        const float y = dove(caso);
        // Of the 400 points, 50 have no tolerance in either direction and 50 more none along x, so
        // exact hits are asked for as well as near ones.
        const float tx = i % 4 == 0 ? 0 : tolleranza(caso);
        const float ty = i % 8 == 0 ? 0 : tolleranza(caso);
        EXPECT_EQ(indice->char_at(x, y, tx, ty),
                  pdfium.FPDFText_GetCharIndexAtPos(testo.get(), x, y, tx, ty))
            << "point " << x << ", " << y << " tolerance " << tx << ", " << ty << " on page "
            << numero;
    }
}

TEST(PageCharIndexTest, AnswersAsPdfiumOnGeneratedPages) {
    std::mt19937 caso(11);
    for (const auto& contenuto : pagine_generate()) {
        fixture::CartellaTemporanea cartella;
        const auto documento = prova::apri(cartella, contenuto);
        for (std::uint32_t p = 0; p < pdf::pdf_page_count(documento); ++p) {
            // An ASSERT that fails inside the helper leaves just the helper, so the words of the
            // page are compared even then.
            confronta_domande(documento, p, caso);
            prova::parole_confrontate(documento, p);
        }
    }
}

TEST(PageCharIndexTest, APageWithoutCharactersAnswersNothing) {
    PageCharIndex vuoto({});
    EXPECT_TRUE(vuoto.bounded_text({0, 0, 100, 100}).empty());
    // The value PDFium itself gives when no character is near the point.
    EXPECT_EQ(vuoto.char_at(10, 10, 5, 5), -1);
    EXPECT_TRUE(vuoto.chars_meeting({0, 0, 100, 100}).empty());
}

}  // namespace
}  // namespace velocarta::estrazione_parole
