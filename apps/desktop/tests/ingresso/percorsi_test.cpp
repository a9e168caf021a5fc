/*
 * Checks path comparison and removal. Comparison works on the written components and never asks
 * the disk, so the tables use paths that need not exist; removal is tried on real folders and
 * symbolic links under a temporary root that each test gets fresh. The rule tested hardest is that
 * a link is removed as a link, with its target left alone.
 */
#include "ingresso/percorsi.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string_view>

namespace velocarta::ingresso {
namespace {

namespace fs = std::filesystem;

struct CasoPercorso {
    std::string_view a;
    std::string_view b;
    bool uguali;
    std::string_view perche;
};

TEST(PercorsiTest, SamePathComparesComponents) {
    // Plain equality of std::filesystem::path tells "/a/b/" from "/a/b" and "/a/./b.pdf" from
    // "/a/b.pdf", so same_path has to drop those parts itself. It must not drop "..", which could
    // mean another place when a component is a link.
    constexpr CasoPercorso casi[] = {
        {"/a/b.pdf", "/a/b.pdf", true, "identical"},
        {"/a//b.pdf", "/a/b.pdf", true, "repeated separator"},
        {"/a/b/", "/a/b", true, "trailing separator"},
        {"/a/./b.pdf", "/a/b.pdf", true, "a dot after the first component"},
        {"./a", "./a", true, "leading dot kept"},
        {"./a", "a", false, "a leading dot is a component"},
        {"/a/../b", "/b", false, "no resolution of .."},
        {"/a/B.pdf", "/a/b.pdf", false, "case counts"},
        {"a/b", "/a/b", false, "relative against absolute"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(same_path(fs::path(caso.a), fs::path(caso.b)), caso.uguali) << caso.perche;
    }
}

TEST(PercorsiTest, PathWithinComparesWholeComponents) {
    // Here `a` is the folder and `b` the path asked about. Comparing text alone would accept
    // "/a/bc.pdf" as lying in "/a/b".
    constexpr CasoPercorso casi[] = {
        {"/a/b", "/a/b/c.pdf", true, "a file of the folder"},
        {"/a/b", "/a/b/x/y/c.pdf", true, "deeper down"},
        {"/a/b/", "/a//b/c.pdf", true, "separators as same_path reads them"},
        {"/a/b", "/a/bc.pdf", false, "a name that only begins like the folder"},
        {"/a/b", "/a", false, "the folder's parent"},
        {"a/b", "/a/b/c.pdf", false, "relative against absolute"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(path_within(fs::path(caso.a), fs::path(caso.b)), caso.uguali) << caso.perche;
    }
}

class RemovePathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs apart; the removal below clears
        // what an earlier process with the same id may have left.
        radice_ = fs::temp_directory_path() /
                  ("velocarta-percorsi-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(radice_);
        fs::create_directories(radice_);
    }
    void TearDown() override { fs::remove_all(radice_); }
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // The parent folder must exist already.
    static void scrivi(const fs::path& p) { std::ofstream(p) << "x"; }
    fs::path radice_;
};

TEST_F(RemovePathTest, AFolderGoesWithItsContentAndLinksAreRemovedAsLinks) {
    const fs::path fuori = radice_ / "fuori";
    fs::create_directories(fuori / "dentro");
    scrivi(fuori / "tenuto.txt");
    const fs::path lavoro = radice_ / "lavoro";
    fs::create_directories(lavoro / "a" / "b");
    scrivi(lavoro / "a" / "b" / "c.pdf");
    fs::create_symlink(fuori / "tenuto.txt", lavoro / "link-file");
    // This link lies below the top level, so a recursive removal that followed it would empty
    // `fuori`.
    fs::create_directory_symlink(fuori, lavoro / "a" / "link-cartella");

    remove_path(lavoro);

    EXPECT_FALSE(fs::exists(fs::symlink_status(lavoro)));
    EXPECT_TRUE(fs::exists(fuori / "tenuto.txt"));
    EXPECT_TRUE(fs::exists(fuori / "dentro"));
}

TEST_F(RemovePathTest, ALinkGivenItselfIsRemovedAndItsTargetStays) {
    const fs::path cartella = radice_ / "cartella";
    fs::create_directories(cartella);
    scrivi(cartella / "f.txt");
    fs::create_directory_symlink(cartella, radice_ / "link");
    remove_path(radice_ / "link");
    // symlink_status looks at the link itself. Plain exists follows it, and would also answer
    // false for a link left behind with its target gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(radice_ / "link")));
    EXPECT_TRUE(fs::exists(cartella / "f.txt"));

    scrivi(radice_ / "file.txt");
    remove_path(radice_ / "file.txt");
    EXPECT_FALSE(fs::exists(radice_ / "file.txt"));
    remove_path(radice_ / "assente");  // nothing to do, no failure
}

}  // namespace
}  // namespace velocarta::ingresso
