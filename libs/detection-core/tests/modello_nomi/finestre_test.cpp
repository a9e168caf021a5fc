/*
 * Tests how the words of a page are cut into windows of at most 300 words and 2048 ids, the ids of
 * the prompt included. Windows are half-open ranges of word indices that follow each other without
 * gap or overlap. Whole lines are gathered while they fit, and a line is cut inside only when it
 * exceeds a limit by itself. The first test exercises the word limit, the second the id limit.
 */
#include "modello_nomi/finestre.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <vector>

namespace velocarta::modello_nomi {

// gtest finds this printer through the namespace of Finestra, so it has to stand outside the
// unnamed namespace below.
void PrintTo(const Finestra& f, std::ostream* os) {
    *os << "[" << f.inizio_parola << ", " << f.fine_parola << ")"
        << (f.oltre_limite ? " oltre" : "");
}

namespace {

using ::testing::ElementsAreArray;

// These ids count in each window, which leaves 2043 for the words.
constexpr std::size_t PROMPT = 5;  // <s>, <<ENT>>, person, <<SEP>> and the closing id

// When id_per_parola is given, it needs one entry for each word counted in parole_per_riga.
struct Caso {
    std::vector<std::size_t> parole_per_riga;
    std::vector<std::size_t> id_per_parola;  // empty: one id per word
    std::vector<Finestra> attese;
    std::string_view perche;
};

std::vector<std::size_t> ripeti(std::size_t volte, std::size_t valore) {
    return std::vector<std::size_t>(volte, valore);
}

std::vector<std::size_t> concatena(std::vector<std::size_t> a, const std::vector<std::size_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(FinestrePagina, RigheEParoleSecondoILimiti) {
    // In the second row the 10-word line is not topped up from the long line, and the 50 words
    // left over from 650 are not joined by the next 20, although 70 would fit. An overlong line
    // therefore always has its windows to itself.
    const Caso casi[] = {
        {ripeti(301, 1),
         {},
         {{0, 300, false}, {300, 301, false}},
         "301 one-word lines: 300, then 1"},
        {{10, 650, 20},
         {},
         {{0, 10, false},
          {10, 310, false},
          {310, 610, false},
          {610, 660, false},
          {660, 680, false}},
         "a 650-word line closes the window before it and is cut 300, 300, 50; the next line "
         "starts anew"},
        {{300}, {}, {{0, 300, false}}, "a line of exactly 300 words is one window"},
        {{200, 100, 1},
         {},
         {{0, 300, false}, {300, 301, false}},
         "lines fill a window up to 300 words"},
        {{0, 3, 0, 0, 2},
         {},
         {{0, 5, false}},
         "lines without words join the window and add nothing"},
        {{0, 0}, {}, {}, "no word: no window"},
        {{}, {}, {}, "no line: no window"},
    };
    for (const auto& caso : casi) {
        std::size_t totale = 0;
        for (auto n : caso.parole_per_riga) totale += n;
        // With one id per word, 300 words and the prompt make 305 ids, so only the word limit can
        // take effect.
        const auto id = caso.id_per_parola.empty() ? ripeti(totale, 1) : caso.id_per_parola;
        EXPECT_THAT(finestre_pagina(caso.parole_per_riga, id, PROMPT),
                    ElementsAreArray(caso.attese))
            << caso.perche;
    }
}

TEST(FinestrePagina, IlLimiteDegliIdChiudeLaFinestraPrimaDellaParola) {
    // The limit is inclusive. In the first row 5 + 2000 = 2005 ids are in use and the next line's
    // 44 would make 2049, so the window closes before that line. In the single line of 1000, 1000,
    // 1000 and 10 the third word would reach 3005, so the cut falls before it and the second
    // window holds 1015. A word of 5000 ids cannot fit anywhere; it gets a window of its own with
    // oltre_limite set, and its neighbours are not merged across it.
    const Caso casi[] = {
        {{2, 2},
         {1000, 1000, 20, 24},
         {{0, 2, false}, {2, 4, false}},
         "lines of 2000 and 44 ids with the 5 of the prompt: adding the second would make 2049"},
        {{2, 2}, {1000, 1000, 19, 19}, {{0, 4, false}}, "2005 + 38 = 2043 ids still fit..."},
        {{1, 1}, {1000, 1043}, {{0, 2, false}}, "...and 5 + 1000 + 1043 = 2048 exactly fits"},
        {{1, 1}, {1000, 1044}, {{0, 1, false}, {1, 2, false}}, "2049 does not"},
        {{4},
         {1000, 1000, 1000, 10},
         {{0, 2, false}, {2, 4, false}},
         "a single line too long in ids is cut before the word that would pass 2048"},
        {{3},
         {10, 5000, 10},
         {{0, 1, false}, {1, 2, true}, {2, 3, false}},
         "a word longer than any window stands alone and is marked"},
        {concatena({1}, {301}),
         concatena({3000}, ripeti(301, 1)),
         {{0, 1, true}, {1, 301, false}, {301, 302, false}},
         "a line of one overlong word, then a 301-word line cut by words"},
    };
    for (const auto& caso : casi) {
        EXPECT_THAT(finestre_pagina(caso.parole_per_riga, caso.id_per_parola, PROMPT),
                    ElementsAreArray(caso.attese))
            << caso.perche;
    }
}

}  // namespace
}  // namespace velocarta::modello_nomi
