/*
 * Checks photo_intake, which turns a photo's bytes into a one-page PDF in the job's work folder
 * and records the outcome in the job. Each test builds a LavoroProva, takes photos in, then reads
 * what the job holds: documenti for converted photos, non_trattati for refused or duplicate ones,
 * chiavi_contenuto for the contents it remembers. A refused photo is still a successful call; the
 * error case here is a PDF that cannot be created.
 */
#include "ingresso/foto.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ingresso/chiave_contenuto.hpp"
#include "pdfium/document.hpp"
#include "pdfium/page.hpp"
#include "pdfium/render.hpp"
#include "prova_ingresso.hpp"

namespace velocarta::ingresso {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> tinta(std::uint32_t larghezza, std::uint32_t altezza, std::uint8_t r,
                                std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgb;
    // Widened before multiplying, so that the product is not computed in 32 bits.
    rgb.reserve(3 * std::size_t{larghezza} * altezza);
    for (std::size_t i = 0; i < std::size_t{larghezza} * altezza; ++i)
        rgb.insert(rgb.end(), {r, g, b});
    return rgb;
}

// The name is fixed to foto.jpg whatever the origin, and limits and provenance keep their
// defaults.
EsitoPresaFoto prendi(prova::LavoroProva& prova, const std::string& byte, std::string_view origine,
                      std::optional<fs::path> cartella = std::nullopt) {
    return photo_intake(prova.lavoro, prova::byte_di(byte), origine, "foto.jpg",
                        std::move(cartella));
}

TEST(PhotoIntake, AJpegBecomesAOnePagePdfDocumentInTheWorkFolder) {
    prova::LavoroProva prova;
    const std::string jpeg = prova::jpeg_di(3000, 2000, tinta(3000, 2000, 30, 120, 200));
    const fs::path cartella_foto = "/home/utente/Foto";
    ASSERT_TRUE(prendi(prova, jpeg, "Foto/foto.jpg", cartella_foto).has_value());

    const fs::path pdf = prova.lavoro.cartella_lavoro / "000001.pdf";
    ASSERT_EQ(prova.lavoro.documenti.size(), 1u);
    const DocumentoIngresso& documento = prova.lavoro.documenti[0];
    EXPECT_EQ(documento.percorso, pdf);
    EXPECT_EQ(documento.origine, "Foto/foto.jpg");
    EXPECT_EQ(documento.nome, "foto.jpg");
    EXPECT_EQ(documento.chiave_doppione, content_key_text(sha256(prova::byte_di(jpeg))))
        << "the key is that of the photo's bytes";
    EXPECT_EQ(documento.cartella_origine, cartella_foto);
    EXPECT_TRUE(documento.usa_cartella_origine);
    EXPECT_TRUE(documento.da_foto);
    EXPECT_TRUE(prova.lavoro.non_trattati.empty());
    EXPECT_EQ(prova.lavoro.contatore_file, 1u);

    struct stat info {};
    ASSERT_EQ(::stat(pdf.c_str(), &info), 0);
    // The mask drops the file-type bits; 0600 lets the owner alone read and write the PDF.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string byte = prova::leggi_file(pdf);
    // Searching the raw bytes works only while the page's drawing commands are stored
    // uncompressed. The matrix stretches the image over 720 x 480 points: 3000 pixels over 10
    // inches, or 300 per inch, and 2000 pixels at the same scale.
    EXPECT_NE(byte.find("q\n720 0 0 480 0 0 cm\n/Foto Do\nQ"), std::string::npos);
    EXPECT_NE(byte.find("/Filter /FlateDecode /Width 3000 /Height 2000"), std::string::npos)
        << "re-encoded losslessly, never passed through as DCT";
    EXPECT_EQ(byte.find("/DCTDecode"), std::string::npos);

    const auto controllo = prova::esegui({"qpdf", "--check", pdf.string()});
    // qpdf exits with 0 only when it finds neither errors nor warnings.
    EXPECT_EQ(controllo.codice, 0) << controllo.testo;
    auto aperto = pdf::open_pdf_file(pdf);
    ASSERT_TRUE(aperto.has_value());
    const auto geometria = pdf::page_geometry(*aperto, 0);
    ASSERT_TRUE(geometria.has_value());
    EXPECT_EQ(geometria->x1 - geometria->x0, 720.0);
    EXPECT_EQ(geometria->y1 - geometria->y0, 480.0);
}

// Stored sideways (left half red, right half blue) with orientation 6: upright the page is
// portrait, red on top.
TEST(PhotoIntake, TheExifOrientationTurnsThePageUpright) {
    prova::LavoroProva prova;
    std::vector<std::uint8_t> rgb;
    for (std::uint32_t y = 0; y < 32; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            const bool sinistra = x < 32;
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(sinistra ? 220 : 0), 0,
                                   static_cast<std::uint8_t>(sinistra ? 0 : 220)});
        }
    }
    const std::string jpeg =
        prova::con_exif(prova::jpeg_di(64, 32, rgb), prova::tiff_orientamento(6));
    ASSERT_TRUE(prendi(prova, jpeg, "girata.jpg").has_value());
    ASSERT_EQ(prova.lavoro.documenti.size(), 1u);

    auto documento = pdf::open_pdf_file(prova.lavoro.documenti[0].percorso);
    ASSERT_TRUE(documento.has_value());
    // At 300 dpi the render has one pixel per photo pixel, so the 64 x 32 image turned a quarter
    // must measure 32 x 64.
    const auto raster = pdf::render_pdf_page(*documento, 0, 300, pdf::RENDER_PLAIN);
    ASSERT_TRUE(raster.has_value());
    ASSERT_EQ(raster->width, 32u);
    ASSERT_EQ(raster->height, 64u);
    // Three bytes per pixel, rows without padding: (16, 8) starts at 3 x (8 x 32 + 16) = 816. The
    // thresholds leave room for JPEG loss around 220 and 0.
    const auto rosso = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* p = raster->pixels.data() + 3 * (std::size_t{y} * raster->width + x);
        return p[0] > 150 && p[2] < 70;
    };
    // Both points lie far from the colour change at row 32: row 8 in the red top, row 56 in the
    // blue bottom.
    EXPECT_TRUE(rosso(16, 8));
    EXPECT_FALSE(rosso(16, 56));
}

TEST(PhotoIntake, SameBytesAreADuplicateUnlessTheFirstWasRefused) {
    prova::LavoroProva prova;
    const std::string jpeg = prova::jpeg_di(16, 16, tinta(16, 16, 1, 2, 3));
    const std::string rotta = "\xFF\xD8\xFF" + std::string(300, 'g');
    ASSERT_TRUE(prendi(prova, jpeg, "a.jpg").has_value());
    // The refusal is recorded and the call still succeeds. No key is kept, so the same bytes are
    // later refused again as unreadable and not as a duplicate.
    ASSERT_TRUE(prendi(prova, rotta, "rotta.jpg").has_value());
    ASSERT_TRUE(prendi(prova, jpeg, "copia/a.jpg").has_value());
    ASSERT_TRUE(prendi(prova, rotta, "ancora/rotta.jpg").has_value());
    ASSERT_TRUE(prendi(prova, prova::jpeg_di(16, 16, tinta(16, 16, 9, 9, 9)), "b.jpg").has_value());

    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{
                  {"rotta.jpg", MotivoNonTrattato::foto_non_leggibile, std::nullopt},
                  {"copia/a.jpg", MotivoNonTrattato::doppione, "a.jpg"},
                  {"ancora/rotta.jpg", MotivoNonTrattato::foto_non_leggibile, std::nullopt},
              }));
    ASSERT_EQ(prova.lavoro.documenti.size(), 2u);
    EXPECT_EQ(prova.lavoro.documenti[1].percorso.filename(), "000002.pdf")
        << "only converted photos take a number";
    // The keys of a.jpg and b.jpg; the duplicate adds none.
    EXPECT_EQ(prova.lavoro.chiavi_contenuto.size(), 2u);
    EXPECT_EQ(prova::nomi_in(prova.lavoro.cartella_lavoro),
              (std::vector<std::string>{"000001.pdf", "000002.pdf"}));
}

TEST(PhotoIntake, APhotoOverTheLimitsIsNotRemembered) {
    prova::LavoroProva prova;
    const std::string jpeg = prova::jpeg_di(16, 16, tinta(16, 16, 1, 2, 3));
    LimitiFoto limiti;
    limiti.byte = 100;
    // Called directly, since prendi has no parameter for limits.
    ASSERT_TRUE(photo_intake(prova.lavoro, prova::byte_di(jpeg), "a.jpg", "a.jpg", {},
                             ProvenienzaFoto::file, limiti));
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{
                  {"a.jpg", MotivoNonTrattato::foto_troppo_grande, std::nullopt}}));
    // A key kept here would make the same bytes, taken in again, a duplicate of a photo that was
    // never converted.
    EXPECT_TRUE(prova.lavoro.chiavi_contenuto.empty());
    EXPECT_TRUE(prova.lavoro.prime_origini.empty());
}

// The work folder's next name already taken (here by a link out of it): the job fails, and the
// file the link points to is not touched.
TEST(PhotoIntake, APdfThatCannotBeCreatedNewIsFatal) {
    prova::LavoroProva prova;
    const fs::path fuori = prova.radice / "fuori.txt";
    fixture::scrivi_file(fuori, "mio");
    // A new job's first PDF is 000001.pdf, so the link sits exactly where it would be written.
    // Opening that name without demanding a new file would follow the link and overwrite
    // fuori.txt.
    fs::create_symlink(fuori, prova.lavoro.cartella_lavoro / "000001.pdf");
    const auto esito = prendi(prova, prova::jpeg_di(16, 16, tinta(16, 16, 5, 5, 5)), "a.jpg");
    // Unlike an unreadable photo, which becomes an entry in non_trattati, this stops the job with
    // an error and its text.
    ASSERT_FALSE(esito.has_value());
    EXPECT_EQ(esito.error().tipo, FallimentoIngresso::Tipo::errore);
    EXPECT_FALSE(esito.error().testo.empty());
    EXPECT_EQ(prova::leggi_file(fuori), "mio");
    EXPECT_TRUE(prova.lavoro.documenti.empty());
}

}  // namespace
}  // namespace velocarta::ingresso
