/*
 * Checks the text helpers that fold case and accents, trim characters from the edges of a word,
 * split text, and recognise house numbers and street-type words. The trimmers differ in the
 * characters they remove and in whether they also lower-case, so similar inputs run through
 * several of them to show the differences. Trimming goes by whole UTF-8 characters, and damaged
 * bytes are kept as they are. Most cases are rows of input, expected result and the reason printed
 * on failure.
 */
#include "testo/normalizza.hpp"

#include <gtest/gtest.h>

namespace velocarta::testo {
namespace {

struct Caso {
    std::string_view ingresso;
    std::string_view atteso;
    std::string_view perche;
};

TEST(Normalizza, MinuscoloSenzaAccenti) {
    // Lower-casing comes before folding: É becomes é, which lies in the folded range, and then e.
    // Ő becomes ő, which lies outside that range and keeps its accent. Inside the range, letters
    // such as æ, ß, ø, þ and ð have no plain form here and stay.
    constexpr Caso casi[] = {
        {"Éléonore", "eleonore", "upper and lower accents fold"},
        {"Æsch", "æsch", "æ is kept"},
        {"ẞ", "ß", "capital sharp s lower-cases and stays"},
        {"Straße", "straße", "ß stays"},
        {"Ő", "ő", "outside U+00E0-U+00FF nothing folds"},
        {"İ", "i\u0307", "dotted capital I keeps its combining dot"},
        {"ÀÿÞÐØ÷ñÇ", "ayþðø÷nc", "the edges of the fold table"},
        {"ZÜRICH 8001", "zurich 8001", "ASCII and digits"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(minuscolo_senza_accenti(caso.ingresso), caso.atteso) << caso.perche;
}

TEST(Normalizza, Trims) {
    // Trimming stops at the first character outside the set. In the damaged row the closing
    // bracket goes, then the lone \xC3 ends the trim and is kept as part of the result.
    constexpr Caso ampi[] = {
        {"(Zürich),", "Zürich", "brackets and comma"},
        {"“Text”", "Text", "typographic quotes"},
        {"„Text“", "„Text", "low quote is not in the set"},
        {"«Text»", "«Text»", "guillemets stay"},
        {"Dr.", "Dr", "period removed"},
        {"?!.", "", "only set characters"},
        {"a.b", "a.b", "inner characters stay"},
        {"(Z\xC3\xBCrich\xC3)", "Z\xC3\xBCrich\xC3", "a damaged character ends the trim"},
        {"(\xA9)", "\xA9", "a stray continuation byte is no set character"},
    };
    for (const auto& caso : ampi)
        EXPECT_EQ(pulisci_bordi(caso.ingresso), caso.atteso) << caso.perche;

    // The short variant keeps the period, so an abbreviation such as "Dr." survives with its dot,
    // where pulisci_bordi would give "Dr".
    constexpr Caso corti[] = {
        {"Dr.", "Dr.", "period kept"},
        {"(Dr.),", "Dr.", "brackets and comma"},
        {"“Text”", "“Text”", "typographic quotes kept"},
        {"'x'", "x", "apostrophes"},
    };
    for (const auto& caso : corti)
        EXPECT_EQ(pulisci_bordi_corto(caso.ingresso), caso.atteso) << caso.perche;

    // Here the result is lower-cased but keeps its accents: "[Ärger!]" gives "ärger!", not
    // "arger!".
    constexpr Caso stretti[] = {
        {"(AVENUE.)", "avenue.", "period stays, lower-cased"},
        {"[Ärger!]", "ärger!", "exclamation stays, full lower-casing"},
        {"\"Rue\";", "rue", "quote and semicolon"},
    };
    for (const auto& caso : stretti)
        EXPECT_EQ(pulisci_bordi_stretto(caso.ingresso), caso.atteso) << caso.perche;

    // Different sets at the two ends: an opening mark goes only at the start.
    EXPECT_EQ(togli_ai_bordi("«(Text)»", U"«(", U")»"), "Text");
    // The marks stand at the wrong ends for these two sets, so neither is removed.
    EXPECT_EQ(togli_ai_bordi("»Text«", U"«", U"»"), "»Text«");
    EXPECT_EQ(togli_ai_bordi("Text.,", {}, U".,"), "Text");
    // The start loses x, x and ~ and stops at T; the end loses ~ and then y and stops at t.
    EXPECT_EQ(togli_ai_bordi("xx~Texty~", U"x~", U"y~"), "Text") << "ASCII above U+003F";
    EXPECT_EQ(togli_ai_bordi("\x01Text\x7F", U"\x01\x7F", U"\x01\x7F"), "Text")
        << "the first and the last ASCII character";

    EXPECT_EQ(senza_punti_finali("sept..."), "sept");
    EXPECT_EQ(senza_punti_finali(".a."), ".a");
}

// A set prepared as InsiemeBordi must trim exactly like the plain character list it was built
// from. Five sets at either end and ten texts give 250 comparisons, among them empty sets, control
// characters, characters beyond ASCII and a damaged text. This shows that the two overloads agree;
// the literal results in the test above fix what they return.
TEST(Normalizza, ConstantEdgeSetsTrimAsTheirCharacters) {
    constexpr std::u32string_view insiemi[] = {
        U"", U",;", U"x~\x01\x7F", U"()[]\"'\u00AB\u00BB\u201C\u201D,;:", U"\u00E9\U0001F600.",
    };
    const std::string testi[] = {
        "",
        "Text",
        "((Text));",
        "\u00AB\u201CText\u201D\u00BB,",
        "xx~Texty~",
        "\x01\x7F",
        "\u00E9t\u00E9.",
        "\U0001F600a\U0001F600",
        "(Z\xC3\xBCrich\xC3)",
        ",;,;",
    };
    for (const auto iniziali : insiemi) {
        for (const auto finali : insiemi) {
            const InsiemeBordi costante_iniziali(iniziali);
            const InsiemeBordi costante_finali(finali);
            for (const auto& testo : testi) {
                EXPECT_EQ(togli_ai_bordi(testo, costante_iniziali, costante_finali),
                          togli_ai_bordi(testo, iniziali, finali))
                    << testo;
            }
        }
    }
}

TEST(Normalizza, SenzaFinaliTrimsTheEndOnly) {
    // In the first row the semicolon and the comma go, and the period stops the trim because it is
    // not in the set.
    constexpr Caso casi[] = {
        {"Ph.,;", "Ph.", "any number of set characters"},
        {",Ph", ",Ph", "the start stays"},
        {"a;,b,", "a;,b", "inner characters stay"},
        {",;", "", "only set characters"},
        {"Z\xC3\xBCrich\xC3,", "Z\xC3\xBCrich\xC3", "a damaged character ends the trim"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(senza_finali(caso.ingresso, U",;"), caso.atteso) << caso.perche;
    EXPECT_EQ(senza_finali("Gasse.\u201D", U".\u201D"), "Gasse") << "a set beyond ASCII";

    EXPECT_TRUE(finisce_con_virgola("Bern,"));
    // A semicolon counts as a comma here.
    EXPECT_TRUE(finisce_con_virgola("Bern;"));
    EXPECT_FALSE(finisce_con_virgola("Bern,)")) << "only the last byte counts";
    EXPECT_FALSE(finisce_con_virgola(""));
}

TEST(Normalizza, Splitters) {
    using V = std::vector<std::string_view>;
    // Runs of white space, the no-break space included, separate words and leave no empty pieces,
    // so a blank text gives an empty list.
    EXPECT_EQ(dividi_parole("  Hans\u00A0 Peter\tMuster "), (V{"Hans", "Peter", "Muster"}));
    EXPECT_EQ(dividi_parole(" \u3000 "), V{});
    EXPECT_EQ(dividi_su_carattere("12.3.", U'.'), (V{"12", "3", ""}));
    // Unlike dividi_parole, this splitter keeps empty pieces: three hyphens give four pieces. An
    // empty text gives one empty piece, so the result has at least one element in these cases.
    EXPECT_EQ(dividi_su_carattere("-a--b", U'-'), (V{"", "a", "", "b"}));
    EXPECT_EQ(dividi_su_carattere("abc", U'-'), (V{"abc"}));
    EXPECT_EQ(dividi_su_carattere("", U'-'), (V{""}));
    EXPECT_EQ(copia_testi({"a", "b"}), (std::vector<std::string>{"a", "b"}));
}

TEST(Normalizza, NumeroCivico) {
    struct CasoBool {
        std::string_view parola;
        bool atteso;
    };
    // Edge punctuation is ignored, as "12," shows, but something must remain, so "(,)" fails. Four
    // digits pass and five do not; three letters after the number pass and four do not.
    constexpr CasoBool casi[] = {
        {"12", true},  {"12a", true},   {"12bis", true}, {"3-5", true},    {"12/A", true},
        {"12,", true}, {"1234", true},  {"12é", true},   {"12345", false}, {"12abcd", false},
        {"a", false},  {"12.5", false}, {"", false},     {"(,)", false},
    };
    for (const auto& caso : casi) EXPECT_EQ(numero_civico(caso.parola), caso.atteso) << caso.parola;
}

TEST(Normalizza, ParolaTipoVia) {
    struct CasoBool {
        std::string_view parola;
        bool atteso;
    };
    // A period belongs to the abbreviation, so "Av." passes and "Av" does not, while a full word
    // such as "Rue" passes with or without it. A single word may be in any case, but the
    // hyphenated form needs its capital: "Rue-du-Lac" passes and "rue-du-lac" does not.
    constexpr CasoBool casi[] = {
        {"Rue", true},           {"rue,", true},
        {"Av.", true},           {"Rue.", true},
        {"Rue-du-Lac", true},    {"Allée", true},
        {"VIA", true},           {"Av", false},
        {"rue-du-lac", false},   {"Ch.-de-la-Tour", false},
        {"Strasse", false},      {"", false},
        {"Piazza-Grande", true},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(parola_tipo_via(caso.parola), caso.atteso) << caso.parola;
}

}  // namespace
}  // namespace velocarta::testo
