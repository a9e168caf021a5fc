// Our ids against sentencepiece's own: the fixtures come from spm_train and spm_encode (see
// fixtures/genera_oracolo.py), so this compares with an implementation nobody here wrote.
#include "tokenizer/tokenizer.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace velocarta::tokenizer {
namespace {

const std::filesystem::path CARTELLA_FIXTURE =
    std::filesystem::path(VELOCARTA_TEST_DIR) / "fixtures";

std::string leggi(const std::filesystem::path& percorso) {
    std::ifstream file(percorso, std::ios::binary);
    std::ostringstream contenuto;
    contenuto << file.rdbuf();
    return contenuto.str();
}

std::vector<std::string> righe(const std::string& testo) {
    std::vector<std::string> risultato;
    std::size_t inizio = 0;
    for (std::size_t fine = testo.find('\n'); fine != std::string::npos;
         fine = testo.find('\n', inizio)) {
        risultato.push_back(testo.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
    return risultato;
}

std::vector<std::int64_t> numeri(const std::string& riga) {
    std::vector<std::int64_t> risultato;
    const char* pos = riga.data();
    const char* fine = riga.data() + riga.size();
    while (pos < fine) {
        if (*pos == ' ') {
            ++pos;
            continue;
        }
        std::int64_t valore = 0;
        const auto [dopo, errore] = std::from_chars(pos, fine, valore);
        if (errore != std::errc()) break;
        risultato.push_back(valore);
        pos = dopo;
    }
    return risultato;
}

const Tokenizer& tokenizer_oracolo() {
    static const Tokenizer tokenizer = [] {
        auto caricato = carica_tokenizer(leggi(CARTELLA_FIXTURE / "tokenizer.json"));
        if (!caricato) throw std::runtime_error(messaggio(caricato.error()));
        return std::move(*caricato);
    }();
    return tokenizer;
}

// Where the two implementations of the character map part ways on purpose: a cluster of a letter
// with two marks is replaced whole by the shortest key's form (see mappa_precompilata.hpp), so the
// second accent is gone, while sentencepiece keeps it as an unknown piece.
struct Divergenza {
    std::string_view parola;
    std::vector<std::int64_t> id;
};

TEST(Oracolo, OgniParolaHaGliIdDiSentencepiece) {
    const auto parole = righe(leggi(CARTELLA_FIXTURE / "parole.txt"));
    const auto attesi = righe(leggi(CARTELLA_FIXTURE / "id_attesi.txt"));
    ASSERT_EQ(parole.size(), attesi.size());
    ASSERT_GT(parole.size(), 300U);
    const std::vector<Divergenza> divergenze = {
        {"e\u0301\u0301", {3, 56}},
    };
    for (std::size_t i = 0; i < parole.size(); ++i) {
        auto id = tokenizer_oracolo().encode(parole[i]);
        ASSERT_TRUE(id) << parole[i] << ": " << messaggio(id.error());
        std::vector<std::int64_t> atteso = numeri(attesi[i]);
        for (const auto& divergenza : divergenze)
            if (divergenza.parola == parole[i]) atteso = divergenza.id;
        EXPECT_EQ(*id, atteso) << "word " << i << " \"" << parole[i] << "\"";
    }
}

// The name model's own file arranges the same parts another way (Strip on both sides before the
// map, blank runs replaced by one blank, the Metaspace inside a Sequence); on words without blanks
// at their edges the ids are the same.
TEST(Oracolo, LaDisposizioneDelFileDelModello) {
    const auto parole = righe(leggi(CARTELLA_FIXTURE / "parole.txt"));
    nlohmann::json file = nlohmann::json::parse(leggi(CARTELLA_FIXTURE / "tokenizer.json"));
    const nlohmann::json mappa = file["normalizer"]["normalizers"][0];
    file["normalizer"]["normalizers"] = {
        {{"type", "Strip"}, {"strip_left", true}, {"strip_right", true}},
        mappa,
        {{"type", "Replace"}, {"pattern", {{"Regex", " {2,}"}}}, {"content", " "}}};
    file["pre_tokenizer"] = {{"type", "Sequence"}, {"pretokenizers", {file["pre_tokenizer"]}}};
    auto modello = carica_tokenizer(file.dump());
    ASSERT_TRUE(modello) << messaggio(modello.error());
    for (const std::string parola :
         {"Zürich", "\uFB01nale", "\uFF3A\u00fcrich", "x\U0001F600\U0001F600y", "1\u00a0000",
          "Fr.\u00a02'500", "a\tb", "cœur", "2'500.–"})
        EXPECT_EQ(modello->encode(parola), tokenizer_oracolo().encode(parola)) << parola;
}

// The model's prompt on a trained vocabulary: each added token is one id, past the vocabulary.
TEST(Oracolo, IlPromptDelModello) {
    const Tokenizer& tokenizer = tokenizer_oracolo();
    const std::int64_t dimensione = static_cast<std::int64_t>(tokenizer.dimensione_vocabolario());
    EXPECT_EQ(tokenizer.encode("<<ENT>>"), std::vector<std::int64_t>{dimensione});
    EXPECT_EQ(tokenizer.encode("<<SEP>>"), std::vector<std::int64_t>{dimensione + 1});
    EXPECT_EQ(tokenizer.id_token_aggiunto("<<ENT>>"), dimensione);
    const auto persona = tokenizer.encode("person");
    ASSERT_TRUE(persona);
    EXPECT_FALSE(persona->empty());
    EXPECT_EQ(tokenizer.encode("Rossi<<SEP>>person")->size(),
              tokenizer.encode("Rossi")->size() + 1 + persona->size());
}

}  // namespace
}  // namespace velocarta::tokenizer
