/*
 * Checks the word-level helpers that decide whether a run of words can be a company name: trimming
 * of quotes and closing marks, legal forms, sentence ends, numbers, word classes, gaps between
 * words, and an AG that is not a company. Most tests walk a table of input, expected result and a
 * reason printed on failure. Helpers that need just text get tokens from token_di. Those that need
 * geometry get a page built with PaginaProva, whose lines pass through testo::token_righe, so that
 * each token's page word index matches the words of that line.
 */
#include "aziende/parole_azienda.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "support/pagina_prova.hpp"
#include "testo/normalizza.hpp"

namespace velocarta::aziende {
namespace {

// One token per blank-separated word of a literal, each its own page word.
std::vector<testo::TokenParola> token_di(std::string_view testo) {
    std::vector<testo::TokenParola> token;
    // The size is read before the push, so the index counts from 0: "Muster Bau AG" gives page
    // words 0, 1 and 2.
    for (const auto parola : testo::dividi_parole(testo))
        token.push_back({parola, token.size(), 0});
    return token;
}

// Shared by the tests of yes/no functions that take one word; perche is printed with the word when
// a case fails.
struct CasoParola {
    std::string_view parola;
    bool atteso;
    std::string_view perche;
};

TEST(ParoleAzienda, Virgolette) {
    // The closing marks stand in the same order as the opening ones instead of mirroring them, so
    // this passes only if each end is trimmed on its own, without matching pairs.
    EXPECT_EQ(senza_virgolette("«„Muster»”"), "Muster");
    EXPECT_EQ(senza_virgolette("(Muster)"), "Muster");
    EXPECT_EQ(senza_virgolette("»Muster«"), "»Muster«") << "guillemets only where they open/close";
    EXPECT_EQ(senza_virgolette("Muster,"), "Muster,");
    // senza_chiusura works from the end alone: comma, bracket and final period go, the period
    // inside S.A stays. In the next case the opening guillemet stays for the same reason.
    EXPECT_EQ(senza_chiusura("S.A.),"), "S.A");
    EXPECT_EQ(senza_chiusura("«AG»."), "«AG");
    // A word made up of closing marks becomes empty, so a caller must be ready for an empty
    // result.
    EXPECT_EQ(senza_chiusura("..."), "");
}

TEST(ParoleAzienda, FormaGiuridica) {
    struct Caso {
        std::string_view testo;
        // Number of tokens the legal form takes up from the given position, or no value when none
        // starts there.
        std::optional<std::size_t> atteso;
        std::string_view perche;
    };
    // Closing marks are ignored after the last token of a form, not inside it: "S.à r.l." gives 2,
    // while "S.à, r.l" gives nothing. The blank decides the count, so "S.à.r.l." is one token and
    // "S.à r.l" two. Case matters, yet "Sàrl" and "SÀRL" both match because both spellings are
    // listed forms.
    constexpr Caso casi[] = {
        {"AG", 1, "the first entry"},
        {"S.A.", 1, "final period ignored"},
        {"SA,", 1, "comma ignored"},
        {"Sàrl)", 1, "closing bracket ignored"},
        {"SÀRL", 1, "capitals written as such"},
        {"S.à.r.l.", 1, "one token"},
        {"s.a.", std::nullopt, "case-sensitive"},
        {"Gmbh", std::nullopt, "case-sensitive"},
        {"AGs", std::nullopt, "whole token only"},
        {"(AG", std::nullopt, "a leading bracket is not removed"},
        {"S.à r.l", 2, "two tokens"},
        {"S.à r.l.", 2, "two tokens, final period"},
        {"S.à, r.l", std::nullopt, "a comma after the first token makes a list"},
        {"S.à", std::nullopt, "the second token is missing"},
        {"Société anonyme", 2, "French"},
        {"Société coopérative", 2, "French cooperative"},
        {"Società cooperativa", 2, "Italian cooperative"},
        {"Società anonima.", 2, "Italian, final period"},
        {"Società anonima", 2, "Italian"},
        {"Société générale", std::nullopt, "not a form"},
        {"Genossenschaft", 1, "also a leading form"},
        {"Kommanditgesellschaft", 1, "long German form"},
    };
    for (const auto& caso : casi) {
        const auto token = token_di(caso.testo);
        EXPECT_EQ(forma_giuridica(token, 0), caso.atteso) << caso.testo << ": " << caso.perche;
    }
    // The form has to start exactly at the given index: AG is token 2. Index 3 equals the number
    // of tokens and must give no value instead of reading beyond the list.
    const auto token = token_di("Muster Bau AG");
    EXPECT_EQ(forma_giuridica(token, 2), 1U);
    EXPECT_EQ(forma_giuridica(token, 3), std::nullopt) << "past the end";
}

TEST(ParoleAzienda, FineFrase) {
    // The word has to end with a period; then periods and brackets are taken off together, which
    // is why "Basel)." passes and "Zürich.)" does not. What remains needs four characters:
    // "Bern..." leaves exactly four. "Prof" has four as well, so the abbreviation list has to
    // reject it, and "S.p.A" is long enough but fails for its inner periods.
    constexpr CasoParola casi[] = {
        {"Zürich.", true, "four characters or more before the period"},
        {"Basel).", true, "trailing brackets removed with the periods"},
        {"Prof.", false, "abbreviation of the list"},
        {"Frères.", false, "the list is compared lower-cased"},
        {"Dr.", false, "fewer than four characters"},
        {"Co.", false, "fewer than four characters"},
        {"S.p.A.", false, "inner periods"},
        {"Zürich", false, "no period"},
        {"Zürich.)", false, "does not end with the period"},
        {"Bern...", true, "several periods"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(fine_frase(caso.parola), caso.atteso) << caso.parola << ": " << caso.perche;
}

TEST(ParoleAzienda, NumeroECaratteri) {
    // Separators are accepted but do not make a number by themselves: at least one digit is
    // needed, so "..." and the empty word fail.
    constexpr CasoParola numeri[] = {
        {"12", true, "digits"},
        {"1'000.50", true, "separators between digits"},
        {"12’000", true, "typographic apostrophe"},
        {"«12»", true, "quotes removed"},
        {"12.", true, "trailing period removed"},
        {"12a", false, "a letter"},
        {"...", false, "no digit"},
        {"", false, "empty"},
    };
    for (const auto& caso : numeri)
        EXPECT_EQ(e_numero(caso.parola), caso.atteso) << caso.parola << ": " << caso.perche;
    // The empty word passes because it holds no forbidden character. Emptiness therefore needs its
    // own test, as the «» cases of classe_parola and interrompe_nome show.
    constexpr CasoParola caratteri[] = {
        {"O'Neill", true, "apostrophe"}, {"Müller-Lüdenscheid", true, "hyphen and umlauts"},
        {"&", true, "ampersand"},        {"", true, "empty"},
        {"Foo/Bar", false, "slash"},     {"Bern,", false, "comma"},
    };
    for (const auto& caso : caratteri)
        EXPECT_EQ(caratteri_nome(caso.parola), caso.atteso) << caso.parola << ": " << caso.perche;
}

TEST(ParoleAzienda, ClasseParola) {
    struct Caso {
        std::string_view parola;
        ClasseParola atteso;
        std::string_view perche;
    };
    using enum ClasseParola;
    // The order of the checks shows here. Connectors and stop words are compared lower-cased
    // before the initial counts, so "Della" is a connector and "Die" a stop although both are
    // capitalised, and "«und»" is a connector despite its small initial. Numbers are judged by
    // length: "12" may belong to a name, "123" may not. Digits mixed with letters count too:
    // "A1B2C3D4E5" has five, one over the limit of four.
    constexpr Caso casi[] = {
        {"Müller", nome, "capitalised"},
        {"&", congiunzione, "connector"},
        {"Della", congiunzione, "compared lower-cased"},
        {"\u2013", congiunzione, "en dash"},
        {"«und»", congiunzione, "quotes removed first"},
        {"müller", arresto, "lower-case initial"},
        {"12345", arresto, "five digits"},
        {"12", nome, "a short number"},
        {"123", arresto, "a number of three bytes"},
        {"1.5", arresto, "a decimal"},
        {"ist", arresto, "stop word"},
        {"Herrn", arresto, "form of address, lower-cased"},
        {"Die", arresto, "article"},
        {"O'Neill", nome, "apostrophe is a name character"},
        {"Foo/Bar", arresto, "the slash is not"},
        {"Ärzte", nome, "upper-case beyond ASCII"},
        {"«»", arresto, "nothing left"},
        {"A1B2C3D4E5", arresto, "more than four digits"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(classe_parola(caso.parola), caso.atteso) << caso.parola << ": " << caso.perche;
}

TEST(ParoleAzienda, InterrompeNome) {
    // Compare with classe_parola: a lower-case word is arresto there but does not interrupt a name
    // here. Punctuation at the end, long numbers, more than four digits and characters foreign to
    // names do interrupt it, and so does a word with nothing left after trimming.
    constexpr CasoParola casi[] = {
        {"Bern,", true, "ends a list"},
        {"Zürich.", true, "ends a sentence"},
        {"123", true, "number of three bytes"},
        {"12", false, "short number"},
        {"1,5", true, "decimal"},
        {"Z12345", true, "five digits"},
        {"AG", false, "a name character run"},
        {"müller", false, "lower case does not break it"},
        {"«»", true, "nothing left"},
        {"Foo/Bar", true, "slash"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(interrompe_nome(caso.parola), caso.atteso) << caso.parola << ": " << caso.perche;
}

TEST(ParoleAzienda, MaiuscolaENpa) {
    // The question is asked in the negative, so a sign such as "&" counts as not upper-case, while
    // digits and the empty word do not.
    constexpr CasoParola minuscole[] = {
        {"«müller»", true, "quotes removed"},
        {"eBay", true, "lower-case start"},
        {"&", true, "not a letter"},
        {"Ärzte", false, "upper-case"},
        {"12", false, "digit"},
        {"", false, "empty"},
    };
    for (const auto& caso : minuscole)
        EXPECT_EQ(non_maiuscola(caso.parola), caso.atteso) << caso.parola << ": " << caso.perche;
    // Four digits are not enough, the number must also be in the register: "9999" has the right
    // form and fails. "05000" fails although its numeric value is 5000, so the length of the text
    // counts.
    constexpr CasoParola npa[] = {
        {"5000", true, "Aarau"},
        {"(1234)", true, "brackets removed"},
        {"9999", false, "not in the register"},
        {"05000", false, "five digits"},
        {"500", false, "three digits"},
        {"CH-5000", false, "no prefix"},
    };
    for (const auto& caso : npa)
        EXPECT_EQ(npa_registrato(caso.parola), caso.atteso) << caso.parola << ": " << caso.perche;
}

TEST(ParoleAzienda, ParoleStaccate) {
    using prova::Parola;
    prova::PaginaProva pagina;
    // Gaps are given in text heights. The two values lie on either side of the limit: 1.2 still
    // joins two words, 1.3 separates them.
    pagina.riga({Parola("Muster"), Parola("Bau").spazio(1.2), Parola("AG").spazio(1.3)});
    // One page word that holds two tokens: both carry the same word index, so there is no gap
    // between them to measure.
    pagina.riga({Parola("Muster Bau").con_pezzi()});
    const auto righe = pagina.righe();
    const auto token = testo::token_righe(righe);
    // The checks below index up to token 2 of this line, so a wrong split has to end the test
    // here.
    ASSERT_EQ(token[0].size(), 3U);
    EXPECT_FALSE(parole_staccate(righe[0].parole, token[0][0], token[0][1])) << "1.2 heights";
    EXPECT_TRUE(parole_staccate(righe[0].parole, token[0][1], token[0][2])) << "1.3 heights";
    EXPECT_FALSE(parole_staccate(righe[1].parole, token[1][0], token[1][1])) << "one page word";
    // Word index 7 on a line of three words: the answer has to be false, without reading beyond
    // the line.
    const testo::TokenParola fuori{"X", 7, 0};
    EXPECT_FALSE(parole_staccate(righe[0].parole, token[0][0], fuori)) << "no such word";
}

TEST(ParoleAzienda, AgNonSocieta) {
    struct Caso {
        std::string_view testo;
        // inizio is the token where the name starts, posizione the token of AG itself, and parole
        // the number of name words before it. The last is not always the distance between the two:
        // in "Muster Bau la AG" AG is token 3, but the name has 2 words because "la" is not
        // counted.
        std::size_t inizio, posizione, parole;
        bool atteso;
        std::string_view perche;
    };
    // A postcode with its place is decided first and ends the matter: "Bau AG 1234 Vessy" is
    // false, although one name word before AG would let a weaker sign count. Assembly words and
    // dates after AG are such weaker signs: they count after at most one name word, or with a
    // determiner before AG. A date also needs its digit, so "le 12" counts and "le Bau" does not.
    constexpr Caso casi[] = {
        {"Muster AG 1234", 0, 1, 1, true, "cantonal plate"},
        {"Muster AG 12345678", 0, 1, 1, false, "eight digits are no plate"},
        {"Muster Bau AG 1234 Vessy", 0, 2, 2, false, "postcode and its place: go on"},
        {"Bau AG 1234 Vessy", 0, 1, 1, false, "postcode and place, then no other rule"},
        {"Notre AG", 0, 1, 1, true, "a determiner before the letters"},
        {"Convocation AG ordinaire", 0, 1, 1, true, "assembly word after, one name word"},
        {"Rapport Annuel AG ordinaire", 0, 2, 2, false, "two name words, no determiner"},
        {"Muster Bau la AG ordinaire", 0, 3, 2, true, "determiner before, assembly word after"},
        {"Muster Bau notre AG", 0, 3, 2, true, "determiner before, whatever the name"},
        {"Muster Bau AG le 12", 0, 2, 2, false, "date after two name words"},
        {"Bau AG le 12", 0, 1, 1, true, "date after one name word"},
        {"Bau AG le Bau", 0, 1, 1, false, "no digit after the date word"},
        {"5000 Aarau AG", 1, 2, 1, true, "canton after postcode and place"},
        {"Bern AG", 0, 1, 1, true, "the place is the whole name"},
        {"Muster Bern AG", 0, 2, 2, false, "a place at the end of a longer name"},
        {"Muster 5000 Aarau AG", 0, 3, 3, true, "a postcode before the place"},
        {"Muster Bau AG", 0, 2, 2, false, "a company"},
        {"AG ordinaire", 0, 0, 0, true, "a lone AG before an assembly word"},
    };
    for (const auto& caso : casi) {
        const auto token = token_di(caso.testo);
        EXPECT_EQ(ag_non_societa(token, caso.inizio, caso.posizione, caso.parole), caso.atteso)
            << caso.testo << ": " << caso.perche;
    }
}

TEST(ParoleAzienda, RigaNomeAzienda) {
    using prova::Parola;
    struct Caso {
        std::vector<Parola> parole;
        // Number of name words on the line, or no value when the line is not taken for a company
        // name.
        std::optional<std::size_t> atteso;
        std::string_view perche;
    };
    // The result counts name words while the limit counts tokens: "Muster & Partner" has three
    // tokens and gives 2, and four tokens are too many even when each could be part of a name. The
    // gap of 1.5 heights is over the limit seen in ParoleStaccate; the same two words inside one
    // page word have no gap and pass.
    const Caso casi[] = {
        {{"Muster", "Immobilien"}, 2, "two name words"},
        {{"Muster", "&", "Partner"}, 2, "a connector inside"},
        {{"Muster", "und"}, std::nullopt, "connector last"},
        {{"und", "Muster"}, std::nullopt, "connector first"},
        {{"Muster", "Bau", "Holz", "Partner"}, std::nullopt, "four tokens"},
        {{"Anna", "Muster"}, std::nullopt, "a given name: a person"},
        {{"Muster", "AG"}, std::nullopt, "a legal form"},
        {{"Stiftung", "Muster"}, std::nullopt, "a leading form"},
        {{"Muster", "Immobilien."}, std::nullopt, "the last token ends with a period"},
        {{"Muster", "Immobilien:"}, std::nullopt, "a label"},
        {{"Muster", "immobilien"}, std::nullopt, "a word in lower case"},
        {{"Muster", "Immobilien", "123"}, std::nullopt, "a number of three bytes last"},
        {{"Muster", Parola("Immobilien").spazio(1.5)}, std::nullopt, "a gap between the words"},
        {{Parola("Muster Immobilien").con_pezzi()}, 2, "one page word"},
    };
    for (const auto& caso : casi) {
        // A new page for each case keeps its line at index 0.
        prova::PaginaProva pagina;
        pagina.riga(caso.parole);
        const auto righe = pagina.righe();
        // righe[0] and token[0] are read next, so a page without exactly one line ends the whole
        // test, not just this case.
        ASSERT_EQ(righe.size(), 1U);
        const auto token = testo::token_righe(righe);
        EXPECT_EQ(riga_nome_azienda(righe[0].parole, token[0]), caso.atteso)
            << righe[0].testo << ": " << caso.perche;
    }
}

}  // namespace
}  // namespace velocarta::aziende
