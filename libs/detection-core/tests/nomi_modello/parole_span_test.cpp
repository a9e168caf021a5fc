/*
 * Checks the word tests that decide what becomes of a model span. Role and edge tests say which
 * words are cut from its ends, the legal form test says how many closing words belong to a
 * company, and the capital, confirmation and shape tests say whether the rest can be a person's
 * name. Apart from the confirmation test, each one walks a table whose rows carry the reason
 * printed on failure.
 */
#include "nomi_modello/parole_span.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace velocarta::nomi_modello {
namespace {

struct CasoParola {
    std::string_view parola;
    bool atteso;
    std::string_view perche;
};

TEST(ParoleSpan, RoleNouns) {
    // Periods split a word into pieces: Dr.iur. passes because both pieces are titles, and
    // Prof.Keller fails at its second. An elision narrows the accepted words, so Avvocato passes
    // after it and Präsident does not.
    constexpr CasoParola casi[] = {
        {"Gemeinderat", true, "a public office"},
        {"Dr.", true, "a title"},
        {"Präsidentin", true, "a profession with an accent"},
        {"l'Avvocato", true, "an elided title"},
        {"l'Präsident", false, "after an elision professions do not count"},
        {"Dr.iur.", true, "titles chained with periods"},
        {"Prof.Keller", false, "a chain needs every piece to be a title"},
        {"Bezirksrichterin", true, "a compound ending in a long profession"},
        {"Keller", false, "a surname"},
        {"...", false, "nothing left after normalising"},
    };
    for (const auto& c : casi) EXPECT_EQ(nome_di_ruolo(c.parola), c.atteso) << c.perche;
}

TEST(ParoleSpan, EdgeCuts) {
    struct Caso {
        std::string_view parola;
        UltimaParola ultima;
        bool stretta;
        bool larga;
        std::string_view perche;
    };
    // In these rows the lenient cut never removes a word that the strict cut keeps. They differ on
    // Gemeinderat and Fúr, which the lenient cut leaves in front of the name. Position matters
    // too: von goes as the last word but stays elsewhere, as in von Arx.
    constexpr Caso casi[] = {
        {"Herr", UltimaParola::no, true, true, "a title goes in both modes"},
        {"und", UltimaParola::no, true, true, "a function word"},
        {"12", UltimaParola::no, true, true, "no letter"},
        {"von", UltimaParola::si, true, true, "a particle cannot end a name"},
        {"von", UltimaParola::no, false, false, "but may begin one"},
        {"Gemeinderat", UltimaParola::no, true, false, "a role noun only in the strict cut"},
        {"Für", UltimaParola::no, true, true, "a function word with a capital"},
        {"Fúr", UltimaParola::no, true, false, "a function word with a stray accent: strict only"},
        {"Keller", UltimaParola::si, false, false, "a surname stays"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(da_rifilare(c.parola, c.ultima, Rifilatura::stretta), c.stretta) << c.perche;
        EXPECT_EQ(da_rifilare(c.parola, c.ultima, Rifilatura::larga), c.larga) << c.perche;
    }
}

TEST(ParoleSpan, CapitalTest) {
    struct Caso {
        std::vector<std::string_view> parole;
        bool atteso;
        std::string_view perche;
    };
    // Lower-case keller stands beside SBB and H.-P. so that the answer rests on them alone. Such
    // words and placeholders do not count as capitalised, but they do not spoil a span either: XXX
    // Keller passes through Keller.
    const Caso casi[] = {
        {{"Anna", "keller"}, true, "one capitalised word is enough"},
        {{"anna", "keller"}, false, "no capital"},
        {{"SBB", "keller"}, false, "an abbreviation of three capitals"},
        {{"H.-P.", "keller"}, false, "a double initial"},
        {{"A___", "B..."}, false, "placeholders only"},
        {{"XXX", "Keller"}, true, "a placeholder beside a name"},
        {{"MÜLLER"}, true, "a name in capitals is longer than an abbreviation"},
        {{}, false, "no words"},
    };
    for (const auto& c : casi) EXPECT_EQ(prova_maiuscola(c.parole), c.atteso) << c.perche;
}

TEST(ParoleSpan, ConfirmationTest) {
    const ParoleConferma conferma{"keller"};
    const std::vector<std::string_view> per_nome{"(Anna)", "Brunner"};
    const std::vector<std::string_view> per_documento{"Keller,", "Brunner"};
    const std::vector<std::string_view> nessuna{"Brunner", "Moser"};
    // The empty set leaves only the list of first names to confirm Anna. The next span has no
    // first name and passes because its surname, lower-cased and without the comma, is in the set.
    EXPECT_TRUE(prova_conferma(per_nome, {})) << "a first name, edge punctuation aside";
    EXPECT_TRUE(prova_conferma(per_documento, conferma)) << "a word known from the document";
    EXPECT_FALSE(prova_conferma(nessuna, conferma));
}

TEST(ParoleSpan, RoleWords) {
    // A hyphen is not enough by itself: the part before it must be a short acronym, as in
    // SBB-Direktion.
    constexpr CasoParola casi[] = {
        {"Steuerpflichtigen", true, "a party ending"},
        {"(Gemeindeverwaltung)", true, "a body ending, edge punctuation aside"},
        {"SBB-Direktion", true, "an acronym joined to a word"},
        {"Meier-Keller", false, "a double surname"},
        {"ABCD-Keller", false, "four capitals are no short acronym"},
        {"Keller", false, "a surname"},
    };
    for (const auto& c : casi) EXPECT_EQ(parola_di_ruolo(c.parola), c.atteso) << c.perche;
}

TEST(ParoleSpan, ShapeTest) {
    struct Caso {
        std::vector<std::string_view> parole;
        float punteggio;
        bool atteso;
        std::string_view perche;
    };
    // The first three rows share their words, so the score alone decides. After that two words
    // must be capitalised and have at least two letters: H. Keller has one, H. Keller Moser has
    // two. In the middle, von is accepted as a particle while "und" fails. A role word is
    // tolerated at the edge but not between names.
    const Caso casi[] = {
        {{"Keller", "Moser"}, 0.96F, true, "two capitalised words"},
        {{"Keller", "Moser"}, 0.94F, false, "the model was not sure enough"},
        {{"Keller", "Moser"}, 0.95F, true, "exactly at the threshold"},
        {{"H.", "Keller"}, 0.97F, false, "only one word of two letters or more"},
        {{"H.", "Keller", "Moser"}, 0.97F, true, "an initial beside two names"},
        {{"Keller", "von", "Arx"}, 0.97F, true, "a particle in lower case"},
        {{"Keller", "und", "Moser"}, 0.97F, false, "a lower-case word that is no particle"},
        {{"Keller", "Moser2"}, 0.97F, false, "a digit"},
        {{"Keller", "Mo.ser"}, 0.97F, false, "a period that is no initial"},
        {{"Gemeindeverwaltung", "Keller", "Moser"}, 0.97F, true, "a role word at the edge"},
        {{"Keller", "Gemeindeverwaltung", "Moser"}, 0.97F, false, "a role word inside"},
        {{"Keller,", "Moser;"}, 0.97F, true, "list punctuation at the end"},
    };
    for (const auto& c : casi) EXPECT_EQ(prova_forma(c.parole, c.punteggio), c.atteso) << c.perche;
}

TEST(ParoleSpan, LegalFormAtTheEnd) {
    struct Caso {
        std::vector<std::string_view> parole;
        std::size_t atteso;
        std::string_view perche;
    };
    // The answer is the number of closing words to cut, with 0 for none. Keller S.à r.l. gives 2
    // and leaves Keller; cutting one word would leave S.à in the name.
    const Caso casi[] = {
        {{"Keller", "AG"}, 1, "one word"},
        {{"Keller", "AG»."}, 1, "closing quotes and a full stop"},
        {{"Keller", "S.à", "r.l."}, 2, "two words"},
        {{"Keller", "Société", "anonyme"}, 2, "a written-out form"},
        {{"Keller", "ag"}, 0, "the case must match"},
        {{"AG", "Keller"}, 0, "not at the end"},
    };
    for (const auto& c : casi) EXPECT_EQ(forma_giuridica_finale(c.parole), c.atteso) << c.perche;
}

TEST(ParoleSpan, Placeholders) {
    // XXX. passes and XX. fails, so two X's are too few even with a period. Axel shows that an x
    // within a word is no sign of a placeholder.
    constexpr CasoParola casi[] = {
        {"A___", true, "a letter and underscores"},
        {"B...", true, "a letter and periods"},
        {"x___y", true, "three underscores anywhere"},
        {"XXX.", true, "X's and a final period"},
        {"XX.", false, "too short"},
        {"Axel", false, "a name"},
    };
    for (const auto& c : casi) EXPECT_EQ(segnaposto(c.parola), c.atteso) << c.perche;
}

}  // namespace
}  // namespace velocarta::nomi_modello
