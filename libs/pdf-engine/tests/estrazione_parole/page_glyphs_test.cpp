/*
 * Checks the characters of a page as they come with its words: for each one its place in PDFium's
 * character table, its code, the box of its ink and the larger cell around it, in coordinates of
 * the displayed page. One test reads real documents and compares ink, cell and words. The other
 * feeds hand-made table entries to the conversion to reach the cases where a box is missing.
 */
#include "estrazione_parole/page_glyphs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documenti_testo.hpp"
#include "estrazione_parole/text_extraction.hpp"
#include "riquadri_vicini.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::estrazione_parole {
namespace {

// "Mario Rossi" at (72, 700), 12 points of Helvetica: the M's ink spans x 72.876-81.132 and
// y 700-708.616 (its glyph's box), its cell x 72-82 and y 697.312-711.34 (its advance by the
// font's ascent and descent).
TEST(PageGlyphsTest, EachCharacterHasItsInkAndItsCellOnTheDisplayedPage) {
    struct Caso {
        std::string contenuto;
        int rotate;
        testo::DocumentRect glifo_m;
        testo::DocumentRect cella_m;
        const char* perche;
    };
    // On an 842 point high page y is counted from the top, so the ink's 700-708.616 becomes 842 -
    // 708.616 = 133.384 to 142. With a quarter turn the user space y becomes x and the user space
    // x becomes y, with no subtraction.
    const Caso casi[] = {
        {fixture::testo_in(72, 700, "Mario Rossi"),
         0,
         {72.876, 133.384, 81.132, 142},
         {72, 130.66, 82, 144.688},
         "upright, y from the top"},
        {fixture::testo_tj(72, 700, "Mario Rossi"),
         0,
         {72.876, 133.384, 81.132, 142},
         {72, 130.66, 82, 144.688},
         "one kerned run"},
        {fixture::testo_in(72, 700, "Mario Rossi"),
         90,
         {700, 72.876, 708.616, 81.132},
         {697.312, 72, 711.34, 82},
         "a quarter turn"},
    };
    for (const auto& caso : casi) {
        fixture::CartellaTemporanea cartella;
        const auto documento =
            prova::apri(cartella, prova::pagina_con(caso.contenuto, caso.rotate));
        const auto letto = extract_page_text_and_glyphs(documento, 0);
        ASSERT_TRUE(letto.has_value()) << caso.perche;
        // Asking for the glyphs as well must not change the words.
        EXPECT_EQ(letto->words, extract_page_text(documento, 0)) << caso.perche;

        std::u32string codici;
        for (std::size_t i = 0; i < letto->glyphs.size(); ++i) {
            const auto& g = letto->glyphs[i];
            EXPECT_EQ(g.index, i) << caso.perche;
            codici.push_back(static_cast<char32_t>(g.code));
            // The space is checked for its index and code but not for its boxes; for the other
            // characters the ink must lie inside the cell.
            if (g.code == U' ') continue;
            EXPECT_GE(g.glyph.x0, g.cell.x0) << caso.perche << " " << i;
            EXPECT_GE(g.glyph.y0, g.cell.y0) << caso.perche << " " << i;
            EXPECT_LE(g.glyph.x1, g.cell.x1) << caso.perche << " " << i;
            EXPECT_LE(g.glyph.y1, g.cell.y1) << caso.perche << " " << i;
        }
        EXPECT_EQ(codici, U"Mario Rossi") << caso.perche;
        ASSERT_FALSE(letto->glyphs.empty()) << caso.perche;
        EXPECT_TRUE(prova::vicino(caso.glifo_m, letto->glyphs[0].glyph)) << caso.perche;
        EXPECT_TRUE(prova::vicino(caso.cella_m, letto->glyphs[0].cell)) << caso.perche;
    }
}

TEST(PageGlyphsTest, ACharacterWithoutALooseBoxTakesItsInkAsItsCell) {
    // This entry sets a tight box and leaves the loose one unset; the next does the reverse.
    PageChar senza_cella;
    senza_cella.tight_ok = true;
    senza_cella.tight_box = {10, 20, 15, 28};
    senza_cella.code = U'x';
    PageChar senza_inchiostro;
    senza_inchiostro.loose_ok = true;
    senza_inchiostro.loose_box = {15, 18, 20, 30};
    const PageChar tabella[] = {senza_cella, senza_inchiostro};
    const pdf::PageGeometry geometria{0, 0, 100, 100, 0};
    // On a page 100 high the ink's y 20-28 from the bottom becomes 100 - 28 = 72 to 100 - 20 = 80
    // from the top. The second entry has a loose box and is still dropped, so it is the ink box
    // that decides whether a character is kept.
    const auto glifi = page_glyphs(tabella, geometria);
    ASSERT_EQ(glifi.size(), 1U) << "a character PDFium gives no box for is left out";
    EXPECT_EQ(glifi[0].index, 0U);
    EXPECT_EQ(glifi[0].code, U'x');
    EXPECT_EQ(glifi[0].glyph, (testo::DocumentRect{10, 72, 15, 80}));
    EXPECT_EQ(glifi[0].cell, glifi[0].glyph);
}

}  // namespace
}  // namespace velocarta::estrazione_parole
