/*
 * Checks the answer of the info_app command and the licence notices it carries. chiedi_info runs
 * the command with empty arguments and returns the answer as JSON text, whose notices the first
 * test compares with testo_licenze. The other tests search testo_licenze directly for its opening,
 * component names and attributions; what they find holds for the answer too, because the first
 * test keeps the two equal.
 */
#include "lib/info_app.hpp"

#include <gtest/gtest.h>

#include <unicode/utf8.h>

#include <string>

#include "support/richiesta_prova.hpp"

namespace velocarta::lib {
namespace {

// The command runs with no managed states at all. An answer that is not JSON becomes an empty
// string, which then fails the prefix check in the test.
std::string chiedi_info() {
    auto prova = prova::richiesta("info_app", prova::json("{}"));
    runtime::run_request(info_app_command(), runtime::ManagedStates{}, std::move(prova.request));
    return runtime::answer_json(prova::attendi(prova.answer)).value_or("");
}

bool utf8_valido(std::string_view testo) {
    const auto* byte = reinterpret_cast<const std::uint8_t*>(testo.data());
    const auto lunghezza = static_cast<std::int32_t>(testo.size());
    // U8_NEXT moves `i` forward itself, hence the loop without a step. It sets `c` below zero for
    // an ill-formed sequence, including one cut off by the end of the text.
    for (std::int32_t i = 0; i < lunghezza;) {
        UChar32 c = 0;
        U8_NEXT(byte, i, lunghezza, c);
        if (c < 0) return false;
    }
    return true;
}

TEST(InfoAppTest, AnswersVersionPdfiumBuildAndTheNoticesUnchanged) {
    const std::string testo = chiedi_info();
    // Compared as raw text, because the parsed object would not show the order of the keys. ASSERT
    // stops here, before the parser meets a malformed answer.
    ASSERT_TRUE(testo.starts_with(R"({"version":"0.1.0","pdfium":"chromium/7834","licenze":")"))
        << testo.substr(0, 200);
    const auto info = nlohmann::json::parse(testo);
    // Line feeds and non-ASCII text survive the escaping.
    EXPECT_EQ(info.at("licenze").get<std::string>(), testo_licenze());
    EXPECT_EQ(testo, chiedi_info());
}

TEST(InfoAppTest, TheNoticesNameTheirGroupsAndTheComponentsTheProgramIsMadeOf) {
    const std::string_view licenze = testo_licenze();
    EXPECT_TRUE(utf8_valido(licenze));
    for (const char* voce :
         {"Component: PDFium\n", "Component: ONNX Runtime\n", "Component: libfmt9\n",
          "Component: libicu72\n", "Component: libqpdf29\n", "Component: nlohmann-json3-dev\n",
          "Component: libstdc++6\n", "Component: FreeType\n", "Component: tesseract-ocr\n",
          // The web interface's package and fonts, with the licence files they ship.
          "Component: svelte\n", "Component: Archivo\n", "Component: IBM Plex Mono\n",
          "frontend/node_modules/svelte/LICENSE.md", "SIL OPEN FONT LICENSE Version 1.1",
          "Source: Federal Office of Topography swisstopo", "Text: Apache-2.0\n"}) {
        EXPECT_NE(licenze.find(voce), std::string_view::npos) << voce;
    }
}

// The user reads first what the text is, in the language of the licences it carries; nothing
// about how the build made it.
TEST(InfoAppTest, TheNoticesOpenWithWhatTheyAre) {
    const std::string_view licenze = testo_licenze();
    EXPECT_EQ(licenze.substr(0, licenze.find('\n')),
              "Velocarta: licence notices of the components it is made of");
    // The title must be followed by one empty line. If the text had no line feed at all, find
    // would give npos and this substr would throw std::out_of_range.
    EXPECT_TRUE(licenze.substr(licenze.find('\n')).starts_with("\n\nComponents by group:\n"))
        << licenze.substr(0, 200);
    // The test is reversed here: finding one of these words is the failure.
    for (const char* nota : {"genera-licenze", "modificarlo", "Componente:"}) {
        EXPECT_EQ(licenze.find(nota), std::string_view::npos) << nota;
    }
}

TEST(InfoAppTest, TheNoticesCarryEveryAttributionThePublicDataAsksFor) {
    // As data/FONTI.md names them, accents and all.
    const std::string_view licenze = testo_licenze();
    // Accented letters are spelt as UTF-8 bytes, so the encoding of the source plays no part. One
    // literal is split before "dition" because the d would be read as part of \xA9. The
    // BerlinOnline text contains a line feed and four spaces, so wrapping the notices differently
    // breaks the match.
    for (const char* attribuzione : {
             "Source: Federal Office of Topography swisstopo",
             "Bundesamt f\xC3\xBCr Statistik (BFS), STATPOP",
             "Source: Insee, Fichier des pr\xC3\xA9noms, \xC3\xA9"
             "dition 2022",
             "Fonte: Istat, Contanomi",
             "Berliner Landesamt f\xC3\xBCr B\xC3\xBCrger- und Ordnungsangelegenheiten (LABO) / "
             "BerlinOnline\n    Stadtportal GmbH & Co. KG",
             "https://github.com/berlinonline/haeufige-vornamen-berlin",
             "Stadt K\xC3\xB6ln, Offene Daten K\xC3\xB6ln",
         }) {
        EXPECT_NE(licenze.find(attribuzione), std::string_view::npos) << attribuzione;
    }
}

}  // namespace
}  // namespace velocarta::lib
