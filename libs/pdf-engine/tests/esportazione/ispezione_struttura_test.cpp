/*
 * Checks the structural inspection of a PDF: which features it reports, how it counts pages and
 * which files it refuses. Small documents are assembled as text, sometimes damaged by replacing
 * bytes with others of the same length, then written to a temporary folder and inspected from
 * there. Encrypted samples come from the qpdf command, which must be available where the tests
 * run. A report is expected only when the file could be read in full; otherwise the tests compare
 * the error or its message.
 */
#include "esportazione/ispezione_struttura.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/comando.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::esportazione {
namespace {

using fixture::CartellaTemporanea;
using fixture::CostruttorePdf;

// A one-page document: 1 catalog, 2 page tree, 3 page, then the given objects from 4.
std::string documento(std::string_view catalogo_extra, std::string_view pagina_extra,
                      const std::vector<std::string>& oggetti = {},
                      std::string_view trailer_extra = "") {
    // The extra texts are placed inside the dictionaries, so they must be keys with values. The
    // given objects are numbered in order: two of them become 4 and 5, and the extras can refer to
    // them by those numbers.
    CostruttorePdf pdf;
    pdf.aggiungi("<< /Type /Catalog /Pages 2 0 R " + std::string(catalogo_extra) + " >>");
    pdf.aggiungi("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.aggiungi("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] " +
                 std::string(pagina_extra) + " >>");
    for (const auto& corpo : oggetti) pdf.aggiungi(corpo);
    return pdf.costruisci(1, trailer_extra);
}

// The length counts only the data, not the line break before endstream: the data <x/> gives
// /Length 4.
std::string stream(std::string_view dizionario, std::string_view dati) {
    return "<< " + std::string(dizionario) + " /Length " + std::to_string(dati.size()) +
           " >>\nstream\n" + std::string(dati) + "\nendstream";
}

// Replaces `vecchio` by `nuovo` of the same length, so that every offset stays right.
std::string sostituisci(std::string pdf, std::string_view vecchio, std::string_view nuovo) {
    // EXPECT is used because ASSERT needs a function that returns void. After a failure the text
    // comes back, unchanged if the old part was not found.
    EXPECT_EQ(vecchio.size(), nuovo.size());
    // Only the first occurrence is replaced, so the search text must be specific enough to hit the
    // intended place.
    const auto pos = pdf.find(vecchio);
    EXPECT_NE(pos, std::string::npos) << vecchio;
    if (pos != std::string::npos) pdf.replace(pos, vecchio.size(), nuovo);
    return pdf;
}

class IspezioneStruttura : public ::testing::Test {
  protected:
    // Writes the bytes and inspects the file by path. Calls that keep the default name reuse one
    // file, so only the last document is on disk.
    std::expected<StructureReport, InspectError> ispeziona(const std::string& pdf,
                                                           std::string_view nome = "f.pdf") {
        const auto percorso = cartella_ / nome;
        fixture::scrivi_file(percorso, pdf);
        return inspect_pdf_structure(percorso);
    }
    // Returns the message for a refused file. If the inspection succeeds, the empty text makes the
    // caller's comparison fail as well, instead of reading an error that is not there.
    std::string errore(const std::string& pdf) {
        auto esito = ispeziona(pdf);
        EXPECT_FALSE(esito.has_value());
        return esito ? "" : messaggio(esito.error());
    }
    CartellaTemporanea cartella_;
};

// Builds the expected report for a one-page document. The arguments are pointers to members, so a
// flag is chosen by name at the call; without arguments all the flags keep their defaults.
StructureReport con(bool StructureReport::*flag = nullptr, bool StructureReport::*altro = nullptr) {
    StructureReport report{.page_count = 1};
    if (flag) report.*flag = true;
    if (altro) report.*altro = true;
    return report;
}

TEST_F(IspezioneStruttura, OgniStrutturaPresenteOAssente) {
    using R = StructureReport;
    // The last field says what the case shows and is printed on failure, since the PDF text alone
    // would not tell the cases apart.
    struct Caso {
        std::string pdf;
        StructureReport atteso;
        const char* perche;
    };
    // The cases pin down how far the scan goes. It looks at the dictionary of each indirect
    // object, even one that nothing refers to, but does not descend into nested dictionaries or
    // arrays. So /EmbeddedFiles inside a direct /Names in the catalog is not reported, while the
    // same entry in object 4 is. A key counts by its presence, even with null or a dangling
    // reference, whereas /Type and /S count only when their value is a name: (Annot) in
    // parentheses is a string.
    const Caso casi[] = {
        {documento("", ""), con(), "a plain page shows nothing"},
        {documento("", "", {"<< /Producer (x) >>"}, "/Info 4 0 R"), con(&R::has_document_info),
         "trailer /Info"},
        {documento("", "", {}, "/Info 9 0 R"), con(&R::has_document_info),
         "/Info naming no object is still there"},
        {documento("/Metadata 4 0 R", "", {stream("", "<x/>")}), con(&R::has_xmp_metadata),
         "catalog /Metadata"},
        {documento("", "", {stream("/Type /Metadata /Subtype /XML", "<x/>")}),
         con(&R::has_xmp_metadata), "an XMP stream through its dictionary"},
        {documento("", "/Annots [4 0 R]", {"<< /Subtype /Text /Rect [0 0 1 1] >>"}),
         con(&R::has_annotations), "page /Annots"},
        {documento("", "/Annots null"), con(&R::has_annotations),
         "a key counts whatever its value"},
        {documento("", "", {"<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] >>"}),
         con(&R::has_annotations), "an annotation no page refers to"},
        {documento("", "", {"<< /Type (Annot) >>"}), con(), "a /Type that is a string is no type"},
        {documento("/AcroForm << /Fields [] >>", ""), con(&R::has_forms), "catalog /AcroForm"},
        {documento("/Names << /EmbeddedFiles << /Names [] >> >>", ""), con(),
         "a direct dictionary is not scanned by itself"},
        {documento("/Names 4 0 R", "", {"<< /EmbeddedFiles << /Names [] >> >>"}),
         con(&R::has_attachments), "an indirect names dictionary is"},
        {documento("", "", {"<< /Type /Filespec /F (a.txt) >>"}), con(&R::has_attachments),
         "a /Filespec dictionary"},
        {documento("", "", {stream("/Type /EmbeddedFile", "abc")}), con(&R::has_attachments),
         "an embedded file"},
        {documento("", "", {"<< /Type /Action /S /JavaScript >>"}), con(&R::has_javascript),
         "/S /JavaScript"},
        {documento("", "", {"<< /Type /Action /S (JavaScript) >>"}), con(), "/S holding a string"},
        {documento("", "", {"<< /JS (app.alert(1)) >>"}), con(&R::has_javascript), "/JS"},
        {documento("", "", {"<< /JavaScript 5 0 R >>", "<< /Names [] >>"}), con(&R::has_javascript),
         "a /JavaScript name tree"},
        {documento("/OCProperties << /OCGs [] /D << >> >>", ""), con(&R::has_optional_content),
         "/OCProperties"},
        {documento("", "", {"<< /Type /OCG /Name (L) >>"}), con(&R::has_optional_content),
         "an OCG"},
        {documento("/Outlines 4 0 R", "", {"<< /Type /Outlines /Count 0 >>"}),
         con(&R::has_outlines), "catalog /Outlines and its object"},
        {documento("", "", {"<< /Type /Outlines /Count 0 >>"}), con(&R::has_outlines),
         "an outline root alone"},
        {documento("", "", {"[ << /Type /Annot >> ]"}), con(),
         "a dictionary inside an array is not scanned"},
    };
    for (const auto& caso : casi) {
        auto report = ispeziona(caso.pdf);
        // An unreadable case ends the test, because there is no report to compare. A wrong report
        // only marks its own case, and the loop goes on.
        ASSERT_TRUE(report.has_value()) << caso.perche << ": " << messaggio(report.error());
        EXPECT_EQ(*report, caso.atteso) << caso.perche;
    }
}

TEST_F(IspezioneStruttura, UnAggiornamentoIncrementaleSiVedeAncheQuandoToglieTutto) {
    // The update rewrites the catalog without its outlines and frees the outline object.
    std::string pdf = documento("/Outlines 4 0 R", "", {"<< /Type /Outlines /Count 0 >>"});
    // The search runs from the end to find the last startxref; the 10 is the length of that word
    // plus its line break, so the position is that of the first digit.
    const auto xref_base = pdf.rfind("startxref\n") + 10;
    // The old table's offset is kept as text, because it goes unchanged into /Prev and links the
    // update to the base document.
    const std::string vecchia = pdf.substr(xref_base, pdf.find('\n', xref_base) - xref_base);
    // Taken before anything is appended: the new catalog starts exactly where the old file ended.
    const std::size_t catalogo = pdf.size();
    pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    const std::size_t xref = pdf.size();
    // A table entry is exactly 20 bytes, with the space before the line break included, and the
    // closing zero makes 21, so 24 is enough.
    char voce[24];
    std::snprintf(voce, sizeof voce, "%010zu 00000 n \n", catalogo);
    // The new table has two sections: objects 0 and 1, where 1 is the rewritten catalog, and
    // object 4 alone, marked free with generation 1. Objects 2 and 3 are still found through the
    // old table.
    pdf += "xref\n0 2\n0000000000 65535 f \n" + std::string(voce) + "4 1\n0000000000 00001 f \n";
    pdf += "trailer\n<< /Size 5 /Root 1 0 R /Prev " + vecchia + " >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";

    auto report = ispeziona(pdf);
    ASSERT_TRUE(report.has_value()) << messaggio(report.error());
    // The outline is gone from the current state and must not be reported, yet the update itself
    // still shows.
    EXPECT_EQ(*report, con(&StructureReport::has_incremental_update));
}

TEST_F(IspezioneStruttura, SenzaRootNessunaPaginaENessunErrore) {
    // Eleven spaces take the place of the eleven characters of the root entry, so the table
    // offsets stay valid and only the reference to the catalog disappears.
    const auto pdf =
        sostituisci(documento("", "", {"<< /Type /Annot >>"}), "/Root 1 0 R", "           ");
    auto report = ispeziona(pdf);
    ASSERT_TRUE(report.has_value()) << messaggio(report.error());
    // The annotation is still found without a catalog, which shows that the scan goes through the
    // objects and not through the page tree.
    EXPECT_EQ(*report, (StructureReport{.page_count = 0, .has_annotations = true}));
}

TEST_F(IspezioneStruttura, ContaLePagineDellAlbero) {
    CostruttorePdf pdf;
    pdf.aggiungi("<< /Type /Catalog /Pages 2 0 R >>");
    // The tree has two levels: page 3 hangs from the root, and pages 5 and 6 from the inner node
    // 4. The expected 3 counts the pages and not the inner node, which is also a child.
    pdf.aggiungi("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>");
    pdf.aggiungi("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    pdf.aggiungi("<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 >>");
    pdf.aggiungi("<< /Type /Page /Parent 4 0 R /MediaBox [0 0 10 10] >>");
    pdf.aggiungi("<< /Type /Page /Parent 4 0 R /MediaBox [0 0 10 10] >>");
    auto report = ispeziona(pdf.costruisci(1));
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->page_count, 3u);
}

TEST_F(IspezioneStruttura, UnFileCifratoVieneRifiutatoAncheConPasswordUtenteVuota) {
    const auto chiaro = cartella_ / "chiaro.pdf";
    fixture::scrivi_file(chiaro, documento("", ""));
    // An empty user password lets a reader open the file without asking. The inspection must
    // refuse it all the same, so both kinds are tried.
    for (const std::string password_utente : {"utente", ""}) {
        const auto cifrato = cartella_ / ("cifrato-" + password_utente + ".pdf");
        const auto esito = prova::esegui({"qpdf", "--encrypt", password_utente, "proprietario",
                                          "256", "--", chiaro.string(), cifrato.string()});
        // If the command failed there would be no encrypted file, and the inspection would then
        // fail for another reason.
        ASSERT_EQ(esito.uscita, 0);
        auto report = inspect_pdf_structure(cifrato);
        ASSERT_FALSE(report.has_value()) << "user password '" << password_utente << "'";
        EXPECT_EQ(messaggio(report.error()),
                  "il PDF non e' interamente ispezionabile: documento cifrato");
    }
}

TEST_F(IspezioneStruttura, UnOggettoDellaXrefCheNonSiCaricaRendeIlFileNonIspezionabile) {
    // The four extra objects are 4 to 7, so the table covers 8 entries, counting object 0. The
    // damage below relies on these numbers. In the last check only the first 27 characters of the
    // message are compared, because the path and the parser's own words follow them.
    const auto completo =
        documento("", "", {"<< /A 1 >>", "<< /B 2 >>", "<< /C 3 >>", "<< /D 4 >>"});
    // The table still points to the right place, but no object header is found there. The line
    // break before the 7 keeps the search from matching the end of a longer number.
    EXPECT_EQ(errore(sostituisci(completo, "\n7 0 obj\n", "\n7 0 xyz\n")),
              "il PDF non e' interamente ispezionabile: l'oggetto 7 0 dichiarato nella xref non e' "
              "stato caricato");
    // A stream whose /Length runs past its end does not load either.
    const auto lungo = documento("", "", {"<< /Length 500 >>\nstream\nabc\nendstream"});
    // The stream holds 3 bytes but declares 500, so object 4 is listed in the table and yet cannot
    // be loaded.
    EXPECT_EQ(errore(lungo),
              "il PDF non e' interamente ispezionabile: l'oggetto 4 0 dichiarato nella xref non e' "
              "stato caricato");
    // A cross-reference table that does not match the objects is not rebuilt from them.
    EXPECT_EQ(errore(sostituisci(completo, "xref\n0 8\n", "xref\n0 9\n")).substr(0, 27),
              "impossibile leggere il PDF ");
}

TEST_F(IspezioneStruttura, LaCifraturaVieneDettaPrimaDellIncompletezza) {
    const auto chiaro = cartella_ / "chiaro.pdf";
    const auto cifrato = cartella_ / "cifrato.pdf";
    fixture::scrivi_file(chiaro, documento("", "", {"<< /A 1 >>"}));
    ASSERT_EQ(prova::esegui(
                  {"qpdf", "--encrypt", "", "p", "256", "--", chiaro.string(), cifrato.string()})
                  .uscita,
              0);
    std::string pdf;
    {
        // The file is read in binary mode, since encrypted bytes must come through unchanged. The
        // block closes it before the bytes are used.
        std::ifstream file(cifrato, std::ios::binary);
        pdf.assign(std::istreambuf_iterator<char>(file), {});
    }
    // Now the file has two reasons for refusal: it is encrypted and its object 4 no longer loads.
    // The message must give the encryption, which is what the user can act on.
    const auto rotto = sostituisci(pdf, "\n4 0 obj", "\n4 0 xyz");
    EXPECT_EQ(errore(rotto), "il PDF non e' interamente ispezionabile: documento cifrato");
}

// Object streams: a cross-reference stream that announces object 4 inside object stream 5,
// which holds only objects 2 and 3.
std::string con_flusso_oggetti(bool dichiara_mancante) {
    const std::string due = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    const std::string tre = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>";
    // The index holds pairs of object number and offset, counted from the end of the index. The
    // first object is 41 characters plus a line break, so the index reads 2 0 3 42 with a space
    // after it, and its 9 characters become /First.
    const std::string indice = "2 0 3 " + std::to_string(due.size() + 1) + " ";
    const std::string contenuto = indice + due + "\n" + tre + "\n";
    std::string pdf = "%PDF-1.7\n";
    const std::size_t uno = pdf.size();
    pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    const std::size_t cinque = pdf.size();
    pdf += "5 0 obj\n<< /Type /ObjStm /N 2 /First " + std::to_string(indice.size()) + " /Length " +
           std::to_string(contenuto.size()) + " >>\nstream\n" + contenuto + "\nendstream\nendobj\n";
    const std::size_t sei = pdf.size();
    // One row is 7 bytes, matching /W [1 4 2]: one for the type, four and two for the fields,
    // highest byte first. A field of 258 becomes 0, 0, 1, 2.
    const auto riga = [](std::uint8_t tipo, std::uint32_t campo, std::uint16_t terzo) {
        std::string r(7, '\0');
        r[0] = static_cast<char>(tipo);
        for (int i = 0; i < 4; ++i) r[1 + i] = static_cast<char>((campo >> (24 - 8 * i)) & 0xFF);
        r[5] = static_cast<char>(terzo >> 8);
        r[6] = static_cast<char>(terzo & 0xFF);
        return r;
    };
    // The rows stand for objects 0 to 6 in that order. Type 1 gives an offset in the file, type 2
    // the containing stream and the position in it, type 0 a free object. Row 4 is either free or
    // claims position 2 in stream 5, which holds only positions 0 and 1.
    std::string tabella = riga(0, 0, 0xFFFF) + riga(1, static_cast<std::uint32_t>(uno), 0) +
                          riga(2, 5, 0) + riga(2, 5, 1) +
                          (dichiara_mancante ? riga(2, 5, 2) : riga(0, 0, 1)) +
                          riga(1, static_cast<std::uint32_t>(cinque), 0) +
                          riga(1, static_cast<std::uint32_t>(sei), 0);
    // This object is the cross-reference table itself, so it also lists its own offset, and
    // startxref points to it instead of to a classic table.
    pdf += "6 0 obj\n<< /Type /XRef /Size 7 /W [1 4 2] /Root 1 0 R /Length " +
           std::to_string(tabella.size()) + " >>\nstream\n" + tabella +
           "\nendstream\nendobj\nstartxref\n" + std::to_string(sei) + "\n%%EOF\n";
    return pdf;
}

TEST_F(IspezioneStruttura, UnOggettoMancanteNelFlussoDiOggettiVieneTrovato) {
    // The complete variant runs first. The two files differ only in the row of object 4, so the
    // later refusal can come from nothing else.
    auto completo = ispeziona(con_flusso_oggetti(false));
    ASSERT_TRUE(completo.has_value()) << messaggio(completo.error());
    EXPECT_EQ(*completo, StructureReport{.page_count = 1});
    EXPECT_EQ(errore(con_flusso_oggetti(true)),
              "il PDF non e' interamente ispezionabile: l'oggetto 4 0 dichiarato nella xref non e' "
              "stato caricato");
}

TEST_F(IspezioneStruttura, FileIlleggibili) {
    const auto mancante = cartella_ / "manca.pdf";
    auto esito = inspect_pdf_structure(mancante);
    ASSERT_FALSE(esito.has_value());
    // The error keeps the path and the system's own text apart, and the message joins them.
    EXPECT_EQ(esito.error(),
              (InspectError{InspectError::Unreadable{mancante, "No such file or directory"}}));
    EXPECT_EQ(messaggio(esito.error()),
              "impossibile leggere il PDF " + mancante.string() + ": No such file or directory");

    auto testo = ispeziona("questo non e' un PDF", "testo.pdf");
    ASSERT_FALSE(testo.has_value());
    EXPECT_EQ(messaggio(testo.error()), "impossibile leggere il PDF " +
                                            (cartella_ / "testo.pdf").string() +
                                            ": can't find startxref");

    // A page tree that loops is refused rather than counted.
    CostruttorePdf ciclo;
    // Node 2 names itself among its children, so a walk without a check for repeated nodes would
    // not end.
    ciclo.aggiungi("<< /Type /Catalog /Pages 2 0 R >>");
    ciclo.aggiungi("<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 1 >>");
    ciclo.aggiungi("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    auto ciclico = ispeziona(ciclo.costruisci(1));
    ASSERT_FALSE(ciclico.has_value());
    EXPECT_TRUE(std::holds_alternative<InspectError::Unreadable>(ciclico.error().variante));
}

}  // namespace
}  // namespace velocarta::esportazione
