/*
 * Tests opening, closing, moving and page loading of documents through the PDFium wrapper, with
 * the display texts of its errors, the layout of the form-fill record and the lock. Most tests
 * write small PDFs into a temporary folder and open them by path. Calls come in two forms: those
 * without a lock argument are made here while the thread holds no PdfiumLock, and those with one
 * run inside a hold. Keep the two apart when editing, since taking the lock twice on one thread
 * ends the process.
 */
#include "pdfium/document.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <limits>
#include <ostream>
#include <string>

#include "pdfium/documenti_prova.hpp"
#include "pdfium/library.hpp"
#include "pdfium/page.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::pdf {
namespace {

namespace fs = std::filesystem;
using fixture::PaginaFixture;

class PdfDocumentTest : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test of this fixture runs
    // without the library.
    void SetUp() override { prova::richiedi_pdfium(); }

    // Answers the path so the call can be nested in open_pdf_file. The folder belongs to the
    // fixture object, which GoogleTest makes anew for each test, so names need to differ only
    // within one test.
    fs::path scrivi(std::string_view nome, std::string_view contenuto) {
        const fs::path percorso = cartella_ / nome;
        fixture::scrivi_file(percorso, contenuto);
        return percorso;
    }

    fs::path tre_pagine() {
        return scrivi("tre.pdf",
                      fixture::pdf_semplice({PaginaFixture{}, PaginaFixture{}, PaginaFixture{}}));
    }

    fixture::CartellaTemporanea cartella_;
};

TEST_F(PdfDocumentTest, OpensCountsAndClosesOnce) {
    auto documento = open_pdf_file(tre_pagine());
    ASSERT_TRUE(documento.has_value()) << messaggio(documento.error());
    EXPECT_TRUE(documento->is_open());
    EXPECT_EQ(documento->form_handle(), nullptr);
    EXPECT_EQ(pdf_page_count(*documento), 3u);
    close_pdf_document(*documento);
    close_pdf_document(*documento);  // no effect
    EXPECT_FALSE(documento->is_open());
    // A closed document counts zero pages instead of reporting an error.
    EXPECT_EQ(pdf_page_count(*documento), 0u);
}

TEST_F(PdfDocumentTest, AMovedDocumentKeepsReadingItsFile) {
    auto aperto = open_pdf_file(tre_pagine());
    ASSERT_TRUE(aperto.has_value());
    // The move takes the document out of the expected, which still holds a value:
    // `aperto->is_open()` stays a valid call on an emptied document.
    PdfDocument spostato = std::move(*aperto);
    EXPECT_FALSE(aperto->is_open());
    PdfDocument destinazione;
    // Move assignment is a separate path from the move constructor above, so both are exercised.
    destinazione = std::move(spostato);
    EXPECT_EQ(pdf_page_count(destinazione), 3u);
    // Asking for the last page after both moves needs page data from the file, so reading must
    // still work from the object's new place.
    const auto geometria = page_geometry(destinazione, 2);
    ASSERT_TRUE(geometria.has_value());
    EXPECT_EQ(geometria->x1, 595.0);
}

TEST_F(PdfDocumentTest, OpenErrorsAndTheirTexts) {
    const fs::path mancante = cartella_ / "mancante.pdf";
    const auto assente = open_pdf_file(mancante);
    ASSERT_FALSE(assente.has_value());
    // The whole error is compared, path and errno included, and the display text separately below.
    EXPECT_EQ(assente.error(),
              file_not_found(mancante.string(), OsError{ENOENT, "No such file or directory"}));
    EXPECT_EQ(messaggio(assente.error()),
              "file non trovato: " + mancante.string() + " (No such file or directory)");

    // A file name that is not UTF-8 is shown with U+FFFD in its place: messages stay valid text.
    const auto non_utf8 = open_pdf_file(cartella_ / "atto\xFF.pdf");
    ASSERT_FALSE(non_utf8.has_value());
    EXPECT_EQ(messaggio(non_utf8.error()),
              "file non trovato: " + (cartella_ / "atto\xEF\xBF\xBD.pdf").string() +
                  " (No such file or directory)");

    // The file exists and can be read, so the refusal comes from its content: the kind is
    // Malformed and the text names no path.
    const auto testo = open_pdf_file(scrivi("lettera.pdf", "Caro Mario,\nnon e' un PDF.\n"));
    ASSERT_FALSE(testo.has_value());
    EXPECT_EQ(testo.error().kind, PdfEngineErrorKind::Malformed);
    EXPECT_EQ(messaggio(testo.error()), "PDF malformato");

    // Zero bytes count as bad content too, not as a file error.
    const auto vuoto = open_pdf_file(scrivi("vuoto.pdf", ""));
    ASSERT_FALSE(vuoto.has_value());
    EXPECT_EQ(vuoto.error().kind, PdfEngineErrorKind::Malformed);
}

// `perche` is only printed when a check fails. `nome` becomes part of the test name, so it must be
// unique in the suite and use only letters, digits and underscores.
struct CasoCifrato {
    prova::Cifratura cifratura;
    const char* perche;
    const char* nome;  // of the test case, so that ctest -R can pick it
};
// Printed by its name: the bytes GoogleTest prints otherwise hold pointers, which differ from
// build to build and end up in the CTest name.
void PrintTo(const CasoCifrato& caso, std::ostream* os) {
    *os << caso.nome;
}

class PdfEncryptedTest : public PdfDocumentTest,
                         public ::testing::WithParamInterface<CasoCifrato> {};

TEST_P(PdfEncryptedTest, PasswordsOpenOrAreRefused) {
    const fs::path chiaro = tre_pagine();
    const fs::path cifrato = cartella_ / "cifrato.pdf";
    prova::cifra_con_qpdf(chiaro, cifrato, "utente", "proprietario", GetParam().cifratura);

    // One hold covers both loops, which is why each load and close below is given `lock`.
    PdfiumLock lock;
    // No password and a wrong one must give the same kind and text; the caller cannot tell them
    // apart by these.
    for (const std::optional<std::string_view> errata :
         {std::optional<std::string_view>{}, std::optional<std::string_view>{"sbagliata"}}) {
        const auto rifiutato = load_pdf_file(lock, cifrato, errata);
        ASSERT_FALSE(rifiutato.has_value());
        EXPECT_EQ(rifiutato.error().kind, PdfEngineErrorKind::Protected) << GetParam().perche;
        EXPECT_EQ(messaggio(rifiutato.error()), "documento cifrato o protetto");
    }
    // The user password and the owner password each open the file on their own.
    for (const std::string_view giusta : {"utente", "proprietario"}) {
        auto aperto = load_pdf_file(lock, cifrato, giusta);
        ASSERT_TRUE(aperto.has_value()) << GetParam().perche << " " << giusta;
        EXPECT_EQ(pdfium_api().FPDF_GetPageCount(aperto->handle()), 3);
        close_pdf_document(lock, *aperto);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cifrature, PdfEncryptedTest,
    ::testing::Values(CasoCifrato{prova::Cifratura::aes256, "AES-256", "aes256"},
                      CasoCifrato{prova::Cifratura::rc4_128, "RC4 128 bit", "rc4_128"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(PdfDocumentTest, PagesOutOfRangeOrNotLoadable) {
    auto documento = open_pdf_file(tre_pagine());
    ASSERT_TRUE(documento.has_value());
    auto rifiutato = open_pdf_file(scrivi("rifiutata.pdf", fixture::pdf_pagina_rifiutata()));
    ASSERT_TRUE(rifiutato.has_value());
    // Taken after both files are opened without a lock argument. Locals are destroyed in reverse
    // order, so the hold ends before the two documents are destroyed.
    PdfiumLock lock;
    // With three pages the valid indices are 0 to 2: 3 is the first one refused, and the largest
    // PageIndex must come back unchanged in the error.
    for (const PageIndex indice : {PageIndex{3}, std::numeric_limits<PageIndex>::max()}) {
        const auto pagina = load_pdf_page(lock, *documento, indice);
        ASSERT_FALSE(pagina.has_value());
        EXPECT_EQ(pagina.error(), page_index_error(indice, 3));
    }
    // This text shows the index as it is, from zero, while the unreadable-page text below counts
    // from one: index 0 becomes "pagina 1".
    EXPECT_EQ(messaggio(page_index_error(3, 3)),
              "pagina PageIndex(3) fuori intervallo: il documento ne ha 3");
    ASSERT_TRUE(load_pdf_page(lock, *documento, 2).has_value());
    const auto illeggibile = load_pdf_page(lock, *rifiutato, 0);
    ASSERT_FALSE(illeggibile.has_value());
    EXPECT_EQ(illeggibile.error(), page_not_loadable_error(0));
    EXPECT_EQ(messaggio(illeggibile.error()),
              "pagina 1 illeggibile: il motore PDF non riesce a caricarla");
    // The page that cannot be loaded still counts: index 1 is refused against a total of 1.
    EXPECT_EQ(load_pdf_page(lock, *rifiutato, 1).error(), page_index_error(1, 1));

    close_pdf_document(lock, *documento);
    // Index 0 of a closed document reports the closing, not a range error against zero pages.
    const auto chiuso = load_pdf_page(lock, *documento, 0);
    ASSERT_FALSE(chiuso.has_value());
    EXPECT_EQ(messaggio(chiuso.error()), "errore PDFium: documento PDFium gia' chiuso");
}

// A form whose field tree PDFium would visit 67 million times is left out: the document opens
// without a form environment and its page loads at once, the filled field drawn by its
// appearance. A tree of the same shape four levels deep keeps its form.
TEST_F(PdfDocumentTest, AFormTreeOfSharedKidsIsLeftOut) {
    auto piccolo = open_pdf_file(scrivi("piccolo.pdf", fixture::pdf_campi_condivisi(3)));
    ASSERT_TRUE(piccolo.has_value());
    EXPECT_NE(piccolo->form_handle(), nullptr);
    EXPECT_FALSE(piccolo->form_left_out());

    auto enorme = open_pdf_file(scrivi("enorme.pdf", fixture::pdf_campi_condivisi(26)));
    ASSERT_TRUE(enorme.has_value());
    EXPECT_EQ(enorme->form_handle(), nullptr);
    EXPECT_TRUE(enorme->form_left_out());
    // At 72 dpi one pixel is one point. Rows run down from the top of the 842-point page, so the
    // widget's edges at 624 and 600 fall on rows 842 - 624 = 218 and 842 - 600 = 242.
    const auto raster = render_pdf_page(*enorme, 0, 72, RENDER_ANNOTATIONS);
    ASSERT_TRUE(raster.has_value()) << messaggio(raster.error());
    // The value's letters in the widget at (72, 600, 372, 624): rows 218 to 242 of the raster.
    EXPECT_GT(prova::quota_scura(*raster, 72, 218, 200, 242), 0.05);

    PdfDocument spostato = std::move(*enorme);
    EXPECT_TRUE(spostato.form_left_out()) << "the mark moves with the document";
    // Closing also clears the mark, as the next check shows.
    close_pdf_document(spostato);
    EXPECT_FALSE(spostato.form_left_out());
}

TEST_F(PdfDocumentTest, DiscardedInsideAHoldOfTheLock) {
    const fs::path percorso = tre_pagine();
    {
        PdfiumLock lock;
        // Declared after the lock, so destroyed before it. Were the destructor to take the lock
        // again, the process would end here.
        auto documento = load_pdf_file(lock, percorso, std::nullopt);
        ASSERT_TRUE(documento.has_value());
        // Goes out of scope still open, inside the hold: closed without taking the lock again.
    }
    EXPECT_FALSE(pdfium_lock_held_by_this_thread());
    auto di_nuovo = open_pdf_file(percorso);
    ASSERT_TRUE(di_nuovo.has_value());
    EXPECT_EQ(pdf_page_count(*di_nuovo), 3u);
}

// PDFium keeps a pointer to the form-fill record and reads its callback slots by their place in
// its own declaration: on 64 bits the flag sits after 16 pointers and 17 pointers follow it.
// A shorter record lets PDFium read past its end.
TEST(FormFillInfoTest, HasTheLayoutOfPdfiumsRecord) {
    static_assert(sizeof(void*) == 8, "the offsets below are those of a 64-bit build");
    // The flag sits at 8 + 128 = 136, the later slots begin at 144 and the record ends at 144 +
    // 136 = 280 bytes. The flag takes 8 bytes because the pointers after it need 8-byte alignment.
    EXPECT_EQ(offsetof(api::FPDF_FORMFILLINFO, xfa_disabled), 8u + 16u * 8u);
    EXPECT_EQ(offsetof(api::FPDF_FORMFILLINFO, version_2_slots), 8u + 16u * 8u + 8u);
    EXPECT_EQ(sizeof(api::FPDF_FORMFILLINFO), 8u + 16u * 8u + 8u + 17u * 8u);
}

TEST(PdfiumLockTest, TakingItTwiceOnOneThreadStopsInsteadOfHanging) {
    // The statement runs in a child process, so the parent's lock is left untouched for later
    // tests.
    EXPECT_DEATH(
        {
            PdfiumLock primo;
            PdfiumLock secondo;
        },
        "velocarta: blocco PDFium preso due volte dallo stesso thread");
}

TEST(PdfEngineErrorTest, DisplayTexts) {
    struct Caso {
        PdfEngineError errore;
        const char* testo;
    };
    // Page index 4 is shown as page 5. The list {"ita"} given to the OCR error adds nothing to its
    // display, which carries only the text.
    const Caso casi[] = {
        {simple_error(PdfEngineErrorKind::UnsupportedFormat), "formato non supportato"},
        {simple_error(PdfEngineErrorKind::NoPages), "il documento non contiene pagine"},
        {page_not_loadable_error(4), "pagina 5 illeggibile: il motore PDF non riesce a caricarla"},
        {text_error(PdfEngineErrorKind::RenderFailed, "ImageError"),
         "fallimento di rendering: ImageError"},
        {text_error(PdfEngineErrorKind::ExtractionFailed, "x"), "fallimento di estrazione: x"},
        {text_error(PdfEngineErrorKind::OcrUnavailable, "manca ita", {"ita"}),
         "OCR non disponibile: manca ita"},
        {text_error(PdfEngineErrorKind::OcrFailed, "y"), "OCR fallito: y"},
        {text_error(PdfEngineErrorKind::LibraryUnavailable, "z"),
         "libreria PDFium non caricabile: z"},
    };
    for (const auto& caso : casi) EXPECT_EQ(messaggio(caso.errore), caso.testo);
}

}  // namespace
}  // namespace velocarta::pdf
