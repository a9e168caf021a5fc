/*
 * Pins down which command-line arguments and which file URLs are taken as PDFs to open, and the
 * path each one becomes. The single cases stand in tables whose last column is the reason printed
 * on failure, and further checks pass whole lists to see that order is kept and the rest is
 * dropped. The paths are made-up names, since the decision rests on the text alone.
 */
#include "avvio/pdf_paths.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace velocarta::avvio {
namespace {

namespace fs = std::filesystem;

// A view can hold bytes that are not UTF-8, as one row does, and lets the table be constexpr.
struct CasoArgomento {
    std::string_view argomento;
    bool pdf;
    std::string_view perche;
};

TEST(PdfPathsTest, AnArgumentIsAPdfByItsFileName) {
    // Some rows differ by one character: in "..pdf" the extension's dot has a character before it,
    // while in ".pdf" it is the first, which makes the whole a name without extension.
    constexpr CasoArgomento casi[] = {
        {"a.PDF", true, "extension in any case"},
        {"x.PdF", true, "mixed case"},
        {"dir/x.pdf/", true, "a trailing separator is not part of the name"},
        {"dir/x.pdf/.", true, "nor is a trailing dot component"},
        {"a..pdf", true, "a dot before the extension's dot"},
        {"..pdf", true, "the extension's dot is not the first character"},
        {"\xff\xfe.pdf", true, "a name that is not UTF-8 is still a file name"},
        {"/tmp/missing.pdf", true, "the file need not exist"},
        {"-x.pdf", false, "an option"},
        {".pdf", false, "a hidden file's name, no extension"},
        {"dir/.pdf", false, "the same inside a folder"},
        {"x.pdff", false, "a longer extension"},
        {"x.pd", false, "a shorter one"},
        {"x.pdf ", false, "a trailing blank is part of the extension"},
        {"pdf", false, "no dot"},
        {"x.pdf/..", false, "a path ending in .. names no file"},
        {"/", false, "a root alone"},
        {"", false, "nothing"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(is_pdf_argument(caso.argomento), caso.pdf) << caso.perche;
    }
}

TEST(PdfPathsTest, ThePdfArgumentsFollowTheProgramPathAsWritten) {
    // The first entry would pass as a PDF by its name but is skipped as the program path; "-x.pdf"
    // and "note.txt" fall out by the rules above. The rest keep their order, their case and even
    // the trailing separator.
    EXPECT_EQ(pdf_paths_from_args(
                  {"velocarta.pdf", "-x.pdf", "a.PDF", "note.txt", "b.pdf", "dir/x.pdf/"}),
              (std::vector<fs::path>{"a.PDF", "b.pdf", "dir/x.pdf/"}));
    EXPECT_TRUE(pdf_paths_from_args({"velocarta.pdf"}).empty()) << "the program path is skipped";
    // Without even a program path there is nothing to skip, and the result must still be empty.
    EXPECT_TRUE(pdf_paths_from_args({}).empty());
}

// A `percorso` of nullopt means that the URL is left out of the result, not that an error is
// reported.
struct CasoUrl {
    std::string_view url;
    std::optional<std::string_view> percorso;
    std::string_view perche;
};

TEST(PdfPathsTest, FileUrlsBecomeLocalPaths) {
    const CasoUrl casi[] = {
        {"file:///tmp/a.pdf", "/tmp/a.pdf", "no host"},
        {"file://localhost/tmp/a.pdf", "/tmp/a.pdf", "a host is dropped"},
        {"file:///tmp/a%20b.pdf", "/tmp/a b.pdf", "a percent escape for a blank"},
        {"file:///tmp/%C3%A9t%c3%a9.PDF", "/tmp/\xc3\xa9t\xc3\xa9.PDF", "UTF-8 escapes, any case"},
        {"file:///tmp/a%2Epdf", "/tmp/a.pdf", "decoded before the extension is read"},
        {"file:///tmp/100%.pdf", "/tmp/100%.pdf", "a lone percent stays"},
        {"file:///tmp/%zz.pdf", "/tmp/%zz.pdf", "a percent without hex digits stays"},
        {"file:///tmp/a.pdf%2", std::nullopt, "a cut escape stays, so the extension is not pdf"},
        {"file:///tmp/a%00.pdf", std::nullopt, "a zero byte can be in no file name"},
        {"file:///tmp/%FF.pdf", std::nullopt, "not UTF-8"},
        {"file:///tmp/a.txt", std::nullopt, "not a PDF"},
        {"file:///tmp/.pdf", std::nullopt, "a hidden file's name"},
        {"https://example.ch/a.pdf", std::nullopt, "not a file URL"},
        {"FILE:///tmp/a.pdf", std::nullopt, "the prefix is compared as written"},
        {"file:a.pdf", std::nullopt, "no //"},
        {"file://host-only.pdf", std::nullopt, "no path after the host"},
    };
    for (const auto& caso : casi) {
        // One URL at a time, so the result is either empty or exactly one path, and comparing
        // whole vectors also catches a surplus entry.
        const auto percorsi = pdf_paths_from_urls({std::string(caso.url)});
        if (caso.percorso) {
            EXPECT_EQ(percorsi, std::vector<fs::path>{fs::path(*caso.percorso)}) << caso.perche;
        } else {
            EXPECT_TRUE(percorsi.empty()) << caso.perche << ": " << caso.url;
        }
    }
    // The text file in the middle is dropped without stopping the list, and the host "h" is
    // removed from the last URL.
    EXPECT_EQ(pdf_paths_from_urls({"file:///b.pdf", "file:///x.txt", "file://h/a.pdf"}),
              (std::vector<fs::path>{"/b.pdf", "/a.pdf"}))
        << "in their order";
}

}  // namespace
}  // namespace velocarta::avvio
