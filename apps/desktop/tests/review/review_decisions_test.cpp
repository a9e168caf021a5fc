/*
 * Checks how decisions on findings change a session's redactions. Accepting a finding adds one
 * linked redaction for each of its boxes, and rejecting it removes them by that link. Switching a
 * check box or applying a batch selection does the same for whole kinds and records the
 * switched-off labels in disabled_boxes. The last tests cover the table that ties batch names to
 * labels, and the list of terms taken from findings for file names.
 */
#include "review/review_decisions.hpp"

#include <gtest/gtest.h>

#include "review/kind_boxes.hpp"

namespace velocarta::review {
namespace {

using redazione::OrigineRedazione;
using testo::DocumentRect;
using testo::Entita;
using testo::Tipo;

Entita entita(testo::TipoEntita tipo, std::vector<DocumentRect> riquadri, std::string testo_entita,
              std::uint32_t pagina = 0) {
    return testo::nuova_entita(tipo, pagina, std::move(riquadri), std::move(testo_entita), "",
                               "regola", "motivo", 0.95F, true);
}

// The PDF is empty because these tests work on the session's findings and redactions alone.
state::DocumentSession sessione_vuota() {
    return state::DocumentSession(pdf::PdfDocument{}, "/atti/causa.pdf", nullptr);
}

// Returns copies, so a list taken before a rejection can still be compared after the session has
// dropped those redactions.
std::vector<state::Redaction> collegate(const state::DocumentSession& s, const testo::Uuid& id) {
    std::vector<state::Redaction> uscita;
    for (const auto& r : s.redactions) {
        if (redazione::collegata_a(r, id)) uscita.push_back(r);
    }
    return uscita;
}

TEST(SessionSetEntityReviewTest, AcceptingAndRejectingReplaceOnlyTheEntitysRedactions) {
    auto s = sessione_vuota();
    const std::vector<DocumentRect> tre{{10, 10, 50, 20}, {10, 22, 50, 32}, {10, 34, 50, 44}};
    s.entities = {entita(Tipo::indirizzo, tre, "Via Lucino 12 6900 Lugano", 2)};
    const auto id = s.entities[0].id;
    // The manual redaction has the same rectangle and page as the finding's second box but no
    // link. Removing by position instead of by link would delete it too.
    const state::Redaction a_mano{
        state::RedactionId{testo::nuovo_uuid_v4()}, tre[1], 2, OrigineRedazione::manuale, {}};
    s.redactions = {a_mano};

    // One manual redaction plus three linked ones makes 4, and the manual one keeps its place at
    // the front.
    ASSERT_TRUE(session_set_entity_review(s, id, true));
    EXPECT_EQ(s.entities[0].decision, testo::Decisione::accettata);
    ASSERT_EQ(s.redactions.size(), 4U);
    EXPECT_EQ(s.redactions[0], a_mano);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s.redactions[i + 1].rect, tre[i]) << "box order";
        EXPECT_EQ(s.redactions[i + 1].page, 2U);
        EXPECT_TRUE(redazione::collegata_a(s.redactions[i + 1], id));
    }
    const auto prime = collegate(s, id);

    ASSERT_TRUE(session_set_entity_review(s, id, false));
    EXPECT_EQ(s.entities[0].decision, testo::Decisione::rifiutata);
    EXPECT_EQ(s.redactions, (std::vector<state::Redaction>{a_mano}))
        << "rejecting removes exactly the three linked ones";

    // Accepting again builds the redactions anew, so an id kept from the first acceptance no
    // longer names anything in the session.
    ASSERT_TRUE(session_set_entity_review(s, id, true));
    const auto seconde = collegate(s, id);
    ASSERT_EQ(seconde.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        for (const auto& prima : prime) EXPECT_NE(seconde[i].id, prima.id) << "new ids each time";
    }
    EXPECT_EQ(s.redactions.front(), a_mano);
    EXPECT_FALSE(s.entities[0].reviewed_by_user) << "the reviewed flag is the command's";

    EXPECT_FALSE(session_set_entity_review(s, testo::nuovo_uuid_v4(), true));
    EXPECT_EQ(s.redactions.size(), 4U) << "an unknown entity changes nothing";
}

TEST(SessionSetTypeEnabledTest, SwitchingIbanOnOverridesARejectionByHand) {
    auto s = sessione_vuota();
    s.entities = {entita(Tipo::iban, {{0, 0, 10, 10}}, "DE89"),
                  entita(Tipo::iban_ch, {{0, 20, 10, 30}}, "CH93"),
                  entita(Tipo::email, {{0, 40, 10, 50}}, "a@b.ch")};
    // Gives the two findings opposite decisions first, so the test can show that the e-mail is
    // left alone and that the rejection is overridden.
    session_set_entity_review(s, s.entities[2].id, true);
    session_set_entity_review(s, s.entities[1].id, false);  // by hand

    // The IBAN label governs both the general and the Swiss kind, so one switch reaches the first
    // two findings.
    session_set_type_enabled(s, "IBAN", false);
    EXPECT_EQ(s.disabled_boxes, (std::set<std::string>{"IBAN"}));
    EXPECT_EQ(s.entities[0].decision, testo::Decisione::rifiutata);
    EXPECT_EQ(s.entities[1].decision, testo::Decisione::rifiutata);
    EXPECT_EQ(s.redactions.size(), 1U) << "only the e-mail's redaction is left";

    // Switching on accepts both kinds, including the one rejected by hand, and each has one box: 2
    // new redactions plus the e-mail's make 3.
    session_set_type_enabled(s, "IBAN", true);
    EXPECT_TRUE(s.disabled_boxes.empty());
    EXPECT_EQ(s.entities[0].decision, testo::Decisione::accettata);
    EXPECT_EQ(s.entities[1].decision, testo::Decisione::accettata);
    EXPECT_EQ(s.entities[2].decision, testo::Decisione::accettata);
    EXPECT_EQ(s.redactions.size(), 3U);

    session_set_type_enabled(s, "Nessuna casella", false);
    EXPECT_EQ(s.disabled_boxes, (std::set<std::string>{"Nessuna casella"}))
        << "an unknown label is recorded and changes no entity";
    EXPECT_EQ(s.redactions.size(), 3U);
}

TEST(ApplyBatchSelectionTest, TheSelectedBoxesGoOffByTheirLabels) {
    auto s = sessione_vuota();
    s.entities = {entita(Tipo::iban_ch, {{0, 0, 10, 10}}, "CH93"),
                  entita(Tipo::nome_persona, {{0, 20, 10, 30}}, "Mario Rossi")};
    // Accepted beforehand so that the batch selection has a redaction to remove.
    session_set_entity_review(s, s.entities[0].id, true);
    // The selection uses short names such as "iban", while the session stores the labels they
    // stand for. The `true` is what sets privacy_massima.
    apply_batch_selection(s, {{"iban", "nome_persona", "nomi_file"}, true, std::nullopt});
    EXPECT_EQ(s.disabled_boxes, (std::set<std::string>{"IBAN", "Nome di persona", "Nomi dei file"}))
        << "the file-name box is recorded too, and switches no finding";
    EXPECT_EQ(s.entities[0].decision, testo::Decisione::rifiutata);
    EXPECT_TRUE(s.redactions.empty());
    EXPECT_TRUE(s.privacy_massima);
}

TEST(KindBoxesTest, BatchBoxesAndTheirLabels) {
    const auto& caselle = batch_check_boxes();
    ASSERT_EQ(caselle.size(), 22U);
    EXPECT_EQ(caselle[0], (CheckBox{"email", "Indirizzo email"}));
    EXPECT_EQ(caselle[2], (CheckBox{"iban", "IBAN"}));
    EXPECT_EQ(caselle[3], (CheckBox{"avs", "Numero AVS"}))
        << "the Swiss IBAN has no box of its own";
    EXPECT_EQ(caselle[20], (CheckBox{"codice_qr", "Codice QR"}));
    EXPECT_EQ(caselle[21], (CheckBox{"nomi_file", "Nomi dei file"}));
    // A name without a box, here "xyz", is dropped without an error.
    EXPECT_EQ(batch_name_match({"iban", "nomi_file", "xyz"}),
              (std::set<std::string>{"IBAN", "Nomi dei file"}));
}

TEST(FileNameKindsTest, SortedUniqueAndOnlyKindsWithAClass) {
    // The padded " Mario Rossi " is trimmed and merges with its duplicate, and the blank phone
    // number disappears. The postcode and the QR code give no term. Nine findings thus leave five
    // terms, sorted by number and then by text.
    const std::vector<Entita> trovate{
        entita(Tipo::email, {}, "mario@rossi.ch"),
        entita(Tipo::nome_persona, {}, " Mario Rossi "),
        entita(Tipo::nome_persona, {}, "Mario Rossi"),
        entita(Tipo::nome_persona, {}, "Mario"),
        entita(Tipo::npa_ch, {}, "6900"),
        entita(Tipo::codice_qr, {}, "[codice QR]"),
        entita(Tipo::iban_ch, {}, "CH93"),
        entita(Tipo::telefono, {}, "  "),
        entita(testo::TipoEntita::cercato_da_te({}), {}, "Bellinzona")};
    EXPECT_EQ(file_name_kinds(trovate, {}), (std::vector<TermineNome>{{0, "Mario"},
                                                                      {0, "Mario Rossi"},
                                                                      {2, "CH93"},
                                                                      {5, "mario@rossi.ch"},
                                                                      {10, "Bellinzona"}}));
    // The second argument takes the short names of boxes that are off. "iban" drops the Swiss IBAN
    // as well, because both kinds share that box.
    EXPECT_EQ(file_name_kinds(trovate, {"nome_persona", "iban"}),
              (std::vector<TermineNome>{{5, "mario@rossi.ch"}, {10, "Bellinzona"}}));
}

}  // namespace
}  // namespace velocarta::review
