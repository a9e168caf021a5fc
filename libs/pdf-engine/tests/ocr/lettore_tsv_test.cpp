/*
 * Checks parse_tsv_words, which turns Tesseract's TSV output into page words with boxes in points,
 * and the looks_like_domain test. The tables cover the header, discarded rows, glued words that
 * are split, e-mail addresses that are joined, misread house numbers, and the fitting and grouping
 * of boxes. Rows are built as text and go through the whole parser, so the expected texts also
 * show its grouping: neighbours on one line come back as a single word with a blank between the
 * pieces.
 */
#include "ocr/lettore_tsv.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velocarta::ocr {
namespace {

using testo::DocumentRect;
using testo::ParolaPagina;

// Twelve tab-separated fields, with conf eleventh and text last; the hand-written rows below
// follow this order.
constexpr std::string_view intestazione =
    "level\tpage_num\tblock_num\tpar_num\tline_num\tword_"
    "num\tleft\ttop\twidth\theight\tconf\ttext\n";

// Only the line number can vary among the leading fields: rows with equal `linea` share a line,
// others don't. std::to_string writes six decimals, so a left of 0 reaches the parser as
// "0.000000".
std::string riga(std::string_view linea, double left, double top, double width, double height,
                 std::string_view testo, std::string_view conf = "96") {
    return "5\t1\t1\t1\t" + std::string(linea) + "\t1\t" + std::to_string(left) + "\t" +
           std::to_string(top) + "\t" + std::to_string(width) + "\t" + std::to_string(height) +
           "\t" + std::string(conf) + "\t" + std::string(testo) + "\n";
}

std::vector<std::string> testi(const std::vector<ParolaPagina>& parole) {
    std::vector<std::string> uscita;
    for (const auto& parola : parole) uscita.push_back(parola.testo);
    return uscita;
}

std::vector<std::string> leggi_testi(const std::string& tsv) {
    const auto parole = parse_tsv_words(tsv, 0, 1, 1);
    // EXPECT rather than ASSERT, which can't be used in a function that returns a value. It also
    // tells an error from an empty result, as both return an empty list here.
    EXPECT_TRUE(parole.has_value());
    return parole ? testi(*parole) : std::vector<std::string>{};
}

TEST(ParseTsvWords, IntestazioneObbligatoria) {
    const auto errore = std::unexpected(ocr_fallito("uscita senza intestazione TSV"));
    EXPECT_EQ(parse_tsv_words("", 0, 1, 1), errore);
    // A valid word row doesn't make up for a missing header.
    EXPECT_EQ(parse_tsv_words(riga("1", 0, 0, 10, 10, "Bern"), 0, 1, 1), errore);
    // The header is matched with its case: "Level" is refused.
    EXPECT_EQ(parse_tsv_words("Level\tx\n", 0, 1, 1), errore);
    // A header with no rows is a success without words, not an error.
    EXPECT_EQ(parse_tsv_words(std::string(intestazione), 0, 1, 1), std::vector<ParolaPagina>{});
    EXPECT_EQ(parse_tsv_words("level\t", 0, 1, 1), std::vector<ParolaPagina>{})
        << "the rest is not read";
}

TEST(ParseTsvWords, RigheScartateEAccettate) {
    struct Caso {
        std::string righe;
        std::vector<std::string> testi;
        std::string_view perche;
    };
    // The level is compared strictly, so " 5" drops the row, while the left field " 12.0 " is read
    // despite its blanks. Trailing bars and underscores go only if something remains: "12|_"
    // becomes "12", but "|" stays.
    const Caso casi[] = {
        {"4\t1\t1\t1\t1\t0\t0\t0\t100\t20\t-1\t\n", {}, "a line row"},
        {" 5\t1\t1\t1\t1\t1\t0\t0\t10\t10\t90\tBern\n", {}, "a blank before the level"},
        {"5\t1\t1\t1\t1\t1\t0\t0\t10\t10\t-1\tBern\n", {"Bern"}, "conf -1 is not read"},
        {"5\t1\t1\t1\t1\t1\t0\t0\t10\t10\t90\tBern\textra\n",
         {"Bern"},
         "a thirteenth field is ignored"},
        {"5\t1\t1\t1\t1\t1\t0\t0\t10\t10\tBern\n", {}, "a short row"},
        {"5\t1\t1\t1\t1\t1\t0\t0\t0\t10\t90\tBern\n", {}, "zero width"},
        {"5\t1\t1\t1\t1\t1\t0\t0\t10\t-3\t90\tBern\n", {}, "negative height"},
        {"5\t1\t1\t1\t1\t1\t0\t0\t10\t10\t90\t   \n", {}, "empty text after trimming"},
        {"5\t1\t1\t1\t1\t1\tx\t0\t10\t10\t90\tBern\n", {}, "a left that is no number"},
        {"5\t1\t1\t1\t1\t1\tinf\t0\t10\t10\t90\tBern\n", {}, "an infinite left does not fit"},
        {"5\t1\t1\t1\t1\t1\t1e999\t0\t10\t10\t90\tBern\n",
         {},
         "a number out of range does not fit"},
        {"5\t1\t1\t1\t1\t1\tnan\t0\t10\t10\t90\tBern\n", {}, "NaN does not fit"},
        {"5\t1\t1.0\t1\t1\t1\t 12.0 \t0\t10.5\t10\t90\tBern\n",
         {"Bern"},
         "12.0 and blanks around numbers"},
        {"5\t1\t1\t1\t1\t1\t0\t0\t10\t10\t90\t12|_\n", {"12"}, "trailing bar and underscore go"},
        {"5\t1\t1\t1\t1\t1\t0\t0\t10\t10\t90\t|\n", {"|"}, "a lone bar stays"},
        {"5\t1\t1\t1\t1\t1\t0\t0\t10\t10\t90\tBern\r\n", {"Bern"}, "a CR before the LF"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(leggi_testi(std::string(intestazione) + caso.righe), caso.testi) << caso.perche;
    }
}

TEST(ParseTsvWords, ParoleIncollateDivise) {
    struct Caso {
        std::string_view testo;
        std::vector<std::string> parti;
        // The box is divided by character count. "Bern|3000" has 9 characters, 5 of them up to and
        // including the bar, so the cut is at 90 x 5 / 9 = 50. Characters count, not bytes:
        // "8000Zürich" has 10, giving 90 x 4 / 10 = 36, although the ü takes two bytes in UTF-8.
        std::vector<double> confini;  // the parts' x0 and x1 over a box 0..90
        std::string_view perche;
    };
    const Caso casi[] = {
        {"Bern|3000", {"Bern", "3000"}, {0, 50, 50, 90}, "the bar counts for the first part"},
        {"3000;Bern", {"3000;", "Bern"}, {0, 50, 50, 90}, "the semicolon stays"},
        {"12;34", {"12;34"}, {0, 90}, "no postcode on either side"},
        {"Bern|12345678", {"Bern|12345678"}, {0, 90}, "eight digits are no postcode"},
        {"8000Zürich", {"8000", "Zürich"}, {0, 36, 36, 90}, "postcode glued to a locality"},
        {"8000zürich", {"8000zürich"}, {0, 90}, "no capital, no split"},
        {"8000-Zürich",
         {"8000", "Zürich"},
         {0, 90.0 * 5 / 11, 90.0 * 5 / 11, 90},
         "the hyphen counts first"},
        {"4600,0lten", {"4600,", "Olten"}, {0, 45, 45, 90}, "a zero read for the O"},
        {"0lten", {"0lten"}, {0, 90}, "a zero alone stays"},
    };
    for (const auto& caso : casi) {
        // Two parts of one word become one page word again: they touch on the same line.
        const auto parole = parse_tsv_words(
            std::string(intestazione) + riga("1", 0, 0, 90, 100, caso.testo), 0, 1, 1);
        ASSERT_TRUE(parole.has_value());
        // The size must be certain before front() is called, which is undefined on an empty
        // vector.
        ASSERT_EQ(parole->size(), 1u) << caso.perche;
        const auto& parola = parole->front();
        std::string atteso;
        // Grouping puts a blank between the pieces, so "Bern|3000" is expected back as "Bern
        // 3000".
        for (const auto& parte : caso.parti) atteso += (atteso.empty() ? "" : " ") + parte;
        EXPECT_EQ(parola.testo, atteso) << caso.perche;
        // The outer edges come to 0 - 30 = -30 and 90 + 30 = 120: fitted boxes may start left of
        // zero.
        if (caso.parti.size() == 2) {
            ASSERT_EQ(parola.riquadri_pezzi.size(), 2u) << caso.perche;
            // Fitting: the outer sides grow by 0.3 x 100, the facing ones not at all (gap 0).
            EXPECT_DOUBLE_EQ(parola.riquadri_pezzi[0].x0, caso.confini[0] - 30) << caso.perche;
            EXPECT_DOUBLE_EQ(parola.riquadri_pezzi[0].x1, caso.confini[1]) << caso.perche;
            EXPECT_DOUBLE_EQ(parola.riquadri_pezzi[1].x0, caso.confini[2]) << caso.perche;
            EXPECT_DOUBLE_EQ(parola.riquadri_pezzi[1].x1, caso.confini[3] + 30) << caso.perche;
            EXPECT_TRUE(parola.pezzi_ocr);
        }
    }
}

TEST(ParseTsvWords, IndirizziEmailRiuniti) {
    struct Caso {
        std::string righe;
        std::vector<std::string> testi;
        std::string_view perche;
    };
    // A blank in the expected text tells the two kinds of joining apart. "anna" and "@esempio" are
    // merely grouped, so the blank stays; a proper domain gives one address without it. The limit
    // is 1.5 x 10 = 15: a gap of 70 - 60 = 10 joins, one of 90 - 60 = 30 doesn't. The doubled sign
    // in "@@" shrinks to one.
    const Caso casi[] = {
        {riga("1", 0, 0, 60, 10, "anna.rossi") + riga("1", 70, 0, 60, 10, "@esempio.ch"),
         {"anna.rossi@esempio.ch"},
         "local part, then at sign and domain"},
        {riga("1", 0, 0, 60, 10, "anna.rossi@") + riga("1", 70, 0, 60, 10, "esempio.ch"),
         {"anna.rossi@esempio.ch"},
         "the at sign ends the local part"},
        {riga("1", 0, 0, 60, 10, "anna") + riga("1", 65, 0, 8, 10, "@@") +
             riga("1", 80, 0, 60, 10, "esempio.ch"),
         {"anna@esempio.ch"},
         "a lone at-sign word between"},
        {riga("1", 0, 0, 60, 10, "anna") + riga("1", 70, 0, 60, 10, "@esempio"),
         {"anna @esempio"},
         "a domain without a dot"},
        {riga("1", 0, 0, 60, 10, "anna") + riga("2", 70, 0, 60, 10, "@esempio.ch"),
         {"anna", "@esempio.ch"},
         "different lines"},
        {riga("1", 0, 0, 60, 10, "anna") + riga("1", 90, 0, 60, 10, "@esempio.ch"),
         {"anna", "@esempio.ch"},
         "too far apart (more than 1.5 heights)"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(leggi_testi(std::string(intestazione) + caso.righe), caso.testi) << caso.perche;
    }
}

TEST(ParseTsvWords, NumeriCiviciDopoLaVia) {
    struct Caso {
        std::string righe;
        std::vector<std::string> testi;
        std::string_view perche;
    };
    // After a street name on the same line, a leading A followed by one house letter is read as 4,
    // and a closing full stop is kept: "Ac." becomes "4c.". "Abc" is just as long but has a second
    // letter, so it stays. The comma after "Dorfstrasse," doesn't prevent the repair.
    const Caso casi[] = {
        {riga("1", 0, 0, 90, 10, "Dorfstrasse,") + riga("1", 95, 0, 15, 10, "Ac."),
         {"Dorfstrasse, 4c."},
         "mended"},
        {riga("1", 0, 0, 90, 10, "Bahnhofstrasse") + riga("1", 95, 0, 15, 10, "Ab"),
         {"Bahnhofstrasse 4b"},
         "mended"},
        {riga("1", 0, 0, 90, 10, "Dorfstrasse") + riga("1", 95, 0, 15, 10, "Ai"),
         {"Dorfstrasse Ai"},
         "i is no house letter"},
        {riga("1", 0, 0, 90, 10, "Dorfstrasse") + riga("1", 95, 0, 15, 10, "Abc"),
         {"Dorfstrasse Abc"},
         "too long"},
        {riga("1", 0, 0, 90, 10, "Dorfstrasse") + riga("2", 0, 12, 15, 10, "Ab"),
         {"Dorfstrasse", "Ab"},
         "next line"},
        {riga("1", 0, 0, 90, 10, "MÜHLEWEG") + riga("1", 95, 0, 15, 10, "Ah"),
         {"MÜHLEWEG 4h"},
         "lower-cased suffix"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(leggi_testi(std::string(intestazione) + caso.righe), caso.testi) << caso.perche;
    }
}

TEST(ParseTsvWords, RiquadriAdattatiERaggruppati) {
    // A lone word grows by 0.3 x its height on both sides and loses 4% at top and bottom; the
    // scales turn pixels into points.
    auto sola = parse_tsv_words(std::string(intestazione) + riga("1", 100, 200, 50, 20, "Muster"),
                                3, 0.5, 0.25);
    ASSERT_TRUE(sola.has_value());
    ASSERT_EQ(sola->size(), 1u);
    const ParolaPagina& parola = sola->front();
    EXPECT_EQ(parola.pagina, 3u);
    EXPECT_TRUE(parola.visibile);
    EXPECT_FALSE(parola.nome_campo.has_value());
    EXPECT_FALSE(parola.verticale);
    // Points: x 50..75, y 50..55, h 5.
    EXPECT_DOUBLE_EQ(parola.riquadro.x0, 50 - 1.5);
    // The margin comes from the height in points, 0.3 x 5 = 1.5. Taken in pixels before scaling it
    // would be 0.3 x 20 x 0.5 = 3, which is why the two scales differ in this test.
    EXPECT_DOUBLE_EQ(parola.riquadro.x1, 75 + 1.5);
    // y grows downwards, so trimming adds 0.04 x 5 = 0.2 to y0 and takes it from y1.
    EXPECT_DOUBLE_EQ(parola.riquadro.y0, 50 + 0.2);
    EXPECT_DOUBLE_EQ(parola.riquadro.y1, 55 - 0.2);
    // A word of one piece still lists that piece, with the same fitted box as the word.
    EXPECT_EQ(parola.riquadri_pezzi, std::vector<DocumentRect>{parola.riquadro});
    EXPECT_TRUE(parola.pezzi_ocr);

    // Two words 2 points apart: no margin on the facing sides; one page word.
    auto vicine = parse_tsv_words(std::string(intestazione) + riga("1", 0, 0, 40, 10, "Hans") +
                                      riga("1", 42, 0, 40, 10, "Muster"),
                                  0, 1, 1);
    ASSERT_TRUE(vicine.has_value());
    ASSERT_EQ(vicine->size(), 1u);
    EXPECT_EQ(vicine->front().testo, "Hans Muster");
    ASSERT_EQ(vicine->front().riquadri_pezzi.size(), 2u);
    // With the full margin of 0.3 x 10 = 3 the facing edges would move to 43 and 39 and overlap.
    EXPECT_DOUBLE_EQ(vicine->front().riquadri_pezzi[0].x1, 40);
    EXPECT_DOUBLE_EQ(vicine->front().riquadri_pezzi[1].x0, 42);

    // A gap larger than the larger height after fitting: two page words.
    auto lontane = parse_tsv_words(std::string(intestazione) + riga("1", 0, 0, 40, 10, "Hans") +
                                       riga("1", 60, 0, 40, 10, "Muster"),
                                   0, 1, 1);
    ASSERT_TRUE(lontane.has_value());
    // Even if both facing sides grew by 3, the gap of 20 would still be 14, more than the fitted
    // height of 10 - 0.8 = 9.2.
    EXPECT_EQ(testi(*lontane), (std::vector<std::string>{"Hans", "Muster"}));
}

// A domain needs a dot with text on both sides and no at sign; letters outside ASCII are accepted.
TEST(LooksLikeDomain, Forme) {
    EXPECT_TRUE(looks_like_domain("esempio.ch"));
    EXPECT_TRUE(looks_like_domain("zürich.ch"));
    EXPECT_FALSE(looks_like_domain(""));
    EXPECT_FALSE(looks_like_domain("esempio"));
    EXPECT_FALSE(looks_like_domain("esempio.ch."));
    EXPECT_FALSE(looks_like_domain(".esempio.ch"));
    EXPECT_FALSE(looks_like_domain("a@b.ch"));
}

}  // namespace
}  // namespace velocarta::ocr
