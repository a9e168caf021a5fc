#include "ingresso/stesso_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "pdfium/library.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::ingresso {
namespace {

namespace fs = std::filesystem;

sistema::Identita identita_di(const fs::path& percorso) {
    struct stat stato {};
    EXPECT_EQ(::stat(percorso.c_str(), &stato), 0);
    return sistema::identita_di(stato);
}

// A path read again later leads to the file examined, or nothing is read: another file put in
// its place (renamed there, or through a link, even with the same bytes) answers "not found".
TEST(StessoFile, APathIsReadAgainOnlyAsTheFileItWas) {
    ASSERT_TRUE(pdf::load_pdfium_library().has_value());
    fixture::CartellaTemporanea cartella;
    const std::string pdf = fixture::pdf_semplice({fixture::PaginaFixture{}});
    const fs::path atto = cartella / "atto.pdf";
    fixture::scrivi_file(atto, pdf);
    const auto identita = identita_di(atto);

    EXPECT_TRUE(apri_stesso_file(atto, identita).has_value());
    EXPECT_TRUE(apri_pdf_stesso_file(atto, identita).has_value());

    fs::rename(atto, cartella / "via.pdf");
    fixture::scrivi_file(atto, pdf);
    const auto altro = apri_stesso_file(atto, identita);
    ASSERT_FALSE(altro.has_value());
    EXPECT_EQ(altro.error(), std::errc::no_such_file_or_directory);
    const auto documento = apri_pdf_stesso_file(atto, identita);
    ASSERT_FALSE(documento.has_value());
    EXPECT_EQ(documento.error().kind, pdf::PdfEngineErrorKind::FileNotFound);
    EXPECT_TRUE(apri_pdf_stesso_file(atto, std::nullopt).has_value())
        << "a file kept without identity opens as it is";

    fs::remove(atto);
    fixture::scrivi_file(cartella / "copia.pdf", pdf);
    fs::create_symlink(cartella / "copia.pdf", atto);
    EXPECT_FALSE(apri_stesso_file(atto, identita).has_value());
    EXPECT_FALSE(apri_pdf_stesso_file(atto, identita).has_value());
}

}  // namespace
}  // namespace velocarta::ingresso
