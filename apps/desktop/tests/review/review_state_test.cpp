/*
 * Builds document sessions in memory and checks the review state that review_state_of derives from
 * them, field by field or as JSON against a golden file. The small helpers fill in fixed values,
 * so a test spells out just what it is about and then sets fields on the session directly. The
 * last test takes the longer way: it registers a PDF in the application state and asks
 * build_review_state for it by id.
 */
#include "review/review_state.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "support/pdf_fixture.hpp"
#include "support/sessione_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::review {
namespace {

using testo::DocumentRect;
using testo::Entita;
using testo::Tipo;

// The text must be a valid UUID, since the parsed result is dereferenced unchecked.
testo::Uuid id(std::string_view testo) {
    return *testo::leggi_uuid(testo);
}

// The default confidence of 0.95 lies above the 0.9 limit, so a test that passes none gets a
// finding that does not call for review on that ground.
Entita entita(testo::TipoEntita tipo, std::uint32_t pagina, std::vector<DocumentRect> riquadri,
              std::string testo_entita, std::string motivo, float confidenza = 0.95F) {
    return testo::nuova_entita(tipo, pagina, std::move(riquadri), std::move(testo_entita), "",
                               "regola", std::move(motivo), confidenza, true);
}

std::string motivo(std::string_view codice) {
    return std::string(testo::testo_motivo(codice));
}

state::DocumentSession sessione_vuota() {
    return state::DocumentSession(pdf::PdfDocument{}, "/atti/causa.pdf", nullptr);
}

// The function and the namespace share a name: before :: lookup skips functions, so
// redazione::OrigineRedazione still finds the namespace. The entity defaults to an empty id, which
// the manual redactions rely on.
state::Redaction redazione(std::string_view uuid, DocumentRect rect, std::uint32_t pagina,
                           redazione::OrigineRedazione origine, testo::Uuid entita = {}) {
    return {state::RedactionId{id(uuid)}, rect, pagina, origine, entita};
}

// A file that cannot be opened yields an empty string instead of an error, so a missing golden
// file shows up as a mismatch that prints the whole current state.
std::string leggi(const std::string& percorso) {
    std::ifstream file(percorso);
    std::stringstream contenuto;
    contenuto << file.rdbuf();
    return contenuto.str();
}

// A session with findings of several kinds and every origin of redaction.
state::DocumentSession sessione_di_prova() {
    auto s = sessione_vuota();
    // JSON has no NaN; the golden file therefore also pins what is written for a coordinate that
    // is not a number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto cercato =
        testo::TipoEntita::cercato_da_te(id("99999999-9999-4999-8999-999999999999"));
    // The order counts: ids, decisions and redactions below address these findings by index.
    s.entities = {
        entita(Tipo::nome_persona, 0, {{72, 100, 140, 110}}, "Mario Rossi",
               motivo("nome_ruolo") + motivo("invisibile"), 0.89F),
        entita(Tipo::iban_ch, 0, {{72, 120, 200, 130}, {72, 132, 120, 142}},
               "CH93 0076 2011 6238 5295 7", testo::con_pezzi_separati(motivo("iban_ch"), 2), 1.0F),
        entita(Tipo::iban, 1, {{72, 100, 200, 110}}, "DE89 3704 0044 0532 0130 00",
               motivo("iban_int")),
        entita(cercato, 1, {{300, 100, nan, 110}}, "Rossi", "termine cercato", 0.9F),
    };
    // Fixed ids keep the JSON the same from run to run and give the redactions something to point
    // at. There must be at least as many as findings, because the loop is bounded by the findings
    // and would read past this array.
    const char* ids[] = {
        "00000000-0000-4000-8000-000000000001", "00000000-0000-4000-8000-000000000002",
        "00000000-0000-4000-8000-000000000003", "00000000-0000-4000-8000-000000000004"};
    for (std::size_t i = 0; i < s.entities.size(); ++i) s.entities[i].id = id(ids[i]);
    s.entities[0].decision = testo::Decisione::accettata;
    s.entities[0].needs_confirmation = true;
    s.entities[1].decision = testo::Decisione::accettata;
    s.entities[1].reviewed_by_user = true;
    s.entities[2].decision = testo::Decisione::rifiutata;
    s.entities[3].decision = testo::Decisione::accettata;
    s.entities[3].visible = false;

    using redazione::OrigineRedazione;
    // The first two redactions belong to findings 0 and 3, the latter hidden. The third names an
    // entity id that no finding has, and the last two are drawn by hand, one of them also listed
    // as a text redaction below.
    s.redactions = {
        redazione("10000000-0000-4000-8000-000000000001", {72, 100, 140, 110}, 0,
                  OrigineRedazione::entita, s.entities[0].id),
        redazione("10000000-0000-4000-8000-000000000002", {300, 100, nan, 110}, 1,
                  OrigineRedazione::entita, s.entities[3].id),
        redazione("10000000-0000-4000-8000-000000000003", {10, 10, 20, 20}, 0,
                  OrigineRedazione::entita, id("00000000-0000-4000-8000-0000000000ff")),
        redazione("10000000-0000-4000-8000-000000000004", {400, 500, 450, 520}, 1,
                  OrigineRedazione::manuale),
        redazione("10000000-0000-4000-8000-000000000005", {400, 600, 450, 620}, 1,
                  OrigineRedazione::manuale),
    };
    s.text_redactions = {state::RedactionId{id("10000000-0000-4000-8000-000000000005")}};
    s.disabled_boxes = {"IBAN"};
    s.filled_form_fields = 2;
    s.pages_not_analyzed = 1;
    s.pages_without_text = {3};
    s.pages_ocr = {3};
    s.pages_ocr_incomplete = {3};
    s.pages_drawn_data = {2};
    s.pages_drawn_unread = {3};
    s.pages_ink_unread = {1, 3};
    s.ner_state = modello_nomi::StatoPagina::fallito;
    return s;
}

TEST(ReviewStateTest, TheWholeStateAsJson) {
    // The comparison is on text, so indentation, key order, number format and the final newline
    // all have to match the file.
    const auto json = serialize_review_state(review_state_of(sessione_di_prova())).dump(2) + "\n";
    const std::string percorso = std::string(VELOCARTA_GOLDEN_REVIEW) + "/review_state.json";
    EXPECT_EQ(json, leggi(percorso)) << "the state now reads:\n" << json;
}

TEST(ReviewStateTest, ReasonsDecodeIntoCodesSuffixesAndPieces) {
    auto s = sessione_vuota();
    const std::string email =
        testo::con_pezzi_separati(motivo("email_forma") + motivo("invisibile"), 3);
    // The second finding ends in the same suffix as the first, but its opening words are no known
    // reason. Nothing is decoded then: code, parts and piece count all stay empty.
    s.entities = {entita(Tipo::email, 0, {{0, 0, 10, 10}}, "a@b.ch", email),
                  entita(Tipo::email, 0, {{0, 0, 10, 10}}, "a@b.ch",
                         "una forma" + motivo("invisibile") + " — scritto in 3 pezzi"),
                  // The analysis's own reason for a value found again in a drawn part: once
                  // sent without a code, and so shown in Italian whatever the language.
                  entita(Tipo::nome_persona, 1, {{0, 0, 10, 10}}, "Bernasconi",
                         "lo stesso dato trovato altrove nel documento, qui letto nella parte "
                         "disegnata")};
    const auto review = review_state_of(s);
    EXPECT_EQ(review.entities[0].reason_code, "email_forma");
    EXPECT_EQ(review.entities[0].reason_parts, (std::vector<std::string_view>{"invisibile"}));
    EXPECT_EQ(review.entities[0].reason_pieces, 3U);
    EXPECT_EQ(review.entities[1].reason_code, "");
    EXPECT_TRUE(review.entities[1].reason_parts.empty());
    EXPECT_EQ(review.entities[1].reason_pieces, std::nullopt);
    EXPECT_EQ(review.entities[2].reason_code, "ritrovato_disegnato");
    EXPECT_TRUE(review.entities[2].reason_parts.empty());
}

TEST(ReviewStateTest, ConfidenceBelowNineTenthsNeedsReview) {
    auto s = sessione_vuota();
    // 0.9F is really about 0.89999998, so comparing it as a double with 0.9 would wrongly ask for
    // review. The JSON checks below guard the same trap: widened to double, it would print as
    // 0.8999999761581421 instead of 0.9.
    s.entities = {entita(Tipo::email, 0, {{0, 0, 10, 10}}, "a@b.ch", "x", 0.9F),
                  entita(Tipo::email, 0, {{0, 0, 10, 10}}, "a@b.ch", "x", 0.89F)};
    const auto review = review_state_of(s);
    EXPECT_FALSE(review.entities[0].needs_review);
    EXPECT_TRUE(review.entities[1].needs_review);
    const auto json = serialize_review_state(review);
    EXPECT_EQ(json["entities"][0]["confidence"].dump(), "0.9");
    EXPECT_EQ(json["entities"][1]["confidence"].dump(), "0.89");
}

TEST(ReviewStateTest, FiftyFindingsOfOneKindMakeADensePage) {
    auto s = sessione_vuota();
    // Page index 2 holds 98 findings here, yet neither kind reaches 50: the count runs per kind,
    // not per page. One more phone number makes that kind dense, while email stays out at 49.
    for (int i = 0; i < 49; ++i) s.entities.push_back(entita(Tipo::email, 2, {}, "a@b.ch", "x"));
    for (int i = 0; i < 49; ++i) s.entities.push_back(entita(Tipo::telefono, 2, {}, "079", "x"));
    EXPECT_TRUE(review_state_of(s).pages_dense.empty()) << "49 are not enough";
    s.entities.push_back(entita(Tipo::telefono, 2, {}, "079", "x"));
    EXPECT_EQ(review_state_of(s).pages_dense,
              (std::vector<DenseKind>{{3, "telefono", "telefono", 50}}))
        << "pages counted from 1";
}

TEST(ReviewStateTest, BothIbanKindsShareOneBoxAndBoxesComeByLabel) {
    auto s = sessione_vuota();
    // IBAN ends up with two findings, one of them accepted, hence 2 and 1 in its box. Sorting by
    // code would put email before iban; by label, "IBAN" comes before "Indirizzo email". The
    // disabled box is matched by its label, "Codice QR", and turns the last field false.
    s.entities = {entita(Tipo::iban, 0, {}, "DE89", "x"), entita(Tipo::iban_ch, 0, {}, "CH93", "x"),
                  entita(Tipo::email, 0, {}, "a@b.ch", "x"),
                  entita(testo::TipoEntita::cercato_da_te({}), 0, {}, "Rossi", "x"),
                  entita(Tipo::codice_qr, 0, {}, "[codice QR]", "x")};
    s.entities[1].decision = testo::Decisione::accettata;
    s.disabled_boxes = {"Codice QR"};
    EXPECT_EQ(review_state_of(s).type_boxes,
              (std::vector<TypeBox>{{"Cercato da te", "cercato_da_te", 1, 0, true},
                                    {"Codice QR", "codice_qr", 1, 0, false},
                                    {"IBAN", "iban", 2, 1, true},
                                    {"Indirizzo email", "email", 1, 0, true}}));
}

TEST(BuildReviewStateTest, AnUnknownDocumentIsNoStateAndTheCountComesBack) {
    auto stato = state::app_state_new();
    fixture::CartellaTemporanea cartella;
    const auto documento =
        prova::registra_pdf(*stato, cartella, "a.pdf", fixture::pdf_semplice({{}}));
    const auto trovato = build_review_state(*stato, documento);
    ASSERT_TRUE(trovato.has_value());
    EXPECT_TRUE(trovato->entities.empty());
    const auto ignoto = build_review_state(*stato, id("00000000-0000-4000-8000-000000000000"));
    ASSERT_FALSE(ignoto.has_value());
    EXPECT_EQ(ignoto.error(), state::error_documento_non_aperto());
    // Both calls have ended by now, one with a state and one with an error, and neither may leave
    // the count raised.
    EXPECT_EQ(stato->pending_requests.load(), 0U);
}

}  // namespace
}  // namespace velocarta::review
