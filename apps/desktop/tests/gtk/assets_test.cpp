/*
 * Follows the page's embedded files from their compressed table to the answer for a request, then
 * checks the shell context that opens and protects the page. decompress_assets turns the table
 * into an AssetTable or an error text, and find_asset looks a request path up in it with fallbacks
 * that end at /index.html. Because of that last fallback a table without the page is refused, and
 * a test for a missing file has to compare the path it got back. The shell tests cover the
 * window's settings, the policy text and the test of the app's own origin.
 */
#include "gtk/assets.hpp"

#include <regex>
#include <string>

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include "gtk/shell_context.hpp"

namespace velocarta::gtk {
namespace {

std::string testo(const Asset& asset) {
    return {asset.bytes.begin(), asset.bytes.end()};
}

// The path serves as the content too, so an entry needs nothing but its name. It is copied into
// the first field, not moved, because the later initialisers still read it.
Asset riga(std::string path) {
    return Asset{path, content_type_for(path), std::vector<std::uint8_t>(path.begin(), path.end())};
}

TEST(EmbeddedAssets, TheBuiltPageAndEverythingItNamesAreThere) {
    const auto tabella = decompress_assets(embedded_assets());
    ASSERT_TRUE(tabella) << tabella.error();
    const Asset& pagina = find_asset(*tabella, "/index.html");
    EXPECT_EQ(pagina.path, "/index.html");
    EXPECT_EQ(pagina.content_type, "text/html");
    const std::string html = testo(pagina);
    EXPECT_NE(html.find("id=\"root\""), std::string::npos);

    // The second group captures the address, and just those that start with a slash match. The raw
    // string needs its own delimiter because the pattern itself holds a parenthesis followed by a
    // quote, which would end a plain one.
    const std::regex riferimento(R"re((src|href)="(/[^"]+)")re");
    int trovati = 0;
    for (std::sregex_iterator it(html.begin(), html.end(), riferimento), end; it != end; ++it) {
        const std::string path = (*it)[2];
        SCOPED_TRACE(path);
        // A file missing from the table would come back as /index.html and not as an error, so the
        // returned path is what shows the gap.
        EXPECT_EQ(find_asset(*tabella, path).path, path);
        ++trovati;
    }
    EXPECT_GE(trovati, 2) << "the page loads its script and its style sheet";
}

TEST(EmbeddedAssets, ADamagedAssetFailsInsteadOfServingGarbage) {
    const std::uint8_t rotto[] = {0x1b, 0xff, 0x00, 0x42};
    // The last field is the length the asset should have once decompressed. The error text must
    // carry the asset's path.
    const EmbeddedAsset tabella[] = {{"/index.html", rotto, 393}};
    const auto esito = decompress_assets(tabella);
    ASSERT_FALSE(esito);
    EXPECT_EQ(esito.error(), "the embedded asset /index.html does not decompress");
}

// The style sheet is compressed properly here, so that the missing page is the one reason left for
// the refusal.
TEST(EmbeddedAssets, ATableWithoutThePageIsRefused) {
    const std::string css = "body{}";
    std::vector<std::uint8_t> compresso(BrotliEncoderMaxCompressedSize(css.size()));
    // Holds the buffer's capacity going in and the number of bytes written coming out. The table
    // entry below takes that many bytes, not the whole buffer.
    std::size_t lunghezza = compresso.size();
    ASSERT_TRUE(BrotliEncoderCompress(
        BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_DEFAULT_MODE, css.size(),
        reinterpret_cast<const std::uint8_t*>(css.data()), &lunghezza, compresso.data()));
    const EmbeddedAsset tabella[] = {{"/assets/a.css", {compresso.data(), lunghezza}, css.size()}};
    const auto esito = decompress_assets(tabella);
    ASSERT_FALSE(esito);
    EXPECT_EQ(esito.error(), "the embedded assets hold no /index.html");
}

TEST(FindAsset, FallsBackToHtmlThenIndexThenThePage) {
    // /guida has both an .html file and a folder index, which shows that the first wins; /aiuto
    // has the folder index alone.
    const AssetTable tabella{{riga("/index.html"), riga("/guida.html"), riga("/guida/index.html"),
                              riga("/aiuto/index.html"), riga("/assets/index-x.js")}};
    struct Caso {
        std::string_view richiesta;
        std::string_view servito;
        const char* perche;
    };
    const Caso casi[] = {
        {"/assets/index-x.js", "/assets/index-x.js", "a file of the table"},
        {"/assets/index-x.js?v=2", "/assets/index-x.js", "a query is ignored"},
        {"/guida", "/guida.html", ".html appended first"},
        {"/aiuto", "/aiuto/index.html", "then /index.html appended"},
        {"/aiuto/", "/aiuto/index.html", "a trailing slash"},
        {"/", "/index.html", "the root"},
        {"", "/index.html", "no path at all"},
        {"/documento/3/pagina", "/index.html", "a page address naming no file"},
        {"/assets/manca.js", "/index.html", "a missing file is answered with the page"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.perche);
        EXPECT_EQ(find_asset(tabella, caso.richiesta).path, caso.servito);
    }
}

TEST(ContentType, FollowsTheExtension) {
    struct Caso {
        std::string_view path;
        std::string_view tipo;
    };
    // The last row has its dot in a folder's name: the extension is looked for in the last part of
    // the path, so "d/senza" is not taken for one.
    const Caso casi[] = {
        {"/index.html", "text/html"},
        {"/assets/index-FpPT1WKT.js", "text/javascript"},
        {"/assets/index-BfBDnYQ7.css", "text/css"},
        {"/assets/Archivo-Variable-DE4PpeND.woff2", "font/woff2"},
        {"/assets/logo.svg", "image/svg+xml"},
        {"/assets/senza-estensione", "application/octet-stream"},
        {"/assets.d/senza", "application/octet-stream"},
    };
    for (const Caso& caso : casi) EXPECT_EQ(content_type_for(caso.path), caso.tipo) << caso.path;
}

TEST(ShellContext, HoldsTheProgramsIdentityWindowAndPolicy) {
    const auto contesto = build_context();
    ASSERT_TRUE(contesto) << contesto.error();
    EXPECT_EQ(contesto->identity.product_name, "Velocarta");
    EXPECT_EQ(contesto->identity.version, "0.1.0");
    EXPECT_EQ(contesto->identity.identifier, "ch.velocarta.desktop");
    EXPECT_EQ(contesto->window.label, "main");
    EXPECT_EQ(contesto->window.title, "Velocarta");
    EXPECT_EQ(std::pair(contesto->window.width, contesto->window.height), std::pair(1280, 680));
    EXPECT_EQ(std::pair(contesto->window.min_width, contesto->window.min_height),
              std::pair(640, 540));
    EXPECT_EQ(page_uri(*contesto), "velocarta://app/index.html");
    // With no hashes the policy has no script-src, and scripts fall under default-src 'self'.
    EXPECT_TRUE(contesto->script_hashes.empty());
    EXPECT_EQ(content_security_policy(*contesto),
              "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self'; "
              "object-src 'none'; base-uri 'none'; frame-src 'none'");
    // The window's icon is the package's 32 × 32 PNG.
    ASSERT_GE(contesto->window_icon_png.size(), 24U);
    // The size check above also keeps begin() + 8 inside the vector.
    EXPECT_EQ(std::string(contesto->window_icon_png.begin(), contesto->window_icon_png.begin() + 8),
              "\x89PNG\r\n\x1a\n");
}

TEST(ShellContext, ScriptHashesWouldJoinThePolicy) {
    ShellContext contesto;
    // The hash brings its own single quotes, since the policy takes it over as it stands.
    contesto.script_hashes = {"'sha256-abc='"};
    EXPECT_EQ(content_security_policy(contesto),
              std::string(CONTENT_SECURITY_POLICY) + "; script-src 'self' 'sha256-abc='");
}

TEST(IsAppUri, OnlyTheAppsOwnOrigin) {
    EXPECT_TRUE(is_app_uri("velocarta://app/index.html"));
    EXPECT_TRUE(is_app_uri("velocarta://app"));
    EXPECT_TRUE(is_app_uri("velocarta://app?x"));
    EXPECT_FALSE(is_app_uri("velocarta://app.evil/index.html"));
    EXPECT_FALSE(is_app_uri("velocarta://application/"));
    EXPECT_FALSE(is_app_uri("velocarta://app:8080/"));
    EXPECT_FALSE(is_app_uri("velocarta://app@evil/"));
    EXPECT_FALSE(is_app_uri("file:///etc/passwd"));
    EXPECT_FALSE(is_app_uri("https://app/"));
    EXPECT_FALSE(is_app_uri("about:blank"));
}

}  // namespace
}  // namespace velocarta::gtk
