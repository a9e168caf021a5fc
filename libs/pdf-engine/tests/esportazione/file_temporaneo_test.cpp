/*
 * Exercises the export step that writes a PDF under a temporary name beside the destination,
 * inspects its structure and only then gives it the final name. The content comes either as ready
 * bytes or from a callback that receives a sink, and the original must be opened first, because
 * its handle is compared with the destination and with the file now at the original's path. The
 * fixture opens that handle before a test body runs, and the tests share its folder, paths and
 * handle. Failures are checked for the exact error and, in most cases, for a destination left as
 * it was and no temporary file left behind.
 */
#include "esportazione/file_temporaneo.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "esportazione/pubblicazione.hpp"
#include "esportazione/supporto_file.hpp"
#include "support/maschera_file.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::esportazione {
namespace {

namespace fs = std::filesystem;
using fixture::CartellaTemporanea;
using prova::leggi;
using prova::permessi;
using prova::temporanei_in;

// Three bytes per pixel, all 0xFF: a side of 8 gives 3 * 8 * 8 = 192 bytes. The side is widened to
// size_t before multiplying, so the product is not computed in 32 bits.
RasterPage pagina_bianca(std::uint32_t lato) {
    return RasterPage{std::vector<std::uint8_t>(3 * std::size_t{lato} * lato, 0xFF), 595, 842, lato,
                      lato};
}

// The two pages have different pixel sizes, 8 and 5, so a mix-up of their order would change the
// bytes. Callers compare output with a fresh call of this function, which holds only as long as
// the writer gives the same bytes for the same pages.
std::string pdf_raster() {
    const std::vector<RasterPage> pagine = {pagina_bianca(8), pagina_bianca(5)};
    return write_raster_pdf(pagine).value();
}

// Fills the name with a fixed pattern, so that the temporary name is known in advance.
int entropia_fissa(void* buffer, std::size_t lunghezza) {
    std::memset(buffer, 0xAB, lunghezza);
    return 0;
}
// Follows the convention of system calls: -1 as the result and the cause in errno. ENOSYS is what
// the test without entropy later expects to find as function_not_supported.
int entropia_assente(void*, std::size_t) {
    errno = ENOSYS;
    return -1;
}

// Member order matters here: the two paths are built from the folder in their initialisers, so the
// folder must be declared before them.
class FileTemporaneo : public ::testing::Test {
  protected:
    // The original must be on disk before it is opened. A failed ASSERT in SetUp makes GoogleTest
    // skip the test body, so no test runs with an empty handle.
    void SetUp() override {
        fixture::scrivi_file(originale_, "%PDF-1.7 originale");
        auto aperto = apri_originale(originale_);
        ASSERT_TRUE(aperto.has_value());
        handle_ = std::move(*aperto);
    }
    std::expected<std::uint64_t, ExportError> scrivi(
        std::string_view byte, const fs::path& destinazione,
        Sovrascrittura modo = Sovrascrittura::ammessa) {
        return write_temp_and_verify(byte, destinazione, handle_, modo);
    }
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // names that were left behind.
    void nessun_temporaneo() {
        EXPECT_EQ(temporanei_in(cartella_.percorso()), std::vector<std::string>{});
    }
    void originale_intatto() { EXPECT_EQ(leggi(originale_), "%PDF-1.7 originale"); }

    CartellaTemporanea cartella_;
    fs::path originale_ = cartella_ / "originale.pdf";
    fs::path uscita_ = cartella_ / "uscita.pdf";
    OriginalHandle handle_;
};

TEST_F(FileTemporaneo, PubblicaConRinominaSopraUnFileEsistente) {
    fixture::scrivi_file(uscita_, "vecchio contenuto");
    const auto pdf = pdf_raster();
    auto esito = scrivi(pdf, uscita_);
    ASSERT_TRUE(esito.has_value()) << messaggio(esito.error());
    // The success value is the number of bytes published, here the full size of the PDF that
    // replaced the shorter old text.
    EXPECT_EQ(*esito, pdf.size());
    EXPECT_EQ(leggi(uscita_), pdf);
    nessun_temporaneo();
    originale_intatto();
}

// A published file has the mode any new file of the user's gets there, renamed, linked or
// copied; under a umask of 022 a colleague can read it, under 077 no one else.
TEST_F(FileTemporaneo, IlFilePubblicatoHaIlModoCheLaMascheraDellUtenteDa) {
    const auto pdf = pdf_raster();
    // A new file asks for 0666 and the mask takes bits away: 0666 without 022 is 0644, and 0666
    // without 077 is 0600.
    const std::pair<mode_t, unsigned> casi[] = {{022, 0644}, {077, 0600}};
    for (const auto& [maschera, atteso] : casi) {
        const fixture::MascheraFile umask(maschera);
        EXPECT_EQ(modo_file_nuovo(), atteso);
        // Removing a missing file is no error, so this also works on the first turn. On the second
        // turn it clears the file that the linked case left.
        fs::remove(uscita_);
        ASSERT_TRUE(scrivi(pdf, uscita_).has_value());
        EXPECT_EQ(permessi(uscita_), atteso) << "renamed, umask " << maschera;
        // The next call forbids overwriting and would be refused if the renamed file were still
        // there.
        fs::remove(uscita_);
        ASSERT_TRUE(scrivi(pdf, uscita_, Sovrascrittura::vietata).has_value());
        EXPECT_EQ(permessi(uscita_), atteso) << "linked, umask " << maschera;
    }
}

TEST_F(FileTemporaneo, SenzaSovrascriverePubblicaUnNomeNuovoEMaiUnoEsistente) {
    const auto pdf = pdf_raster();
    auto nuovo = scrivi(pdf, uscita_, Sovrascrittura::vietata);
    ASSERT_TRUE(nuovo.has_value()) << messaggio(nuovo.error());
    EXPECT_EQ(leggi(uscita_), pdf);
    nessun_temporaneo();

    // The same call on a taken name must fail with EEXIST, naming the destination and not the
    // temporary file, and must leave the other file's bytes alone.
    const auto occupato = cartella_ / "occupato.pdf";
    fixture::scrivi_file(occupato, "di qualcun altro");
    auto esito = scrivi(pdf, occupato, Sovrascrittura::vietata);
    ASSERT_FALSE(esito.has_value());
    EXPECT_EQ(esito.error(),
              make_io_error(occupato, ErroreIo{std::error_code(EEXIST, std::generic_category())}));
    EXPECT_EQ(leggi(occupato), "di qualcun altro");
    nessun_temporaneo();
}

TEST_F(FileTemporaneo, IlFlussoDelloScrittoreFinisceNelFilePubblicato) {
    const std::vector<RasterPage> pagine = {pagina_bianca(8), pagina_bianca(5)};
    // Here the PDF is never held whole by the caller: the page writer asks for pages by index and
    // sends its output straight to the sink.
    auto esito = write_temp_and_verify(
        [&](const UscitaPdf& uscita) -> std::expected<void, ExportError> {
            auto byte = write_raster_pdf(
                2,
                [&](std::uint32_t i) -> std::expected<RasterPage, ExportError> {
                    return pagine[i];
                },
                uscita);
            // The page writer returns a value on success that this callback's type cannot carry,
            // so only its error is passed on and success becomes an empty result.
            if (!byte) return std::unexpected(byte.error());
            return {};
        },
        uscita_, handle_, Sovrascrittura::ammessa);
    ASSERT_TRUE(esito.has_value()) << messaggio(esito.error());
    EXPECT_EQ(leggi(uscita_), pdf_raster());
}

// Objects are numbered in the order they are added, so the outline root is object 4 and the
// metadata dictionary object 5, as the references expect.
TEST_F(FileTemporaneo, UnaStrutturaVietataVieneRifiutataConIRilievi) {
    fixture::CostruttorePdf pdf;
    pdf.aggiungi("<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>");
    pdf.aggiungi("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.aggiungi("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    pdf.aggiungi("<< /Type /Outlines /Count 0 >>");
    pdf.aggiungi("<< /Author (Maria Muster) >>");
    auto esito = scrivi(pdf.costruisci(1, "/Info 5 0 R"), uscita_);
    ASSERT_FALSE(esito.has_value());
    const auto* fallita = std::get_if<ExportError::VerificationFailed>(&esito.error().variante);
    ASSERT_NE(fallita, nullptr) << messaggio(esito.error());
    // The order of the findings is part of the expectation: metadata comes before the outline,
    // although the outline has the lower object number.
    EXPECT_EQ(fallita->findings,
              (std::vector<std::string>{"contiene metadati di documento", "contiene un sommario"}));
    EXPECT_EQ(fallita->report,
              (StructureReport{.page_count = 1, .has_document_info = true, .has_outlines = true}));
    EXPECT_EQ(messaggio(esito.error()),
              "l'artefatto prodotto non ha superato la verifica strutturale");
    EXPECT_FALSE(fs::exists(uscita_));
    nessun_temporaneo();
}

// Text that cannot be parsed as a PDF gives NotVerifiable, a different error from a readable PDF
// with forbidden content. The old destination must survive both the write and the failed
// inspection.
TEST_F(FileTemporaneo, UnFileNonIspezionabileNonVienePubblicato) {
    fixture::scrivi_file(uscita_, "vecchio");
    auto esito = scrivi("non e' un PDF", uscita_);
    ASSERT_FALSE(esito.has_value());
    const auto* non_verificabile = std::get_if<ExportError::NotVerifiable>(&esito.error().variante);
    ASSERT_NE(non_verificabile, nullptr) << messaggio(esito.error());
    EXPECT_TRUE(std::holds_alternative<InspectError::Unreadable>(non_verificabile->error.variante));
    EXPECT_EQ(messaggio(esito.error()), "l'artefatto prodotto non e' verificabile");
    EXPECT_EQ(leggi(uscita_), "vecchio");
    nessun_temporaneo();
}

TEST_F(FileTemporaneo, LOriginaleSostituitoPrimaDellaPubblicazioneFermaLExport) {
    fixture::scrivi_file(uscita_, "vecchio");
    const auto pdf = pdf_raster();
    auto esito = write_temp_and_verify(
        [&](const UscitaPdf& uscita) {
            // The result of the write is kept before the swap, so that a failed write would still
            // be reported as such.
            auto scritto = uscita(pdf);
            // Everything is written; the original is swapped before the file is published.
            fixture::scrivi_file(cartella_ / "scambio.pdf", "%PDF-1.7 scambiato");
            // The rename puts a different file under the original's path, while the handle still
            // holds the identity of the first one. That mismatch must stop the export even though
            // the PDF itself is valid.
            fs::rename(cartella_ / "scambio.pdf", originale_);
            return scritto;
        },
        uscita_, handle_, Sovrascrittura::ammessa);
    ASSERT_FALSE(esito.has_value());
    EXPECT_EQ(esito.error(), ExportError{ExportError::OriginalChanged{}});
    EXPECT_EQ(leggi(uscita_), "vecchio");
    nessun_temporaneo();
}

TEST_F(FileTemporaneo, DestinazioniRifiutateNonLascianoTemporanei) {
    fs::create_directory(cartella_ / "cartella.pdf");
    fs::create_symlink(originale_, cartella_ / "verso-originale.pdf");
    const auto pdf = pdf_raster();

    auto cartella = scrivi(pdf, cartella_ / "cartella.pdf");
    ASSERT_FALSE(cartella.has_value());
    EXPECT_EQ(cartella.error(),
              make_io_error(cartella_ / "cartella.pdf",
                            errore_io(std::errc::invalid_argument,
                                      "la destinazione non e' un file regolare")));
    // The link has another name but leads to the original, so the check has to follow it.
    // Replacing the destination blindly would break the rule that an export never targets its
    // source.
    auto originale = scrivi(pdf, cartella_ / "verso-originale.pdf");
    ASSERT_FALSE(originale.has_value());
    EXPECT_EQ(originale.error(), ExportError{ExportError::DestinationIsOriginal{}});
    originale_intatto();
    nessun_temporaneo();

    // A bare file name has an empty parent path, so there is no folder in which to put the
    // temporary file.
    auto nudo = scrivi(pdf, "uscita.pdf");
    ASSERT_FALSE(nudo.has_value());
    EXPECT_EQ(nudo.error(), ExportError{ExportError::NoParentDirectory{"uscita.pdf"}});
    EXPECT_EQ(messaggio(nudo.error()),
              "il percorso di destinazione non ha una directory padre: uscita.pdf");
}

TEST_F(FileTemporaneo, UnErroreDelContenutoPassaETogliIlTemporaneo) {
    const ExportError motore{ExportError::EnginePage{3, "fallimento di rendering: pagina"}};
    auto esito = write_temp_and_verify(
        [&](const UscitaPdf& uscita) -> std::expected<void, ExportError> {
            // Some bytes are written first, so that a temporary file really exists when the
            // callback fails. The count of one inside the callback proves it, and the later check
            // then shows a removal.
            auto scritto = uscita("%PDF-1.7\n");
            if (!scritto) return scritto;
            EXPECT_EQ(temporanei_in(cartella_.percorso()).size(), 1u);
            return std::unexpected(motore);
        },
        uscita_, handle_, Sovrascrittura::ammessa);
    EXPECT_EQ(esito.error(), motore);
    EXPECT_FALSE(fs::exists(uscita_));
    nessun_temporaneo();
}

TEST_F(FileTemporaneo, UnNomeTemporaneoGiaPresenteNonVieneToccato) {
    testo::Uuid id;
    entropia_fissa(id.byte.data(), id.byte.size());
    // These two lines set the version and variant bits as in a random UUID. Byte 6 goes from 0xAB
    // to 0x0B and then 0x4B, which is the 4bab group in the name; byte 8 goes to 0x2B and back to
    // 0xAB.
    id.byte[6] = static_cast<std::uint8_t>((id.byte[6] & 0x0F) | 0x40);
    id.byte[8] = static_cast<std::uint8_t>((id.byte[8] & 0x3F) | 0x80);
    const auto nome = cartella_ / nome_temporaneo(id);
    EXPECT_EQ(nome.filename(), ".velocarta-abababab-abab-4bab-abab-abababababab.part");
    fixture::scrivi_file(nome, "non nostro");

    auto esito = write_temp_and_verify(pdf_raster(), uscita_, handle_, Sovrascrittura::ammessa,
                                       entropia_fissa);
    ASSERT_FALSE(esito.has_value());
    EXPECT_EQ(esito.error(),
              make_io_error(nome, ErroreIo{std::error_code(EEXIST, std::generic_category())}));
    // On a name clash the cleanup must not delete the file, since this export did not create it.
    // The usual check for leftovers is left out because this file has a temporary name itself.
    EXPECT_EQ(leggi(nome), "non nostro");
    EXPECT_FALSE(fs::exists(uscita_));
}

TEST_F(FileTemporaneo, SenzaEntropiaNonSiScriveNulla) {
    auto esito = write_temp_and_verify(pdf_raster(), uscita_, handle_, Sovrascrittura::ammessa,
                                       entropia_assente);
    ASSERT_FALSE(esito.has_value());
    const auto* io = std::get_if<ExportError::Io>(&esito.error().variante);
    ASSERT_NE(io, nullptr);
    // Without random bytes there is no temporary name yet, so the error names the destination's
    // folder instead.
    EXPECT_EQ(io->path, cartella_.percorso());
    EXPECT_EQ(io->error.codice, std::errc::function_not_supported);
    nessun_temporaneo();
}

// A write that the system refuses (here: past the file-size limit) ends the export with `Io` on
// the temporary file and removes it. The limit is set in a child process only.
TEST_F(FileTemporaneo, UnaScritturaFallitaTogliIlTemporaneo) {
    // The child inherits the fixture, including the open handle and the folder. It leaves through
    // _exit, so it neither runs the fixture's destructors, which the parent still needs to run
    // itself, nor returns into the test runner.
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        // By default this signal kills the process. With it ignored, the write past the limit
        // returns EFBIG, which is the error the export has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // The content is 5000 bytes against a limit of 1000, so the write cannot complete.
        const rlimit limite{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        auto esito = write_temp_and_verify(std::string(5000, 'x'), uscita_, handle_,
                                           Sovrascrittura::ammessa);
        // The child reports through its exit code, since a failed expectation there would not
        // reach the parent. The first check that fails decides the code, and 0 means that all of
        // them held.
        int codice = 0;
        if (esito.has_value()) {
            codice = 1;
        } else if (const auto* io = std::get_if<ExportError::Io>(&esito.error().variante);
                   io == nullptr) {
            codice = 2;
        } else if (io->error.codice != std::errc::file_too_large) {
            codice = 3;
        } else if (!io->path.filename().string().starts_with(".velocarta-") ||
                   io->path.extension() != ".part") {
            codice = 4;
        } else if (!temporanei_in(cartella_.percorso()).empty()) {
            codice = 5;
        }
        ::_exit(codice);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    // A child killed by a signal has no exit code, so this must hold before the code is read.
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0)
        << "1 published, 2 not Io, 3 wrong kind, 4 wrong path, 5 temporary left";
    EXPECT_FALSE(fs::exists(uscita_));
}

}  // namespace
}  // namespace velocarta::esportazione
