/*
 * Tests loading and encoding on a small tokenizer file built in memory. file_base makes a valid
 * JSON description, each test changes its own copy where needed, and carica and codifica turn
 * errors into exceptions so that a test can work with plain values. id_di translates readable
 * pieces into the ids to expect. The cases follow a text through its stages: added tokens cut from
 * the raw text, normalisation, added tokens cut from the normalised text, the Metaspace prefix and
 * split, and the best-scoring path over the pieces. The last tests cover failures, first in
 * encode, then in the load.
 */
#include "tokenizer/tokenizer.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <thread>

namespace velocarta::tokenizer {
namespace {

using Json = nlohmann::json;

// A hand-made vocabulary small enough to read: each test states the pieces it expects.
const std::vector<std::pair<std::string, double>> PEZZI = {
    {"<unk>", 0.0},      {"[CLS]", 0.0}, {"\u2581", -2.0},  {"\u2581person", -1.0},
    {"\u2581per", -2.0}, {"son", -2.0},  {"a", -3.0},       {"b", -3.0},
    {"c", -3.0},         {"d", -3.0},    {"\u2581a", -2.5}, {"\u2581b", -2.5},
    {"\u2581ab", -1.5},  {"x", -3.0},    {"y", -3.0},       {"\u2581x", -2.5},
    {"-", -3.0},         {"p", -4.0},    {"e", -4.0},       {"r", -4.0},
    {"s", -4.0},         {"o", -4.0},    {"n", -4.0},
};
// The vocabulary has 23 pieces, ids 0 to 22, and the added tokens follow it. A piece added to
// PEZZI moves both constants and the ids 25 to 28 used further down.
constexpr std::int64_t ID_ENT = 23;
constexpr std::int64_t ID_SEP = 24;

// The normalizzato flag decides where the token is searched: in the raw text when false, in the
// normalised text when true. These fixtures mark the raw ones as special.
Json token_aggiunto(std::int64_t id, std::string contenuto, bool normalizzato, bool singola = false,
                    bool sinistra = false, bool destra = false) {
    return {{"id", id},
            {"content", std::move(contenuto)},
            {"single_word", singola},
            {"lstrip", sinistra},
            {"rstrip", destra},
            {"normalized", normalizzato},
            {"special", !normalizzato}};
}

Json file_base() {
    Json vocabolario = Json::array();
    // A piece has no id field: its place in this array is its id, which is what id_di relies on.
    for (const auto& [pezzo, punteggio] : PEZZI) vocabolario.push_back({pezzo, punteggio});
    return {
        {"version", "1.0"},
        {"truncation", nullptr},
        {"padding", nullptr},
        {"added_tokens",
         {token_aggiunto(0, "<unk>", false), token_aggiunto(1, "[CLS]", false),
          token_aggiunto(ID_ENT, "<<ENT>>", true), token_aggiunto(ID_SEP, "<<SEP>>", true)}},
        {"normalizer",
         {{"type", "Sequence"},
          {"normalizers",
           {{{"type", "Strip"}, {"strip_left", true}, {"strip_right", true}},
            {{"type", "Replace"}, {"pattern", {{"Regex", " {2,}"}}}, {"content", " "}}}}}},
        {"pre_tokenizer",
         {{"type", "Metaspace"},
          {"replacement", "\u2581"},
          {"prepend_scheme", "always"},
          {"split", true}}},
        {"post_processor", {{"type", "TemplateProcessing"}}},
        {"decoder", {{"type", "Metaspace"}}},
        {"model",
         {{"type", "Unigram"}, {"unk_id", 0}, {"vocab", vocabolario}, {"byte_fallback", false}}},
    };
}

// Throws with the loader's message, so a fixture that does not load fails its test with the
// reason. The tokenizer is moved out because the result holding it ends with this call.
Tokenizer carica(const Json& file) {
    auto tokenizer = carica_tokenizer(file.dump());
    if (!tokenizer) throw std::runtime_error(messaggio(tokenizer.error()));
    return std::move(*tokenizer);
}

// Ids written as pieces, so a case reads as what it means; "#ENT" and "#SEP" are the added tokens.
std::vector<std::int64_t> id_di(std::initializer_list<std::string_view> pezzi) {
    std::vector<std::int64_t> id;
    for (const auto pezzo : pezzi) {
        if (pezzo == "#ENT") {
            id.push_back(ID_ENT);
            continue;
        }
        if (pezzo == "#SEP") {
            id.push_back(ID_SEP);
            continue;
        }
        // The marker is -1 because 0 is a real id, that of <unk>.
        std::int64_t trovato = -1;
        for (std::size_t i = 0; i < PEZZI.size(); ++i)
            if (PEZZI[i].first == pezzo) trovato = static_cast<std::int64_t>(i);
        // A misspelt piece stops the test here instead of turning into a wrong expectation.
        if (trovato < 0) throw std::runtime_error("piece missing from the test vocabulary");
        id.push_back(trovato);
    }
    return id;
}

// For cases that must succeed; tests of a failing text call encode directly to look at the error.
std::vector<std::int64_t> codifica(const Tokenizer& tokenizer, std::string_view testo) {
    auto id = tokenizer.encode(testo);
    if (!id) throw std::runtime_error(messaggio(id.error()));
    return *id;
}

TEST(Tokenizer, IlPromptDaUnIdPerOgniTokenAggiunto) {
    const Tokenizer tokenizer = carica(file_base());
    EXPECT_EQ(codifica(tokenizer, "<<ENT>>"), id_di({"#ENT"}));
    // The path with the highest sum of scores wins: the whole piece has -1.0, while "per" with its
    // prefix and "son" add up to -2.0 - 2.0 = -4.0.
    EXPECT_EQ(codifica(tokenizer, "person"), id_di({"\u2581person"}));
    EXPECT_EQ(codifica(tokenizer, "<<SEP>>"), id_di({"#SEP"}));
    EXPECT_EQ(tokenizer.id_token_aggiunto("<<ENT>>"), ID_ENT);
    EXPECT_EQ(tokenizer.id_token_aggiunto("<<SEP>>"), ID_SEP);
    // "person" is only a piece with its prefix, not an added token, so there is no id to give.
    EXPECT_EQ(tokenizer.id_token_aggiunto("person"), std::nullopt);
    // The size counts the vocabulary alone: <unk> and [CLS] are pieces as well as added tokens,
    // while <<ENT>> and <<SEP>> come on top.
    EXPECT_EQ(tokenizer.dimensione_vocabolario(), PEZZI.size());
}

TEST(Tokenizer, CasiDiCodifica) {
    const Tokenizer tokenizer = carica(file_base());
    struct Caso {
        std::string_view testo;
        std::vector<std::int64_t> id;
        std::string_view perche;
    };
    // For "abcd" the path through the prefixed "ab" scores -1.5 - 3.0 - 3.0 = -7.5, against -2.5 -
    // 3.0 - 3.0 - 3.0 = -11.5 when it starts with the prefixed "a". In "ab<<ENT>>cd" no piece
    // joins the prefix to c, so the prefix comes out as a piece of its own.
    const Caso casi[] = {
        {"", {}, "nothing in, nothing out"},
        {"   ", {}, "only blanks: Strip leaves nothing"},
        {"ab", id_di({"\u2581ab"}), "one piece covers the word with its prefix"},
        {"a  b", id_di({"\u2581a", "\u2581b"}), "two blanks become one, then the split"},
        {"person ab", id_di({"\u2581person", "\u2581ab"}), "two words"},
        {"abcd", id_di({"\u2581ab", "c", "d"}), "Viterbi: the best path"},
        {"ab<<ENT>>cd", id_di({"\u2581ab", "#ENT", "\u2581", "c", "d"}),
         "an added token inside a word splits it, and the rest gets its own prefix"},
        {"x<<SEP>>", id_di({"\u2581x", "#SEP"}), "added token at the end"},
        {"a[CLS]b", id_di({"\u2581a", "[CLS]", "\u2581b"}), "a special token from the raw text"},
        {"aZZb", id_di({"\u2581a", "<unk>", "b"}),
         "two unknown characters fuse into one unknown id"},
        {"aZbZ", id_di({"\u2581a", "<unk>", "b", "<unk>"}), "unknown runs apart stay apart"},
        {"x-y", id_di({"\u2581x", "-", "y"}), "punctuation is a piece like any other"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(codifica(tokenizer, caso.testo), caso.id) << caso.perche;
}

TEST(Tokenizer, OpzioniDeiTokenAggiunti) {
    Json file = file_base();
    // The last three flags are single_word, lstrip and rstrip, so this token takes blanks on its
    // left only and the next one on its right only.
    file["added_tokens"].push_back(token_aggiunto(25, "[L]", false, false, true, false));
    file["added_tokens"].push_back(token_aggiunto(26, "[R]", false, false, false, true));
    file["added_tokens"].push_back(token_aggiunto(27, "xy", false, true));
    file["added_tokens"].push_back(token_aggiunto(28, "<<ENT>>x", true));
    // Without Strip, so that the blanks an added token leaves or takes show in the ids.
    file["normalizer"] = nullptr;
    const Tokenizer tokenizer = carica(file);
    struct Caso {
        std::string_view testo;
        std::vector<std::int64_t> id;
        std::string_view perche;
    };
    // A text part that already starts with a blank gets no further prefix, since that blank
    // becomes the prefix sign: after [L], "  a" gives one lone sign and then the prefixed "a", not
    // two lone signs. The bare numbers are the ids of the tokens added above.
    const Caso casi[] = {
        {"a  [L]", {id_di({"\u2581a"})[0], 25}, "lstrip takes the blanks before the token"},
        {"a  [R]", id_di({"\u2581a", "\u2581", "\u2581"}),
         "without lstrip the blanks stay (ids end with 26)"},
        {"[R]  a", {26, id_di({"\u2581a"})[0]}, "rstrip takes the blanks after it"},
        {"[L]  a", {25, id_di({"\u2581"})[0], id_di({"\u2581a"})[0]}, "without rstrip they stay"},
        {"b xy a",
         {id_di({"\u2581b"})[0], id_di({"\u2581"})[0], 27, id_di({"\u2581a"})[0]},
         "single_word between blanks; the blank before it is text"},
        {"axy", id_di({"\u2581a", "x", "y"}), "single_word inside a word is no token"},
        {"xy-a",
         {27, id_di({"\u2581"})[0], id_di({"-"})[0], id_di({"a"})[0]},
         "a hyphen is no word character; the text after a token gets its own prefix"},
        {"<<ENT>>x", {28}, "the longest token wins where two start"},
    };
    for (const auto& caso : casi) {
        auto atteso = caso.id;
        // id_di has no name for token 26, so the table lists only the text's ids and the token is
        // appended here.
        if (caso.testo == "a  [R]") atteso.push_back(26);
        EXPECT_EQ(codifica(tokenizer, caso.testo), atteso) << caso.perche;
    }
}

TEST(Tokenizer, ITokenNormalizzatiSiCercanoDopoLaNormalizzazione) {
    Json file = file_base();
    // Appended behind Strip and the blank Replace, so it runs after them and its output is not
    // normalised by them again.
    file["normalizer"]["normalizers"].push_back(
        {{"type", "Replace"}, {"pattern", {{"String", "Q"}}}, {"content", "<<ENT>>"}});
    // "[CLS]" is searched in the raw text, so a "W" that only the normaliser turns into it stays
    // text.
    file["normalizer"]["normalizers"].push_back(
        {{"type", "Replace"}, {"pattern", {{"String", "W"}}}, {"content", "ab"}});
    const Tokenizer tokenizer = carica(file);
    // The Q becomes <<ENT>> only during normalisation. That token is marked as normalised, so it
    // is searched afterwards and found, and the "b" behind it starts a new part with its own
    // prefix.
    EXPECT_EQ(codifica(tokenizer, "aQb"), id_di({"\u2581a", "#ENT", "\u2581b"}));
    EXPECT_EQ(codifica(tokenizer, "W"), id_di({"\u2581ab"}));
}

TEST(Tokenizer, StripTogliSoloILatiRichiesti) {
    struct Caso {
        bool sinistra, destra;
        std::vector<std::int64_t> id;
        std::string_view perche;
    };
    // Each blank left in place becomes a prefix sign. With only the right side stripped, "  ab"
    // gives one lone sign, and the second blank serves as the prefix of "ab".
    const Caso casi[] = {
        {true, true, id_di({"\u2581ab"}), "both sides"},
        {true, false, id_di({"\u2581ab", "\u2581", "\u2581"}), "the blanks after the word stay"},
        {false, true, id_di({"\u2581", "\u2581ab"}), "the blanks before the word stay"},
        {false, false, id_di({"\u2581", "\u2581ab", "\u2581", "\u2581"}), "nothing taken"},
    };
    for (const auto& caso : casi) {
        Json file = file_base();
        file["normalizer"] = {
            {"type", "Strip"}, {"strip_left", caso.sinistra}, {"strip_right", caso.destra}};
        EXPECT_EQ(codifica(carica(file), "  ab  "), caso.id) << caso.perche;
        // One requested side is enough to empty a text of white space only, and U+3000 counts as
        // white space here. With neither side requested nothing is stripped, so that case is left
        // out.
        if (caso.sinistra || caso.destra) {
            EXPECT_EQ(codifica(carica(file), " \u3000 "), std::vector<std::int64_t>{})
                << caso.perche << ": a text of white space only goes whole";
        }
    }
}

TEST(Tokenizer, PrefissoEDivisioneDelMetaspace) {
    // Here the prefix is governed by add_prefix_space, with no prepend_scheme given.
    Json senza_prefisso = file_base();
    senza_prefisso["pre_tokenizer"] = {
        {"type", "Metaspace"}, {"replacement", "\u2581"}, {"add_prefix_space", false}};
    // Without a prefix the first word finds no "ab" piece and falls into a and b. The blank before
    // the last word still becomes the prefix sign.
    EXPECT_EQ(codifica(carica(senza_prefisso), "ab a"), id_di({"a", "b", "\u2581a"}));

    Json senza_divisione = file_base();
    senza_divisione["pre_tokenizer"]["split"] = false;
    // The ids match those of the split text because no piece holds the prefix sign after its first
    // character, so no piece can span two words: the best path cuts at the same place.
    EXPECT_EQ(codifica(carica(senza_divisione), "a b"), id_di({"\u2581a", "\u2581b"}));

    Json solo_il_primo = file_base();
    solo_il_primo["pre_tokenizer"]["prepend_scheme"] = "first";
    EXPECT_EQ(codifica(carica(solo_il_primo), "ab<<ENT>>ab"), id_di({"\u2581ab", "#ENT", "a", "b"}))
        << "only the piece at the start of the text gets the prefix";

    // A Sequence around one Metaspace must act like the Metaspace alone.
    Json in_sequenza = file_base();
    in_sequenza["pre_tokenizer"] = {{"type", "Sequence"},
                                    {"pretokenizers", {file_base()["pre_tokenizer"]}}};
    EXPECT_EQ(codifica(carica(in_sequenza), "person"), id_di({"\u2581person"}));
}

TEST(Tokenizer, CodificaDaPiuThreadInsieme) {
    const Tokenizer tokenizer = carica(file_base());
    // Computed on one thread first, with a text that takes in the prefix, an added token and an
    // unknown run.
    const auto atteso = codifica(tokenizer, "person abcd ab<<ENT>>cd aZZb");
    // Sized before the threads start, so the vector never reallocates under them and each thread
    // writes to a slot of its own.
    std::vector<std::vector<std::int64_t>> risultati(4);
    {
        // The jthread destructors join at the end of this block, so the results are complete
        // before they are compared. The tokenizer outlives the threads because it is declared
        // outside.
        std::vector<std::jthread> thread;
        for (auto& risultato : risultati)
            thread.emplace_back([&] {
                for (int i = 0; i < 200; ++i)
                    risultato = codifica(tokenizer, "person abcd ab<<ENT>>cd aZZb");
            });
    }
    for (const auto& risultato : risultati) EXPECT_EQ(risultato, atteso);
}

TEST(Tokenizer, TestoNonUtf8) {
    const Tokenizer tokenizer = carica(file_base());
    // C3 announces a second byte, but "(" is not a continuation byte. encode reports this as an
    // error and does not substitute a replacement character.
    const auto id = tokenizer.encode("a\xC3(b");
    ASSERT_FALSE(id);
    EXPECT_EQ(messaggio(id.error()), "testo da tokenizzare non valido: UTF-8 non valido");
}

TEST(Tokenizer, RegexCheNonFinisceSiFermaAiLimiti) {
    Json file = file_base();
    // The pattern can divide a run of a's into ones and twos in a number of ways that grows
    // exponentially: five a's already allow 8.
    file["normalizer"] = {
        {"type", "Replace"}, {"pattern", {{"Regex", "(a|aa)+$"}}}, {"content", ""}};
    const Tokenizer tokenizer = carica(file);
    // The closing "!" keeps the $ from matching, so no division succeeds and the search goes on
    // until its limit. The message counts 9999 + 1 = 10000 bytes.
    const auto id = tokenizer.encode(std::string(9999, 'a') + "!");
    ASSERT_FALSE(id);
    EXPECT_EQ(id.error().codice, CodiceTokenizer::regex_fallita);
    EXPECT_EQ(messaggio(id.error()),
              "ricerca dell'espressione regolare interrotta: Replace su un testo di 10000 byte");
}

// file is a function, so each input is built only when its case runs. messaggio is compared as a
// whole, so a change of wording in the loader has to be made here as well.
struct CasoErrore {
    std::string_view perche;
    std::function<std::string()> file;
    std::string_view messaggio;
};

// Starts from a file that loads and applies a single change, so the error reported can only come
// from that change.
std::string con(std::function<void(Json&)> modifica) {
    Json file = file_base();
    modifica(file);
    return file.dump();
}

TEST(Tokenizer, FileRifiutati) {
    // The indexes in the changes match the order in file_base and PEZZI. "piece twice" renames
    // entry 7, "b", to the "a" of entry 6; the added token case gives [CLS], which is piece 1, the
    // id 5 that belongs to "son".
    const CasoErrore casi[] = {
        {"not JSON", [] { return std::string("{\"model\": "); },
         "tokenizer.json non è un JSON valido: sintassi non valida"},
        {"not an object", [] { return std::string("[1, 2]"); },
         "tokenizer.json non è un JSON valido: la radice non è un oggetto"},
        {"no model", [] { return con([](Json& f) { f.erase("model"); }); },
         "tokenizer.json: manca il campo model"},
        {"BPE model", [] { return con([](Json& f) { f["model"]["type"] = "BPE"; }); },
         "tokenizer.json: componente non supportato: model di tipo \"BPE\""},
        {"unknown normaliser",
         [] { return con([](Json& f) {
                  // Replaces the second normaliser, so the message has to name index 1 and not
                  // just the Sequence.
                  f["normalizer"]["normalizers"][1] = {{"type", "NFD"}};
              }); },
         "tokenizer.json: componente non supportato: normalizer.normalizers[1] di tipo \"NFD\""},
        {"unknown pre-tokenizer",
         [] { return con([](Json& f) {
                  f["pre_tokenizer"] = {{"type", "Whitespace"}};
              }); },
         "tokenizer.json: componente non supportato: pre_tokenizer di tipo \"Whitespace\""},
        {"unknown prefix scheme",
         [] { return con([](Json& f) { f["pre_tokenizer"]["prepend_scheme"] = "sometimes"; }); },
         "tokenizer.json: componente non supportato: pre_tokenizer.prepend_scheme \"sometimes\""},
        {"byte fallback", [] { return con([](Json& f) { f["model"]["byte_fallback"] = true; }); },
         "tokenizer.json: componente non supportato: model.byte_fallback attivo"},
        {"truncation", [] { return con([](Json& f) {
                                f["truncation"] = {{"max_length", 512}};
                            }); },
         "tokenizer.json: componente non supportato: truncation non nullo"},
        {"regex that does not compile",
         [] {
             return con(
                 [](Json& f) { f["normalizer"]["normalizers"][1]["pattern"]["Regex"] = "(a"; });
         },
         "tokenizer.json: espressione regolare non valida: normalizer.normalizers[1].pattern "
         "\"(a\": end pattern with "
         "unmatched parenthesis"},
        {"character map not base64",
         [] {
             // The map replaces the whole Sequence, so the path in the message is plain
             // "normalizer" with no index.
             return con([](Json& f) {
                 f["normalizer"] = {{"type", "Precompiled"}, {"precompiled_charsmap", "@@@"}};
             });
         },
         "tokenizer.json: mappa dei caratteri non valida: normalizer: base64 non valido"},
        {"character map whose trie runs past its end",
         [] {
             return con([](Json& f) {
                 f["normalizer"] = {{"type", "Precompiled"},
                                    {"precompiled_charsmap", "/wAAAAAAAAA="}};
             });
         },
         "tokenizer.json: mappa dei caratteri non valida: normalizer: trie più lungo della mappa"},
        {"unknown id outside the vocabulary",
         [] { return con([](Json& f) { f["model"]["unk_id"] = 99; }); },
         "tokenizer.json: campo non valido: model.unk_id 99 fuori dal vocabolario"},
        {"piece twice", [] { return con([](Json& f) { f["model"]["vocab"][7][0] = "a"; }); },
         "tokenizer.json: vocabolario Unigram non valido: Internal: a is already defined."},
        {"vocabulary entry not a pair",
         [] { return con([](Json& f) { f["model"]["vocab"][3] = "x"; }); },
         "tokenizer.json: campo non valido: model.vocab: voce 3 non è [pezzo, punteggio]"},
        {"added token whose id is not its piece's",
         [] { return con([](Json& f) { f["added_tokens"][1]["id"] = 5; }); },
         "tokenizer.json: campo non valido: added_tokens[1]: id 5 non coerente con il vocabolario"},
        {"normalisers nested without end",
         [] {
             // Written as text: copying so deep a tree would exhaust the test's own stack.
             std::string annidati = R"({"type": "Strip", "strip_left": true, "strip_right": true})";
             // Each round wraps the text in one more Sequence, with the Strip innermost. The
             // loader gives up at the seventeenth step down, as the 17 indexes in the message
             // show, far above the bottom.
             for (int i = 0; i < 5000; ++i)
                 annidati = R"({"type": "Sequence", "normalizers": [)" + annidati + "]}";
             // "@" holds the place: in the dumped text it is three characters with its quotes, and
             // replacing all three puts a JSON object there instead of a string.
             std::string file = con([](Json& f) { f["normalizer"] = "@"; });
             file.replace(file.find("\"@\""), 3, annidati);
             return file;
         },
         "tokenizer.json: campo non valido: "
         "normalizer.normalizers[0].normalizers[0].normalizers[0].normalizers[0]."
         "normalizers[0].normalizers[0].normalizers[0].normalizers[0].normalizers[0].normalizers[0]"
         ".normalizers[0]."
         "normalizers[0].normalizers[0].normalizers[0].normalizers[0].normalizers[0].normalizers[0]"
         ": Sequence annidate "
         "oltre 16 livelli"},
        {"added token flag missing",
         [] { return con([](Json& f) { f["added_tokens"][2].erase("lstrip"); }); },
         "tokenizer.json: manca il campo added_tokens[2].lstrip"},
    };
    for (const auto& caso : casi) {
        const auto tokenizer = carica_tokenizer(caso.file());
        // Stops here when a file is accepted, because the error read on the next line exists only
        // after a failed load.
        ASSERT_FALSE(tokenizer) << caso.perche;
        EXPECT_EQ(messaggio(tokenizer.error()), caso.messaggio) << caso.perche;
    }
}

}  // namespace
}  // namespace velocarta::tokenizer
