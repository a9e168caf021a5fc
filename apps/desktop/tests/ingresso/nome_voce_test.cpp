/*
 * Checks the rules that read a ZIP entry's name: whether it is refused as dangerous, how it is
 * shown, what its base name is, and whether it is a folder or junk. Apart from the danger check,
 * these rules depend on which characters separate folders, and that choice comes from the system
 * the archive says it was made on. The tables therefore give the same name under both readings.
 */
#include "ingresso/nome_voce.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>

namespace velocarta::ingresso {
namespace {

using namespace std::string_literals;

TEST(DangerousEntryName, RefusesWhatCouldLeaveTheFolderOrNameADevice) {
    // A ".." counts only as a whole component, so "..a/b.pdf" and "a..b.pdf" pass while "docs\\.."
    // does not, and both slashes part components here whatever system made the archive. The s
    // suffix keeps the NUL and what follows it; a plain literal would end at "a".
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

TEST(NomeVoce, OriginBaseNameFoldersAndJunkBySeparatorsOfTheMaker) {
    using enum Separatori;
    struct Caso {
        std::string nome;
        Separatori separatori;
        std::string origine;
        std::string_view nome_base;
        bool cartella;
        bool residuo;
        std::string_view perche;
    };
    // With both separators "docs\\" is a folder shown as "docs/" and has an empty base name; with
    // the slash alone the same bytes are a file whose base name is all of "docs\\". Junk follows
    // the same split, since it is looked for in components.
    const Caso casi[] = {
        {"docs\\a.pdf", barra_e_rovescia, "Archive.zip \u203A docs/a.pdf", "a.pdf", false, false,
         "made on Windows: a folder"},
        {"Akte a\\b.pdf", barra, "Archive.zip \u203A Akte a\\b.pdf", "Akte a\\b.pdf", false, false,
         "made on Unix: a letter"},
        {"docs\\sub/a.pdf", barra_e_rovescia, "Archive.zip \u203A docs/sub/a.pdf", "a.pdf", false,
         false, "both kinds"},
        {"docs\\sub/a.pdf", barra, "Archive.zip \u203A docs\\sub/a.pdf", "a.pdf", false, false,
         "only the slash parts it on Unix"},
        {"a.pdf", barra, "Archive.zip \u203A a.pdf", "a.pdf", false, false, "no folder"},
        {"docs/", barra, "Archive.zip \u203A docs/", "", true, false, "a folder"},
        {"docs\\", barra_e_rovescia, "Archive.zip \u203A docs/", "", true, false,
         "a Windows folder"},
        {"docs\\", barra, "Archive.zip \u203A docs\\", "docs\\", false, false,
         "a Unix file named with a backslash"},
        {"__MACOSX/._a.pdf", barra, "Archive.zip \u203A __MACOSX/._a.pdf", "._a.pdf", false, true,
         "junk"},
        {"docs\\.DS_Store", barra_e_rovescia, "Archive.zip \u203A docs/.DS_Store", ".DS_Store",
         false, true, "junk in a Windows folder"},
        {"docs\\.DS_Store", barra, "Archive.zip \u203A docs\\.DS_Store", "docs\\.DS_Store", false,
         false, "on Unix a name of its own"},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(origine_voce("Archive.zip", caso.nome, caso.separatori), caso.origine)
            << caso.perche;
        EXPECT_EQ(nome_base_voce(caso.nome, caso.separatori), caso.nome_base) << caso.perche;
        EXPECT_EQ(voce_cartella(caso.nome, caso.separatori), caso.cartella) << caso.perche;
        EXPECT_EQ(voce_residua(caso.nome, caso.separatori), caso.residuo) << caso.perche;
    }
    // The maker's system picks the reading: Unix and OS X part names at the slash only, DOS and
    // NTFS at the backslash too.
    EXPECT_EQ(separatori_di(ZIP_OPSYS_UNIX), barra);
    EXPECT_EQ(separatori_di(ZIP_OPSYS_OS_X), barra);
    EXPECT_EQ(separatori_di(ZIP_OPSYS_DOS), barra_e_rovescia);
    EXPECT_EQ(separatori_di(ZIP_OPSYS_WINDOWS_NTFS), barra_e_rovescia);
}

}  // namespace
}  // namespace velocarta::ingresso
