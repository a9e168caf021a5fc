/*
 * Checks the PDF made from a photo by reading it back in several ways: its text is compared, its
 * image stream is inflated with zlib, and the file is opened by qpdf and by the pdf functions.
 * photo_to_pdf takes bare RGB pixels, and pdf_foto takes a decoded photo and turns it upright
 * first. The helpers find the image as object 5, which the first test pins, so a change in object
 * numbers breaks the other tests too.
 */
#include "ingresso/pdf_foto.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <charconv>
#include <random>
#include <string>

#include "pdfium/document.hpp"
#include "pdfium/page.hpp"
#include "prova_ingresso.hpp"

namespace velocarta::ingresso {
namespace {

// The image object's /Width, /Height and inflated pixels.
struct Immagine {
    std::uint32_t larghezza = 0;
    std::uint32_t altezza = 0;
    std::vector<std::uint8_t> rgb;
};

// Reads the decimal number after the first `chiave` found from `da` on. The start matters: the
// page content, object 4, has a /Length of its own before the image's.
std::uint64_t numero_dopo(const std::string& testo, std::size_t da, std::string_view chiave) {
    const std::size_t posto = testo.find(chiave, da);
    EXPECT_NE(posto, std::string::npos) << chiave;
    std::size_t inizio = posto + chiave.size();
    while (testo[inizio] == ' ') ++inizio;
    std::uint64_t valore = 0;
    std::from_chars(testo.data() + inizio, testo.data() + testo.size(), valore);
    return valore;
}

Immagine immagine_di(const std::string& pdf) {
    Immagine immagine;
    const std::size_t oggetto = pdf.find("5 0 obj\n");
    EXPECT_NE(oggetto, std::string::npos);
    immagine.larghezza = static_cast<std::uint32_t>(numero_dopo(pdf, oggetto, "/Width "));
    immagine.altezza = static_cast<std::uint32_t>(numero_dopo(pdf, oggetto, "/Height "));
    const std::uint64_t lunghezza = numero_dopo(pdf, oggetto, "/Length ");
    // 7 is the length of "stream\n", so `dati` is the first compressed byte.
    const std::size_t dati = pdf.find("stream\n", oggetto) + 7;
    // The declared /Length must end exactly where the end marker begins; the ten characters are
    // the line break and "endstream".
    EXPECT_EQ(pdf.compare(dati + lunghezza, 10, "\nendstream"), 0);
    // The room comes from /Width and /Height, three bytes a pixel. More data than that makes
    // uncompress fail, and less shows in the size it writes back to `dimensione`.
    immagine.rgb.resize(3 * std::size_t{immagine.larghezza} * immagine.altezza);
    uLongf dimensione = immagine.rgb.size();
    EXPECT_EQ(uncompress(immagine.rgb.data(), &dimensione,
                         reinterpret_cast<const Bytef*>(pdf.data() + dati), lunghezza),
              Z_OK);
    EXPECT_EQ(dimensione, immagine.rgb.size());
    return immagine;
}

std::vector<std::uint8_t> pixel_casuali(std::uint32_t larghezza, std::uint32_t altezza) {
    // A fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::mt19937 caso(7);
    std::vector<std::uint8_t> rgb(3 * std::size_t{larghezza} * altezza);
    for (auto& byte : rgb) byte = static_cast<std::uint8_t>(caso());
    return rgb;
}

TEST(PhotoToPdf, OnePageOfTheImageAt300DpiAndNothingElse) {
    // At 300 dpi 3000 x 2000 pixels are 10 inches by 6 2/3, which at 72 points an inch gives the
    // 720 x 480 page expected below.
    const auto rgb = pixel_casuali(3000, 2000);
    const auto pdf = photo_to_pdf(3000, 2000, rgb);
    ASSERT_TRUE(pdf.has_value());

    // The header is built with its length, 16 bytes: 9 for the version line, 5 for the comment
    // with four high bytes, 2 line breaks. The content's /Length of 31 runs from "q" to "Q"
    // without the line break before endstream. The text stops at the image's /Length, whose value
    // depends on how well zlib compresses.
    const std::string inizio =
        std::string("%PDF-1.7\n%\x80\x80\x80\x80\n\n", 16) +
        "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
        "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
        "3 0 obj\n<< /Type /Page /MediaBox [0 0 720 480] /Parent 2 0 R /Contents 4 0 R "
        "/Resources << /XObject << /Foto 5 0 R >> >> >>\nendobj\n"
        "4 0 obj\n<< /Length 31 >>\nstream\nq\n720 0 0 480 0 0 cm\n/Foto Do\nQ\nendstream\n"
        "endobj\n"
        "5 0 obj\n<< /Length ";
    EXPECT_EQ(pdf->substr(0, inizio.size()), inizio);
    EXPECT_NE(pdf->find(" /Type /XObject /Subtype /Image /Filter /FlateDecode /Width 3000 "
                        "/Height 2000 /ColorSpace /DeviceRGB /BitsPerComponent 8 >>\nstream\n"),
              std::string::npos);
    // Six entries: the free one that heads the table and the five objects.
    EXPECT_NE(pdf->find("xref\n0 6\n0000000000 65535 f \n"), std::string::npos);
    EXPECT_NE(pdf->find("trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n"), std::string::npos);
    EXPECT_EQ(pdf->find("/Info"), std::string::npos);
    EXPECT_EQ(pdf->find("/ID"), std::string::npos);
    EXPECT_TRUE(pdf->ends_with("\n%%EOF\n"));

    const Immagine immagine = immagine_di(*pdf);
    EXPECT_EQ(immagine.larghezza, 3000u);
    EXPECT_EQ(immagine.altezza, 2000u);
    EXPECT_TRUE(immagine.rgb == rgb) << "the pixels come back unchanged";

    fixture::CartellaTemporanea cartella;
    const auto percorso = cartella / "foto.pdf";
    fixture::scrivi_file(percorso, *pdf);
    // esegui joins standard error to the output, so warnings from qpdf are in the text searched
    // below.
    const auto controllo = prova::esegui({"qpdf", "--check", percorso.string()});
    EXPECT_EQ(controllo.codice, 0) << controllo.testo;
    EXPECT_EQ(controllo.testo.find("WARNING"), std::string::npos) << controllo.testo;
    auto documento = pdf::open_pdf_file(percorso);
    ASSERT_TRUE(documento.has_value());
    EXPECT_EQ(pdf::pdf_page_count(*documento), 1u);
    const auto geometria = pdf::page_geometry(*documento, 0);
    ASSERT_TRUE(geometria.has_value());
    EXPECT_EQ(geometria->x1 - geometria->x0, 720.0);
    EXPECT_EQ(geometria->y1 - geometria->y0, 480.0);
}

TEST(PhotoToPdf, SidesAreWrittenAs32BitFloatsInTheShortestForm) {
    // 1001 * 72 / 300 is 240.24, which a 32-bit float cannot hold exactly. Widened to double
    // before printing it would show a long tail of digits, so the shortest form has to be chosen
    // for the float itself.
    const auto pdf = photo_to_pdf(1001, 1001, std::vector<std::uint8_t>(3 * 1001 * 1001, 200));
    ASSERT_TRUE(pdf.has_value());
    EXPECT_NE(pdf->find("/MediaBox [0 0 240.24 240.24]"), std::string::npos);
    EXPECT_NE(pdf->find("q\n240.24 0 0 240.24 0 0 cm\n/Foto Do\nQ"), std::string::npos);
}

TEST(PhotoToPdf, RefusesPixelsThatDoNotFitTheSides) {
    // 2 x 2 pixels need 12 bytes; 11 is one short.
    EXPECT_EQ(photo_to_pdf(2, 2, std::vector<std::uint8_t>(11)).error(),
              ErrorePdfFoto::non_scrivibile);
    // Here the buffer does fit, since 3 * 0 * 0 is 0, so empty sides have to be refused on their
    // own.
    EXPECT_EQ(photo_to_pdf(0, 0, {}).error(), ErrorePdfFoto::non_scrivibile);
}

// Noise does not deflate: the PDF is about its 3 MB of pixels, and a bound below that stops it.
TEST(PhotoToPdf, APdfPastTheMostItMayTakeIsNotMade) {
    std::vector<std::uint8_t> rumore(3 * 1000 * 1000);
    std::uint32_t stato = 1;
    for (auto& byte : rumore) {
        // Unsigned arithmetic wraps modulo 2^32, which this generator relies on. The top byte is
        // taken because the lowest one repeats every 256 steps, a pattern that would deflate.
        stato = stato * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(stato >> 24);
    }
    const auto intero = photo_to_pdf(1000, 1000, rumore);
    ASSERT_TRUE(intero.has_value());
    // The bound is inclusive: a PDF of exactly that many bytes is made, and one byte less refuses
    // it.
    EXPECT_EQ(photo_to_pdf(1000, 1000, rumore, intero->size()), intero) << "exactly its size";
    EXPECT_EQ(photo_to_pdf(1000, 1000, rumore, intero->size() - 1).error(),
              ErrorePdfFoto::oltre_massimo);
    EXPECT_EQ(photo_to_pdf(1000, 1000, rumore, 1'000'000).error(), ErrorePdfFoto::oltre_massimo)
        << "stopped long before the end";
}

// The six pixels a b c / d e f, each one grey level, drawn as the orientation asks.
struct CasoOrientamento {
    Orientamento orientamento;
    // The sides expected after turning; the stored photo is 3 x 2 in each case.
    std::uint32_t larghezza;
    std::uint32_t altezza;
    std::string_view disegno;
};

TEST(PdfFoto, EveryOrientationIsTurnedUpright) {
    // Each drawing is read row by row at its own width. Orientation 6 gives "daebfc" at width 2,
    // so the rows are da, eb, fc: the stored rows abc and def turned a quarter clockwise.
    constexpr CasoOrientamento casi[] = {
        {1, 3, 2, "abcdef"}, {2, 3, 2, "cbafed"}, {3, 3, 2, "fedcba"}, {4, 3, 2, "defabc"},
        {5, 2, 3, "adbecf"}, {6, 2, 3, "daebfc"}, {7, 2, 3, "fcebda"}, {8, 2, 3, "cfbead"},
    };
    for (const auto& caso : casi) {
        std::vector<std::uint8_t> rgb;
        for (const char lettera : std::string_view("abcdef")) {
            // The letter's code goes into all three channels, so one channel is enough to read the
            // drawing back.
            rgb.insert(rgb.end(), 3, static_cast<std::uint8_t>(lettera));
        }
        const FotoDecodificata foto{3, 2, BytePixel(rgb.begin(), rgb.end()), caso.orientamento};
        const auto pdf = pdf_foto(foto);
        ASSERT_TRUE(pdf.has_value());
        const Immagine immagine = immagine_di(*pdf);
        EXPECT_EQ(immagine.larghezza, caso.larghezza) << int{caso.orientamento};
        EXPECT_EQ(immagine.altezza, caso.altezza) << int{caso.orientamento};
        std::string disegno;
        for (std::size_t i = 0; i < immagine.rgb.size(); i += 3) {
            disegno.push_back(static_cast<char>(immagine.rgb[i]));
        }
        EXPECT_EQ(disegno, caso.disegno) << int{caso.orientamento};
    }
}

// Turned images span several blocks of rows: every pixel lands where the orientation says.
TEST(PdfFoto, TurnedImagesAcrossRowBlocks) {
    // Sides that differ from each other and are larger than the 3 x 2 case, so a mix-up of width
    // and height lands on the wrong pixel.
    constexpr std::uint32_t w = 70;
    constexpr std::uint32_t h = 131;
    const auto rgb = pixel_casuali(w, h);
    for (Orientamento o = 1; o <= 8; ++o) {
        FotoDecodificata foto{w, h, BytePixel(rgb.begin(), rgb.end()), o};
        const auto pdf = pdf_foto(foto);
        ASSERT_TRUE(pdf.has_value());
        const Immagine immagine = immagine_di(*pdf);
        // Orientations 5 to 8 exchange rows and columns, so the sides swap.
        const bool girata = o >= 5;
        // These stop the test on failure because the loops below index the pixels by these sides.
        ASSERT_EQ(immagine.larghezza, girata ? h : w);
        ASSERT_EQ(immagine.altezza, girata ? w : h);
        for (std::uint32_t y = 0; y < immagine.altezza; ++y) {
            for (std::uint32_t x = 0; x < immagine.larghezza; ++x) {
                // Where the displayed pixel (x, y) is stored.
                std::uint32_t sx = x;
                std::uint32_t sy = y;
                // Orientations 1 to 4 only mirror along the axes; from 5 on x and y also change
                // places. With 6 the displayed corner (0, 0) comes from sx = 0, sy = 130, the
                // bottom left of the stored image, just as "daebfc" begins with d.
                switch (o) {
                    case 2:
                        sx = w - 1 - x;
                        break;
                    case 3:
                        sx = w - 1 - x;
                        sy = h - 1 - y;
                        break;
                    case 4:
                        sy = h - 1 - y;
                        break;
                    case 5:
                        sx = y;
                        sy = x;
                        break;
                    case 6:
                        sx = y;
                        sy = h - 1 - x;
                        break;
                    case 7:
                        sx = w - 1 - y;
                        sy = h - 1 - x;
                        break;
                    case 8:
                        sx = w - 1 - y;
                        sy = x;
                        break;
                    default:
                        break;
                }
                // The two offsets use different row widths: the output's, which is h when turned,
                // and the stored w.
                const std::size_t uscita = 3 * (std::size_t{y} * immagine.larghezza + x);
                const std::size_t sorgente = 3 * (std::size_t{sy} * w + sx);
                ASSERT_EQ(immagine.rgb[uscita], rgb[sorgente]) << int{o} << " at " << x << "," << y;
                // Checking the third channel beside the first also catches red and blue exchanged.
                ASSERT_EQ(immagine.rgb[uscita + 2], rgb[sorgente + 2]);
            }
        }
    }
}

}  // namespace
}  // namespace velocarta::ingresso
