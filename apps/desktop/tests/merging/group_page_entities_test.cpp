/*
 * New findings of a page are folded into an existing list, which group_page_entities changes in
 * place. A finding joins an entity of the same kind when their texts agree and their boxes overlap
 * enough; otherwise it is appended at the end. The target keeps its own text and details and
 * receives only boxes, with a new id when one is added. The tests vary text, overlap and kind in
 * turn and look at the size, ids and boxes of the list.
 */
#include "merging/group_page_entities.hpp"

#include <gtest/gtest.h>

#include "entita_prova.hpp"

namespace velocarta::merging {
namespace {

using prova::entita;
using testo::DocumentRect;
using testo::Entita;
using testo::Tipo;
using Riquadri = std::vector<DocumentRect>;

// The list starts empty, so both findings come from the same batch: the first is appended and the
// second must be matched against it. As it adds no box, the id stays.
TEST(GroupPageEntitiesTest, TheSameFindingTwiceIsOneEntityWithTheFirstId) {
    const auto a = entita(Tipo::iban_ch, {{100, 100, 200, 110}}, "CH93 0076 2011 6238 5295 7");
    const auto b = entita(Tipo::iban_ch, {{100, 100, 200, 110}}, "CH93 0076 2011 6238 5295 7");
    std::vector<Entita> lista;
    group_page_entities(lista, {a, b});
    ASSERT_EQ(lista.size(), 1U);
    EXPECT_EQ(lista[0].id, a.id);

    group_page_entities(lista, {});
    ASSERT_EQ(lista.size(), 1U) << "an empty batch changes nothing";
    EXPECT_EQ(lista[0].id, a.id);
}

// Case and the comma do not count for the name, so it joins. The two UIDs share the same box, but
// neither number contains the other, and joining them would lose one of two different identifiers.
TEST(GroupPageEntitiesTest, NamesMergeOnTheirKeysNumbersOnlyWhenContained) {
    const DocumentRect box{100, 100, 200, 110};
    std::vector<Entita> lista{entita(Tipo::nome_persona, {box}, "Rossi, Mario"),
                              entita(Tipo::uid, {box}, "CHE-123.456.788")};
    group_page_entities(lista, {entita(Tipo::nome_persona, {box}, "ROSSI mario"),
                                entita(Tipo::uid, {box}, "CHE-123.456.789")});
    ASSERT_EQ(lista.size(), 3U);
    EXPECT_EQ(lista[0].text, "Rossi, Mario");
    EXPECT_EQ(lista[2].text, "CHE-123.456.789") << "a UID differing in its last digit stays apart";
}

TEST(GroupPageEntitiesTest, AFindingUnderTheTargetAddsOnlyItsSlivers) {
    // Target box 100 × 10; the finding lies 96 % under it and 4 % to its right.
    const auto target = entita(Tipo::nome_persona, {{100, 100, 200, 110}}, "Mario Rossi");
    // Reason and confidence differ from the defaults that entita sets, so the checks below can
    // tell whose values survived.
    auto doppione = entita(Tipo::nome_persona, {{104, 100, 204, 110}}, "Mario Rossi");
    doppione.reason = "un altro motivo";
    doppione.confidence = 0.5F;
    auto lista_target = target;
    lista_target.needs_confirmation = true;
    std::vector<Entita> lista{lista_target};
    group_page_entities(lista, {doppione});
    ASSERT_EQ(lista.size(), 1U);
    EXPECT_EQ(lista[0].rects, (Riquadri{{100, 100, 200, 110}, {200, 100, 204, 110}}));
    EXPECT_NE(lista[0].id, target.id) << "a merged entity is new";
    EXPECT_EQ(lista[0].reason, "motivo") << "the target keeps its own reason";
    EXPECT_FLOAT_EQ(lista[0].confidence, 0.9F);
    EXPECT_TRUE(lista[0].needs_confirmation) << "the doubt flag comes from the target";
    EXPECT_EQ(lista[0].decision, testo::Decisione::nessuna);
}

TEST(GroupPageEntitiesTest, AFindingLessThanHalfAwayAddsItsBoxWhole) {
    // 60 % under the target and under no other entity of its kind: the box goes in whole.
    const auto target = entita(Tipo::nome_persona, {{100, 100, 200, 110}}, "Mario Rossi");
    // The box spans x 140 to 240 and 60 of its 100 lie under the target. Unlike the 96 % case, it
    // is not cut down to the part outside, so the two boxes of the result overlap from 140 to 200.
    const auto finding = entita(Tipo::nome_persona, {{140, 100, 240, 110}}, "Mario Rossi");
    std::vector<Entita> lista{target};
    group_page_entities(lista, {finding});
    ASSERT_EQ(lista.size(), 1U);
    EXPECT_EQ(lista[0].rects, (Riquadri{{100, 100, 200, 110}, {140, 100, 240, 110}}));
}

TEST(GroupPageEntitiesTest, ABoxUnderAnotherEntityOfTheKindAddsOnlyWhatNoneCovers) {
    // The finding lies half under the target and half under a second name beside it.
    std::vector<Entita> lista{entita(Tipo::nome_persona, {{100, 100, 200, 110}}, "Mario Rossi"),
                              entita(Tipo::nome_persona, {{200, 100, 300, 110}}, "Anna Bianchi")};
    // The box spans x 140 to 260: 60 under the target and 60 under the neighbour. Added whole, it
    // would put a box of the first name over the second one.
    group_page_entities(lista, {entita(Tipo::nome_persona, {{140, 100, 260, 110}}, "Mario Rossi")});
    ASSERT_EQ(lista.size(), 2U);
    EXPECT_EQ(lista[0].rects, (Riquadri{{100, 100, 200, 110}}))
        << "nothing outside both: the target stays";
    EXPECT_EQ(lista[1].text, "Anna Bianchi");
}

TEST(GroupPageEntitiesTest, EqualAreasLetTheTextOrderDecide) {
    const DocumentRect box{100, 100, 200, 110};
    // The text "Rossi" fits both names and both boxes have the same area. The longer name stands
    // first in the list, so a choice by position would pick the wrong one and fail the test.
    std::vector<Entita> lista{entita(Tipo::nome_persona, {box}, "Mario Rossi Bianchi"),
                              entita(Tipo::nome_persona, {box}, "Mario Rossi")};
    group_page_entities(lista, {entita(Tipo::nome_persona, {{100, 100, 210, 110}}, "Rossi")});
    ASSERT_EQ(lista.size(), 2U);
    EXPECT_EQ(lista[0].rects.size(), 1U);
    EXPECT_EQ(lista[1].rects.size(), 2U) << "the proper prefix sorts first and receives the box";
}

TEST(GroupPageEntitiesTest, SearchTermsKindsAndQrCodes) {
    const DocumentRect box{100, 100, 200, 110};
    const auto termine_a = testo::TipoEntita::cercato_da_te(testo::Uuid{{1}});
    const auto termine_b = testo::TipoEntita::cercato_da_te(testo::Uuid{{2}});
    std::vector<Entita> lista{entita(termine_a, {box}, "Rossi"),
                              entita(Tipo::codice_qr, {{0, 0, 50, 50}}, "[codice QR]")};
    // All the QR codes carry the same text, so only the overlap can tell them apart. The second
    // shares 40 × 40 of its 50 × 50 with the first, or 64 %, and joins. The third shares 10 × 10
    // with the first and 20 × 20 with the box just added, at most 16 %, and is appended.
    group_page_entities(lista, {entita(termine_b, {box}, "Rossi"),
                                entita(Tipo::codice_qr, {{10, 10, 60, 60}}, "[codice QR]"),
                                entita(Tipo::codice_qr, {{40, 40, 90, 90}}, "[codice QR]")});
    ASSERT_EQ(lista.size(), 4U);
    EXPECT_EQ(lista[2].kind, termine_b) << "two search terms on the same words stay apart";
    EXPECT_EQ(lista[1].rects, (Riquadri{{0, 0, 50, 50}, {10, 10, 60, 60}}))
        << "QR codes overlapping by more than half join";
    EXPECT_EQ(lista[3].rects, (Riquadri{{40, 40, 90, 90}})) << "overlapping by less stays";
}

}  // namespace
}  // namespace velocarta::merging
