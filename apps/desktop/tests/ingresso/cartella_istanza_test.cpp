/*
 * Checks the life of the folder that a launch makes for itself under a common root: its creation
 * with a held ".lock", the removal of folders whose lock nobody holds, and its release. The
 * fixture gives each test a tree of its own and leaves the root unmade, so creating it is part of
 * what is tested. create_instance_folder also cleans up stale neighbours, so several tests plant
 * folders first and then simply make a new one. A forked child plays the second launch, because a
 * lock must be seen to outlast or die with its process.
 */
#include "ingresso/cartella_istanza.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace velocarta::ingresso {
namespace {

namespace fs = std::filesystem;

// The process id and the test name go into the path, so test programs running side by side do not
// share a tree. What an earlier run with the same id left behind is removed before the start.
class CartellaIstanzaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() /
                ("velocarta-istanze-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        fs::create_directories(base_);
        radice_ = base_ / "cache" / "velocarta" / "istanze";
    }
    void TearDown() override { fs::remove_all(base_); }

    static void scrivi(const fs::path& p) { std::ofstream(p) << "x"; }
    // A folder as a launch leaves it: a ".lock" nobody holds and some work inside.
    static void finta_istanza(const fs::path& cartella) {
        fs::create_directories(cartella / "lavoro-1");
        scrivi(cartella / ".lock");
        scrivi(cartella / "lavoro-1" / "foto.pdf");
    }
    // Sorted because a directory iterator gives no fixed order. ARootOfAnotherUserIsRefused also
    // relies on it for its binary search.
    static std::vector<std::string> nomi(const fs::path& cartella) {
        std::vector<std::string> trovati;
        for (const auto& voce : fs::directory_iterator(cartella)) {
            trovati.push_back(voce.path().filename().string());
        }
        std::ranges::sort(trovati);
        return trovati;
    }
    // Whether another open description of the file can take the lock now.
    static bool bloccabile(const fs::path& lucchetto) {
        // flock belongs to the open file description, so this fresh open competes with the holder
        // even inside the same process. The answer is also false when the file cannot be opened.
        const sistema::Descrittore fd(::open(lucchetto.c_str(), O_RDONLY | O_CLOEXEC));
        return fd.aperto() && ::flock(fd.fd(), LOCK_EX | LOCK_NB) == 0;
    }

    fs::path base_;
    fs::path radice_;
};

TEST_F(CartellaIstanzaTest, ANewFolderIsMadeLockedAndPrivate) {
    auto registro = create_instance_folder(radice_);
    ASSERT_TRUE(registro.has_value()) << registro.error();

    const std::string nome = registro->percorso.filename().string();
    EXPECT_EQ(registro->percorso.parent_path(), radice_);
    // "i-" and the 32 hex digits of a UUID without dashes make 34 characters. The version is the
    // thirteenth digit, hence index 2 + 12 below.
    ASSERT_EQ(nome.size(), 34U) << nome;
    EXPECT_TRUE(nome.starts_with("i-"));
    EXPECT_EQ(nome.find_first_not_of("0123456789abcdef", 2), std::string::npos) << nome;
    EXPECT_EQ(nome[2 + 12], '4') << "UUID version 4";

    // The mask keeps the nine read, write and execute bits and drops set-id and sticky bits, which
    // are not part of what is checked.
    EXPECT_EQ(fs::status(radice_).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(registro->percorso).permissions() & fs::perms::all, fs::perms::owner_all);
    const fs::path lucchetto = registro->percorso / ".lock";
    EXPECT_EQ(fs::status(lucchetto).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(bloccabile(lucchetto)) << "the lock is held";
    EXPECT_EQ(nomi(registro->percorso), std::vector<std::string>{".lock"});

    // An existing root is taken as it is and a second folder is made beside the first.
    fs::permissions(radice_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // The first record is still alive here, so its lock is held while this call looks for stale
    // folders.
    auto secondo = create_instance_folder(radice_);
    ASSERT_TRUE(secondo.has_value()) << secondo.error();
    EXPECT_NE(secondo->percorso, registro->percorso);
    EXPECT_TRUE(fs::exists(registro->percorso / ".lock")) << "a held folder is never cleaned";
}

// Each planted entry breaks one condition for deletion, except i-morta, which meets them all. The
// folder "fuori" lies outside the root, so a loss there would mean that a link was followed.
TEST_F(CartellaIstanzaTest, TheCleanUpDeletesOnlyUnlockedInstanceFolders) {
    fs::create_directories(radice_);
    const fs::path fuori = base_ / "fuori";
    fs::create_directories(fuori / "dentro");
    scrivi(fuori / "dentro" / "tenuto.pdf");
    // This free lock file makes "fuori" look like a stale folder when seen through i-link, and
    // gives the linked .lock below a target that could be locked.
    scrivi(fuori / ".lock");

    finta_istanza(radice_ / "i-morta");
    fs::create_directory_symlink(fuori, radice_ / "i-morta" / "lavoro-1" / "link");
    fs::create_directories(radice_ / "i-senza-lucchetto" / "lavoro");
    scrivi(radice_ / "i-file");
    fs::create_directory_symlink(fuori, radice_ / "i-link");
    // Has a free lock and work inside just like i-morta, and differs only in its name.
    finta_istanza(radice_ / "altra");
    fs::create_directories(radice_ / "i-lucchetto-link");
    fs::create_symlink(fuori / ".lock", radice_ / "i-lucchetto-link" / ".lock");

    auto registro = create_instance_folder(radice_);
    ASSERT_TRUE(registro.has_value()) << registro.error();

    // symlink_status looks at the entry itself, so even a dangling link left under this name would
    // count as still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(radice_ / "i-morta")));
    EXPECT_TRUE(fs::exists(fuori / "dentro" / "tenuto.pdf")) << "a link inside is not followed";
    EXPECT_TRUE(fs::exists(radice_ / "i-senza-lucchetto" / "lavoro")) << "no .lock, no deletion";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(radice_ / "i-file")));
    EXPECT_TRUE(fs::is_symlink(radice_ / "i-link")) << "a link with such a name is left alone";
    EXPECT_TRUE(fs::exists(fuori / ".lock"));
    EXPECT_TRUE(fs::exists(radice_ / "altra" / "lavoro-1" / "foto.pdf")) << "not an i- name";
    EXPECT_TRUE(fs::is_symlink(radice_ / "i-lucchetto-link" / ".lock"))
        << "a .lock that is a link does not count as a lock file";
    EXPECT_TRUE(fs::exists(registro->percorso / ".lock"));
}

// A launch in another process: it makes its folder, reports it through `pronto` and holds it
// until `fine` is closed (or it is killed).
struct SecondoAvvio {
    // Stays -1 when the pipes or the fork fail, which the caller tells by checking for a value
    // above 0.
    pid_t pid = -1;
    fs::path cartella;
    int fine = -1;  // closed to let the launch end

    // One pipe carries the folder's path back to the test, the other carries no data: its end of
    // file tells the child to finish. On return the child has its folder and lock, or has reported
    // an empty path.
    static SecondoAvvio avvia(const fs::path& radice) {
        int tubo_pronto[2];
        int tubo_fine[2];
        if (::pipe(tubo_pronto) != 0 || ::pipe(tubo_fine) != 0) return {};
        // Both sides must close the ends they do not use. A write end left open in the reader
        // itself would keep its read from ever seeing the end of file.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(tubo_pronto[0]);
            ::close(tubo_fine[1]);
            // The record lives in the child until _exit, which runs no destructors, so the folder
            // is left on disk.
            auto registro = create_instance_folder(radice);
            const std::string testo = registro ? registro->percorso.string() : std::string();
            if (::write(tubo_pronto[1], testo.data(), testo.size()) < 0) ::_exit(2);
            ::close(tubo_pronto[1]);
            char c = 0;
            while (::read(tubo_fine[0], &c, 1) > 0) {
            }
            ::_exit(0);  // as a process ends: the folder is not released, the lock is
        }
        ::close(tubo_pronto[1]);
        ::close(tubo_fine[0]);
        std::string letto;
        char buffer[256];
        ssize_t n = 0;
        // The path may arrive in pieces, so it is read until the child closes its end.
        while ((n = ::read(tubo_pronto[0], buffer, sizeof buffer)) > 0) {
            letto.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(tubo_pronto[0]);
        return SecondoAvvio{pid, letto, tubo_fine[1]};
    }
    // Kills the launch as a crash would and waits for its end.
    void termina() {
        ::kill(pid, SIGKILL);
        // SIGKILL lets no destructor run, so the folder stays while the kernel closes the
        // descriptors and frees the lock. Waiting makes sure that this has happened before the
        // test looks at the lock.
        int stato = 0;
        ::waitpid(pid, &stato, 0);
        ::close(fine);
    }
};

TEST_F(CartellaIstanzaTest, ARunningLaunchKeepsItsFolderAndACrashedOneLosesIt) {
    // Started before this process takes a lock of its own. A child forked later would inherit that
    // descriptor and with it a share in the lock.
    SecondoAvvio altro = SecondoAvvio::avvia(radice_);
    ASSERT_GT(altro.pid, 0);
    ASSERT_FALSE(altro.cartella.empty()) << "the other launch made no folder";
    scrivi(altro.cartella / "lavoro.pdf");

    auto registro = create_instance_folder(radice_);
    ASSERT_TRUE(registro.has_value()) << registro.error();
    EXPECT_TRUE(fs::exists(altro.cartella / "lavoro.pdf")) << "its lock is held by a live process";

    altro.termina();
    // The crash itself removes nothing, so the deletion checked next is the work of the clean up.
    ASSERT_TRUE(fs::exists(altro.cartella / ".lock"));
    cleanup_stale_instances(radice_);
    EXPECT_FALSE(fs::exists(altro.cartella));
    // The clean up runs in the process that holds this lock and still leaves the folder alone.
    EXPECT_TRUE(fs::exists(registro->percorso / ".lock"));
}

TEST_F(CartellaIstanzaTest, FailuresGiveTheirTexts) {
    EXPECT_EQ(create_instance_folder(std::nullopt).error(),
              "cartella cache dell'utente sconosciuta");

    // A regular file in the middle of the path makes creating the folders fail with ENOTDIR. The
    // expected text is taken from the system, so it follows the system's own wording.
    scrivi(base_ / "un-file");
    EXPECT_EQ(create_instance_folder(base_ / "un-file" / "velocarta" / "istanze").error(),
              std::system_category().message(ENOTDIR));

    // A root that is a link to a folder is refused after the folder was made through it.
    const fs::path vera = base_ / "vera";
    fs::create_directories(vera);
    fs::create_directories(radice_.parent_path());
    fs::create_directory_symlink(vera, radice_);
    EXPECT_EQ(create_instance_folder(radice_).error(),
              "la radice delle istanze non e' una cartella vera");
    // The folder made through the link is left behind, but its lock is free again.
    ASSERT_EQ(nomi(vera).size(), 1U);
    EXPECT_TRUE(nomi(vera).front().starts_with("i-"));
    EXPECT_TRUE(bloccabile(vera / nomi(vera).front() / ".lock")) << "left unlocked";
}

TEST_F(CartellaIstanzaTest, ARootOfAnotherUserIsRefused) {
    // As root the test's own root is given to another user; any other user finds a root of
    // someone else in /tmp (the superuser's, writable by all), and removes what it made there.
    fs::path radice = radice_;
    // Only the superuser can give a folder away, so an ordinary user has to borrow a root that
    // already belongs to someone else.
    if (::geteuid() == 0) {
        fs::create_directories(radice);
        ASSERT_EQ(::chown(radice.c_str(), 65534, 65534), 0) << std::strerror(errno);
    } else {
        radice = "/tmp";
        struct stat info {};
        ASSERT_EQ(::stat(radice.c_str(), &info), 0);
        // The borrowed root proves something only if its owner is not the user running the test.
        ASSERT_NE(info.st_uid, ::geteuid());
    }
    // Listed before the call, so that the loop below removes the i- names that were not there and
    // leaves the earlier ones.
    const auto prima = nomi(radice);
    EXPECT_EQ(create_instance_folder(radice).error(), "la radice delle istanze non e' dell'utente");
    for (const auto& nome : nomi(radice)) {
        if (nome.starts_with("i-") && !std::ranges::binary_search(prima, nome)) {
            fs::remove_all(radice / nome);
        }
    }
}

TEST_F(CartellaIstanzaTest, ClearingKeepsOnlyTheLockAndReleasingRemovesTheFolder) {
    const fs::path fuori = base_ / "fuori";
    fs::create_directories(fuori);
    scrivi(fuori / "tenuto.pdf");

    // Declared outside the inner block so that the record moved into it outlives the one it came
    // from.
    std::optional<RegistroIstanza> tenuto;
    fs::path cartella;
    {
        auto registro = create_instance_folder(radice_);
        ASSERT_TRUE(registro.has_value()) << registro.error();
        cartella = registro->percorso;
        fs::create_directories(cartella / "lavoro-1" / "zip");
        scrivi(cartella / "lavoro-1" / "zip" / "a.pdf");
        scrivi(cartella / "sciolto.pdf");
        // Clearing must remove the two links themselves and leave their targets, which the listing
        // of "fuori" checks.
        fs::create_directory_symlink(fuori, cartella / "link-cartella");
        fs::create_symlink(fuori / "tenuto.pdf", cartella / "link-file");

        clear_instance_folder(cartella);
        EXPECT_EQ(nomi(cartella), std::vector<std::string>{".lock"});
        EXPECT_EQ(nomi(fuori), std::vector<std::string>{"tenuto.pdf"});
        EXPECT_FALSE(bloccabile(cartella / ".lock")) << "clearing keeps the lock";

        // Written after the clearing, so its presence past the closing brace shows that the
        // destruction of the moved-from record did not empty the folder.
        scrivi(cartella / "dopo.pdf");
        tenuto.emplace(std::move(*registro));
    }
    EXPECT_TRUE(fs::exists(cartella / "dopo.pdf")) << "the moved-from record owns nothing";

    // Destroying the record that now owns the folder removes all of it, the .lock and dopo.pdf
    // included.
    tenuto.reset();
    EXPECT_FALSE(fs::exists(fs::symlink_status(cartella)));
    EXPECT_TRUE(fs::exists(fuori / "tenuto.pdf"));
}

}  // namespace
}  // namespace velocarta::ingresso
