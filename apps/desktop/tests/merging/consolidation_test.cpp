/*
 * Consolidation is tested from its two predicates up to the whole run on a session. The first
 * tests ask whether an entity lies in a drawn part of a page and whether its text can be read from
 * the words under its boxes. The fixture then registers a real PDF, sets the OCR results by hand
 * and lets consolidate_entities rewrite the list in place and fill the session's lists of pages to
 * report. The session is reached through a SessionLock, which each of these tests holds to its
 * end.
 */
#include "merging/consolidation.hpp"

#include <gtest/gtest.h>

#include "entita_prova.hpp"
#include "estrazione_parole/text_extraction.hpp"
#include "support/pagina_prova.hpp"
#include "support/pdf_fixture.hpp"
#include "support/sessione_prova.hpp"

namespace velocarta::merging {
namespace {

using prova::entita;
using testo::DocumentRect;
using testo::Entita;
using testo::Tipo;
using Riquadri = std::vector<DocumentRect>;

// A drawn page 0 whose drawn part is the box (100, 100)-(300, 200), with visible text at the
// top of the page only.
DrawnPages pagina_disegnata() {
    DrawnPages pagine;
    pagine.drawn_boxes[0] = {{100, 100, 300, 200}};
    pagine.visible_text_boxes[0] = {{100, 50, 200, 60}};
    pagine.text_words[0] = {};
    return pagine;
}

TEST(LiesInDrawnPartTest, MoreThanHalfInDrawnBoxesAndNotOnVisibleText) {
    const DrawnPages pagine = pagina_disegnata();
    struct Caso {
        Entita entita;
        bool atteso;
        const char* perche;
    };
    // The half is a strict limit: the second box spans x 270 to 330 and the drawing ends at 300,
    // so exactly 30 of 60 lie inside and the answer is no.
    const Caso casi[] = {
        {entita(Tipo::nome_persona, {{120, 120, 180, 130}}, "Anna"), true, "inside the drawing"},
        {entita(Tipo::nome_persona, {{270, 120, 330, 130}}, "Anna"), false, "half in: not more"},
        {entita(Tipo::nome_persona, {{100, 50, 200, 60}, {120, 120, 180, 130}}, "Anna"), false,
         "one box on visible text"},
        {entita(Tipo::codice_qr, {{120, 120, 180, 180}}, "[codice QR]"), false,
         "a QR code never lies in a drawn part"},
        {entita(Tipo::nome_persona, {{120, 120, 180, 130}}, "Anna", 1), false, "not a drawn page"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(lies_in_drawn_part(pagine, caso.entita), caso.atteso) << caso.perche;
    }
    // The third case has one box outside the drawing and one inside. Together only 600 of their
    // 1600 lie inside, yet the answer turns to yes once the visible text is gone: one box well
    // inside is enough, and it was the visible text that ruled the entity out.
    DrawnPages senza_testo = pagine;
    senza_testo.visible_text_boxes[0].clear();
    EXPECT_TRUE(lies_in_drawn_part(senza_testo, casi[2].entita)) << "no visible text at all";
}

TEST(FoundInPageTextTest, TheWordsUnderTheBoxesReadLeftToRight) {
    // Written in two words, stored right one first.
    prova::PaginaProva pagina;
    pagina.riga({prova::Parola("6238").a(200), prova::Parola("CH93").a(100)});
    const auto& parole = pagina.parole();
    const DocumentRect sotto{100, 72, 230, 82};
    EXPECT_TRUE(found_in_page_text(entita(Tipo::iban_ch, {sotto}, "CH93 6238"), parole));
    EXPECT_FALSE(found_in_page_text(entita(Tipo::iban_ch, {sotto}, "CH93 6239"), parole));
    EXPECT_FALSE(found_in_page_text(entita(Tipo::iban_ch, {{100, 300, 230, 310}}, "CH93"), parole))
        << "no word under its box";
    // A text of punctuation alone leaves nothing to compare. It must not count as found, or it
    // would match whatever words lie there.
    EXPECT_FALSE(found_in_page_text(entita(Tipo::iban_ch, {sotto}, "--"), parole))
        << "an empty key";
}

// The integration through the real engine: a page whose hidden text layer holds an IBAN under a
// scanned part, read again by OCR there, beside a name found only in the drawing.
class ConsolidateTest : public ::testing::Test {
  protected:
    // Text render mode 3 draws nothing, so the IBAN is in the text layer but not visible. The two
    // empty pages give the later page indices something real to stand on.
    void SetUp() override {
        fixture::PaginaFixture pagina;
        pagina.contenuto = fixture::testo_in(100, 780, "Ricorrente") + "\n" +
                           "BT 3 Tr /F1 10 Tf 100 600 Td (CH9300762011623852957) Tj ET\n";
        id_ = prova::registra_pdf(*stato_, cartella_, "scansione.pdf",
                                  fixture::pdf_semplice({pagina, {}, {}}));
    }
    // The reference points into the data guarded by the lock, so use it only while that lock is
    // held. SetUp has already registered id_, which is why the result of find is dereferenced
    // directly.
    state::DocumentSession& sessione(state::SessionLock& blocco) {
        return *blocco.data().find(id_);
    }

    std::shared_ptr<state::AppState> stato_ = state::app_state_new();
    fixture::CartellaTemporanea cartella_;
    testo::Uuid id_;
};

TEST_F(ConsolidateTest, TheCopiesOfADatumInADrawnPartBecomeOne) {
    state::SessionLock blocco(*stato_);
    auto& s = sessione(blocco);
    const auto parole = estrazione_parole::extract_page_text(s.pdf, 0);
    ASSERT_TRUE(parole.has_value());
    ASSERT_EQ(parole->size(), 2U);
    // The box comes from the engine's own reading, so the entity built on it lies exactly over the
    // hidden word. That word has to be invisible, because a box on visible text would keep the
    // entity out of the drawn part.
    const DocumentRect nascosto = (*parole)[1].riquadro;
    ASSERT_FALSE((*parole)[1].visibile);

    // Each of the three pages gets a different outcome and should end in a different list. The
    // keys here count from 0 and the reported pages from 1, so key 1 is expected as page 2.
    s.ocr_checks[0].drawn_boxes = {{90, 200, 400, 300}};
    s.ocr_checks[0].status = state::EsitoControlloOcr::dati_disegnati;
    s.ocr_checks[1].status = state::EsitoControlloOcr::fallito;
    s.ocr_checks[2].status = state::EsitoControlloOcr::inchiostro_non_letto;

    const auto dal_testo = entita(Tipo::iban_ch, {nascosto}, "CH9300762011623852957");
    // The OCR box is wider by 12 and higher by 2 than the hidden one, which makes it the larger
    // copy although it comes last in the list.
    const DocumentRect letto{nascosto.x0 - 2, nascosto.y0 - 1, nascosto.x1 + 10, nascosto.y1 + 1};
    auto dall_ocr = entita(Tipo::iban_ch, {letto}, "CH93 0076 2011 6238 5295 7");
    dall_ocr.reason = "letto dall'OCR";
    const auto nome = entita(Tipo::nome_persona, {{120, 270, 200, 280}}, "Anna Bianchi");
    const auto qr = entita(Tipo::codice_qr, {{300, 210, 380, 290}}, "[codice QR]");
    std::vector<Entita> lista{dal_testo, nome, qr, dall_ocr};
    consolidate_entities(s, lista);

    ASSERT_EQ(lista.size(), 3U);
    EXPECT_EQ(lista[0].text, "CH93 0076 2011 6238 5295 7") << "the larger copy keeps its text";
    EXPECT_EQ(lista[0].reason, "letto dall'OCR");
    // Both boxes are kept, the larger copy's first, even though one lies inside the other. The
    // merged entity takes the place of the first copy in the list.
    EXPECT_EQ(lista[0].rects, (Riquadri{letto, nascosto}));
    EXPECT_NE(lista[0].id, dal_testo.id);
    EXPECT_NE(lista[0].id, dall_ocr.id);
    EXPECT_EQ(lista[1].id, nome.id);
    EXPECT_EQ(lista[2].id, qr.id);
    // The IBAN is written in the text layer under its boxes; the name only in the drawing.
    EXPECT_EQ(s.pages_drawn_data, (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(s.pages_drawn_unread, (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(s.pages_ink_unread, (std::vector<std::uint32_t>{3}));
}

// Three entities share one box and two of them write the same IBAN, so they would be candidates
// for merging. Without a drawn box on the page, ids, boxes and order must survive untouched.
TEST_F(ConsolidateTest, WithoutDrawnBoxesTheListStaysAsItWas) {
    state::SessionLock blocco(*stato_);
    auto& s = sessione(blocco);
    s.ocr_checks[0].status = state::EsitoControlloOcr::niente;
    const DocumentRect box{100, 230, 250, 245};
    const std::vector<Entita> prima{entita(Tipo::iban_ch, {box}, "CH9300762011623852957"),
                                    entita(Tipo::iban_ch, {box}, "CH93 0076 2011 6238 5295 7"),
                                    entita(Tipo::nome_persona, {box}, "Anna")};
    // The list is changed in place, so a separate copy is needed to compare with.
    auto lista = prima;
    consolidate_entities(s, lista);
    ASSERT_EQ(lista.size(), prima.size());
    for (std::size_t i = 0; i < prima.size(); ++i) {
        EXPECT_EQ(lista[i].id, prima[i].id) << i;
        EXPECT_EQ(lista[i].rects, prima[i].rects) << i;
    }
    EXPECT_TRUE(s.pages_drawn_data.empty());
    EXPECT_TRUE(s.pages_drawn_unread.empty());
}

}  // namespace
}  // namespace velocarta::merging
