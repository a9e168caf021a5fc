/*
 * Verifies the summary given of an open document: file name, displayed page sizes, the signed and
 * cut-short flags, and the JSON made from them. A test builds PDF bytes with the fixtures,
 * registers them as a session of a fresh AppState and asks document_summary for that id. Page
 * sizes come from the open document and the flags from the file on disk, so the two can disagree
 * once the file is gone. Success and failure alike must leave pending_requests at zero.
 */
#include "state/document_summary.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/documenti_campione.hpp"
#include "support/pdf_fixture.hpp"
#include "support/sessione_prova.hpp"

namespace velocarta::state {
namespace {

class DocumentSummaryTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so sessions and files do not carry
    // over.
    std::shared_ptr<AppState> stato = app_state_new();
    fixture::CartellaTemporanea cartella;
};

// The sides are those before rotation; fields not set here keep the fixture's defaults.
fixture::PaginaFixture pagina(double larghezza, double altezza, int rotate) {
    fixture::PaginaFixture p;
    p.larghezza = larghezza;
    p.altezza = altezza;
    p.rotate = rotate;
    return p;
}

TEST_F(DocumentSummaryTest, RotatedPagesReportTheirDisplayedSides) {
    const auto pdf = fixture::pdf_semplice(
        {pagina(612, 792, 0), pagina(612, 792, 90), pagina(612, 792, 180), pagina(300, 500, 270)});
    const auto id = prova::registra_pdf(*stato, cartella, "ruotato.pdf", pdf);
    const auto summary = document_summary(*stato, id);
    ASSERT_TRUE(summary.has_value()) << ::testing::PrintToString(summary.error());
    EXPECT_EQ(summary->file_name, "ruotato.pdf");
    // Quarter turns swap the sides: 612 by 792 at 90 degrees becomes 792 by 612, and 300 by 500 at
    // 270 becomes 500 by 300. A half turn changes nothing.
    EXPECT_EQ(summary->pages,
              (std::vector<PageSize>{{0, 612, 792}, {1, 792, 612}, {2, 612, 792}, {3, 500, 300}}));
    EXPECT_FALSE(summary->firmato);
    EXPECT_FALSE(summary->troncato);
    // Comparing the whole text also fixes the order of the keys and the decimal form of whole
    // sizes, 612.0 and not 612.
    EXPECT_EQ(serialize_document_summary(*summary).dump(),
              R"({"id":")" + testo::testo_uuid(id) +
                  R"(","file_name":"ruotato.pdf","pages":[)"
                  R"({"index":0,"width_pt":612.0,"height_pt":792.0},)"
                  R"({"index":1,"width_pt":792.0,"height_pt":612.0},)"
                  R"({"index":2,"width_pt":612.0,"height_pt":792.0},)"
                  R"({"index":3,"width_pt":500.0,"height_pt":300.0}],)"
                  R"("firmato":false,"troncato":false,"privacy_massima":false})");
    EXPECT_EQ(stato->pending_requests.load(), 0U);
}

TEST_F(DocumentSummaryTest, SignatureAndTailComeFromTheFileOnDisk) {
    const auto firmato =
        prova::registra_pdf(*stato, cartella, "firmato.pdf", fixture::pdf_firmato());
    auto troncato_pdf = fixture::pdf_semplice({{}});
    // Cuts the file just before its last end marker; the document still opens. The marker must be
    // present, because resize would throw on npos.
    troncato_pdf.resize(troncato_pdf.rfind("%%EOF"));
    const auto troncato = prova::registra_pdf(*stato, cartella, "troncato.pdf", troncato_pdf);
    // These are the same cut bytes as in troncato.pdf, so a false flag for this file can come only
    // from its being unreadable.
    auto sparito_pdf = troncato_pdf;
    const auto sparito = prova::registra_pdf(*stato, cartella, "sparito.pdf", sparito_pdf);
    // Removed after registration, when the session already holds the open document.
    std::filesystem::remove(cartella / "sparito.pdf");

    const auto a = document_summary(*stato, firmato);
    const auto b = document_summary(*stato, troncato);
    const auto c = document_summary(*stato, sparito);
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a->firmato);
    EXPECT_FALSE(a->troncato);
    EXPECT_FALSE(b->firmato);
    EXPECT_TRUE(b->troncato);
    // A file that can no longer be read is neither signed nor cut short.
    EXPECT_FALSE(c->firmato);
    EXPECT_FALSE(c->troncato);
    EXPECT_EQ(c->pages.size(), 1U);
}

// What the user is shown of damaged files: pages with unusable boxes at the size readers show
// them; a form left out for its field tree as a file that looks damaged; a page PDFium cannot
// load as that page's own error, its number counted from 1.
TEST_F(DocumentSummaryTest, DamagedFilesAsTheUserSeesThem) {
    const auto riquadri =
        document_summary(*stato, prova::registra_pdf(*stato, cartella, "riquadri.pdf",
                                                     fixture::pdf_riquadri_inutilizzabili()));
    ASSERT_TRUE(riquadri.has_value()) << ::testing::PrintToString(riquadri.error());
    EXPECT_EQ(riquadri->pages,
              (std::vector<PageSize>{{0, 612, 792}, {1, 595, 842}, {2, 612, 792}}));
    // Bad page boxes alone do not make a file count as damaged.
    EXPECT_FALSE(riquadri->troncato);

    const auto modulo = document_summary(
        *stato,
        prova::registra_pdf(*stato, cartella, "modulo.pdf", fixture::pdf_campi_condivisi(26)));
    ASSERT_TRUE(modulo.has_value()) << ::testing::PrintToString(modulo.error());
    // The flag covers more than a missing tail: here it is set for the form, and the summary still
    // succeeds.
    EXPECT_TRUE(modulo->troncato);
    EXPECT_FALSE(modulo->firmato);
    // The control case: 3 in place of 26, from the same fixture, leaves the flag unset.
    const auto piccolo = document_summary(
        *stato,
        prova::registra_pdf(*stato, cartella, "piccolo.pdf", fixture::pdf_campi_condivisi(3)));
    ASSERT_TRUE(piccolo.has_value());
    EXPECT_FALSE(piccolo->troncato) << "a form of the same shape, built";

    const auto rifiutata = document_summary(
        *stato,
        prova::registra_pdf(*stato, cartella, "rifiutata.pdf", fixture::pdf_pagina_rifiutata()));
    // One page that cannot be loaded fails the whole summary; no partial page list is returned.
    ASSERT_FALSE(rifiutata.has_value());
    EXPECT_EQ(rifiutata.error(),
              (ErroreComando{"pagina 1 illeggibile: il motore PDF non riesce a caricarla",
                             "motore",
                             "pagina_illeggibile",
                             {{"page", "1"}}}));
    // The count is restored on the error path as well.
    EXPECT_EQ(stato->pending_requests.load(), 0U);
}

TEST_F(DocumentSummaryTest, AnUnknownIdAnswersDocumentoSconosciutoAndRestoresTheCount) {
    // A well-formed id that was never registered, so parsing succeeds and the lookup is what
    // fails.
    const auto summary =
        document_summary(*stato, *testo::leggi_uuid("00000000-0000-4000-8000-000000000000"));
    ASSERT_FALSE(summary.has_value());
    EXPECT_EQ(summary.error(), error_documento_non_aperto());
    EXPECT_EQ(stato->pending_requests.load(), 0U);
}

}  // namespace
}  // namespace velocarta::state
