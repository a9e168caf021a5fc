/*
 * Checks the last step of an analysis on hand-made findings and OCR words, with no detector or OCR
 * run. The fixture registers a two-page PDF to obtain a real session; each test fills that session
 * under its lock, calls finish_document_analysis once and reads the outcome from the same session.
 * Findings, redactions and OCR maps number pages from 0, while the session's page lists count from
 * 1: OCR words under key 0 appear as page 1 in pages_ocr.
 */
#include "analysis/finish_document_analysis.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/documenti_analisi.hpp"
#include "support/pdf_fixture.hpp"
#include "support/sessione_prova.hpp"

namespace velocarta::analysis {
namespace {

using redazione::OrigineRedazione;
using state::Redaction;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testo::Decisione;
using testo::DocumentRect;
using testo::Entita;
using testo::Tipo;

// The same string serves as the text and as the normalized value, so it is passed twice by copy
// and only the boxes are moved.
Entita trovata(testo::TipoEntita tipo, std::uint32_t pagina, std::vector<DocumentRect> riquadri,
               std::string testo, float confidenza = 0.8F) {
    return testo::nuova_entita(tipo, pagina, std::move(riquadri), testo, testo, "regola", "motivo",
                               confidenza, true);
}

testo::ParolaPagina parola_ocr(std::string testo, DocumentRect riquadro, std::uint32_t pagina) {
    testo::ParolaPagina parola;
    parola.testo = std::move(testo);
    parola.riquadro = riquadro;
    parola.pagina = pagina;
    return parola;
}

// GoogleTest builds a new fixture for each test, so neither test sees the session the other has
// changed.
class FinishDocumentAnalysisTest : public ::testing::Test {
  protected:
    void SetUp() override {
        id = velocarta::prova::registra_pdf(
            *stato, cartella, "documento.pdf",
            fixture::pdf_semplice({{.contenuto = prova::contenuto({{72, 700, "Erste Seite"}})},
                                   {.contenuto = prova::contenuto({{72, 700, "Zweite Seite"}})}}));
    }
    // Runs `f` with the session lock held throughout, since the session pointer comes from the
    // locked data. When the id is unknown the assertion returns before `f` is called, and the test
    // fails.
    template <typename F>
    void con_sessione(F&& f) {
        state::SessionLock blocco(*stato);
        state::DocumentSession* sessione = blocco.data().find(id);
        ASSERT_NE(sessione, nullptr);
        f(*sessione);
    }

    std::shared_ptr<state::AppState> stato = state::app_state_new();
    fixture::CartellaTemporanea cartella;
    testo::Uuid id;
};

TEST_F(FinishDocumentAnalysisTest, AValueFoundElsewhereIsFoundAgainInTheDrawnPartOfATextPage) {
    con_sessione([](state::DocumentSession& s) {
        // Page 1 is a text page whose OCR read a stamp in its drawn part.
        const DocumentRect timbro{300, 500, 360, 512};
        // The drawn box spans x 300 to 420 and so encloses all three OCR words; position alone
        // cannot explain why two of them give no finding.
        state::OcrPageCheck controllo;
        controllo.drawn_boxes = {{300, 500, 420, 512}};
        controllo.status = state::EsitoControlloOcr::dati_disegnati;
        s.ocr_checks[1] = controllo;
        estrazione_parole::ExtraWords ocr;
        ocr[1] = {parola_ocr("Bernasconi", timbro, 1), parola_ocr("Li", {362, 500, 372, 512}, 1),
                  parola_ocr("Muster", {374, 500, 420, 512}, 1)};

        // The confidence differs from the helper's default 0.8 and the doubt is set by hand, so
        // the checks below can tell values inherited from this finding from defaults.
        auto nome = trovata(Tipo::nome_persona, 0, {{72, 130, 140, 142}}, "Bernasconi", 0.7F);
        nome.needs_confirmation = true;
        std::vector<Entita> trovate = {
            nome,
            // Too short to be searched anywhere else.
            trovata(Tipo::nome_persona, 0, {{72, 150, 82, 162}}, "Li"),
            // The user's own terms are searched by the user.
            trovata(testo::TipoEntita::cercato_da_te(testo::nuovo_uuid_v4()), 0,
                    {{72, 170, 110, 182}}, "Muster"),
        };
        finish_document_analysis(s, trovate, 0, 0, {}, std::move(ocr), {});

        std::vector<const Entita*> ritrovate;
        for (const auto& e : s.entities) {
            if (e.page == 1) ritrovate.push_back(&e);
        }
        // Of the three words on page 1 only the surname may yield a finding. The assertion also
        // guards the access to the first element.
        ASSERT_EQ(ritrovate.size(), 1U);
        const Entita& e = *ritrovate[0];
        EXPECT_EQ(e.kind, testo::TipoEntita(Tipo::nome_persona));
        EXPECT_EQ(e.text, "Bernasconi");
        EXPECT_EQ(e.reason,
                  "lo stesso dato trovato altrove nel documento, qui letto nella parte disegnata");
        // Rule code, normalized value, confidence and doubt come from the finding on page 0; the
        // reason is replaced, and the box is the OCR word's own.
        EXPECT_EQ(e.rule_code, "regola");
        EXPECT_EQ(e.normalized_value, "Bernasconi");
        EXPECT_FLOAT_EQ(e.confidence, 0.7F);
        EXPECT_TRUE(e.needs_confirmation);
        EXPECT_THAT(e.rects, ElementsAre(timbro));
        // Read only in the drawn part, so the page is listed.
        EXPECT_THAT(s.pages_drawn_data, ElementsAre(2));
        // The three findings passed in stay, and the one found again makes four.
        EXPECT_EQ(s.entities.size(), 4U);
    });
}

TEST_F(FinishDocumentAnalysisTest, BoxesSwitchedOffKeepTheirFindingsUncovered) {
    con_sessione([](state::DocumentSession& s) {
        const Redaction manuale{.id = {testo::nuovo_uuid_v4()},
                                .rect = {10, 10, 20, 20},
                                .page = 0,
                                .source = OrigineRedazione::manuale};
        // Its entity id matches none of the findings passed below, as a redaction left by an
        // earlier analysis would; it must be gone afterwards.
        const Redaction vecchia{.id = {testo::nuovo_uuid_v4()},
                                .rect = {30, 30, 40, 40},
                                .page = 1,
                                .source = OrigineRedazione::entita,
                                .entita = testo::nuovo_uuid_v4()};
        // The old redaction goes before the manual one, so finding the manual one first later also
        // shows that the old one was dropped.
        s.redactions = {vecchia, manuale};
        // This single name switches off both the iban and the iban_ch findings.
        s.disabled_boxes = {"IBAN"};
        // These three entries are seeded so that the emptiness checks at the end prove the call
        // clears them.
        s.pages_failed_without_text = {1};
        s.ner_pages[0] = {};
        s.ocr_variants[0] = {};

        std::vector<Entita> trovate = {
            trovata(Tipo::iban, 0, {{72, 100, 200, 112}}, "DE89 3704 0044 0532 0130 00"),
            trovata(Tipo::iban_ch, 1, {{72, 100, 200, 112}}, "CH93 0076 2011 6238 5295 7"),
            trovata(Tipo::email, 1, {{72, 200, 150, 212}, {72, 214, 100, 226}},
                    "hans.muster@example.ch"),
        };
        estrazione_parole::ExtraWords ocr;
        ocr[0] = {parola_ocr("Scansione", {72, 300, 150, 312}, 0)};
        finish_document_analysis(s, trovate, 3, 1, {1}, std::move(ocr), {1});

        ASSERT_EQ(s.entities.size(), 3U);
        EXPECT_EQ(s.entities[0].decision, Decisione::rifiutata);
        EXPECT_EQ(s.entities[1].decision, Decisione::rifiutata);
        EXPECT_EQ(s.entities[2].decision, Decisione::accettata);
        // The manual redaction stays first; the email gets one per box, linked to it.
        ASSERT_EQ(s.redactions.size(), 3U);
        EXPECT_EQ(s.redactions[0], manuale);
        // One manual redaction plus the email's two boxes makes three: the two rejected IBANs get
        // none. The offset of 1 skips the manual one.
        for (std::size_t i = 0; i < 2; ++i) {
            const Redaction& r = s.redactions[i + 1];
            EXPECT_EQ(r.source, OrigineRedazione::entita);
            EXPECT_EQ(r.entita, s.entities[2].id);
            EXPECT_EQ(r.page, 1U);
            EXPECT_EQ(r.rect, s.entities[2].rects[i]);
        }
        // Both redactions point to the same finding, yet each needs an id of its own.
        EXPECT_NE(s.redactions[1].id, s.redactions[2].id);

        EXPECT_EQ(s.filled_form_fields, 3U);
        EXPECT_EQ(s.pages_not_analyzed, 1U);
        EXPECT_THAT(s.pages_without_text, ElementsAre(1));
        EXPECT_THAT(s.pages_ocr, ElementsAre(1));
        EXPECT_THAT(s.pages_ocr_incomplete, ElementsAre(1));
        EXPECT_TRUE(s.ocr_words.contains(0));
        EXPECT_THAT(s.pages_failed_without_text, IsEmpty());
        EXPECT_THAT(s.ner_pages, IsEmpty());
        EXPECT_THAT(s.ocr_variants, IsEmpty());
        EXPECT_EQ(s.detection_state, state::StatoRilevazione::conclusa);
    });
}

}  // namespace
}  // namespace velocarta::analysis
