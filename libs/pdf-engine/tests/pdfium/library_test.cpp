#include "pdfium/library.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "pdfium/documenti_prova.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::pdf {
namespace {

namespace fs = std::filesystem;

fs::path cartella_eseguibile() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

TEST(PdfiumLibraryTest, TheTestExecutableFindsTheLibraryBesideItself) {
    const auto candidato = pdfium_library_candidates();
    ASSERT_TRUE(candidato.has_value());
    EXPECT_EQ(*candidato, cartella_eseguibile() / "libpdfium.so");
    EXPECT_TRUE(fs::is_regular_file(*candidato));
    prova::richiedi_pdfium();
}

TEST(PdfiumLibraryTest, CandidatesInTheirOrder) {
    fixture::CartellaTemporanea radice;
    const fs::path bin = radice / "bin";
    fs::create_directories(bin);
    fs::create_directories(radice / "lib" / "velocarta");
    fs::create_directories(radice / "share" / "velocarta");
    const fs::path primo = bin / "../lib/velocarta/libpdfium.so";
    const fs::path secondo = bin / "libpdfium.so";
    const fs::path terzo = bin / "../share/velocarta/libpdfium.so";

    // None exists: the first all the same.
    EXPECT_EQ(pdfium_library_candidate_in(bin), primo);
    // The second a folder, the third a regular file: the third.
    fs::create_directory(secondo);
    fixture::scrivi_file(terzo, "x");
    EXPECT_EQ(pdfium_library_candidate_in(bin), terzo);
    // A link to a regular file counts as one, and the second comes before the third.
    fs::remove(secondo);
    fs::create_symlink(terzo, secondo);
    EXPECT_EQ(pdfium_library_candidate_in(bin), secondo);
    // A dangling link does not.
    fs::remove(secondo);
    fs::create_symlink(radice / "assente", secondo);
    EXPECT_EQ(pdfium_library_candidate_in(bin), terzo);
    // The first wins over both.
    fixture::scrivi_file(primo, "x");
    EXPECT_EQ(pdfium_library_candidate_in(bin), primo);
}

TEST(PdfiumLibraryTest, ConcurrentFirstCallersShareOneOutcome) {
    std::expected<void, PdfEngineError> a, b;
    {
        std::jthread uno([&a] { a = load_pdfium_library(); });
        std::jthread due([&b] { b = load_pdfium_library(); });
    }
    // pdfium_api() ends the process when nothing is loaded: stop here instead.
    ASSERT_TRUE(a.has_value()) << messaggio(a.error());
    ASSERT_TRUE(b.has_value()) << messaggio(b.error());
    EXPECT_NE(pdfium_api().FPDF_LoadCustomDocument, nullptr);
}

// The load happens once per process, so each failing load runs in a fresh child process (the
// "threadsafe" death-test style re-executes this binary), which reports on standard error.
class PdfiumLoadInChildTest : public ::testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

fs::path libreria_vera() {
    return cartella_eseguibile() / "libpdfium.so";
}

// Loads twice in the child: once as configured, then again after `ripara` has made a valid
// library available. Writes both display texts and the recorded text; 0 when both loads gave
// the same failure. Files a child makes live inside its statement, since the parent's do not
// exist there.
template <typename Riparazione>
int carica_due_volte_e_riferisci(Riparazione ripara) {
    const auto prima = load_pdfium_library();
    ripara();
    const auto dopo = load_pdfium_library();
    if (prima || dopo) {
        std::fputs("caricata\n", stderr);
        return 1;
    }
    std::fprintf(stderr, "[%s]\n[%s]\n[%s]\n", messaggio(prima.error()).c_str(),
                 messaggio(dopo.error()).c_str(), prima.error().text.c_str());
    return prima.error() == dopo.error() ? 0 : 2;
}

int carica_due_volte_e_riferisci() {
    return carica_due_volte_e_riferisci(
        [] { ::setenv("VELOCARTA_PDFIUM_LIB", libreria_vera().c_str(), 1); });
}

// A file at the library path that fails to load, then the real library copied over it.
int carica_file_finto(std::string_view contenuto) {
    int esito = 0;
    {
        fixture::CartellaTemporanea cartella;
        const fs::path finta = cartella / "libpdfium.so";
        fixture::scrivi_file(finta, contenuto);
        ::setenv("VELOCARTA_PDFIUM_LIB", finta.c_str(), 1);
        esito = carica_due_volte_e_riferisci([&finta] {
            fs::copy_file(libreria_vera(), finta, fs::copy_options::overwrite_existing);
        });
    }
    return esito;
}

TEST_F(PdfiumLoadInChildTest, AnEmptyVariableIsAnEmptyPathAndTheFailureStays) {
    EXPECT_EXIT(
        {
            ::setenv("VELOCARTA_PDFIUM_LIB", "", 1);
            ::_exit(carica_due_volte_e_riferisci());
        },
        ::testing::ExitedWithCode(0),
        "\\[libreria PDFium non caricabile: libreria PDFium non caricabile: impossibile "
        "ispezionare : "
        "No such file or directory\\]\n"
        "\\[libreria PDFium non caricabile: libreria PDFium non caricabile: impossibile "
        "ispezionare : "
        "No such file or directory\\]\n"
        "\\[libreria PDFium non caricabile: impossibile ispezionare : No such file or "
        "directory\\]");
}

TEST_F(PdfiumLoadInChildTest, ALibraryWithTheV8MarkerIsRefused) {
    // The marker's first two bytes end the first 64 KiB chunk, its last two begin the second.
    EXPECT_EXIT(::_exit(carica_file_finto(std::string(65534, 'x') + "v8::Isolate")),
                ::testing::ExitedWithCode(0),
                ::testing::ContainsRegex(
                    "\n\\[libreria PDFium non caricabile: build PDFium con V8 rifiutata: "
                    "/[^ ]*/libpdfium\\.so contiene il motore JavaScript\\]\n"));
}

TEST_F(PdfiumLoadInChildTest, AFileTheLoaderRefusesGivesItsDiagnostic) {
    EXPECT_EXIT(
        ::_exit(carica_file_finto(std::string(4096, '#'))), ::testing::ExitedWithCode(0),
        ::testing::ContainsRegex("\n\\[libreria PDFium non caricabile: /[^ ]*/libpdfium\\.so: "
                                 "invalid ELF header\\]\n"));
}

TEST_F(PdfiumLoadInChildTest, AMissingEntryPointIsNamed) {
    // A real shared object without PDFium's functions: the system's zlib.
    const fs::path zlib = "/usr/lib/x86_64-linux-gnu/libz.so.1";
    ASSERT_TRUE(fs::exists(zlib));
    EXPECT_EXIT(
        {
            ::setenv("VELOCARTA_PDFIUM_LIB", zlib.c_str(), 1);
            ::_exit(carica_due_volte_e_riferisci());
        },
        ::testing::ExitedWithCode(0),
        ::testing::HasSubstr(
            "\n[libreria PDFium non caricabile: funzione PDFium mancante: FPDF_InitLibrary ("));
}

}  // namespace
}  // namespace velocarta::pdf
