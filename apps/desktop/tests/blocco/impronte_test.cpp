#include "blocco/impronte.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/sessione_prova.hpp"

namespace velocarta::blocco {
namespace {

class ImpronteTest : public ::testing::Test {
  protected:
    std::shared_ptr<state::AppState> stato = state::app_state_new();
    fixture::CartellaTemporanea cartella;
    testo::Uuid id = prova::registra_pdf(*stato, cartella, "a.pdf",
                                         fixture::pdf_semplice({fixture::PaginaFixture{}}));

    std::string impronta() {
        state::SessionLock lock(*stato);
        return review_fingerprint(*lock.data().find(id));
    }
};

TEST_F(ImpronteTest, ReviewFingerprintOfItsExactText) {
    // SHA-256 of "[]|false".
    EXPECT_EQ(impronta(), "15e94d54dbad3611c429a162ad324a8372fad8eae147df6e86aa657086d8c07a");
    {
        state::SessionLock lock(*stato);
        auto& sessione = *lock.data().find(id);
        sessione.redactions.push_back({{*testo::leggi_uuid("0a1b2c3d-0000-4000-8000-000000000001")},
                                       {10.0, 20.5, 0.1, -0.0},
                                       2,
                                       redazione::OrigineRedazione::manuale,
                                       {}});
        sessione.disabled_boxes = {"a\nb", "Nome \"X\""};
        sessione.privacy_massima = true;
    }
    // SHA-256 of: RedactionId(0a1b2c3d-0000-4000-8000-000000000001)|PageIndex(2)|DocumentRect
    // { x0: 10.0, y0: 20.5, x1: 0.1, y1: -0.0 };["Nome \"X\"", "a\nb"]|true (the quote and the
    // line break escaped with a backslash).
    EXPECT_EQ(impronta(), "a0c4835bb1deb9de3331f911da58d5b37856f32105a08b15d8cb21c0718df6eb");
}

// A file kept by its identity is read only as that file: another one put at its path, even with
// the same bytes, has none.
TEST_F(ImpronteTest, FileFingerprintOfTheBytesOrNone) {
    const auto abc = cartella / "abc.txt";
    fixture::scrivi_file(abc, "abc");
    struct stat stato {};
    ASSERT_EQ(::stat(abc.c_str(), &stato), 0);
    const auto identita = sistema::identita_di(stato);
    const std::string sha_abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    EXPECT_EQ(file_fingerprint(abc, std::nullopt), sha_abc);
    EXPECT_EQ(file_fingerprint(abc, identita), sha_abc);
    EXPECT_EQ(file_fingerprint(cartella / "manca.pdf", std::nullopt), std::nullopt);
    EXPECT_EQ(file_fingerprint(cartella.percorso(), std::nullopt), std::nullopt);

    std::filesystem::rename(abc, cartella / "via.txt");
    fixture::scrivi_file(abc, "abc");
    EXPECT_EQ(file_fingerprint(abc, identita), std::nullopt);
    std::filesystem::remove(abc);
    std::filesystem::create_symlink(cartella / "via.txt", abc);
    EXPECT_EQ(file_fingerprint(abc, identita), std::nullopt) << "no link is followed";
}

}  // namespace
}  // namespace velocarta::blocco
