#include "ingresso/nome_voce.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velocarta::ingresso {
namespace {

using namespace std::string_literals;

TEST(DangerousEntryName, RefusesWhatCouldLeaveTheFolderOrNameADevice) {
    const std::pair<std::string, bool> casi[] = {
        {"docs/a.pdf", false}, {"a..b.pdf", false},    {"..a/b.pdf", false},
        {"../evil.pdf", true}, {"..\\evil.pdf", true}, {"docs/../../x.pdf", true},
        {"docs\\..", true},    {"/etc/x.pdf", true},   {"\\server\\x.pdf", true},
        {"C:x.pdf", true},     {"docs/a:b.pdf", true}, {"a\0b.pdf"s, true},
    };
    for (const auto& [nome, pericoloso] : casi) {
        EXPECT_EQ(dangerous_entry_name(nome), pericoloso) << nome;
    }
}

TEST(NomeVoce, OriginBaseNameFoldersAndJunk) {
    EXPECT_EQ(origine_voce("Archive.zip", "docs\\a.pdf"), "Archive.zip \u203A docs/a.pdf");
    EXPECT_EQ(nome_base_voce("docs\\sub/a.pdf"), "a.pdf");
    EXPECT_EQ(nome_base_voce("a.pdf"), "a.pdf");
    EXPECT_TRUE(voce_cartella("docs/"));
    EXPECT_TRUE(voce_cartella("docs\\"));
    EXPECT_FALSE(voce_cartella("docs"));
    EXPECT_TRUE(voce_residua("__MACOSX/._a.pdf"));
    EXPECT_TRUE(voce_residua("docs\\.DS_Store"));
    EXPECT_FALSE(voce_residua("docs/a.pdf"));
}

}  // namespace
}  // namespace velocarta::ingresso
