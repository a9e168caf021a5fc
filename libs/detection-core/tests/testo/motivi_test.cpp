#include "testo/motivi.hpp"

#include <gtest/gtest.h>

#include <set>

namespace velocarta::testo {
namespace {

TEST(Motivi, TableShape) {
    std::set<std::string_view> codici;
    for (std::size_t i = 0; i < MOTIVI.size(); ++i) {
        EXPECT_TRUE(codici.insert(MOTIVI[i].codice).second) << MOTIVI[i].codice;
        EXPECT_EQ(MOTIVI[i].testo.starts_with(" — "), i >= numero_motivi_base) << MOTIVI[i].codice;
    }
    EXPECT_EQ(MOTIVI[0].codice, "email_forma");
    EXPECT_EQ(MOTIVI[48].codice, "complemento_indirizzo");
    EXPECT_EQ(MOTIVI[52].codice, "senza_etichetta");
}

TEST(Motivi, AuthorAndCitationExamplesHaveTheShapeTheReviewExpects) {
    const auto citazione = testo_motivo("nome_citazione");
    for (std::string_view pezzo : {"vgl.", "a.a.O.", "BSK ZGB", "Art."}) {
        EXPECT_NE(citazione.find(pezzo), std::string_view::npos) << pezzo;
    }
    EXPECT_TRUE(citazione.ends_with("...)"));
    EXPECT_TRUE(testo_motivo("nome_autore").starts_with("cognome + iniziale in un elenco di pubblicazioni ("));
    EXPECT_TRUE(testo_motivo("nome_iniziale").starts_with("una iniziale puntata accanto a una parola maiuscola ("));
}

TEST(Motivi, CodeOfAStoredReason) {
    struct Caso {
        std::string reason;
        std::optional<std::string_view> codice;
        std::string_view perche;
    };
    const std::string iban_ch(testo_motivo("iban_ch"));
    const std::string alterato = "C" + std::string(testo_motivo("iban_ch")).substr(1);
    const Caso casi[] = {
        {iban_ch, "iban_ch", "exact base text"},
        {std::string(testo_motivo("iban_int")), "iban_int", "longest base text wins"},
        {std::string(testo_motivo("iban_qr")) + std::string(testo_motivo("invisibile")), "iban_qr", "with a suffix"},
        {alterato, std::nullopt, "first character altered"},
        {"", std::nullopt, "empty reason"},
        {con_pezzi_separati(testo_motivo("avs"), 3), "avs", "with the count note"},
    };
    for (const auto& caso : casi) EXPECT_EQ(codice_motivo(caso.reason), caso.codice) << caso.perche;
}

TEST(Motivi, SuffixNotesAndCount) {
    const std::string reason = std::string(testo_motivo("azienda")) +
                               std::string(testo_motivo("azienda_irregolare")) +
                               std::string(testo_motivo("invisibile"));
    const auto note = note_motivo(reason);
    EXPECT_EQ(codice_motivo(reason), "azienda");
    EXPECT_EQ(note.suffissi, (std::vector<std::string_view>{"invisibile", "azienda_irregolare"}));
    EXPECT_EQ(note.pezzi, std::nullopt);

    const auto con_conteggio = con_pezzi_separati(testo_motivo("uid"), 4);
    EXPECT_EQ(con_conteggio, std::string(testo_motivo("uid")) + " — scritto in 4 pezzi di testo separati");
    EXPECT_EQ(note_motivo(con_conteggio).pezzi, 4u);
    EXPECT_TRUE(note_motivo(con_conteggio).suffissi.empty());
    EXPECT_EQ(note_motivo(std::string(testo_motivo("uid")) + " — scritto in molti pezzi").pezzi, std::nullopt);
}

}  // namespace
}  // namespace velocarta::testo
