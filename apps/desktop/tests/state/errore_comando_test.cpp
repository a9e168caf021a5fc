/*
 * Pins down how PDF engine errors become command errors, with a category, a code, a message and a
 * map of text parameters, and how those serialize to JSON. Errors are built with the pdf helpers,
 * converted by command_error_from_pdf or extended by the parameter functions, then compared as
 * JSON text or field by field. Codes and parameter names are written out literally, so renaming
 * one in the code breaks a test here.
 */
#include "state/errore_comando.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace velocarta::state {
namespace {

using pdf::PdfEngineErrorKind;
using Params = std::map<std::string_view, std::string>;

// dump() without an indent gives one compact line, so the comparisons cover key order too.
std::string json_di(const ErroreComando& errore) {
    return serialize_command_error(errore).dump();
}

TEST(ErroreComandoTest, UnknownDocumentHasExactlyThreeKeys) {
    // With no parameters the params key is left out altogether rather than written as an empty
    // object.
    EXPECT_EQ(json_di(error_documento_non_aperto()),
              R"({"category":"sessione","code":"documento_sconosciuto",)"
              R"("message":"documento non aperto"})");
}

TEST(ErroreComandoTest, PageIndexParamsComeInNameOrderAndCountFromOne) {
    // Index 4 becomes page "5" in the parameters, while the message keeps the engine's own index,
    // 4.
    const auto errore = command_error_from_pdf(pdf::page_index_error(4, 3));
    EXPECT_EQ(json_di(errore),
              R"({"category":"motore","code":"pagina_fuori_intervallo",)"
              R"("message":"pagina PageIndex(4) fuori intervallo: il documento ne ha 3",)"
              R"("params":{"count":"3","page":"5"}})");
    // The last index stays the last page rather than wrapping to page 0.
    const auto ultima = command_error_from_pdf(pdf::page_index_error(4294967295U, 3));
    EXPECT_EQ(ultima.params.at("page"), "4294967295");
}

TEST(ErroreComandoTest, EveryEngineVariantHasItsCodeAndParams) {
    // One row of the table: an engine error with its expected code and parameters. Category and
    // message follow one rule for all rows and are checked in the loop.
    struct Caso {
        pdf::PdfEngineError errore;
        std::string_view code;
        Params params;
    };
    // Indexes turn into page numbers, so 6 gives "7", and index 0 of an empty document gives page
    // "1" with count "0". The languages are joined into one text, "deu, ita". A missing file has
    // no parameters even though its error carries a path and a system message.
    const Caso casi[] = {
        {pdf::file_not_found("/a.pdf", {2, "No such file or directory"}), "file_non_trovato", {}},
        {pdf::simple_error(PdfEngineErrorKind::UnsupportedFormat), "formato_non_supportato", {}},
        {pdf::simple_error(PdfEngineErrorKind::Protected), "pdf_protetto", {}},
        {pdf::simple_error(PdfEngineErrorKind::Malformed), "pdf_corrotto", {}},
        {pdf::simple_error(PdfEngineErrorKind::NoPages), "pdf_vuoto", {}},
        {pdf::page_index_error(0, 0), "pagina_fuori_intervallo", {{"count", "0"}, {"page", "1"}}},
        {pdf::page_not_loadable_error(6), "pagina_illeggibile", {{"page", "7"}}},
        {pdf::text_error(PdfEngineErrorKind::RenderFailed, "bitmap"),
         "render_fallito",
         {{"reason", "bitmap"}}},
        {pdf::text_error(PdfEngineErrorKind::ExtractionFailed, "testo"),
         "estrazione_fallita",
         {{"reason", "testo"}}},
        {pdf::text_error(PdfEngineErrorKind::LibraryUnavailable, "dlopen"),
         "libreria_pdfium",
         {{"reason", "dlopen"}}},
        {pdf::text_error(PdfEngineErrorKind::OcrUnavailable, "manca tessdata", {"deu", "ita"}),
         "ocr_non_disponibile",
         {{"languages", "deu, ita"}, {"reason", "manca tessdata"}}},
        {pdf::text_error(PdfEngineErrorKind::OcrFailed, "uscita 1"),
         "ocr_fallito",
         {{"reason", "uscita 1"}}},
        // The catch-all variant carries its whole message, prefix included.
        {pdf::text_error(PdfEngineErrorKind::Pdfium, "sconosciuto"),
         "errore_pdfium",
         {{"reason", "errore PDFium: sconosciuto"}}},
    };
    for (const auto& caso : casi) {
        const auto errore = command_error_from_pdf(caso.errore);
        EXPECT_EQ(errore.category, "motore") << caso.code;
        EXPECT_EQ(errore.code, caso.code);
        // The engine's message is passed on unchanged; the code printed on failure tells which row
        // was wrong.
        EXPECT_EQ(errore.message, pdf::messaggio(caso.errore)) << caso.code;
        EXPECT_EQ(errore.params, caso.params) << caso.code;
    }
}

TEST(ErroreComandoTest, AParamAddedTwiceKeepsTheLastValue) {
    auto errore =
        command_error_from_engine("pdf_vuoto", pdf::simple_error(PdfEngineErrorKind::NoPages));
    // The parameter functions take the error by value and return the changed one, so the result
    // has to be assigned back.
    errore = command_error_number_param(std::move(errore), "min", 3);
    // The largest unsigned 64-bit value must come out digit for digit, which a signed or
    // floating-point step would spoil. It also replaces the 3 written under the same name by the
    // other function.
    errore = command_error_count_param(std::move(errore), "min", 18446744073709551615ULL);
    errore = command_error_reason_param(std::move(errore), "primo");
    errore = command_error_reason_param(std::move(errore), "secondo");
    EXPECT_EQ(errore.params, (Params{{"min", "18446744073709551615"}, {"reason", "secondo"}}));
}

}  // namespace
}  // namespace velocarta::state
