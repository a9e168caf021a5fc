/*
 * The words of a page come from two sources: its text layer, read from the PDF, and the OCR words
 * stored in the session, which follow after them. session_page_words returns them for one page or
 * an error, leaving out OCR words marked as discordant. page_word_sequence gathers a range of
 * pages, skips those that cannot be read and labels each entry with its page. The last test covers
 * the equality of words, on which recognising a discordant word depends.
 */
#include "merging/session_page_words.hpp"

#include <gtest/gtest.h>

#include "support/pdf_fixture.hpp"
#include "support/sessione_prova.hpp"

namespace velocarta::merging {
namespace {

using testo::ParolaPagina;

// Four pages with one word each ("Uno" … "Quattro"), the second of which is no page dictionary,
// so its text cannot be read.
std::string quattro_pagine_una_rotta() {
    fixture::CostruttorePdf pdf;
    pdf.imposta(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.imposta(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 >>");
    // All four page objects first hold a bare number. The loop below replaces 3, 5 and 6, so
    // object 4 stays a number although /Kids lists it as a page.
    for (int pagina = 3; pagina <= 6; ++pagina) pdf.imposta(pagina, "42");
    const int font = pdf.aggiungi("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const char* testi[] = {"Uno", nullptr, "Tre", "Quattro"};
    for (int i = 0; i < 4; ++i) {
        if (testi[i] == nullptr) continue;
        const int contenuto = pdf.aggiungi_stream("", fixture::testo_in(100, 700, testi[i]));
        pdf.imposta(3 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " +
                               std::to_string(contenuto) + " 0 R /Resources << /Font << /F1 " +
                               std::to_string(font) + " 0 R >> >> >>");
    }
    return pdf.costruisci(1);
}

// Fields not set here keep their defaults. That matters because words are compared field by field.
ParolaPagina parola_ocr(std::string testo, testo::DocumentRect riquadro, std::uint32_t pagina) {
    ParolaPagina parola;
    parola.testo = std::move(testo);
    parola.riquadro = riquadro;
    parola.pagina = pagina;
    return parola;
}

std::vector<std::string> testi(const std::vector<ParolaPagina>& parole) {
    std::vector<std::string> uscita;
    for (const auto& parola : parole) uscita.push_back(parola.testo);
    return uscita;
}

class SessionPageWordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        id_ = prova::registra_pdf(*stato_, cartella_, "quattro.pdf", quattro_pagine_una_rotta());
    }
    std::shared_ptr<state::AppState> stato_ = state::app_state_new();
    fixture::CartellaTemporanea cartella_;
    testo::Uuid id_;
};

TEST_F(SessionPageWordsTest, StoredOcrWordsFollowWithoutTheDiscordantOnes) {
    state::SessionLock blocco(*stato_);
    state::DocumentSession& sessione = *blocco.data().find(id_);
    const auto disegnata = parola_ocr("Timbro", {300, 300, 340, 310}, 0);
    const auto discordante = parola_ocr("Uno", {100, 134, 120, 146}, 0);
    // Same text, with its left edge moved by 0.5: if discordant words were matched by text alone,
    // this one would vanish too.
    auto stesso_testo_altrove = discordante;
    stesso_testo_altrove.riquadro.x0 += 0.5;
    sessione.ocr_words[0] = {disegnata, discordante, stesso_testo_altrove};
    sessione.ocr_checks[0].discordant_words = {discordante};
    sessione.ocr_words[2] = {parola_ocr("Letto", {50, 50, 90, 60}, 2)};  // read whole by OCR

    const auto pagina_testo = session_page_words(sessione, 0);
    ASSERT_TRUE(pagina_testo.has_value());
    // The first "Uno" is from the text layer. Of the three stored OCR words the discordant one is
    // dropped, and the other two follow in their stored order.
    ASSERT_EQ(testi(*pagina_testo), (std::vector<std::string>{"Uno", "Timbro", "Uno"}));
    EXPECT_EQ((*pagina_testo)[2], stesso_testo_altrove) << "a word differing in its box stays";

    const auto pagina_ocr = session_page_words(sessione, 2);
    ASSERT_TRUE(pagina_ocr.has_value());
    EXPECT_EQ(testi(*pagina_ocr), (std::vector<std::string>{"Tre", "Letto"}));

    // A broken page is reported as an error and not as an empty list, so a caller can tell it from
    // a page without words.
    const auto rotta = session_page_words(sessione, 1);
    ASSERT_FALSE(rotta.has_value());
    EXPECT_EQ(rotta.error(), pdf::page_not_loadable_error(1));
}

TEST_F(SessionPageWordsTest, ASequenceLeavesOutUnreadablePagesAndKeepsTheirIdentity) {
    state::SessionLock blocco(*stato_);
    state::DocumentSession& sessione = *blocco.data().find(id_);
    sessione.ocr_words[0] = {parola_ocr("Timbro", {300, 300, 340, 310}, 0)};
    // The entry exists although it is empty, and that sets this page apart from page 3, which has
    // stored words but no check set here and so contributes "Letto".
    sessione.ocr_checks[0] = {};  // a text page: its drawn words stay out
    sessione.ocr_words[3] = {parola_ocr("Letto", {50, 50, 90, 60}, 3)};

    const auto sequenza = page_word_sequence(sessione, 0, 4);
    ASSERT_EQ(sequenza.size(), 3U);
    EXPECT_EQ(sequenza[0].page, 0U);
    EXPECT_EQ(testi(sequenza[0].words), (std::vector<std::string>{"Uno"}));
    // Position 1 holds page 2, because page 1 could not be read. Callers have to use the page
    // field and not the position in the sequence.
    EXPECT_EQ(sequenza[1].page, 2U);
    EXPECT_EQ(testi(sequenza[1].words), (std::vector<std::string>{"Tre"}));
    EXPECT_EQ(sequenza[2].page, 3U);
    EXPECT_EQ(testi(sequenza[2].words), (std::vector<std::string>{"Quattro", "Letto"}));
    // The second bound is exclusive: 2 to 2 is an empty range, although page 2 itself can be read.
    EXPECT_TRUE(page_word_sequence(sessione, 2, 2).empty());
}

TEST(ParolaPaginaEqualityTest, EveryFieldCounts) {
    ParolaPagina base;
    base.testo = "Rossi";
    base.riquadri_pezzi = {{0, 0, 10, 10}};
    base.riquadro = {0, 0, 10, 10};
    // Each copy is changed in exactly one field, so a field left out of the comparison shows up by
    // its index. A new field needs a changed copy of its own here.
    std::vector<ParolaPagina> diverse(8, base);
    diverse[0].testo = "Rossi ";
    diverse[1].riquadri_pezzi.clear();
    diverse[2].nome_campo = "nome";
    // Coordinates are compared exactly, with no tolerance, so even a millionth makes a different
    // word.
    diverse[3].riquadro.y1 = 10.000001;
    diverse[4].pagina = 1;
    diverse[5].visibile = false;
    diverse[6].pezzi_ocr = true;
    diverse[7].verticale = true;
    for (std::size_t i = 0; i < diverse.size(); ++i) EXPECT_FALSE(diverse[i] == base) << i;
    // An untouched copy must be equal; otherwise an operator that returned false for everything
    // would pass the loop above.
    EXPECT_TRUE(ParolaPagina(base) == base);
}

}  // namespace
}  // namespace velocarta::merging
