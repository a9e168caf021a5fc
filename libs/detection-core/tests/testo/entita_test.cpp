/*
 * Checks the entities that detection produces, the table of their types and the random identifiers
 * they carry. An entity is built from its type, page, boxes, texts and confidence, and gets a new
 * id each time. A type maps to a code, a label, a review name and a check-box key, which agree for
 * some types and differ for others. The identifier tests cover the fixed bits, the spread of the
 * random ones, reading and writing the text form, and an entropy source that fails.
 */
#include "testo/entita.hpp"

#include "testo/motivi.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

namespace velocarta::testo {
namespace {

// Everything but the type is fixed, so two results of this helper can differ only by type and by
// what is generated inside the call.
Entita esempio(TipoEntita tipo) {
    return nuova_entita(tipo, 3, {{1, 2, 3, 4}}, "756.1234.5678.97", "7561234567897", "ch_avs",
                        std::string(testo_motivo("avs")), 0.9F, true);
}

TEST(Entita, IdenticalArgumentsDifferOnlyInId) {
    const auto a = esempio(Tipo::avs);
    const auto b = esempio(Tipo::avs);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.rects, b.rects);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.normalized_value, b.normalized_value);
    EXPECT_EQ(a.reason, b.reason);
    EXPECT_EQ(a.rule_code, b.rule_code);
    EXPECT_EQ(a.page, 3u);
    EXPECT_EQ(a.confidence, b.confidence);
    EXPECT_EQ(a.kind, b.kind);
}

TEST(Entita, StartsUndecidedAndUnreviewed) {
    const auto e = esempio(Tipo::iban_ch);
    EXPECT_FALSE(e.needs_confirmation);
    EXPECT_FALSE(e.reviewed_by_user);
    EXPECT_EQ(e.decision, Decisione::nessuna);
    EXPECT_TRUE(e.visible);
}

TEST(TipoEntitaTest, CodesLabelsAndOrder) {
    EXPECT_EQ(TIPI_ENTITA.size(), 23u);
    for (std::size_t i = 0; i < TIPI_ENTITA.size(); ++i) {
        // A type's position in the table equals its numeric value. Inserting a type in the middle
        // would shift all later values, such as the 16 checked below.
        EXPECT_EQ(static_cast<std::size_t>(TIPI_ENTITA[i].tipo), i);
        EXPECT_EQ(tipo_da_codice(TIPI_ENTITA[i].codice), TIPI_ENTITA[i].tipo);
    }
    EXPECT_EQ(codice(Tipo::npa_ch), "npa_ch");
    EXPECT_EQ(etichetta(Tipo::uid), "Numero UID d'impresa");
    EXPECT_EQ(etichetta(Tipo::conto_bancario), "Numero di conto");
    EXPECT_EQ(static_cast<int>(Tipo::numero_pratica), 16);
    // The 23 types have the values 0 to 22, so 23 is the first value without a type.
    EXPECT_EQ(tipo_da_valore(23), std::nullopt);
    // This is the review name of a user's search, not a type code, so it does not lead back to a
    // type.
    EXPECT_EQ(tipo_da_codice("regola_utente"), std::nullopt);
}

TEST(TipoEntitaTest, SearchKindsDifferBySearchIdButShareCodeAndLabel) {
    Uuid uno;
    uno.byte[0] = 1;
    Uuid due;
    due.byte[0] = 2;
    const auto a = esempio(TipoEntita::cercato_da_te(uno)).kind;
    const auto b = esempio(TipoEntita::cercato_da_te(due)).kind;
    // The search id is part of the comparison: two searches by the user stay separate kinds
    // although they read the same on screen.
    EXPECT_NE(a, b);
    EXPECT_EQ(codice(a), codice(b));
    EXPECT_EQ(etichetta(a), "Cercato da te");
    EXPECT_EQ(nome_revisione(a), "regola_utente");
    EXPECT_EQ(codice(a), "cercato_da_te");
    EXPECT_EQ(nome_revisione(TipoEntita(Tipo::email)), "email");
}

TEST(TipoEntitaTest, BothIbanKindsShareOneCheckBox) {
    // Both types lead to one key, so a single box governs them, while most of their other data
    // stays separate.
    EXPECT_EQ(chiave_casella(Tipo::iban), "iban");
    EXPECT_EQ(chiave_casella(Tipo::iban_ch), "iban");
    EXPECT_EQ(etichetta_casella(Tipo::iban_ch), "IBAN");
    EXPECT_EQ(chiave_casella(Tipo::avs), "avs");
    EXPECT_EQ(etichetta_casella(Tipo::avs), "Numero AVS");
}

TEST(Uuid, VersionAndVariantBitsOverManyDraws) {
    std::set<Uuid> visti;
    std::array<int, 128> uno_per_bit{};
    constexpr int estrazioni = 2000;
    for (int i = 0; i < estrazioni; ++i) {
        const auto id = genera_uuid_v4();
        ASSERT_TRUE(id.has_value());
        // The upper half of byte 6 holds version 4, and the top two bits of byte 8 are binary 10,
        // the standard variant.
        EXPECT_EQ(id->byte[6] >> 4, 4);
        EXPECT_EQ(id->byte[8] >> 6, 2);
        visti.insert(*id);
        // Bits are numbered from the highest bit of byte 0, so bit 48 is the top of byte 6 and bit
        // 64 the top of byte 8.
        for (int bit = 0; bit < 128; ++bit)
            uno_per_bit[bit] += (id->byte[bit / 8] >> (7 - bit % 8)) & 1;
        const auto testo = testo_uuid(*id);
        EXPECT_EQ(testo.size(), 36u);
        // Eight digits, a dash, four digits and a dash come first, which puts the version digit at
        // index 14.
        EXPECT_EQ(testo[14], '4');
        EXPECT_EQ(leggi_uuid(testo), *id);
    }
    EXPECT_EQ(visti.size(), std::size_t(estrazioni));
    // The 122 random bits are each set in roughly half the draws; the fixed 6 never vary.
    for (int bit = 0; bit < 128; ++bit) {
        const bool fisso = (bit >= 48 && bit < 52) || bit == 64 || bit == 65;
        if (fisso) continue;
        // With 2000 draws about 1000 are expected and 800 to 1200 allowed. The standard deviation
        // is about 22, so a sound generator practically never fails here.
        EXPECT_GT(uno_per_bit[bit], estrazioni * 4 / 10) << "bit " << bit;
        EXPECT_LT(uno_per_bit[bit], estrazioni * 6 / 10) << "bit " << bit;
    }
}

TEST(Uuid, TextForms) {
    // Upper-case digits are accepted on reading, but the text is written in lower case.
    const auto id = leggi_uuid("0123ABCD-4567-489a-8bcd-ef0123456789");
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(testo_uuid(*id), "0123abcd-4567-489a-8bcd-ef0123456789");
    // In turn: one digit short, an underscore in place of a dash, a letter that is no hex digit,
    // and no text at all.
    for (std::string_view cattivo :
         {"0123abcd-4567-489a-8bcd-ef012345678", "0123abcd-4567-489a-8bcd_ef0123456789",
          "0123abcg-4567-489a-8bcd-ef0123456789", ""}) {
        EXPECT_EQ(leggi_uuid(cattivo), std::nullopt) << cattivo;
    }
}

// Fails the way a system call does, with -1 and the cause in errno, so the error path can be
// tested without a broken system.
int fonte_guasta(void*, std::size_t) {
    errno = EIO;
    return -1;
}

TEST(Uuid, EntropyFailureIsAValueWithTheOsError) {
    const auto id = genera_uuid_v4(fonte_guasta);
    ASSERT_FALSE(id.has_value());
    EXPECT_EQ(id.error().errore_os, EIO);
    EXPECT_EQ(messaggio(id.error()),
              "could not retrieve random bytes for uuid: Input/output error (os error 5)");
    // An error without an operating-system code gets its own wording instead of a number.
    EXPECT_EQ(
        messaggio(ErroreEntropia{}),
        "could not retrieve random bytes for uuid: unexpected result from the entropy source");
}

}  // namespace
}  // namespace velocarta::testo
