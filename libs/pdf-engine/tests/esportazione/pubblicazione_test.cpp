/*
 * Checks publishing a finished export under its final name: the file moves there by a hard link,
 * or by a copy when the link fails, and an existing destination is left untouched. The link call
 * can be replaced through a third argument, which is how the copy path is reached without a second
 * device. Each publishing test first succeeds, then recreates the source and tries the taken name
 * again. The last test covers the error reported when syncing the folder fails.
 */
#include "esportazione/pubblicazione.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "esportazione/supporto_file.hpp"
#include "support/maschera_file.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::esportazione {
namespace {

namespace fs = std::filesystem;
using fixture::CartellaTemporanea;
using prova::leggi;
using prova::permessi;

std::string contenuto_grande() {
    // Several copy chunks and a partial last one.
    std::string testo;
    // Each line takes 6 bytes plus its digits, so the text is 18000 + 10890 = 28890 bytes long.
    for (int i = 0; i < 3000; ++i) testo += "riga " + std::to_string(i) + "\n";
    return testo;
}

TEST(PubblicaSenzaSovrascrivere, ConUnCollegamentoFisico) {
    CartellaTemporanea cartella;
    const auto file = cartella / ".velocarta-x.part";
    const auto destinazione = cartella / "uscita.pdf";
    fixture::scrivi_file(file, "contenuto");
    ASSERT_TRUE(publish_no_clobber(file, destinazione).has_value());
    EXPECT_EQ(leggi(destinazione), "contenuto");
    EXPECT_FALSE(fs::exists(file));

    // The first publication removed the source, so it has to be written again before the second
    // attempt.
    fixture::scrivi_file(file, "nuovo");
    auto esistente = publish_no_clobber(file, destinazione);
    ASSERT_FALSE(esistente.has_value());
    EXPECT_EQ(esistente.error().codice, std::errc::file_exists);
    EXPECT_EQ(leggi(destinazione), "contenuto");
    EXPECT_EQ(leggi(file), "nuovo") << "nothing changes when the name is taken";
}

// A link across devices fails with EXDEV; the copy then publishes, still never overwriting.
int collegamento_fra_dispositivi(const char*, const char*) {
    errno = EXDEV;
    return -1;
}

TEST(PubblicaSenzaSovrascrivere, ConLaCopiaQuandoIlCollegamentoNonRiesce) {
    CartellaTemporanea cartella;
    const auto file = cartella / "uscita.pdf.part";
    const auto destinazione = cartella / "uscita.pdf";
    const std::string contenuto = contenuto_grande();
    fixture::scrivi_file(file, contenuto);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    // The copy has the finished file's mode, whatever the umask takes from the creation's.
    const auto pubblicato = [&] {
        // Creating a file with mode 0640 under this mask would leave 0400, so the 0640 expected
        // below needs the mode set explicitly after creation. The lambda ends the mask's scope
        // before the test writes more files.
        const fixture::MascheraFile umask(0277);
        return publish_no_clobber(file, destinazione, collegamento_fra_dispositivi);
    }();
    ASSERT_TRUE(pubblicato.has_value());
    EXPECT_EQ(leggi(destinazione), contenuto);
    EXPECT_EQ(permessi(destinazione), 0640u);
    EXPECT_FALSE(fs::exists(file));

    fixture::scrivi_file(file, "nuovo");
    auto esistente = publish_no_clobber(file, destinazione, collegamento_fra_dispositivi);
    ASSERT_FALSE(esistente.has_value());
    EXPECT_EQ(esistente.error().codice, std::errc::file_exists) << "the copy is created new";
    EXPECT_EQ(leggi(destinazione), contenuto);
    EXPECT_EQ(leggi(file), "nuovo");
    fs::remove(file);

    // The source is gone, yet the replaced link still reports EXDEV, so "no such file" cannot come
    // from the link. A failed copy must not leave an empty destination behind either.
    auto mancante = publish_no_clobber(file, cartella / "altra.pdf", collegamento_fra_dispositivi);
    ASSERT_FALSE(mancante.has_value());
    EXPECT_EQ(mancante.error().codice, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(fs::exists(cartella / "altra.pdf"));
}

TEST(PubblicaSenzaSovrascrivere, AFolderSyncThatFailsSaysTheFileWasWritten) {
    // The folder cannot be opened: its sync fails as it would after a publication that stood.
    const fs::path pubblicato = "/velocarta-cartella-assente/uscita.pdf";
    const auto esito = sincronizza_cartella_pubblicata(pubblicato);
    ASSERT_FALSE(esito.has_value());
    EXPECT_EQ(esito.error().codice, std::errc::no_such_file_or_directory)
        << "the system's error stays for the callers";
    // The tail is the system's own text for the error code, appended to the sentence that names
    // the file.
    EXPECT_EQ(messaggio(esito.error()),
              "il file /velocarta-cartella-assente/uscita.pdf e' stato scritto, ma la sua cartella "
              "non si e' potuta sincronizzare: No such file or directory");
}

}  // namespace
}  // namespace velocarta::esportazione
