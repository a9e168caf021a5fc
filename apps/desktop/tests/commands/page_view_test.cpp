/*
 * Checks what render_page and page_words return for a page: the binary image, the JSON word list
 * and the refusals. Fixture PDFs are registered straight into the session state and then addressed
 * by id. The rendering tests decode the eight-byte header and the RGB bytes by hand. The word
 * tests put OCR words into a session and check how they are split, grouped into lines and combined
 * with the page's text layer. Word coordinates count down from the top of the page, while the
 * fixtures draw in PDF space, which counts up from the bottom.
 */
#include "commands/page_view.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "commands/comandi_prova.hpp"

namespace velocarta::commands {
namespace {

using prova::con_documento;
using prova::errore;
using prova::errore_di;
using prova::json_di;

// The pointer leads into the answer, so the caller must keep the answer in a variable while using
// it. For another kind of answer the failure is recorded with its JSON text and null is returned,
// which callers must check.
const std::vector<std::uint8_t>* byte_di(const runtime::Answer& answer) {
    const auto* bytes = std::get_if<runtime::BytesAnswer>(&answer);
    EXPECT_NE(bytes, nullptr) << runtime::answer_json(answer).value_or("");
    return bytes == nullptr ? nullptr : &bytes->bytes;
}

// Each byte is widened before its shift, since a byte of 128 or more moved by 24 bits would not
// fit a signed int. The bytes 88, 2, 0, 0 give 88 + 2 × 256 = 600. at() throws if the answer is
// shorter than the header.
std::uint32_t u32_le(const std::vector<std::uint8_t>& bytes, std::size_t da) {
    return std::uint32_t{bytes.at(da)} | std::uint32_t{bytes.at(da + 1)} << 8 |
           std::uint32_t{bytes.at(da + 2)} << 16 | std::uint32_t{bytes.at(da + 3)} << 24;
}

class PageViewTest : public ::testing::Test {
  protected:
    // Registers the PDF without going through an opening command, so these tests do not depend on
    // dialogs or passwords. An empty pair of braces in the list is one page with the fixture's
    // defaults.
    testo::Uuid apri(const std::vector<fixture::PaginaFixture>& pagine) {
        return prova::registra_pdf(*comandi.stato, cartella, "pagine.pdf",
                                   fixture::pdf_semplice(pagine));
    }

    fixture::CartellaTemporanea cartella;
    prova::Comandi comandi;
};

TEST_F(PageViewTest, AResolutionOutsideTheRangeIsRefusedForAnyDocument) {
    const auto aperto = apri({{}});
    // 71 and 1201 lie just outside the two limits, and 0 would give an image without pixels.
    for (const std::uint32_t dpi : {0U, 71U, 1201U}) {
        const std::string messaggio =
            "risoluzione non valida: " + std::to_string(dpi) + " dpi (ammesso 72-1200)";
        // The second id belongs to no session, yet the resolution error is expected for it as
        // well: the range is checked before the document is looked up.
        for (const auto& id : {aperto, testo::nuovo_uuid_v4()}) {
            const auto payload = con_documento(id, R"("page":0,"dpi":)" + std::to_string(dpi));
            EXPECT_EQ(errore_di(comandi.chiama("render_page", payload)),
                      errore(messaggio, "parametro", "dpi_non_valido"))
                << dpi;
        }
    }
    // With 72, the lowest resolution allowed, the same kind of unknown id gets past the range
    // check and now fails on the document.
    EXPECT_EQ(errore_di(comandi.chiama(
                  "render_page", con_documento(testo::nuovo_uuid_v4(), R"("page":0,"dpi":72)"))),
              errore("documento non aperto", "sessione", "documento_sconosciuto"));
}

TEST_F(PageViewTest, KeysAreReadInOrderAndTheFirstUnreadableOneIsNamed) {
    // A real id is needed so that the second and third cases get past documentId and fail on page.
    const std::string id = testo::testo_uuid(apri({{}}));
    struct Caso {
        const char* comando;
        std::string payload;
        const char* atteso;
    };
    // In the second case both page and dpi are unreadable, but just page is named, because reading
    // stops at the first failure. The first case has a good page and dpi and still fails on the
    // missing id.
    const Caso casi[] = {
        {"render_page", R"({"page":0,"dpi":72})",
         "invalid args `documentId` for command `render_page`: command render_page missing "
         "required key documentId"},
        {"render_page", R"({"documentId":")" + id + R"(","page":-1,"dpi":"x"})",
         "invalid args `page` for command `render_page`: invalid value: integer `-1`, expected "
         "u32"},
        {"page_words", R"({"documentId":")" + id + R"("})",
         "invalid args `page` for command `page_words`: command page_words missing required key "
         "page"},
    };
    for (const auto& caso : casi) {
        // Unreadable arguments give a plain text failure, not the structured error with category
        // and code that errore_di reads.
        EXPECT_EQ(prova::testo_fallimento(comandi.chiama(caso.comando, caso.payload)), caso.atteso);
    }
}

TEST_F(PageViewTest, ThePageComesAsItsSizeThenItsRgbRows) {
    // 36 × 18 points: 36 × 18 pixels at 72 dpi, 600 × 300 at 1200; a black square at the bottom
    // left.
    fixture::PaginaFixture pagina;
    pagina.larghezza = 36;
    pagina.altezza = 18;
    // Sets the fill to black and fills a 9 by 9 point square at the origin, which in PDF is the
    // bottom left corner.
    pagina.contenuto = "0 g 0 0 9 9 re f";
    const auto id = apri({pagina});
    struct Caso {
        std::uint32_t dpi, larghezza, altezza;
    };
    // These are the two ends of the permitted range, so both limits are shown to be accepted.
    for (const Caso caso : {Caso{72, 36, 18}, Caso{1200, 600, 300}}) {
        const auto risposta = comandi.chiama(
            "render_page", con_documento(id, R"("page":0,"dpi":)" + std::to_string(caso.dpi)));
        const auto* bytes = byte_di(risposta);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(u32_le(*bytes, 0), caso.larghezza);
        EXPECT_EQ(u32_le(*bytes, 4), caso.altezza);
        // The rows follow one another without padding: at 72 dpi that is 8 + 3 × 36 × 18 = 1952
        // bytes. The size must be asserted here, because the lambda below indexes without a bounds
        // check.
        ASSERT_EQ(bytes->size(), 8 + 3 * std::size_t{caso.larghezza} * caso.altezza);
        const auto rgb = [&](std::uint32_t x, std::uint32_t y) {
            // Rows run from the top, three bytes a pixel. At 72 dpi the first sample is x = 36 / 8
            // = 4, y = 18 × 3 / 4 = 13, so i = 8 + 3 × (13 × 36 + 4) = 1424. The square covers
            // columns 0 to 8 and rows 9 to 17, so the sample falls well inside it.
            const std::size_t i = 8 + 3 * (std::size_t{y} * caso.larghezza + x);
            return std::array<std::uint8_t, 3>{(*bytes)[i], (*bytes)[i + 1], (*bytes)[i + 2]};
        };
        // The square lies in the lower half of the page's user space, which is displayed lower.
        EXPECT_EQ(rgb(caso.larghezza / 8, caso.altezza * 3 / 4),
                  (std::array<std::uint8_t, 3>{0, 0, 0}));
        // The opposite corner has nothing drawn on it and must come out as white paper.
        EXPECT_EQ(rgb(caso.larghezza - 1, 0), (std::array<std::uint8_t, 3>{255, 255, 255}));
    }
}

TEST_F(PageViewTest, APageOutsideTheDocumentIsNamedWithTheCount) {
    // Pages count from 0, so index 2 is the first one beyond a document of two pages.
    const auto id = apri({{}, {}});
    const auto atteso = state::command_error_from_pdf(pdf::page_index_error(2, 2));
    EXPECT_EQ(atteso.params.at("count"), "2");
    EXPECT_EQ(errore_di(comandi.chiama("render_page", con_documento(id, R"("page":2,"dpi":150)"))),
              atteso);
    // Both commands must report the same error, parameters included, so the caller can treat a bad
    // page alike for image and words.
    EXPECT_EQ(errore_di(comandi.chiama("page_words", con_documento(id, R"("page":2)"))), atteso);
}

TEST_F(PageViewTest, APageTooLargeForTheRenderCapIsARenderFailure) {
    // 14,400 points square at 1200 dpi is 240,000 pixels a side, far above 2^28 pixels in all.
    fixture::PaginaFixture pagina;
    pagina.larghezza = 14400;
    pagina.altezza = 14400;
    const auto id = apri({pagina});
    const auto errore =
        errore_di(comandi.chiama("render_page", con_documento(id, R"("page":0,"dpi":1200)")));
    // The resolution is permitted and the page exists, so neither of those checks refuses the
    // request. The failure comes from rendering and belongs to "motore", not to "parametro".
    EXPECT_EQ(errore.category, "motore");
    EXPECT_EQ(errore.code, "render_fallito");
}

TEST(RenderPageAnswerLength, IsWorkedOutIn64Bits) {
    // 65,536² × 3 is 0 in 32 bits: a header promising 8 bytes for four billion pixels.
    EXPECT_EQ(render_page_answer_length({65536, 65536}), 8 + 3 * (std::uint64_t{1} << 32));
    // Two pixels take 8 + 3 × 2 = 14 bytes. A size of zero still counts the header, 8 bytes.
    EXPECT_EQ(render_page_answer_length({2, 1}), 14U);
    EXPECT_EQ(render_page_answer_length({0, 0}), 8U);
}

// Builds an OCR word; fields not named here keep their defaults. pezzi holds one box for each part
// of the text between spaces. Left empty, the parts have no boxes of their own and share riquadro.
testo::ParolaPagina parola(std::string testo, testo::DocumentRect riquadro, bool visibile = true,
                           std::vector<testo::DocumentRect> pezzi = {}) {
    testo::ParolaPagina p;
    p.testo = std::move(testo);
    p.riquadro = riquadro;
    p.riquadri_pezzi = std::move(pezzi);
    p.visibile = visibile;
    return p;
}

TEST_F(PageViewTest, WordsComeAsPiecesLineByLineWithTheirLinesVisibility) {
    // A scan not analysed yet has no words; the analysis then stores the words OCR read. The
    // hidden word at the far left of the last row is a line of its own, cut off by the gap.
    const auto id = apri({{}});
    EXPECT_EQ(runtime::answer_json(comandi.chiama("page_words", con_documento(id, R"("page":0)"))),
              "[]");
    prova::con_sessione(*comandi.stato, id, [](state::DocumentSession& sessione) {
        // The entries are stored out of reading order on purpose, under page index 0. "Via Roma"
        // brings a box for each part, "Mario Rossi" does not, and the entry made of spaces must
        // vanish from the answer.
        sessione.ocr_words[0] = {
            parola("Via Roma", {300, 200, 360, 210}, true,
                   {{300, 200, 320, 210}, {325, 200, 360, 210}}),
            parola("Mario Rossi", {100, 100, 160, 110}),
            parola("nascosto", {165, 100, 200, 110}, false),
            parola("   ", {100, 150, 160, 160}),
            parola("celato", {100, 200, 140, 210}, false),
        };
    });
    // "Mario" and "Rossi" both carry the full box from 100 to 160. "nascosto" starts 5 points
    // after them, joins their line and is reported visible although it was stored hidden. "celato"
    // ends at 140, 160 points before "Via", so it stays a separate line and keeps its false.
    EXPECT_EQ(json_di(comandi.chiama("page_words", con_documento(id, R"("page":0)"))),
              nlohmann::json::parse(R"([
        {"text":"Mario","x0":100.0,"y0":100.0,"x1":160.0,"y1":110.0,"visible":true,"second_reading":false},
        {"text":"Rossi","x0":100.0,"y0":100.0,"x1":160.0,"y1":110.0,"visible":true,"second_reading":false},
        {"text":"nascosto","x0":165.0,"y0":100.0,"x1":200.0,"y1":110.0,"visible":true,"second_reading":false},
        {"text":"celato","x0":100.0,"y0":200.0,"x1":140.0,"y1":210.0,"visible":false,"second_reading":false},
        {"text":"Via","x0":300.0,"y0":200.0,"x1":320.0,"y1":210.0,"visible":true,"second_reading":false},
        {"text":"Roma","x0":325.0,"y0":200.0,"x1":360.0,"y1":210.0,"visible":true,"second_reading":false}
    ])"));
}

TEST_F(PageViewTest, TheTextLayerComesBeforeTheWordsReadByOcr) {
    fixture::PaginaFixture pagina;
    pagina.contenuto = fixture::testo_in(72, 700, "Ricorso");
    const auto id = apri({pagina});
    prova::con_sessione(*comandi.stato, id, [](state::DocumentSession& sessione) {
        // Top 50 puts the stamp far above "Ricorso", whose baseline at 700 is 842 - 700 = 142
        // points from the top. Position decides the order here, not which source a word came from.
        sessione.ocr_words[0] = {parola("Timbro", {72, 50, 120, 62})};
    });
    const auto parole = json_di(comandi.chiama("page_words", con_documento(id, R"("page":0)")));
    ASSERT_EQ(parole.size(), 2U);
    EXPECT_EQ(parole[0]["text"], "Timbro") << "higher on the page";
    EXPECT_EQ(parole[1]["text"], "Ricorso");
    // The lower edge should sit near the baseline, measured from the top. The tolerance leaves
    // room for the font's own box around the letters.
    EXPECT_NEAR(parole[1]["y1"].get<double>(), 842 - 700, 3.0);
}

TEST_F(PageViewTest, OcrWordsOfALineTheTextLayerAlsoGivesAreItsSecondReading) {
    // One line of the text layer, written as one kerned run, which OCR read again in its own
    // spelling; a stamp that only OCR read, on a line of its own at the same height.
    fixture::PaginaFixture pagina;
    pagina.contenuto = fixture::testo_tj(72, 700, "nach Art. 13 Abs. 2");
    const auto id = apri({pagina});
    prova::con_sessione(*comandi.stato, id, [](state::DocumentSession& sessione) {
        // The OCR line spans 132 to 143, around the text layer's baseline at 142, and starts 0.4
        // points to its right. It reads 18 where the text has 13, so the match has to rest on
        // position, not on equal text. The stamp begins 220 points after that line ends and has no
        // counterpart in the text layer.
        sessione.ocr_words[0] = {
            parola("nach Art. 18 Abs. 2", {72.4, 132, 180, 143}, true,
                   {{72.4, 132, 98, 143},
                    {102, 132, 120, 143},
                    {124, 132, 137, 143},
                    {141, 132, 164, 143},
                    {168, 132, 180, 143}}),
            parola("EINGANG", {400, 132, 460, 143}),
        };
    });
    const auto parole = json_di(comandi.chiama("page_words", con_documento(id, R"("page":0)")));
    // Text and flag are enough here: the list shows the order, and the flag shows which reading a
    // word belongs to. "EINGANG" comes from OCR too but stays false, because no text layer line
    // repeats it.
    std::vector<std::pair<std::string, bool>> letture;
    for (const auto& p : parole) letture.emplace_back(p["text"], p["second_reading"]);
    // Lines from the top (the stamp's centre is a hair higher), the words of a line by their left
    // edges: the two readings of one line are one line.
    EXPECT_EQ(letture, (std::vector<std::pair<std::string, bool>>{
                           {"EINGANG", false},
                           {"nach", true},
                           {"Art.", true},
                           {"18", true},
                           {"Abs.", true},
                           {"2", true},
                           {"nach", false},
                           {"Art.", false},
                           {"13", false},
                           {"Abs.", false},
                           {"2", false},
                       }))
        << parole;
}

TEST_F(PageViewTest, TheViewerReceivesEveryLetterALigatureStandsFor) {
    // One line in a font set with ligatures, ff and ffi each one glyph of several letters.
    fixture::PaginaFixture pagina;
    // A reader that took one letter for one glyph would lose letters, giving for example "Stefen".
    // The address also has an ff, and it must stay one word despite its dots and its @ sign.
    pagina.contenuto =
        fixture::testo_tj_legature(72, 700, "Steffen Hoffmann max.hoffmann@example.ch official");
    const auto id = apri({pagina});
    const auto parole = json_di(comandi.chiama("page_words", con_documento(id, R"("page":0)")));
    // Comparing the complete list checks the splitting at spaces as well as the letters.
    std::vector<std::string> testi;
    for (const auto& p : parole) testi.push_back(p["text"]);
    EXPECT_EQ(testi, (std::vector<std::string>{"Steffen", "Hoffmann", "max.hoffmann@example.ch",
                                               "official"}))
        << parole;
}

}  // namespace
}  // namespace velocarta::commands
