/*
 * Checks how a command's arguments are read from the payload and what is answered when one cannot
 * be. Some tests run a whole command through run_request and look at the answer; others call
 * read_argument for one key, or Reader for one value, without a command around it. A Reader gives
 * the bare reason, such as a wrong type, and the layers above put the key and the command name in
 * front of it. Messages are compared word for word, so a change of wording in any layer fails
 * here.
 */
#include "runtime/arguments.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/command.hpp"
#include "support/richiesta_prova.hpp"
#include "testo/uuid.hpp"

namespace velocarta::runtime {
namespace {

using prova::json;

// Malformed text throws here, before any reader sees it, so the cases must be valid JSON even when
// the value is wrong.
nlohmann::json valore(std::string_view testo) {
    return nlohmann::json::parse(testo);
}

const testo::Uuid ID = *testo::leggi_uuid("0a1b2c3d-4e5f-4a6b-8c7d-8e9f00112233");

// A command with render_page's arguments whose body reports what it read.
CommandDefinition tre_argomenti() {
    // The order of the Arg list is both the order of reading and the order of the body's
    // parameters. The command asks for no state, which lets the tests run it with an empty
    // ManagedStates.
    return define_command("render_page", {},
                          arguments(Arg<testo::Uuid>{"documentId"}, Arg<std::uint32_t>{"page"},
                                    Arg<std::uint32_t>{"dpi"}),
                          [](const CommandContext&, testo::Uuid id, std::uint32_t page,
                             std::uint32_t dpi) -> BodyResult {
                              // Three elements in braces become a JSON array, so a success reads
                              // as ["<id>",3,150].
                              return json_answer({testo::testo_uuid(id), page, dpi});
                          });
}

// Runs the command and returns the JSON text of its answer, error or not; an answer made of bytes
// has no such text and comes back as "byte". The local variable hides nothing in prova::attendi,
// because lookup before :: ignores variables.
std::string risposta(const CommandDefinition& command, Payload payload) {
    auto prova = prova::richiesta(std::string(command.name), std::move(payload));
    run_request(command, ManagedStates{}, std::move(prova.request));
    const Answer answer = prova::attendi(prova.answer);
    return answer_json(answer).value_or("byte");
}

TEST(ArgumentsTest, AMissingKeyNamesTheKeyAndTheCommand) {
    // The body would answer null, so the message can come just from the reading that precedes it.
    const auto command = define_command(
        "list_entities", {}, arguments(Arg<testo::Uuid>{"documentId"}),
        [](const CommandContext&, testo::Uuid) -> BodyResult { return json_answer(nullptr); });
    auto prova = prova::richiesta("list_entities", json("{}"));
    run_request(command, ManagedStates{}, std::move(prova.request));
    EXPECT_EQ(prova::testo_fallimento(prova::attendi(prova.answer)),
              "invalid args `documentId` for command `list_entities`: command list_entities "
              "missing required key documentId");
}

TEST(ArgumentsTest, TheFirstArgumentThatFailsStopsTheReading) {
    const std::string id = testo::testo_uuid(ID);
    struct Caso {
        std::string payload;
        std::string atteso;  // the answer's JSON text
    };
    // Each raw string ends at )" so that the id can be spliced in between two quotes. The page
    // values circle the u32 range: 4294967295 passes, which moves the error on to the missing dpi,
    // while 4294967296 and -1 are refused. 5.0 and 1e2 are whole numbers but parse as floating
    // point, and are refused for their type. The expected errors are JSON strings, hence their
    // outer quotes and the escaped ones around 3.
    const Caso casi[] = {
        {R"({"documentId":")" + id + R"(","page":3,"dpi":150})", R"([")" + id + R"(",3,150])"},
        // Each refused page is reported while dpi, just as wrong, is never read.
        {R"({"documentId":")" + id + R"(","page":-1,"dpi":"x"})",
         R"("invalid args `page` for command `render_page`: invalid value: integer `-1`, expected u32")"},
        {R"({"documentId":")" + id + R"(","page":5.0,"dpi":"x"})",
         R"("invalid args `page` for command `render_page`: invalid type: floating point `5.0`, expected u32")"},
        {R"({"documentId":")" + id + R"(","page":1e2,"dpi":"x"})",
         R"("invalid args `page` for command `render_page`: invalid type: floating point `100.0`, expected u32")"},
        {R"({"documentId":")" + id + R"(","page":4294967296,"dpi":"x"})",
         R"("invalid args `page` for command `render_page`: invalid value: integer `4294967296`, expected u32")"},
        {R"({"documentId":")" + id + R"(","page":"3","dpi":"x"})",
         R"("invalid args `page` for command `render_page`: invalid type: string \"3\", expected u32")"},
        {R"({"documentId":")" + id + R"(","page":4294967295})",
         R"("invalid args `dpi` for command `render_page`: command render_page missing required key dpi")"},
        // Not an object at all: every key is missing.
        {R"([1,2,3])",
         R"("invalid args `documentId` for command `render_page`: command render_page missing required key documentId")"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(risposta(tre_argomenti(), json(caso.payload)), caso.atteso) << caso.payload;
    }
}

TEST(ArgumentsTest, ABytesPayloadIsRefusedForTheFirstKey) {
    // With bytes no key can be looked up at all; the message names documentId because it is the
    // first one asked for.
    EXPECT_EQ(risposta(tre_argomenti(), std::vector<std::uint8_t>{1, 2, 3}),
              R"("invalid args `documentId` for command `render_page`: command render_page )"
              R"(expected a value for key documentId but the IPC call used a bytes payload")");
}

TEST(ArgumentsTest, EveryUuidFormInEitherCaseNamesTheSameId) {
    // The four forms differ in length: 36 characters with hyphens, 32 without, 38 in braces and 45
    // with the nine-character prefix. Upper and lower case may mix, in the prefix as well as in
    // the digits.
    const char* forme[] = {
        "0a1b2c3d-4e5f-4a6b-8c7d-8e9f00112233",
        "0A1B2C3D-4E5F-4A6B-8C7D-8E9F00112233",
        "0a1b2c3d4e5f4a6b8c7d8e9f00112233",
        "0A1B2C3D4E5F4A6B8C7D8E9F00112233",
        "{0a1b2c3d-4e5f-4a6b-8c7d-8e9f00112233}",
        "urn:uuid:0a1b2c3d-4e5f-4a6b-8C7D-8E9F00112233",
        "URN:UUID:0a1b2c3d-4e5f-4a6b-8c7d-8e9f00112233",
    };
    for (const char* forma : forme) {
        // The C string turns into a JSON string value on the way in; it is not parsed as JSON. A
        // failed reading compares unequal to the id.
        EXPECT_EQ(Reader<testo::Uuid>::read(forma), ID) << forma;
    }
}

TEST(ArgumentsTest, AUuidThatCannotBeReadSaysWhy) {
    struct Caso {
        nlohmann::json valore;
        std::string motivo;
    };
    // A value that is not a string fails on its type before any UUID parsing. For strings the
    // length picks the form, and positions count from 1 over the whole text, braces and prefix
    // included: the bad last digit sits at 36 in the plain form and at 45 after the prefix. The
    // text with the line feed is 32 characters long, so position 9 has to be a hex digit, whereas
    // the 36-character text with an underscore wants a hyphen there.
    const Caso casi[] = {
        {5, "invalid type: integer `5`, expected a formatted UUID string"},
        {nullptr, "invalid type: null, expected a formatted UUID string"},
        {"garbage",
         "UUID parsing failed: invalid length: expected 32, 36, 38 or 45 characters, "
         "found 7"},
        {"0a1b2c3d-4e5f-4a6b-8c7d-8e9f0011223g",
         "UUID parsing failed: invalid character: expected a hex digit at 36, found `g`"},
        {"0a1b2c3d_4e5f-4a6b-8c7d-8e9f00112233",
         "UUID parsing failed: invalid character: expected `-` at 9, found `_`"},
        // A control character is named by its value, never echoed.
        {"0a1b2c3d\n4e5f4a6b8c7d8e9f0011223",
         "UUID parsing failed: invalid character: expected a hex digit at 9, found byte 0x0A"},
        {"(0a1b2c3d-4e5f-4a6b-8c7d-8e9f00112233}",
         "UUID parsing failed: invalid character: expected `{` at 1, found `(`"},
        {"{0a1b2c3d-4e5f-4a6b-8c7d-8e9f00112233)",
         "UUID parsing failed: invalid character: expected `}` at 38, found `)`"},
        {"urn:uuix:0a1b2c3d-4e5f-4a6b-8c7d-8e9f00112233",
         "UUID parsing failed: invalid prefix: expected `urn:uuid:`"},
        {"urn:uuid:0a1b2c3d-4e5f-4a6b-8c7d-8e9f0011223z",
         "UUID parsing failed: invalid character: expected a hex digit at 45, found `z`"},
    };
    for (const auto& caso : casi) {
        const auto letto = Reader<testo::Uuid>::read(caso.valore);
        // Stops the test on a value that was accepted, since there would be no error to read on
        // the next line.
        ASSERT_FALSE(letto.has_value()) << caso.valore;
        EXPECT_EQ(letto.error(), caso.motivo);
    }
}

TEST(ArgumentsTest, OptionalTextIsNoneWhenMissingOrNullAndRefusesOtherTypes) {
    // The result has two layers: the outer one tells whether the reading failed, the inner
    // optional whether a value was given.
    const auto leggi = [](std::string_view payload) {
        return read_argument<std::optional<std::string>>("export_document", json(payload),
                                                         "suffisso");
    };
    EXPECT_EQ(leggi("{}").value(), std::nullopt);
    EXPECT_EQ(leggi(R"({"suffisso":null})").value(), std::nullopt);
    EXPECT_EQ(leggi(R"({"suffisso":"-x"})").value(), "-x");
    // A wrong type is an error and must not pass for a missing value.
    EXPECT_EQ(leggi(R"({"suffisso":7})").error(),
              "invalid args `suffisso` for command `export_document`: invalid type: integer "
              "`7`, expected a string");
}

TEST(ArgumentsTest, OptionalListsAndBoolsReadTheirValueOrNone) {
    using Caselle = std::optional<std::vector<std::string>>;
    const auto caselle = [](std::string_view payload) {
        return read_argument<Caselle>("blocco_prepara", json(payload), "caselleDisattivate");
    };
    EXPECT_EQ(caselle("{}").value(), std::nullopt);
    EXPECT_EQ(caselle(R"({"caselleDisattivate":null})").value(), std::nullopt);
    // An empty list is a value of its own, distinct from no list at all.
    EXPECT_EQ(caselle(R"({"caselleDisattivate":[]})").value(), std::vector<std::string>{});
    EXPECT_EQ(caselle(R"({"caselleDisattivate":["iban"]})").value(),
              std::vector<std::string>{"iban"});
    // Null stands for none in place of the whole list, but not inside it: the elements are plain
    // strings, not optional ones.
    EXPECT_EQ(caselle(R"({"caselleDisattivate":["iban",null]})").error(),
              "invalid args `caselleDisattivate` for command `blocco_prepara`: invalid type: "
              "null, expected a string");
    const auto privacy = [](std::string_view payload) {
        return read_argument<std::optional<bool>>("blocco_prepara", json(payload),
                                                  "privacyMassima");
    };
    // An explicit false has to stay apart from an absent value; an empty optional would not
    // compare equal to false.
    EXPECT_EQ(privacy(R"({"privacyMassima":false})").value(), false);
    EXPECT_EQ(privacy(R"({"privacyMassima":null})").value(), std::nullopt);
    EXPECT_EQ(privacy(R"({"privacyMassima":"si"})").error(),
              "invalid args `privacyMassima` for command `blocco_prepara`: invalid type: string "
              "\"si\", expected a boolean");
}

TEST(ArgumentsTest, TextsAndBoolsTakeOnlyTheirOwnType) {
    // The text comes through unchanged, trailing space and line feed included.
    EXPECT_EQ(Reader<std::string>::read("ä \n"), std::string("ä \n"));
    EXPECT_EQ(Reader<std::string>::read(true).error(),
              "invalid type: boolean `true`, expected a string");
    EXPECT_EQ(Reader<bool>::read(false), false);
    // Numbers are not converted: 1 does not count as true.
    EXPECT_EQ(Reader<bool>::read(1).error(), "invalid type: integer `1`, expected a boolean");
    EXPECT_EQ(Reader<bool>::read(nlohmann::json::object()).error(),
              "invalid type: map, expected a boolean");
}

TEST(ArgumentsTest, RectanglesAsObjectsOrArraysOfFourNumbers) {
    const auto leggi = [](std::string_view testo) { return Reader<RectDto>::read(valore(testo)); };
    // The corners are kept as sent, even with x0 greater than x1; the reader does not sort them.
    // Whole numbers are taken as f64 and an unknown key is passed over.
    EXPECT_EQ(leggi(R"({"x0":300,"y0":200.5,"x1":100,"y1":50,"altro":"ignorato"})"),
              (RectDto{300, 200.5, 100, 50}));
    EXPECT_EQ(leggi("[10, 20, 30, 40]"), (RectDto{10, 20, 30, 40}));
    struct Caso {
        const char* testo;
        const char* motivo;
    };
    // An object is checked by field name and an array by its length and elements, so a missing y1
    // is named in the first case while a short array just reports its length.
    const Caso casi[] = {
        {R"({"x0":1,"y0":2,"x1":3})", "missing field `y1`"},
        {R"({"x0":1,"y0":"2","x1":3,"y1":4})", "invalid type: string \"2\", expected f64"},
        {"[10, 20, 30]", "invalid length 3, expected struct RectDto with 4 elements"},
        {"[10, 20, 30, null]", "invalid type: null, expected f64"},
        {"\"10 20 30 40\"", "invalid type: string \"10 20 30 40\", expected struct RectDto"},
    };
    for (const auto& caso : casi) {
        const auto letto = leggi(caso.testo);
        ASSERT_FALSE(letto.has_value()) << caso.testo;
        EXPECT_EQ(letto.error(), caso.motivo);
    }
}

TEST(ArgumentsTest, AListIsReadElementByElement) {
    using Rettangoli = std::vector<RectDto>;
    EXPECT_EQ(Reader<Rettangoli>::read(valore("[]")), Rettangoli{});
    // The two ways of writing a rectangle may be mixed within one list.
    EXPECT_EQ(Reader<Rettangoli>::read(valore(R"([[1,2,3,4],{"x0":5,"y0":6,"x1":7,"y1":8}])")),
              (Rettangoli{{1, 2, 3, 4}, {5, 6, 7, 8}}));
    // The first bad element fails the whole list, and its reason is passed on without an index. Of
    // the three fields it lacks, y0 is the first one looked for.
    EXPECT_EQ(Reader<Rettangoli>::read(valore(R"([[1,2,3,4],{"x0":5}])")).error(),
              "missing field `y0`");
    EXPECT_EQ(Reader<Rettangoli>::read(valore(R"({"x0":5})")).error(),
              "invalid type: map, expected a sequence");
}

}  // namespace
}  // namespace velocarta::runtime
