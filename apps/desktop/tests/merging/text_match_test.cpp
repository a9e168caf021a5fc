/*
 * Checks when two findings count as the same text and when they count as the same place on a page.
 * The distance function is tried directly on code points, then texts_match and entities_overlap
 * run through tables of cases whose last field is printed on failure. BOX is the shared rectangle:
 * the text cases give it to both sides, while most overlap cases hold it on the left and vary the
 * box, kind or page on the right.
 */
#include "merging/text_match.hpp"

#include <gtest/gtest.h>

#include "entita_prova.hpp"

namespace velocarta::merging {
namespace {

using prova::entita;
using testo::Tipo;

const testo::DocumentRect BOX{100, 100, 200, 110};

// One element is one code point, so ü counts as a single character here, although UTF-8 stores it
// in two bytes.
std::vector<char32_t> caratteri(std::u32string_view testo) {
    return {testo.begin(), testo.end()};
}

TEST(EditDistanceTest, CountsCharactersNotBytes) {
    EXPECT_EQ(edit_distance(caratteri(U"kitten"), caratteri(U"sitting")), 3U);
    EXPECT_EQ(edit_distance(caratteri(U"m\u00FCller"), caratteri(U"muller")), 1U);
    EXPECT_EQ(edit_distance(caratteri(U""), caratteri(U"abc")), 3U);
    EXPECT_EQ(edit_distance(caratteri(U"abc"), caratteri(U"abc")), 0U);
}

TEST(TextsMatchTest, ContainedKeysForEveryKindSimilarKeysForNames) {
    struct Caso {
        testo::TipoEntita tipo;
        std::string a;
        std::string b;
        bool atteso;
        const char* perche;
    };
    // Keys drop case, spaces and punctuation, so "Mario Rossi" becomes ten letters: one changed
    // letter gives 1 - 1/10 = 0.9, four give 0.6. The cases place the limit above 0.6 and no
    // higher than 0.8. "abcd1234" has 4 digits in 8 characters and is still compared by distance;
    // "AB 123456" has 6 in 8 and is not.
    const Caso casi[] = {
        {Tipo::nome_persona, "Rossi, Mario", "ROSSI mario", true, "case, spaces and commas"},
        {Tipo::uid, "CHE-123.456.788", "CHE-123.456.789", false, "a UID is no similar name"},
        {Tipo::uid, "CHE-123.456.789", "CHE-123.456.789 MWST", true, "one key contains the other"},
        {Tipo::nome_persona, "Mario Rossi", "Mario Rossl", true, "one letter of ten: 0.9"},
        {Tipo::nome_persona, "Mario Rossi", "Maria Rosso", true, "two of ten: 0.8"},
        {Tipo::nome_persona, "Mario Rossi", "Marta Russo", false, "four of ten: 0.6"},
        {Tipo::nome_persona, "Anna B", "Anne B", false, "keys shorter than 6 are not compared"},
        {Tipo::numero_pratica, "AB 123456", "AB 123457", false, "more than half digits"},
        {Tipo::numero_pratica, "abcd1234", "abcd1235", true, "exactly half digits is compared"},
        {Tipo::nome_persona, "--", "--", false, "an empty key matches nothing"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(texts_match(entita(caso.tipo, {BOX}, caso.a), entita(caso.tipo, {BOX}, caso.b)),
                  caso.atteso)
            << caso.perche;
    }
}

TEST(EntitiesOverlapTest, MoreThanHalfOfTheSmallerOnOnePageAndKind) {
    const auto uno = testo::Uuid{{1}};
    const auto due = testo::Uuid{{2}};
    struct Caso {
        testo::Entita b;
        bool atteso;
        const char* perche;
    };
    // BOX is 100 points wide, so a box starting at 150 shares 50 of 100 and one starting at 149
    // shares 51. The box from 120 to 150 covers just 30 points of BOX but lies wholly inside it,
    // which shows that the smaller box is the measure.
    const Caso casi[] = {
        {entita(Tipo::email, {{150, 100, 250, 110}}, "x"), false, "exactly half is not more"},
        {entita(Tipo::email, {{149, 100, 250, 110}}, "x"), true, "just over half"},
        {entita(Tipo::email, {{120, 100, 150, 110}}, "x"), true, "a small box inside"},
        {entita(Tipo::email, {{200, 100, 300, 110}}, "x"), false, "touching boxes never overlap"},
        {entita(Tipo::telefono, {BOX}, "x"), false, "another kind"},
        {entita(Tipo::email, {BOX}, "x", 1), false, "another page"},
        {entita(Tipo::email, {}, "x"), false, "no box"},
    };
    const auto a = entita(Tipo::email, {BOX}, "x");
    for (const auto& caso : casi)
        EXPECT_EQ(entities_overlap(a, caso.b), caso.atteso) << caso.perche;
    EXPECT_FALSE(entities_overlap(entita(Tipo::email, {}, "x"), a)) << "no box on the left";

    // The kind of a searched term carries the term's id, so two terms are two kinds even on the
    // same box. The texts "Rossi" and "x" differ on purpose: the overlap does not look at them.
    const auto cercato = entita(testo::TipoEntita::cercato_da_te(uno), {BOX}, "Rossi");
    EXPECT_TRUE(
        entities_overlap(cercato, entita(testo::TipoEntita::cercato_da_te(uno), {BOX}, "x")));
    EXPECT_FALSE(
        entities_overlap(cercato, entita(testo::TipoEntita::cercato_da_te(due), {BOX}, "x")))
        << "two search terms";
}

}  // namespace
}  // namespace velocarta::merging
