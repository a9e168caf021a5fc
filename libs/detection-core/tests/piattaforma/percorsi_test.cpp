/*
 * Checks where the program looks for its libraries, resources and per-user folders. Library lookup
 * runs against a scratch installation on disk, because it depends on what kind of file stands at
 * each place. The user folders are first computed from hand-filled variables, without touching the
 * process, and then from the real environment, which a guard object changes and restores around
 * each test.
 */
#include "piattaforma/percorsi.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace velocarta::piattaforma {
namespace {

namespace fs = std::filesystem;

TEST(PercorsiTest, CartellaEseguibileHoldsThisTestProgram) {
    const auto cartella = cartella_eseguibile();
    ASSERT_TRUE(cartella.has_value());
    EXPECT_TRUE(cartella->is_absolute());
    // The name must match the test program's file name; renaming the program means changing it
    // here too.
    EXPECT_TRUE(fs::is_regular_file(*cartella / "velocarta_piattaforma_tests"));
}

// A scratch tree standing for an installation: <radice>/bin is the executable's folder.
class Installazione {
  public:
    Installazione() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer. The
        // unique name keeps simultaneous runs out of each other's trees.
        std::string modello = (fs::temp_directory_path() / "velocarta-percorsi-XXXXXX").string();
        if (::mkdtemp(modello.data()) != nullptr) radice_ = modello;
        fs::create_directories(bin());
        // These folders must exist before a test writes into them, since opening a file for
        // writing does not create its parent folders.
        fs::create_directories(radice_ / "lib" / "velocarta");
        fs::create_directories(radice_ / "share" / "velocarta");
    }
    // A copy would own the same tree, and the first destructor to run would delete it under the
    // other.
    Installazione(const Installazione&) = delete;
    Installazione& operator=(const Installazione&) = delete;
    ~Installazione() {
        std::error_code errore;
        // The overload with an error code reports a failed removal there instead of throwing from
        // a destructor. An empty path means no folder was made, so nothing is removed.
        if (!radice_.empty()) fs::remove_all(radice_, errore);
    }
    fs::path bin() const { return radice_ / "bin"; }
    fs::path radice() const { return radice_; }

  private:
    fs::path radice_;
};

void crea_file(const fs::path& percorso) {
    // The temporary stream is closed at the end of the statement, so the file is on disk when the
    // function returns.
    std::ofstream(percorso) << "x";
}

// The search order is lib/velocarta, the executable's folder, then share/velocarta. The test fills
// the places from last to first, so each new file must take over from the one found before.
TEST(PercorsiTest, TrovaLibreriaTakesTheFirstFolderHoldingARegularFile) {
    Installazione inst;
    const fs::path bin = inst.bin();
    // The ".." stays in the expected paths because comparing two paths compares their parts, not
    // the files they lead to.
    const fs::path installata = bin / "../lib/velocarta/libprova.so";
    const fs::path accanto = bin / "libprova.so";
    const fs::path risorse = bin / "../share/velocarta/libprova.so";

    EXPECT_EQ(trova_libreria(bin, "libprova.so"), std::nullopt);
    // A folder of that name is no library.
    fs::create_directory(accanto);
    EXPECT_EQ(trova_libreria(bin, "libprova.so"), std::nullopt);
    crea_file(risorse);
    // The folder of the same name still stands in the second place, so the search has to pass over
    // it and go on.
    EXPECT_EQ(trova_libreria(bin, "libprova.so"), risorse);
    // A link to a regular file counts, a dangling one does not.
    fs::remove(accanto);
    fs::create_symlink(inst.radice() / "assente", accanto);
    EXPECT_EQ(trova_libreria(bin, "libprova.so"), risorse);
    fs::remove(accanto);
    fs::create_symlink(risorse, accanto);
    // The result is the link's own path, not that of the file it points to.
    EXPECT_EQ(trova_libreria(bin, "libprova.so"), accanto);
    crea_file(installata);
    EXPECT_EQ(trova_libreria(bin, "libprova.so"), installata);
}

TEST(PercorsiTest, TheTestProgramFindsTheRuntimeBesideItself) {
    const auto cartella = cartella_eseguibile();
    ASSERT_TRUE(cartella.has_value());
    // Needs the library in the test program's own folder and none in ../lib/velocarta, which is
    // searched first.
    EXPECT_EQ(trova_libreria(*cartella, "libonnxruntime.so.1"), *cartella / "libonnxruntime.so.1");
}

TEST(PercorsiTest, CartellaRisorseIsShareVelocartaBesideTheExecutableFolder) {
    EXPECT_EQ(cartella_risorse("/opt/velocarta/bin"),
              fs::path("/opt/velocarta/bin/../share/velocarta"));
    // Index 2 is the last place searched for libraries, so a library may also lie among the
    // resources.
    EXPECT_EQ(cartelle_librerie("/opt/velocarta/bin")[2], cartella_risorse("/opt/velocarta/bin"));
}

TEST(PercorsiTest, UserFoldersFromTheEnvironment) {
    using O = std::optional<std::string>;
    using P = std::optional<fs::path>;
    struct Caso {
        // Filled in the order cache, configuration, temporary folder, home.
        VariabiliAmbiente variabili;
        P istanze;
        P configurazione;
        // A plain path, unlike the two above: with no usable variable it falls back to /tmp, so
        // there is a value even without a home.
        fs::path temporanea;
        const char* perche;
    };
    // A set variable gets "velocarta" appended, plus "istanze" for the cache: "/c" gives
    // /c/velocarta/istanze. From the home folder, .cache or .config comes in between. The
    // temporary folder is used as it is.
    const Caso casi[] = {
        {{O("/c"), O("/k"), O("/t"), O("/home/a")},
         P("/c/velocarta/istanze"),
         P("/k/velocarta"),
         "/t",
         "every variable set: each one wins"},
        {{{}, {}, {}, O("/home/a")},
         P("/home/a/.cache/velocarta/istanze"),
         P("/home/a/.config/velocarta"),
         "/tmp",
         "none set: the home folder and /tmp"},
        {{O("cache"), O("conf"), {}, O("/home/a")},
         P("/home/a/.cache/velocarta/istanze"),
         P("/home/a/.config/velocarta"),
         "/tmp",
         "relative XDG values are ignored"},
        {{O(""), O(""), O(""), O("/home/a")},
         P("/home/a/.cache/velocarta/istanze"),
         P("/home/a/.config/velocarta"),
         "/tmp",
         "empty values count as unset"},
        {{O("/c"), {}, {}, {}},
         P("/c/velocarta/istanze"),
         std::nullopt,
         "/tmp",
         "no home: only what a variable names"},
        {{{}, {}, {}, O("casa")}, std::nullopt, std::nullopt, "/tmp", "a relative home is none"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.perche);
        EXPECT_EQ(cartella_istanze(caso.variabili), caso.istanze);
        EXPECT_EQ(cartella_configurazione(caso.variabili), caso.configurazione);
        EXPECT_EQ(cartella_temporanea(caso.variabili), caso.temporanea);
    }
}

// Sets a variable for one test and puts the old value back.
class VariabileProvvisoria {
  public:
    VariabileProvvisoria(const char* nome, const char* valore) : nome_(nome) {
        // The old value is copied because the pointer from getenv may stop being valid once the
        // variable is changed. A null valore unsets the variable, which differs from setting it to
        // "".
        if (const char* vecchio = std::getenv(nome)) vecchio_ = vecchio;
        if (valore != nullptr) {
            ::setenv(nome, valore, 1);
        } else {
            ::unsetenv(nome);
        }
    }
    VariabileProvvisoria(const VariabileProvvisoria&) = delete;
    VariabileProvvisoria& operator=(const VariabileProvvisoria&) = delete;
    ~VariabileProvvisoria() {
        // A variable that was not set before is removed again, not left empty, so later tests in
        // the same process find the environment as it was.
        if (vecchio_) {
            ::setenv(nome_, vecchio_->c_str(), 1);
        } else {
            ::unsetenv(nome_);
        }
    }

  private:
    // Just the pointer is kept, so the name must outlive the object; string literals do.
    const char* nome_;
    std::optional<std::string> vecchio_;
};

TEST(PercorsiTest, VariabiliCorrentiReadTheProcessEnvironment) {
    VariabileProvvisoria cache("XDG_CACHE_HOME", "/c");
    VariabileProvvisoria configurazione("XDG_CONFIG_HOME", "");
    VariabileProvvisoria temporanea("TMPDIR", "/t");
    VariabileProvvisoria home("HOME", "/home/a");
    const auto variabili = variabili_correnti();
    EXPECT_EQ(variabili.xdg_cache_home, "/c");
    // The empty value set above is already dropped on reading and arrives as unset.
    EXPECT_EQ(variabili.xdg_config_home, std::nullopt);
    EXPECT_EQ(variabili.tmpdir, "/t");
    EXPECT_EQ(variabili.home, "/home/a");
    // The overload without arguments reads the environment itself, so it must run while the guards
    // above are alive.
    EXPECT_EQ(cartella_istanze(), fs::path("/c/velocarta/istanze"));
}

TEST(PercorsiTest, WithoutHomeTheUsersRecordedHomeFolder) {
    const passwd* utente = ::getpwuid(::getuid());
    ASSERT_NE(utente, nullptr);
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // compile.
    for (const char* valore : {static_cast<const char*>(nullptr), "", "relativa"}) {
        SCOPED_TRACE(valore == nullptr ? "unset" : valore);
        // Lives for one pass of the loop, so HOME is back to its old value before the next case.
        VariabileProvvisoria home("HOME", valore);
        EXPECT_EQ(variabili_correnti().home, std::string(utente->pw_dir));
    }
}

}  // namespace
}  // namespace velocarta::piattaforma
