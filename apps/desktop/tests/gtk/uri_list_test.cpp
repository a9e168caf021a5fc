/*
 * Checks the reading of dropped files: path_from_file_uri turns one URI into a local path or
 * nothing, and paths_from_uri_list applies such a rule line by line, keeping the order and passing
 * over what gives no path.
 */
#include "gtk/uri_list.hpp"

#include <gtest/gtest.h>

namespace velocarta::gtk {
namespace {

using Path = std::optional<std::filesystem::path>;

TEST(PathFromFileUri, KeepsOnlyLocalFileUris) {
    struct Caso {
        std::string_view uri;
        Path path;
        const char* perche;
    };
    // Escapes are decoded to bytes, and the query and fragment are cut off. A broken escape
    // refuses the whole URI: in "100%.pdf" the two characters after the percent sign are no hex
    // digits. The expected Dübendorf path is split in two literals because the "be" after \xBC
    // would be read as more hex digits.
    const Caso casi[] = {
        {"file:///home/a/atto.pdf", Path("/home/a/atto.pdf"), "plain local file"},
        {"file://localhost/home/a/atto.pdf", Path("/home/a/atto.pdf"), "localhost is this machine"},
        {"FILE://LocalHost/x.pdf", Path("/x.pdf"), "scheme and host in any case"},
        {"file:///home/a/Atto%20del%20giudice.pdf", Path("/home/a/Atto del giudice.pdf"),
         "escaped blank"},
        {"file:///home/a/D%C3%BCbendorf.pdf",
         Path("/home/a/D\xC3\xBC"
              "bendorf.pdf"),
         "escaped UTF-8 bytes"},
        {"file:///a/b%2fc.pdf", Path("/a/b/c.pdf"), "escaped slash, lower-case hex"},
        {"file:///a/x.pdf?versione=2#p1", Path("/a/x.pdf"), "query and fragment are no name"},
        {"file://server/share/x.pdf", std::nullopt, "a file on another machine"},
        {"file://localhost.example/x.pdf", std::nullopt, "a host that only starts as localhost"},
        {"https://example.org/x.pdf", std::nullopt, "not a file URI"},
        {"file:x.pdf", std::nullopt, "no authority"},
        {"file://", std::nullopt, "no path"},
        {"file:///a/100%.pdf", std::nullopt, "broken escape"},
        {"file:///a/x%2", std::nullopt, "escape cut short at the end"},
        {"file:///a/x%00.pdf", std::nullopt, "escaped NUL"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.perche);
        EXPECT_EQ(path_from_file_uri(caso.uri), caso.path);
    }
}

TEST(PathsFromUriList, ReadsEachLineSkippingCommentsAndOtherUris) {
    // Line ends are mixed on purpose, CRLF and a bare LF, and the last line has none. The comment,
    // the blank line and the https address leave no empty entries behind.
    const std::string_view elenco =
        "# dropped by the file manager\r\n"
        "file:///home/a/uno.pdf\r\n"
        "\r\n"
        "https://example.org/due.pdf\r\n"
        "file:///home/a/tre%20bis.pdf\n"
        "file:///home/a/quattro.pdf";
    EXPECT_EQ(paths_from_uri_list(elenco),
              (std::vector<std::filesystem::path>{"/home/a/uno.pdf", "/home/a/tre bis.pdf",
                                                  "/home/a/quattro.pdf"}));
    EXPECT_TRUE(paths_from_uri_list("").empty());
}

}  // namespace
}  // namespace velocarta::gtk
