/*
 * Checks how content becomes a key and how a job remembers what it has met. The key is the SHA-256
 * digest as lower-case hex, and the duplicate check and the list of unhandled entries both change
 * the job passed in, so the expectations follow the order of the calls. Each test on a job builds
 * its own.
 */
#include "ingresso/lavoro_ingresso.hpp"

#include <gtest/gtest.h>

#include "ingresso/chiave_contenuto.hpp"
#include "prova_ingresso.hpp"

namespace velocarta::ingresso {
namespace {

TEST(ContentKey, LowerCaseHexOfTheDigestBuiltPieceByPiece) {
    const auto abc = prova::byte_di("abc");
    EXPECT_EQ(content_key_text(sha256(abc)),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    Sha256 a_pezzi;
    a_pezzi.aggiungi(prova::byte_di("a"));
    // An empty piece between two others must leave the digest as it was.
    a_pezzi.aggiungi({});
    a_pezzi.aggiungi(prova::byte_di("bc"));
    EXPECT_EQ(a_pezzi.concludi(), sha256(abc));
}

TEST(CheckDuplicate, TheFirstOriginIsKeptAndAForgottenKeyIsNewAgain) {
    prova::LavoroProva prova;
    auto& lavoro = prova.lavoro;
    EXPECT_EQ(check_duplicate(lavoro, "k1", "a.pdf"), std::nullopt);
    EXPECT_EQ(check_duplicate(lavoro, "k2", "b.pdf"), std::nullopt);
    // k1 is already known, so the answer is its first origin and the list gains no second k1.
    EXPECT_EQ(check_duplicate(lavoro, "k1", "c.pdf"), "a.pdf");
    EXPECT_EQ(lavoro.chiavi_contenuto, (std::vector<std::string>{"k1", "k2"}));

    forget_content_key(lavoro, "k2");
    EXPECT_EQ(lavoro.chiavi_contenuto, (std::vector<std::string>{"k1"}));
    // Forgetting k2 dropped b.pdf with it: d.pdf now becomes the first origin, as the next call
    // shows.
    EXPECT_EQ(check_duplicate(lavoro, "k2", "d.pdf"), std::nullopt);
    EXPECT_EQ(check_duplicate(lavoro, "k2", "e.pdf"), "d.pdf");
}

TEST(RecordNotHandled, AppendsInOrderWithTheDetail) {
    prova::LavoroProva prova;
    record_not_handled(prova.lavoro, "x.rar", MotivoNonTrattato::tipo_non_supportato, "RAR");
    record_not_handled(prova.lavoro, "y", MotivoNonTrattato::tipo_non_riconosciuto);
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{
                  {"x.rar", MotivoNonTrattato::tipo_non_supportato, "RAR"},
                  {"y", MotivoNonTrattato::tipo_non_riconosciuto, std::nullopt}}));
}

}  // namespace
}  // namespace velocarta::ingresso
