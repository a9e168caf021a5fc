/*
 * Tests the writer that turns RGB8 rasters into a PDF with one full-page image per page. The
 * output is compared byte for byte with a file assembled by hand, then read back through qpdf,
 * command-line tools and the library's own inspection. Both forms of write_raster_pdf are used:
 * one takes a vector of pages, the other asks a callback for each page and hands bytes to a second
 * callback. The remaining tests cover rejected sizes, wrong raster lengths, compressor errors and
 * failures raised by either callback.
 */
#include "esportazione/scrittore_pdf.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "esportazione/ispezione_struttura.hpp"
#include "esportazione/qpdf.hpp"
#include "support/comando.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::esportazione {
namespace {

using fixture::CartellaTemporanea;

// A raster whose bytes differ from pixel to pixel, so that any reordering shows.
RasterPage pagina(std::uint32_t larghezza, std::uint32_t altezza, double punti_x = 595,
                  double punti_y = 842, std::uint8_t seme = 0) {
    RasterPage raster;
    raster.width = larghezza;
    raster.height = altezza;
    raster.width_pt = punti_x;
    raster.height_pt = punti_y;
    // Widening the width first makes the whole product a size_t, so it cannot wrap at 32 bits.
    raster.pixels.resize(3 * std::size_t{larghezza} * altezza);
    for (std::size_t i = 0; i < raster.pixels.size(); ++i) {
        // With seed 0, bytes 0, 1 and 5 are 0, 7 and 35 + 1 = 36. Another seed shifts every byte,
        // which tells pages apart when one is stored in the place of another.
        raster.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 5 + seme) & 0xFF);
    }
    return raster;
}

// Gives the reference bytes for an image stream. The buffer starts at zlib's worst-case size, and
// compress2 replaces lunghezza with the real length, to which the string is then cut. Since
// callers compare compressed bytes, the writer must match this level and zlib's default settings,
// not merely inflate to the same pixels.
std::string zlib_livello_6(const std::vector<std::uint8_t>& dati) {
    uLongf lunghezza = compressBound(static_cast<uLong>(dati.size()));
    std::string uscita(lunghezza, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(uscita.data()), &lunghezza, dati.data(),
                        static_cast<uLong>(dati.size()), 6),
              Z_OK);
    uscita.resize(lunghezza);
    return uscita;
}

std::string scrivi(const std::vector<RasterPage>& pagine) {
    auto file = write_raster_pdf(pagine);
    // ASSERT_TRUE returns void and cannot be used in a function with a result, so a failure is
    // recorded here and the caller goes on with an empty string.
    EXPECT_TRUE(file.has_value());
    return file.value_or("");
}

ExportError errore_di(const std::vector<RasterPage>& pagine) {
    auto file = write_raster_pdf(pagine);
    EXPECT_FALSE(file.has_value());
    // If the write succeeds against expectation, the failure is already recorded and a default
    // error keeps the test running.
    return file ? ExportError{} : file.error();
}

TEST(ScrittorePdf, UnaPaginaHaEsattamenteLaStrutturaPrevista) {
    const auto raster = pagina(4, 3);
    const std::string immagine = zlib_livello_6(raster.pixels);

    // The header is 9 bytes of version line, 5 of a comment with four bytes above 127, which marks
    // the file as binary, and two newlines: 16 in all, so object 1 starts at offset 16.
    std::string atteso = std::string("%PDF-1.7\n%\x80\x80\x80\x80\n\n", 16);
    std::vector<std::size_t> posizioni;
    const auto oggetto = [&](int numero, const std::string& corpo) {
        // The offset is taken before the object is appended, since the cross-reference table
        // points at the object's number. Calls must follow the numbering, because the table is
        // later filled in call order.
        posizioni.push_back(atteso.size());
        atteso += std::to_string(numero) + " 0 obj\n" + corpo + "\nendobj\n";
    };
    oggetto(1, "<< /Type /Catalog /Pages 2 0 R >>");
    oggetto(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    oggetto(3,
            "<< /Type /Page /MediaBox [0 0 595 842] /Parent 2 0 R /Contents 5 0 R"
            " /Resources << /XObject << /Im0 4 0 R >> >> >>");
    // The length is that of the compressed image, without the newline before "endstream".
    oggetto(4, "<< /Length " + std::to_string(immagine.size()) +
                   " /Type /XObject /Subtype /Image /Filter /FlateDecode /Width 4 /Height 3"
                   " /ColorSpace /DeviceRGB /BitsPerComponent 8 >>\nstream\n" +
                   immagine + "\nendstream");
    // The 30 bytes are 2 for "q", 19 for the matrix line, 8 for the image line, each with its
    // newline, and 1 for "Q". The matrix stretches the unit-square image over the 595 x 842 page.
    oggetto(5, "<< /Length 30 >>\nstream\nq\n595 0 0 842 0 0 cm\n/Im0 Do\nQ\nendstream");
    const std::size_t xref = atteso.size();
    // Six entries: the five objects and the free entry 0 that starts the list.
    atteso += "xref\n0 6\n0000000000 65535 f \n";
    for (const auto posizione : posizioni) {
        // An entry is 20 bytes, counting the space and newline at its end; with the terminating
        // null it needs 21 of these 24.
        char riga[24];
        std::snprintf(riga, sizeof riga, "%010zu 00000 n \n", posizione);
        atteso += riga;
    }
    atteso +=
        "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";

    EXPECT_EQ(scrivi({raster}), atteso);
}

// Reads the written file back with qpdf, a reader independent of the writer.
struct Letto {
    std::string file;  // qpdf reads it in place
    QPDF pdf;
    // The member `file` is declared before `pdf`, so it is filled before qpdf gets its address and
    // outlives the reader.
    explicit Letto(std::string byte) : file(std::move(byte)) {
        // Without recovery qpdf does not rebuild a damaged cross-reference table, so wrong offsets
        // show up as errors. It has to be set before the file is processed.
        pdf.setAttemptRecovery(false);
        pdf.processMemoryFile("", file.data(), file.size());
    }
    // Resolves the object itself instead of printing a reference such as "3 0 R". qpdf prints
    // dictionary keys in sorted order, so the expected strings differ in order from the written
    // bytes.
    std::string oggetto(int numero) { return pdf.getObjectByID(numero, 0).unparseResolved(); }
};

TEST(ScrittorePdf, DuePagineNumeranoGliOggettiDaUnoAOtto) {
    const std::string file = scrivi({pagina(4, 3), pagina(2, 5, 842, 595)});
    Letto letto(file);
    // The catalog and page tree take 1 and 2, then each page takes three numbers: page, image,
    // content. Two pages end at 2 + 3 x 2 = 8, and /Size is 9 because it also counts entry 0.
    EXPECT_EQ(letto.pdf.getXRefTable().size(), 8u);
    EXPECT_EQ(letto.pdf.getTrailer().unparse(), "<< /Root 1 0 R /Size 9 >>");
    EXPECT_EQ(letto.oggetto(1), "<< /Pages 2 0 R /Type /Catalog >>");
    EXPECT_EQ(letto.oggetto(2), "<< /Count 2 /Kids [ 3 0 R 6 0 R ] /Type /Pages >>");
    EXPECT_EQ(letto.oggetto(6),
              "<< /Contents 8 0 R /MediaBox [ 0 0 842 595 ] /Parent 2 0 R /Resources << /XObject "
              "<< /Im0 7 0 R "
              ">> >> /Type /Page >>");
    auto immagine = letto.pdf.getObjectByID(7, 0).getDict();
    EXPECT_EQ(immagine.getKey("/Width").getIntValue(), 2);
    EXPECT_EQ(immagine.getKey("/Height").getIntValue(), 5);
    auto contenuto = letto.pdf.getObjectByID(8, 0).getRawStreamData();
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(contenuto->getBuffer()), contenuto->getSize()),
        "q\n842 0 0 595 0 0 cm\n/Im0 Do\nQ");
    EXPECT_TRUE(letto.pdf.getWarnings().empty());
}

TEST(ScrittorePdf, LeImmaginiSiDecomprimonoNelRasterDipinto) {
    const std::vector<RasterPage> pagine = {pagina(31, 17, 595, 842, 1),
                                            pagina(64, 9, 100, 200, 2)};
    Letto letto(scrivi(pagine));
    for (std::size_t i = 0; i < pagine.size(); ++i) {
        // Images are objects 4, 7 and so on: 4 + 3i for the zero-based page i.
        auto flusso = letto.pdf.getObjectByID(4 + 3 * static_cast<int>(i), 0);
        auto grezzi = flusso.getRawStreamData();
        // The stored bytes are exactly one zlib stream at level 6 of the raster.
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(grezzi->getBuffer()), grezzi->getSize()),
            zlib_livello_6(pagine[i].pixels));
        // The 16 spare bytes let a stream that inflates slightly too long finish, so the
        // comparison below can show the difference. uncompress then sets lunghezza to the real
        // size.
        std::vector<std::uint8_t> gonfiati(pagine[i].pixels.size() + 16);
        uLongf lunghezza = gonfiati.size();
        ASSERT_EQ(uncompress(gonfiati.data(), &lunghezza, grezzi->getBuffer(), grezzi->getSize()),
                  Z_OK);
        gonfiati.resize(lunghezza);
        EXPECT_EQ(gonfiati, pagine[i].pixels) << "page " << i + 1;
    }
}

TEST(ScrittorePdf, UnaMisuraConFrazioneUsaLeCifreMinimeDelFloat) {
    Letto letto(scrivi({pagina(1, 1, 612.28, 841.89)}));
    EXPECT_EQ(letto.pdf.getObjectByID(3, 0).getKey("/MediaBox").unparse(), "[ 0 0 612.28 841.89 ]");
    auto contenuto = letto.pdf.getObjectByID(5, 0).getRawStreamData();
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(contenuto->getBuffer()), contenuto->getSize()),
        "q\n612.28 0 0 841.89 0 0 cm\n/Im0 Do\nQ");

    // As a 32-bit float 0.1 still prints as "0.1", not as its longer exact value. 1e30 becomes the
    // nearest float and is written out in 31 digits, because PDF numbers have no exponent form.
    Letto piccolo(scrivi({pagina(1, 1, 0.1, 1e30)}));
    auto piccolo_contenuto = piccolo.pdf.getObjectByID(5, 0).getRawStreamData();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(piccolo_contenuto->getBuffer()),
                          piccolo_contenuto->getSize()),
              "q\n0.1 0 0 1000000015047466219876688855040 0 0 cm\n/Im0 Do\nQ");
}

TEST(ScrittorePdf, SenzaPagineNonScriveNulla) {
    EXPECT_EQ(errore_di({}), ExportError{ExportError::NoPages{}});
    // With zero pages neither callback may run: the error has to come before a page is requested
    // and before the header is written.
    bool chiesta = false;
    std::string scritto;
    auto esito = write_raster_pdf(
        0,
        [&](std::uint32_t) -> std::expected<RasterPage, ExportError> {
            chiesta = true;
            return RasterPage{};
        },
        [&](std::string_view byte) -> std::expected<void, ExportError> {
            scritto.append(byte);
            return {};
        });
    EXPECT_EQ(esito.error(), ExportError{ExportError::NoPages{}});
    EXPECT_FALSE(chiesta);
    EXPECT_EQ(scritto, "");
}

TEST(ScrittorePdf, RifiutaLeMisureNonRappresentabili) {
    struct Caso {
        double punti_x;
        double punti_y;
        std::uint32_t larghezza;
        std::uint32_t altezza;
        const char* perche;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinito = std::numeric_limits<double>::infinity();
    // Sizes in points are stored as 32-bit floats, so the limits are those of that type: 1e39
    // exceeds its maximum of about 3.4e38, and 2^-151 is a quarter of its smallest positive value,
    // 2^-149, and rounds to 0.
    const Caso casi[] = {
        {0, 842, 1, 1, "width in points 0"},
        {-595, 842, 1, 1, "negative width"},
        {nan, 842, 1, 1, "NaN width"},
        {595, infinito, 1, 1, "infinite height"},
        {595, 1e39, 1, 1, "height overflows a 32-bit float"},
        {0x1p-151, 842, 1, 1, "width rounds to 0 as a 32-bit float"},
        {595, 842, 0, 1, "no pixel columns"},
        {595, 842, 1u << 31, 1, "pixel width not below 2^31"},
        {595, 842, 1, 1u << 31, "pixel height not below 2^31"},
    };
    for (const auto& caso : casi) {
        RasterPage cattiva;
        cattiva.width_pt = caso.punti_x;
        cattiva.height_pt = caso.punti_y;
        cattiva.width = caso.larghezza;
        cattiva.height = caso.altezza;
        // The 1 x 1 cases get their 3 bytes, the others an empty raster, which avoids allocating 3
        // x 2^31 bytes, or 6 GiB. The huge cases thus have a wrong raster length too, and
        // expecting PageTooLarge requires the size check to come before the length check.
        cattiva.pixels.resize(
            caso.larghezza < 2 && caso.altezza < 2 ? 3 * caso.larghezza * caso.altezza : 0);
        // A valid page comes first, so the reported number 2 shows that pages are counted from 1.
        const auto errore = errore_di({pagina(1, 1), cattiva});
        EXPECT_EQ(errore, ExportError{ExportError::PageTooLarge{2}}) << caso.perche;
        EXPECT_EQ(messaggio(errore), "la pagina 2 ha dimensioni fuori dai limiti rappresentabili");
    }
    // The smallest positive float and the largest finite one are still representable.
    EXPECT_TRUE(
        write_raster_pdf(std::vector{pagina(1, 1, 0x1p-149, std::numeric_limits<float>::max())})
            .has_value());
}

TEST(ScrittorePdf, UnRasterDellaMisuraSbagliataVieneRifiutato) {
    auto corta = pagina(4, 3);
    // Leaves 35 of the 4 x 3 x 3 = 36 bytes.
    corta.pixels.pop_back();
    EXPECT_EQ(errore_di({corta}), (ExportError{ExportError::RasterMismatch{1, 35, 36, 4, 3}}));
}

TEST(ScrittorePdf, UnErroreDelCompressoreVieneDettoPerQuelloCheE) {
    // Out of memory is no page size: the page is named with the compressor's own reason.
    struct Caso {
        int codice;
        const char* motivo;
    };
    // The first two codes have a text of their own; Z_STREAM_ERROR is -2 in zlib and is reported
    // by its number.
    for (const auto& caso : {Caso{Z_MEM_ERROR, "memoria insufficiente"},
                             Caso{Z_BUF_ERROR, "spazio insufficiente per il risultato"},
                             Caso{Z_STREAM_ERROR, "errore zlib -2"}}) {
        // The function takes a zero-based index, so 2 is reported as page 3.
        EXPECT_EQ(errore_compressione(caso.codice, 2),
                  (ExportError{ExportError::CompressionFailed{3, caso.motivo}}));
    }
}

TEST(ScrittorePdf, IlFlussoChiedeOgniPaginaUnaVoltaInOrdineEScriveGliStessiByte) {
    const std::vector<RasterPage> pagine = {pagina(5, 4, 595, 842, 1), pagina(3, 7, 300, 400, 2),
                                            pagina(8, 2, 842, 595, 3)};
    std::vector<std::uint32_t> chieste;
    std::string scritto;
    auto esito = write_raster_pdf(
        3,
        [&](std::uint32_t indice) -> std::expected<RasterPage, ExportError> {
            chieste.push_back(indice);
            // at() throws for an index past the last page, so a request too many fails the test
            // instead of reading out of bounds.
            return pagine.at(indice);
        },
        [&](std::string_view byte) -> std::expected<void, ExportError> {
            scritto.append(byte);
            return {};
        });
    ASSERT_TRUE(esito.has_value());
    EXPECT_EQ(chieste, (std::vector<std::uint32_t>{0, 1, 2}));
    // The streamed pieces joined together must equal the file from the vector form, and the
    // returned value is the number of bytes handed out.
    EXPECT_EQ(scritto, scrivi(pagine));
    EXPECT_EQ(*esito, scritto.size());
}

TEST(ScrittorePdf, GliErroriDiPaginaEDiUscitaFermanoLaScrittura) {
    std::vector<std::uint32_t> chieste;
    const UscitaPdf scarta = [](std::string_view) -> std::expected<void, ExportError> {
        return {};
    };
    auto esito = write_raster_pdf(
        3,
        [&](std::uint32_t indice) -> std::expected<RasterPage, ExportError> {
            chieste.push_back(indice);
            // Fails on the second page, index 1. The list of requests must then stop at 0 and 1:
            // page index 2 is not asked for.
            if (indice == 1)
                return std::unexpected(
                    ExportError{ExportError::EnginePage{2, "fallimento di rendering"}});
            return pagina(2, 2);
        },
        scarta);
    EXPECT_EQ(esito.error(), (ExportError{ExportError::EnginePage{2, "fallimento di rendering"}}));
    EXPECT_EQ(chieste, (std::vector<std::uint32_t>{0, 1}));

    const ExportError disco_pieno =
        make_io_error("/x/.velocarta-1.part", errore_io(std::errc::no_space_on_device));
    int scritture = 0;
    auto fallita = write_raster_pdf(
        2, [&](std::uint32_t) -> std::expected<RasterPage, ExportError> { return pagina(2, 2); },
        [&](std::string_view) -> std::expected<void, ExportError> {
            // The count includes the failing call, so a final value of 4 proves that nothing, not
            // even a trailer, is sent after the error. The test relies on two pages taking at
            // least four writes.
            if (++scritture == 4) return std::unexpected(disco_pieno);
            return {};
        });
    EXPECT_EQ(fallita.error(), disco_pieno);
    EXPECT_EQ(scritture, 4);
}

// The written file read back by a second engine: qpdf's check, poppler's text and image lists,
// and our own inspection.
TEST(ScrittorePdf, IlFileSiRileggeConAltriMotori) {
    CartellaTemporanea cartella;
    const auto percorso = cartella / "raster.pdf";
    fixture::scrivi_file(percorso,
                         scrivi({pagina(40, 30, 595, 842, 1), pagina(25, 60, 300, 720, 2)}));

    // This test needs qpdf, pdftotext and pdfimages on the machine. qpdf exits with 3 for mere
    // warnings, so 0 rules those out as well.
    const auto controllo = prova::esegui({"qpdf", "--check", percorso.string()});
    EXPECT_EQ(controllo.uscita, 0) << controllo.output;

    const auto testo = prova::esegui({"pdftotext", percorso.string(), "-"});
    EXPECT_EQ(testo.uscita, 0);
    // pdftotext ends each page with a form feed, so an image-only file still gives some output;
    // blanks, newlines and form feeds are therefore accepted.
    EXPECT_EQ(testo.output.find_first_not_of(" \n\f"), std::string::npos) << testo.output;

    const auto immagini = prova::esegui({"pdfimages", "-list", percorso.string()});
    ASSERT_EQ(immagini.uscita, 0);
    std::istringstream righe(immagini.output);
    std::string riga;
    std::getline(righe, riga);  // column names
    std::getline(righe, riga);  // rule
    std::vector<std::string> trovate;
    while (std::getline(righe, riga)) {
        std::istringstream campi(riga);
        std::string pagina_n, numero, tipo, larghezza, altezza, colore;
        // Reads the first six columns by whitespace; the rest of the row is ignored.
        campi >> pagina_n >> numero >> tipo >> larghezza >> altezza >> colore;
        trovate.push_back(pagina_n + " " + tipo + " " + larghezza + "x" + altezza + " " + colore);
    }
    EXPECT_EQ(trovate, (std::vector<std::string>{"1 image 40x30 rgb", "2 image 25x60 rgb"}));

    const auto report = inspect_pdf_structure(percorso);
    ASSERT_TRUE(report.has_value());
    // The whole report is compared, so any finding set to true fails here along with a wrong page
    // count.
    EXPECT_EQ(*report, (StructureReport{.page_count = 2}));

    const std::string file = scrivi({pagina(2, 2)});
    // The search runs over raw bytes, compressed image included, where a short key such as /ID
    // could match by chance. A raster of just 12 bytes leaves little room for that.
    for (const char* chiave :
         {"/Info", "/ID", "/Metadata", "/Annots", "/AcroForm", "/Outlines", "/Encrypt"}) {
        EXPECT_EQ(file.find(chiave), std::string::npos) << chiave;
    }
}

}  // namespace
}  // namespace velocarta::esportazione
