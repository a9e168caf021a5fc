/*
 * Loads a model folder through load_ner_model and reads short pages with riconosci_persone, so the
 * model files, the tokenizer, the split into windows and both graphs are exercised together. Cases
 * use either the good fixture folder or one built for the test with files swapped, left out or
 * rewritten, then compare fingerprints, error messages or person spans. Expected offsets are
 * half-open and count characters of the page, not bytes. A load that fails where it should succeed
 * is reported by the shared loader, and the case then stops at its own null check.
 */
#include "modello_nomi/modello_nomi.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "modello_nomi/selezione_span.hpp"
#include "supporto_modelli.hpp"
#include "tokenizer/tokenizer.hpp"

namespace velocarta::modello_nomi {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// ADD_FAILURE records the load error but does not stop the test, so the caller must check the
// returned pointer with ASSERT_NE before using it. Tests that expect a load to fail call
// load_ner_model directly, since this helper would mark them as failed.
std::unique_ptr<ModelloNomi> carica(const std::filesystem::path& cartella,
                                    unsigned numero_thread = 1) {
    auto modello = load_ner_model(cartella, numero_thread);
    if (!modello) {
        ADD_FAILURE() << messaggio(modello.error());
        return nullptr;
    }
    // The result holds a unique_ptr, which cannot be copied: the pointer has to be moved out.
    return std::move(*modello);
}

// The separator goes between words, never before the first or after the last, so `volte`
// one-letter words take 2 * volte - 1 characters: 299 of them take 597. The offsets in the window
// tests rest on that count.
std::string ripeti_parole(std::string_view parola, std::size_t volte,
                          std::string_view separatore = " ") {
    std::string testo;
    for (std::size_t i = 0; i < volte; ++i) {
        if (i > 0) testo += separatore;
        testo += parola;
    }
    return testo;
}

// Expected scores go through the same conversion as the model's, so they can be compared for exact
// equality, with no tolerance for rounding.
float p(float logit) {
    return punteggio_da_logit(logit);
}

// The fingerprints are found by position, so their order is part of the contract: encoder, head,
// tokenizer. The tests below rely on it when they take index 0 for the encoder and index 2 for the
// tokenizer.
TEST(CaricaModello, ImpronteDeiTreFileNellOrdineDiLettura) {
    const auto modello = carica(prova::modello_buono());
    ASSERT_NE(modello, nullptr);
    const auto impronte = modello->impronte();
    ASSERT_EQ(impronte.size(), 3U);
    const char* nomi[] = {"encoder.onnx", "testa.onnx", "tokenizer.json"};
    for (std::size_t i = 0; i < 3; ++i) {
        // The file is read again here, apart from the loader, so digest and size are checked
        // against the bytes on disk.
        const auto byte = prova::leggi_tutto(prova::modello_buono() / nomi[i]);
        EXPECT_EQ(impronte[i], (ImprontaFile{nomi[i], sha256_esadecimale(byte), byte.size()}));
        EXPECT_EQ(impronte[i].sha256.size(), 64U);
        EXPECT_EQ(impronte[i].sha256.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
}

TEST(CaricaModello, UnByteCambiatoCambiaLImpronta) {
    auto cartella = prova::CartellaModello::con();
    auto json = prova::leggi_tutto(prova::modello_buono() / "tokenizer.json");
    // The swap below is harmless to the JSON only if the last byte is white space after the
    // closing brace; this stops the test if the fixture ever ends otherwise.
    ASSERT_EQ(json.back(), '\n');
    json.back() = ' ';
    // The stream is a temporary: it is destroyed, and so flushed and closed, at the end of this
    // statement, before the folder is loaded.
    std::ofstream(cartella.percorso() / "tokenizer.json", std::ios::binary) << json;
    const auto buono = carica(prova::modello_buono());
    const auto cambiato = carica(cartella.percorso());
    ASSERT_NE(buono, nullptr);
    ASSERT_NE(cambiato, nullptr);
    EXPECT_EQ(buono->impronte()[0], cambiato->impronte()[0]);
    EXPECT_NE(buono->impronte()[2].sha256, cambiato->impronte()[2].sha256);
    // The size stays equal because one byte replaced another, so only the digest can tell the two
    // files apart.
    EXPECT_EQ(buono->impronte()[2].dimensione, cambiato->impronte()[2].dimensione);
}

// The rows follow the order of loading. With no file present the encoder is the one named, and a
// missing head or tokenizer is named only once the files before it have been accepted; a change in
// the order of the steps changes which error comes out first.
TEST(CaricaModello, OgniPassoCheFallisceFermaIlCaricamento) {
    struct Caso {
        std::optional<std::string_view> encoder, testa;
        bool tokenizer;
        CodiceModello codice;
        std::string_view inizio_messaggio;
    };
    const Caso casi[] = {
        {std::nullopt, std::nullopt, false, CodiceModello::file_illeggibile,
         "encoder.onnx: lettura fallita: No such file or directory"},
        {"casuale.onnx", "", true, CodiceModello::grafo_non_valido,
         "encoder.onnx: grafo non valido: "},
        {"encoder_senza_maschera.onnx", "", true, CodiceModello::ingresso_rifiutato,
         "encoder.onnx: ingresso rifiutato: attesi 2 ingressi, trovati 1"},
        {"encoder_id_int32.onnx", "", true, CodiceModello::ingresso_rifiutato,
         "encoder.onnx: ingresso rifiutato: ingresso 0: tipo di elemento 6 invece di 7"},
        {"", std::nullopt, true, CodiceModello::file_illeggibile,
         "testa.onnx: lettura fallita: No such file or directory"},
        {"", "casuale.onnx", true, CodiceModello::grafo_non_valido,
         "testa.onnx: grafo non valido: "},
        {"", "", false, CodiceModello::file_illeggibile,
         "tokenizer.json: lettura fallita: No such file or directory"},
    };
    for (const auto& caso : casi) {
        const auto cartella = prova::CartellaModello::con(caso.encoder, caso.testa, caso.tokenizer);
        const auto modello = load_ner_model(cartella.percorso(), 1);
        ASSERT_FALSE(modello.has_value()) << caso.inizio_messaggio;
        EXPECT_EQ(modello.error().codice, caso.codice) << caso.inizio_messaggio;
        // Only the start is compared, because after "grafo non valido: " the message goes on with
        // detail that the table does not fix.
        EXPECT_THAT(messaggio(modello.error()), StartsWith(std::string(caso.inizio_messaggio)));
    }
    // A missing folder must also come back as an error value, with no exception thrown.
    EXPECT_FALSE(load_ner_model("/percorso/che/non/esiste", 1).has_value());
}

TEST(CaricaModello, TokenizerNonValido) {
    const auto cartella = prova::CartellaModello::con("", "", false);
    // An empty object is well-formed JSON but describes no tokenizer, so the failure comes from
    // its content and not from reading the file.
    std::ofstream(cartella.percorso() / "tokenizer.json") << "{}";
    const auto modello = load_ner_model(cartella.percorso(), 1);
    ASSERT_FALSE(modello.has_value());
    EXPECT_EQ(modello.error().codice, CodiceModello::tokenizer_non_valido);
}

TEST(CaricaModello, IMarcatoriDelPromptDevonoEssereTokenAggiunti) {
    // Without them the prompt's ids would be ordinary pieces, the label row some other token's,
    // and every page would read as if it held no name.
    auto json = nlohmann::json::parse(prova::leggi_tutto(prova::modello_buono() / "tokenizer.json"),
                                      nullptr, false);
    // With exceptions turned off, a parse error gives a discarded value; going on with it would
    // make the edits below meaningless.
    ASSERT_FALSE(json.is_discarded());
    struct Caso {
        std::string_view marcatore;
        std::string_view atteso;
    };
    const Caso casi[] = {
        {"<<ENT>>", "tokenizer.json: \"<<ENT>>\" non si codifica come un token aggiunto"},
        {"<<SEP>>", "tokenizer.json: \"<<SEP>>\" non si codifica come un token aggiunto"},
    };
    for (const auto& caso : casi) {
        // Each case edits its own copy, so the second one still has the marker that the first
        // removed and only one is absent at a time.
        auto senza = json;
        auto& aggiunti = senza["added_tokens"];
        aggiunti.erase(std::remove_if(aggiunti.begin(), aggiunti.end(),
                                      [&](const nlohmann::json& token) {
                                          return token["content"] == caso.marcatore;
                                      }),
                       aggiunti.end());
        // Exactly one token must have gone. If the fixture spelled the marker differently, nothing
        // would be erased and the case would not test what it claims.
        ASSERT_EQ(aggiunti.size(), json["added_tokens"].size() - 1) << caso.marcatore;
        const auto cartella = prova::CartellaModello::con("", "", false);
        std::ofstream(cartella.percorso() / "tokenizer.json", std::ios::binary) << senza.dump();
        const auto modello = load_ner_model(cartella.percorso(), 1);
        ASSERT_FALSE(modello.has_value()) << caso.marcatore;
        EXPECT_EQ(modello.error().codice, CodiceModello::marcatore_non_aggiunto);
        EXPECT_EQ(messaggio(modello.error()), caso.atteso);
    }
}

// Offsets are traced by hand: in "il signor Anna Rossi e Bernasconi" the first name starts after
// "il signor " (10 characters) and ends before character 20, and "Bernasconi" covers 23 to 33.
// Twelve one-letter words with eleven spaces end at 23, and a thirteenth word does not move that
// end.
TEST(RiconosciPersone, SpanInCaratteriDellaPagina) {
    const auto modello = carica(prova::modello_buono());
    ASSERT_NE(modello, nullptr);
    struct Caso {
        std::string testo;
        std::vector<SpanModello> attesi;
        std::string_view perche;
    };
    const Caso casi[] = {
        {"il signor Anna Rossi e Bernasconi",
         {{10, 20, p(3.0F)}, {23, 33, p(2.5F)}},
         "two words beat each of them alone; a three-piece word is read on its first piece"},
        {"Müller Rossi",
         {{7, 12, p(1.0F)}},
         "offsets in characters: ü is two bytes, Rossi starts at character 7"},
        {"Maria\nRossi",
         {{0, 5, p(1.5F)}, {6, 11, p(1.0F)}},
         "lines of one window, joined by the newline"},
        {"a b c d e f g h i j k l", {{0, 23, p(2.0F)}}, "twelve words: the widest span"},
        {"a b c d e f g h i j k l m", {{0, 23, p(2.0F)}}, "thirteen words are never one span"},
        {"Anna", {{0, 4, p(2.0F)}}, "one word"},
        {"nulla di nuovo", {}, "the model finds nothing"},
    };
    for (const auto& caso : casi) {
        const auto spans = modello->riconosci_persone(caso.testo);
        ASSERT_TRUE(spans.has_value()) << messaggio(spans.error());
        // The match is on order as well as content, and an empty expected list demands an empty
        // result.
        EXPECT_THAT(*spans, ::testing::ElementsAreArray(caso.attesi)) << caso.perche;
    }
}

// The ids are checked first: if the tokenizer did not split the word into these three pieces, the
// score found afterwards would say nothing about which piece was read.
TEST(RiconosciPersone, UnaParolaDiTrePezziPortaIlNumeroSulPrimo) {
    const auto json = prova::leggi_tutto(prova::modello_buono() / "tokenizer.json");
    const auto tokenizer = tokenizer::carica_tokenizer(json);
    ASSERT_TRUE(tokenizer.has_value());
    const auto id = tokenizer->encode("Bernasconi");
    ASSERT_TRUE(id.has_value());
    // The head scores the second piece higher than the first: finding 0.92 shows the first was
    // read.
    EXPECT_THAT(*id, ElementsAre(prova::ID_BER, prova::ID_NAS, prova::ID_CONI));
    const auto modello = carica(prova::modello_buono());
    ASSERT_NE(modello, nullptr);
    const auto spans = modello->riconosci_persone("Bernasconi");
    ASSERT_TRUE(spans.has_value());
    EXPECT_THAT(*spans, ElementsAre(SpanModello{0, 10, p(2.5F)}));
}

TEST(RiconosciPersone, UnaParolaSenzaIdNonFaPerdereLaPagina) {
    // Real character maps delete characters such as U+200B; here a Replace does it, so the zero
    // width space stays a word of the page that the tokenizer turns into no id at all.
    auto json = nlohmann::json::parse(prova::leggi_tutto(prova::modello_buono() / "tokenizer.json"),
                                      nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    // The rule is appended, so it runs after the normalizers the fixture already has.
    json["normalizer"]["normalizers"].push_back(
        {{"type", "Replace"}, {"pattern", {{"String", "\u200b"}}}, {"content", ""}});
    const auto cartella = prova::CartellaModello::con("", "", false);
    std::ofstream(cartella.percorso() / "tokenizer.json", std::ios::binary) << json.dump();
    const auto modello = carica(cartella.percorso());
    ASSERT_NE(modello, nullptr);
    // The invisible word keeps a zero row; the names around it are still read.
    const auto spans = modello->riconosci_persone("Anna \u200b Rossi");
    ASSERT_TRUE(spans.has_value()) << messaggio(spans.error());
    // The span runs over the invisible word: "Anna", space, U+200B, space, "Rossi" make 4 + 1 + 1
    // + 1 + 5 = 12 characters. Counted in bytes the end would be 14, as U+200B takes three in
    // UTF-8.
    EXPECT_THAT(*spans, ElementsAre(SpanModello{0, 12, p(3.0F)}));
    const auto senza = modello->riconosci_persone("Anna Rossi");
    ASSERT_TRUE(senza.has_value()) << messaggio(senza.error());
    EXPECT_THAT(*senza, ElementsAre(SpanModello{0, 10, p(3.0F)}));
}

// An empty page, bare newlines and blanks are a success with no spans, not an error. Times still
// at exactly zero show that neither graph was run for them.
TEST(RiconosciPersone, SenzaParoleIlModelloNonGira) {
    const auto modello = carica(prova::modello_buono());
    ASSERT_NE(modello, nullptr);
    for (const std::string_view testo : {"", "\n\n", "   \t"}) {
        const auto spans = modello->riconosci_persone(testo);
        ASSERT_TRUE(spans.has_value());
        EXPECT_THAT(*spans, IsEmpty());
    }
    EXPECT_EQ(modello->tempi().secondi_encoder, 0.0);
    EXPECT_EQ(modello->tempi().secondi_testa, 0.0);
}

// A window holds 300 words. "Anna Rossi" read in one window is a single span of score p(3.0), so
// two separate spans with the scores of the single words prove that the cut fell between them.
TEST(RiconosciPersone, FinestreDiRigheIntereEDiRigheLunghe) {
    const auto modello = carica(prova::modello_buono());
    ASSERT_NE(modello, nullptr);
    // 299 lines "x", then "Anna" (word 300) and "Rossi" (word 301): the window closes between them.
    const std::string righe = ripeti_parole("x", 299, "\n") + "\nAnna\nRossi";
    const auto a = modello->riconosci_persone(righe);
    ASSERT_TRUE(a.has_value()) << messaggio(a.error());
    // The 299 lines take 597 characters and one newline follows, so "Anna" starts at 598 and
    // "Rossi", after another newline, at 603.
    EXPECT_THAT(*a, ElementsAre(SpanModello{598, 602, p(2.0F)}, SpanModello{603, 608, p(1.0F)}));

    // "Maria", then one line of 650 words with "Anna" as word 300 and "Rossi" as word 301, then
    // "Anna".
    const std::string lunga = ripeti_parole("x", 299) + " Anna Rossi " + ripeti_parole("x", 349);
    // The long line has 299 + 2 + 349 = 650 words and is cut on its own count: were "Maria" in its
    // first window, "Anna" would be word 301 and fall together with "Rossi".
    const std::string testo = "Maria\n" + lunga + "\nAnna";
    const auto b = modello->riconosci_persone(testo);
    ASSERT_TRUE(b.has_value()) << messaggio(b.error());
    // "Maria" and its newline take six characters, so the long line starts at 6. The text is plain
    // ASCII, which is why lunga.size() can serve as a character count here.
    const std::size_t riga = 6;
    EXPECT_THAT(
        *b, ElementsAre(SpanModello{0, 5, p(1.5F)}, SpanModello{riga + 598, riga + 602, p(2.0F)},
                        SpanModello{riga + 603, riga + 608, p(1.0F)},
                        SpanModello{riga + lunga.size() + 1, riga + lunga.size() + 5, p(2.0F)}));
}

TEST(RiconosciPersone, GliScostamentiDelleFinestreDiUnaRigaLungaSonoInCaratteri) {
    const auto modello = carica(prova::modello_buono());
    ASSERT_NE(modello, nullptr);
    // Every "ü" is two bytes: counting bytes anywhere (the line's offset after "Müller", the
    // offset of the second and third piece of the long line, the line after it) moves the spans.
    const std::string lunga = ripeti_parole("ü", 299) + " Anna Rossi " + ripeti_parole("ü", 349);
    // Here lunga.size() would be wrong: the line has 597 + 12 + 697 = 1306 characters, but its 648
    // "ü" add one byte each, making 1954 bytes.
    const std::size_t caratteri_lunga = (299 * 2 - 1) + 12 + (349 * 2 - 1);
    const auto spans = modello->riconosci_persone("Müller\n" + lunga + "\nAnna");
    ASSERT_TRUE(spans.has_value()) << messaggio(spans.error());
    // "Müller" and the newline are seven characters, though eight bytes.
    const std::size_t riga = 7;
    EXPECT_THAT(*spans, ElementsAre(SpanModello{riga + 598, riga + 602, p(2.0F)},
                                    SpanModello{riga + 603, riga + 608, p(1.0F)},
                                    SpanModello{riga + caratteri_lunga + 1,
                                                riga + caratteri_lunga + 5, p(2.0F)}));
}

// The overlong word is passed over without losing its neighbours, and it still counts in the
// offsets: 11 characters before it, 3,000 of its own and a space put "Maria" at 3012.
TEST(RiconosciPersone, UnaParolaOltreIlLimiteDegliIdNonVieneLetta) {
    const auto modello = carica(prova::modello_buono());
    ASSERT_NE(modello, nullptr);
    // 3,000 ids for one word: the encoder would otherwise see a window of more than 3,000 ids.
    const std::string testo = "Anna Rossi " + std::string(3000, 'a') + " Maria";
    const auto spans = modello->riconosci_persone(testo);
    ASSERT_TRUE(spans.has_value()) << messaggio(spans.error());
    EXPECT_THAT(*spans, ElementsAre(SpanModello{0, 10, p(3.0F)}, SpanModello{3012, 3017, p(1.5F)}));
}

// The sizes expected are T * 512 = 7 * 512 = 3584 values from the encoder and N * 12 = 2 * 12 = 24
// from the head. Comparing the count alone would let the last five rows through, with values read
// under the wrong word or width.
TEST(RiconosciPersone, UsciteSbagliateFallisconoLaChiamata) {
    struct Caso {
        std::string_view encoder, testa, atteso;
    };
    // "Anna Rossi": the prompt's 4 ids, one id for each word and the closing id make T = 7; N = 2.
    // Only the shape tells the last rows of each graph from the good one: their values have the
    // expected count.
    const Caso casi[] = {
        {"encoder_513.onnx", "", "encoder [1, 7, 513]: attesi 3584 valori, trovati 3591"},
        {"encoder_f64.onnx", "", "uscita dell'encoder non in float a 32 bit"},
        {"", "testa_valore_in_piu.onnx", "[1, 25]: attesi 24 valori, trovati 25"},
        {"", "testa_int64.onnx", "uscita `logits` non in float a 32 bit"},
        {"encoder_piatta.onnx", "", "encoder [3584]: attesi 3584 valori, trovati 3584"},
        {"encoder_rango4.onnx", "", "encoder [1, 7, 1, 512]: attesi 3584 valori, trovati 3584"},
        {"encoder_trasposta.onnx", "", "encoder [512, 7]: attesi 3584 valori, trovati 3584"},
        {"", "testa_piatta.onnx", "[24]: attesi 24 valori, trovati 24"},
        {"", "testa_trasposta.onnx", "[1, 12, 2]: attesi 24 valori, trovati 24"},
    };
    for (const auto& caso : casi) {
        const auto cartella = prova::CartellaModello::con(caso.encoder, caso.testa);
        const auto modello = carica(cartella.percorso());
        // Loading has to succeed with these graphs: the wrong output comes to light when a page is
        // read, and the error belongs to that call.
        ASSERT_NE(modello, nullptr) << caso.atteso;
        const auto spans = modello->riconosci_persone("Anna Rossi");
        ASSERT_FALSE(spans.has_value()) << caso.atteso;
        EXPECT_EQ(messaggio(spans.error()), caso.atteso);
    }
}

// Counterpart of the table above, where [1, 12, 2] is refused although it also holds 24 values.
// The same single span from the three heads shows that a logit lands on the same first word and
// width whatever the accepted shape.
TEST(RiconosciPersone, LogitDellaTestaInOgniFormaRigaPerRiga) {
    // [1, N, 12] is the fixture's own; a flat row and a trailing axis of one label keep the order.
    for (const std::string_view testa : {"", "testa_riga.onnx", "testa_per_classe.onnx"}) {
        const auto cartella = prova::CartellaModello::con("", testa);
        const auto modello = carica(cartella.percorso());
        ASSERT_NE(modello, nullptr) << testa;
        const auto spans = modello->riconosci_persone("Anna Rossi");
        ASSERT_TRUE(spans.has_value()) << testa << ": " << messaggio(spans.error());
        EXPECT_THAT(*spans, ElementsAre(SpanModello{0, 10, p(3.0F)})) << testa;
    }
}

// A graph with a further output is accepted, and the span is the one the good head gives.
TEST(RiconosciPersone, SoloLaPrimaUscitaConta) {
    const auto cartella = prova::CartellaModello::con("", "testa_due_uscite.onnx");
    const auto modello = carica(cartella.percorso());
    ASSERT_NE(modello, nullptr);
    const auto spans = modello->riconosci_persone("Anna Rossi");
    ASSERT_TRUE(spans.has_value()) << messaggio(spans.error());
    EXPECT_THAT(*spans, ElementsAre(SpanModello{0, 10, p(3.0F)}));
}

// The first line has 2 + 598 = 600 words, which fill two windows of 300; the second line's seven
// words make the third. The failure there must drop the name already found in the first window, so
// a caller never takes part of a page for the whole.
TEST(RiconosciPersone, UnGuastoNellaTerzaFinestraScartaLePrime) {
    // The head answers one value too many for a window of exactly seven words.
    const auto cartella = prova::CartellaModello::con("", "testa_fallisce_con_sette.onnx");
    const auto modello = carica(cartella.percorso());
    ASSERT_NE(modello, nullptr);
    // Run without the seven-word line, the same head succeeds, so the later failure can only come
    // from the third window.
    const auto prime = modello->riconosci_persone("Anna Rossi " + ripeti_parole("x", 598));
    ASSERT_TRUE(prime.has_value()) << messaggio(prime.error());
    EXPECT_THAT(*prime, ElementsAre(SpanModello{0, 10, p(3.0F)}));
    // This is a copy, so it stays as the baseline while the model's own times grow.
    const auto dopo_due = modello->tempi();

    const auto spans =
        modello->riconosci_persone("Anna Rossi " + ripeti_parole("x", 598) + "\na b c d e f g");
    ASSERT_FALSE(spans.has_value());
    // Seven words by twelve widths make 84 logits; the head gives 85.
    EXPECT_EQ(messaggio(spans.error()), "[1, 85]: attesi 84 valori, trovati 85");
    // Times add up over calls, and the work done before a failure is counted too.
    EXPECT_GT(modello->tempi().secondi_encoder, dopo_due.secondi_encoder);
    EXPECT_GT(modello->tempi().secondi_testa, dopo_due.secondi_testa);
}

// The text and the expected spans are those of the one-thread case above, scores included: the
// number of threads must not alter the result.
TEST(RiconosciPersone, QuattroThreadDannoGliStessiSpan) {
    const auto modello = carica(prova::modello_buono(), 4);
    ASSERT_NE(modello, nullptr);
    const auto spans = modello->riconosci_persone("il signor Anna Rossi e Bernasconi");
    ASSERT_TRUE(spans.has_value()) << messaggio(spans.error());
    EXPECT_THAT(*spans, ElementsAre(SpanModello{10, 20, p(3.0F)}, SpanModello{23, 33, p(2.5F)}));
}

}  // namespace
}  // namespace velocarta::modello_nomi
