/*
 * Pins down the saved selection's file format and what becomes of bad input: the exact text
 * produced, the outcome of reading each kind of content, the write to disk and the JSON record. A
 * Selezione carries the switched-off codes, the privacy flag and an optional warning; the warning
 * results from reading and has no place in the file. The write test reads its result back through
 * the same reader, which holds both sides to one format.
 */
#include "blocco/selezione_salvata.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/pdf_fixture.hpp"

namespace velocarta::blocco {
namespace {

namespace fs = std::filesystem;
using state::Selezione;

TEST(SelectionFileTest, SevenLinesAndNoFinalLineBreak) {
    // The codes go in as nomi_file, iban and come out as iban, nomi_file, so the text does not
    // depend on the order in which they were given.
    EXPECT_EQ(selection_file_text(Selezione{{"nomi_file", "iban"}, false, {}}),
              "{\n"
              "  \"caselle_disattivate\": [\n"
              "    \"iban\",\n"
              "    \"nomi_file\"\n"
              "  ],\n"
              "  \"privacy_massima\": false\n"
              "}");
    // An empty list stays on one line as [], which shortens the text to four lines, and the
    // warning "assente" leaves no trace in it.
    EXPECT_EQ(selection_file_text(Selezione{{}, true, "assente"}),
              "{\n  \"caselle_disattivate\": [],\n  \"privacy_massima\": true\n}");
}

TEST(SelectionFileTest, EveryOutcomeOfTheReader) {
    struct Caso {
        std::string_view testo;
        Selezione attesa;
        std::string_view perche;
    };
    // Both failures carry the default codes and flag and differ in the warning alone: nothing
    // there to read, or something there that cannot be used.
    const Selezione assente{{}, false, "assente"};
    const Selezione illeggibile{{}, false, "illeggibile"};
    // An unreadable file is dropped whole rather than used in part: [["iban"], true, 1] yields
    // neither the code iban nor the flag true, just the defaults with the warning.
    const Caso casi[] = {
        {R"({"caselle_disattivate":["iban","nomi_file"],"privacy_massima":true})",
         {{"iban", "nomi_file"}, true, {}},
         "as written"},
        {"{ }", {{}, false, {}}, "missing keys take their defaults"},
        {" \n{\"privacy_massima\": true}\t\n", {{}, true, {}}, "white space around"},
        {R"({"caselle_disattivate":["nomi_file","codice_ignoto","iban","iban"]})",
         {{"iban", "nomi_file"}, false, {}},
         "unknown codes dropped, repeats collapse"},
        {R"({"versione":{"a":[1,null]},"privacy_massima":false})",
         {{}, false, {}},
         "other keys skipped"},
        {R"([["iban"], true])", {{"iban"}, true, {}}, "the array form"},
        {R"([["iban"]])", {{"iban"}, false, {}}, "the array form, privacy missing"},
        {"[]", {{}, false, {}}, "the array form, both missing"},
        {R"({"privacy_massima":true,"privacy_massima":false})", illeggibile, "a key twice"},
        {R"({"privacy_massima":null})", illeggibile, "null for the bool"},
        {R"({"caselle_disattivate":["iban",3]})", illeggibile, "a number in the list"},
        {R"({"caselle_disattivate":null})", illeggibile, "null for the list"},
        {R"({"caselle_disattivate":"iban"})", illeggibile, "a text for the list"},
        {R"([["iban"], true, 1])", illeggibile, "a third element"},
        {R"({"privacy_massima":true} x)", illeggibile, "something after the value"},
        {R"("iban")", illeggibile, "neither object nor array"},
        {"", illeggibile, "empty"},
        {"{\"caselle_disattivate\":[\"\xff\"]}", illeggibile, "not UTF-8"},
    };
    fixture::CartellaTemporanea cartella;
    const auto percorso = cartella / "blocco-selezione.json";
    for (const auto& caso : casi) {
        // The loop goes on after a failed row, so the trace is what tells which row a failure
        // belongs to.
        SCOPED_TRACE(caso.perche);
        fixture::scrivi_file(percorso, caso.testo);
        EXPECT_EQ(read_saved_selection(percorso), caso.attesa);
    }
    EXPECT_EQ(read_saved_selection(std::nullopt), assente);
    EXPECT_EQ(read_saved_selection(cartella / "altro.json"), assente);
    // Something exists at this path, so the answer is illeggibile and not assente.
    EXPECT_EQ(read_saved_selection(cartella.percorso()), illeggibile);  // a folder
}

TEST(SelectionFileTest, WrittenThroughATemporaryFileThatIsRenamedOver) {
    fixture::CartellaTemporanea cartella;
    const auto percorso = cartella / "config" / "velocarta" / "blocco-selezione.json";
    // Neither config nor velocarta exists yet, so the write has to create the parent folders
    // itself.
    ASSERT_TRUE(write_selection_file(percorso, Selezione{{"iban"}, false, {}}));
    // The second write meets an existing file and must replace it whole: iban is gone afterwards,
    // not merged with email.
    ASSERT_TRUE(write_selection_file(percorso, Selezione{{"email"}, true, {}}));
    EXPECT_EQ(read_saved_selection(percorso), (Selezione{{"email"}, true, {}}));
    std::vector<std::string> nomi;
    for (const auto& voce : fs::directory_iterator(percorso.parent_path())) {
        nomi.push_back(voce.path().filename().string());
    }
    // The whole folder is listed, so a leftover temporary file would show up under any name.
    EXPECT_EQ(nomi, std::vector<std::string>{"blocco-selezione.json"});

    // A folder in the file's place: the rename fails and the temporary file goes.
    const auto occupato = cartella / "occupato" / "blocco-selezione.json";
    fs::create_directories(occupato);
    const auto esito = write_selection_file(occupato, Selezione{});
    ASSERT_FALSE(esito);
    EXPECT_EQ(esito.error().category, "blocco");
    EXPECT_EQ(esito.error().code, "export_io");
    // Category and code are fixed, while the message is the system's own text for the failed
    // rename.
    EXPECT_EQ(esito.error().message, "Is a directory");
    std::size_t voci = 0;
    for ([[maybe_unused]] const auto& voce : fs::directory_iterator(occupato.parent_path())) {
        ++voci;
    }
    // The one entry left is the folder standing in the file's place; a second would be the
    // temporary file.
    EXPECT_EQ(voci, 1U);
}

TEST(SelectionFileTest, TheRecordAndItsJson) {
    // The record's warning comes from the second argument, not from the selection: this one holds
    // "assente", yet avviso is null. The call below shows the reverse.
    const auto record = selection_record(Selezione{{"nomi_file", "iban"}, true, "assente"}, {});
    EXPECT_EQ(
        serialize_selection(record).dump(),
        R"({"caselle_disattivate":["iban","nomi_file"],"privacy_massima":true,"avviso":null})");
    EXPECT_EQ(serialize_selection(selection_record(Selezione{}, "illeggibile")).dump(),
              R"({"caselle_disattivate":[],"privacy_massima":false,"avviso":"illeggibile"})");
}

}  // namespace
}  // namespace velocarta::blocco
