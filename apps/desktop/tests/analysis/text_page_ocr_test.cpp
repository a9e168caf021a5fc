/*
 * Checks how words OCR reads on a rendered page are compared with the words of its text layer.
 * Small synthetic pages supply both sides: compare_ocr_with_text sorts each OCR piece into an
 * outcome and collects drawn words, discordant words and the indices of the text words they
 * displace. That result then feeds build_ocr_page_check, text_page_ocr_words and
 * comparison_word_variants, which turn it into a status, boxes and word lists. A failed comparison
 * takes the same path as an error value. Lists are compared in order, so a change in ordering
 * fails these tests too.
 */
#include "analysis/text_page_ocr.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pagina_prova.hpp"

namespace velocarta::analysis {
namespace {

using prova::PaginaProva;
using prova::Parola;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testo::ParolaPagina;

std::vector<std::string> testi(const std::vector<ParolaPagina>& parole) {
    std::vector<std::string> t;
    for (const auto& p : parole) t.push_back(p.testo);
    return t;
}

// The ink byte defaults to 0, so a test gets the unread-ink status only by passing a non-zero
// value.
ocr::OcrResult letto(const PaginaProva& pagina, std::uint8_t inchiostro = 0) {
    return {pagina.parole(), inchiostro};
}

// The zero defaults let a case name just the outcomes it expects; any outcome left out is then
// checked to be 0.
struct Conteggi {
    std::uint64_t agree = 0, no_text = 0, hidden = 0, visible = 0, in_pieces = 0;
    friend bool operator==(const Conteggi&, const Conteggi&) = default;
};

// Filled by position, and all five fields share one type: swapping two entries would still compile
// and would check the wrong outcome.
Conteggi conteggi(const OcrComparison& c) {
    return {c.count_agree, c.count_no_text, c.count_mismatch_hidden, c.count_mismatch_visible,
            c.count_in_pieces};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Conteggi; otherwise a failure would print the struct's raw bytes.
void PrintTo(const Conteggi& c, std::ostream* os) {
    *os << "{agree " << c.agree << ", no_text " << c.no_text << ", hidden " << c.hidden
        << ", visible " << c.visible << ", in_pieces " << c.in_pieces << "}";
}

// The counts are per OCR piece, while disegnate and discordanti list whole words as OCR read them.
// The indices point into the text layer's words instead, so their number need not match that of
// the discordant words.
struct Caso {
    const char* perche;
    PaginaProva testo;
    PaginaProva ocr;
    Conteggi attesi;
    std::vector<std::string> disegnate;
    std::vector<std::string> discordanti;
    std::vector<std::size_t> indici;
};

// Height 10, 5 points a character, words 3 points apart unless said otherwise.
std::vector<Caso> casi() {
    std::vector<Caso> c;
    c.push_back({"the same word read by both",
                 PaginaProva().riga("Hans Muster"),
                 PaginaProva().riga("Hans Muster"),
                 {.agree = 2},
                 {},
                 {},
                 {}});
    // "Hans" covers 72 to 92, so the dash at 72 lies over text and the dots at 300 over nothing;
    // both still count as agreeing.
    c.push_back({"punctuation agrees over text and over an empty page",
                 PaginaProva().riga("Hans"),
                 PaginaProva().riga({Parola("—").a(72), Parola("...").a(300)}),
                 {.agree = 2},
                 {},
                 {},
                 {}});
    // Two pieces give a no_text count of 2, but they stay together as one drawn word.
    c.push_back({"a stamp with no text layer under it",
                 PaginaProva().riga("Hans"),
                 PaginaProva().riga({Parola("8001 Zürich").a(300).con_pezzi()}),
                 {.no_text = 2},
                 {"8001 Zürich"},
                 {},
                 {}});
    c.push_back({"one letter differs from visible text",
                 PaginaProva().riga("Hans Muster"),
                 PaginaProva().riga("Hans Mustar"),
                 {.agree = 1, .visible = 1},
                 {},
                 {"Mustar"},
                 {1}});
    c.push_back({"one letter differs from hidden text",
                 PaginaProva().riga({Parola("Hans"), Parola("Muster").nascosta()}),
                 PaginaProva().riga("Hans Mustar"),
                 {.agree = 1, .hidden = 1},
                 {},
                 {"Mustar"},
                 {1}});
    // The OCR word takes the place of both fragments, so both text indices are marked although
    // there is one discordant word.
    c.push_back({"touching pieces of one word on one line",
                 PaginaProva().riga({Parola("Mus"), Parola("ter").spazio(0.05)}),
                 PaginaProva().riga("Muster"),
                 {.in_pieces = 1},
                 {},
                 {"Muster"},
                 {0, 1}});
    // One OCR piece is counted once, even though it matches two text words.
    c.push_back({"pieces too far apart are two words that agree",
                 PaginaProva().riga({Parola("Mus"), Parola("ter").spazio(0.3)}),
                 PaginaProva().riga("Muster"),
                 {.agree = 1},
                 {},
                 {},
                 {}});
    c.push_back({"the same pieces over two lines agree",
                 PaginaProva().riga("Mus").riga("ter"),
                 PaginaProva().riga({Parola("Muster").alta(24)}),
                 {.agree = 1},
                 {},
                 {},
                 {}});
    c.push_back({"a longer text word contains the OCR word",
                 PaginaProva().riga("Muster-Meier"),
                 PaginaProva().riga("Muster"),
                 {.agree = 1},
                 {},
                 {},
                 {}});
    c.push_back({"half over text, half over an empty page: the empty half is drawn",
                 PaginaProva().riga("Hans"),
                 PaginaProva().riga({Parola("Hans Zürich").con_pezzi()}),
                 {.agree = 1, .no_text = 1},
                 {"Zürich"},
                 {},
                 {}});
    // "Zürich" is still counted as no_text, but the word goes to one list only: a discordant piece
    // claims it whole, which keeps "Zürich" from being listed a second time as drawn.
    c.push_back({"half over empty page but discordant elsewhere: the whole word is discordant",
                 PaginaProva().riga("Hans"),
                 PaginaProva().riga({Parola("Hanz Zürich").con_pezzi()}),
                 {.no_text = 1, .visible = 1},
                 {},
                 {"Hanz Zürich"},
                 {0}});
    // The third piece starts at 72 + 20 + 3 + 30 + 3 = 128, just where the text's "Hans" is
    // placed. That match splits the OCR word, leaving a run of two pieces before it and one of a
    // single piece after it.
    c.push_back({"each run of pieces without text is one drawn word",
                 PaginaProva().riga({Parola("Hans").a(128)}),
                 PaginaProva().riga({Parola("8001 Zürich Hans Bern").con_pezzi()}),
                 {.agree = 1, .no_text = 3},
                 {"8001 Zürich", "Bern"},
                 {},
                 {}});
    c.push_back({"what OCR makes of text set across the page says nothing about it",
                 PaginaProva().riga({Parola("Zürich").in_verticale()}),
                 PaginaProva().riga("UOLINZ"),
                 {.agree = 1},
                 {},
                 {},
                 {}});
    // "Mustermann" spans 72 to 122; the OCR words span 72 to 102 and 105 to 125, so both fall on
    // it. Index 0 must not appear twice.
    c.push_back({"two OCR words on one text word mark it once",
                 PaginaProva().riga("Mustermann"),
                 PaginaProva().riga("Mxster mamn"),
                 {.visible = 2},
                 {},
                 {"Mxster", "mamn"},
                 {0}});
    return c;
}

// The trace names the failing case, and the non-fatal checks let the remaining cases run.
TEST(CompareOcrWithText, OutcomesOfPieces) {
    for (const auto& caso : casi()) {
        SCOPED_TRACE(caso.perche);
        const auto confronto = compare_ocr_with_text(caso.testo.parole(), letto(caso.ocr));
        EXPECT_EQ(conteggi(confronto), caso.attesi);
        EXPECT_EQ(testi(confronto.drawn_words), caso.disegnate);
        EXPECT_EQ(testi(confronto.discordant_words), caso.discordanti);
        EXPECT_EQ(confronto.discordant_indices, caso.indici);
    }
}

// With no text words at all, the page number can come only from the OCR word.
TEST(CompareOcrWithText, NewWordsKeepTheOcrPiecesAndTheInkByte) {
    const PaginaProva ocr = PaginaProva(3).riga({Parola("8001 Zürich").a(300).con_pezzi()});
    const auto confronto = compare_ocr_with_text({}, letto(ocr, 1));
    ASSERT_EQ(confronto.drawn_words.size(), 1U);
    const ParolaPagina& parola = confronto.drawn_words[0];
    EXPECT_EQ(parola.riquadri_pezzi, ocr.parole()[0].riquadri_pezzi);
    EXPECT_EQ(parola.riquadro, ocr.parole()[0].riquadro);
    EXPECT_EQ(parola.pagina, 3U);
    EXPECT_TRUE(parola.pezzi_ocr);
    EXPECT_TRUE(parola.visibile);
    EXPECT_EQ(confronto.inchiostro_non_letto, 1);
}

TEST(BuildOcrPageCheck, StatusBoxesAndCorrectedWords) {
    const PaginaProva testo = PaginaProva().riga("Hans Muster wohnt");
    const PaginaProva ocr =
        PaginaProva().riga("Hans Mustar wohnt").riga({Parola("8001 Zürich").con_pezzi()});
    // "Mustar" displaces text word 1, and the second line has no text under it, so this one page
    // yields both a discordant and a drawn word.
    const TextPageOcr confronto = compare_ocr_with_text(testo.parole(), letto(ocr));

    const auto controllo = build_ocr_page_check(confronto, testo.parole());
    EXPECT_EQ(controllo.status, state::EsitoControlloOcr::dati_disegnati);
    // The drawn word's piece boxes, then the discordant word's box.
    EXPECT_THAT(controllo.drawn_boxes,
                ElementsAre(ocr.parole()[3].riquadri_pezzi[0], ocr.parole()[3].riquadri_pezzi[1],
                            ocr.parole()[1].riquadro));
    EXPECT_EQ(testi(controllo.discordant_words), (std::vector<std::string>{"Mustar"}));
    // Fatal, because the optional is dereferenced next. The corrected list is the text words
    // without the displaced "Muster", then the drawn words, then the discordant ones.
    ASSERT_TRUE(controllo.corrected_words);
    EXPECT_EQ(testi(*controllo.corrected_words),
              (std::vector<std::string>{"Hans", "wohnt", "8001 Zürich", "Mustar"}));
    EXPECT_EQ(controllo.count_no_text, 2U);
    EXPECT_EQ(controllo.count_mismatch_visible, 1U);
    EXPECT_EQ(testi(text_page_ocr_words(confronto)),
              (std::vector<std::string>{"8001 Zürich", "Mustar"}));

    // The first variant keeps the text layer's own reading and adds the drawn words; the second is
    // the corrected list, so "Muster" and "Mustar" each appear in one of them.
    const auto varianti = comparison_word_variants(testo.parole(), *confronto);
    ASSERT_EQ(varianti.size(), 2U);
    EXPECT_EQ(testi(varianti[0]),
              (std::vector<std::string>{"Hans", "Muster", "wohnt", "8001 Zürich"}));
    EXPECT_EQ(varianti[1], *controllo.corrected_words);

    // Unread ink outranks the data read; nothing read at all is status 0 with no corrected list.
    const TextPageOcr con_inchiostro = compare_ocr_with_text(testo.parole(), letto(ocr, 1));
    EXPECT_EQ(build_ocr_page_check(con_inchiostro, testo.parole()).status,
              state::EsitoControlloOcr::inchiostro_non_letto);
    // The page's own words serve as the OCR reading, so every piece agrees and there is no variant
    // to offer.
    const TextPageOcr uguale = compare_ocr_with_text(testo.parole(), letto(testo));
    const auto niente = build_ocr_page_check(uguale, testo.parole());
    EXPECT_EQ(niente.status, state::EsitoControlloOcr::niente);
    EXPECT_FALSE(niente.corrected_words);
    EXPECT_THAT(comparison_word_variants(testo.parole(), *uguale), IsEmpty());
}

// The whole struct is compared with a default one that differs in status alone, so a box, count or
// corrected list filled in on failure would be caught, even though the page has a text word.
TEST(BuildOcrPageCheck, FailedComparisonIsStatusThreeWithNothingElse) {
    const TextPageOcr fallito = std::unexpected(std::string(RESA_PAGINA_FALLITA));
    const auto controllo = build_ocr_page_check(fallito, PaginaProva().riga("Hans").parole());
    state::OcrPageCheck attesa;
    attesa.status = state::EsitoControlloOcr::fallito;
    EXPECT_EQ(controllo, attesa);
    EXPECT_THAT(text_page_ocr_words(fallito), IsEmpty());
}

}  // namespace
}  // namespace velocarta::analysis
