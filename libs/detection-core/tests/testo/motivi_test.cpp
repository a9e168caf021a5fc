/*
 * Pins the table of reason texts, MOTIVI, and the functions that write and read a stored reason. A
 * reason string is one base text, to which suffix notes and a count of pieces may be appended. The
 * cases build such strings with testo_motivo and con_pezzi_separati, then take them apart again
 * with codice_motivo and note_motivo. Reading goes by the text itself, so a base text changed in
 * the table no longer matches a reason stored with the old wording.
 */
#include "testo/motivi.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>

namespace velocarta::testo {
namespace {

// insert().second is false for a code that is already in the set, so a duplicate code fails here.
TEST(Motivi, TableShape) {
    std::set<std::string_view> codici;
    for (std::size_t i = 0; i < MOTIVI.size(); ++i) {
        EXPECT_TRUE(codici.insert(MOTIVI[i].codice).second) << MOTIVI[i].codice;
        // Comparing the two booleans checks both directions: a base text that starts with the dash
        // fails, and so does a suffix note without it. Base texts must therefore fill the front of
        // the table, with the notes from numero_motivi_base on.
        EXPECT_EQ(MOTIVI[i].testo.starts_with(" — "), i >= numero_motivi_base) << MOTIVI[i].codice;
    }
    EXPECT_EQ(MOTIVI[0].codice, "email_forma");
    EXPECT_EQ(MOTIVI[48].codice, "complemento_indirizzo");
    EXPECT_EQ(MOTIVI[49].codice, "ritrovato_disegnato");
    EXPECT_EQ(MOTIVI[53].codice, "senza_etichetta");
}

TEST(Motivi, CodesInTableOrderAndSuffixTexts) {
    // The codes are what the review sends to the interface; the suffix notes are appended to
    // stored reasons and read back from them, so both are pinned whole.
    constexpr std::array<std::string_view, 54> codici{
        "email_forma",
        "iban_qr",
        "iban_ch",
        "iban_int",
        "avs",
        "avs_vecchio",
        "uid",
        "egrid",
        "carta",
        "qr",
        "targa_speciale",
        "targa",
        "telefono",
        "npa_registro",
        "npa_nominale",
        "azienda",
        "data_nascita",
        "modulo_nome",
        "modulo_recapito",
        "cerca_utente",
        "nome_blocco_registro",
        "nome_blocco_nominale",
        "blocco_indirizzo",
        "nome_titolo",
        "nome_cognome_virgola",
        "nome_battesimo",
        "nome_autore",
        "nome_citazione",
        "nome_iniziale",
        "nome_modello",
        "rif_checksum",
        "rif_etichetta",
        "rif_forma",
        "loc_registro_cella",
        "loc_bassa_destra",
        "via_riga_logica",
        "loc_ripetuta",
        "loc_dopo_domicilio_cella",
        "loc_variante",
        "loc_dopo_npa",
        "via_riga_npa",
        "via_sopra_npa",
        "via_senza_civico",
        "loc_dopo_domicilio",
        "via_lessico",
        "via_ancorata",
        "casella_postale",
        "nome_ruolo",
        "complemento_indirizzo",
        "ritrovato_disegnato",
        "invisibile",
        "azienda_irregolare",
        "jahrgang",
        "senza_etichetta",
    };
    // Codes are compared position by position, so a new entry needs the same place in both lists.
    // The index printed on failure shows where the two orders first part.
    for (std::size_t i = 0; i < MOTIVI.size(); ++i) EXPECT_EQ(MOTIVI[i].codice, codici[i]) << i;
    EXPECT_EQ(testo_motivo("invisibile"), " \u2014 testo invisibile nella pagina (layer nascosto)");
    EXPECT_EQ(testo_motivo("azienda_irregolare"),
              " \u2014 nome irregolare, su due righe o di una sola parola: da controllare");
    EXPECT_EQ(testo_motivo("jahrgang"),
              " \u2014 \u00abJahrgang\u00bb puo' essere l'annata di un vino o di una rivista");
    EXPECT_EQ(testo_motivo("senza_etichetta"),
              " \u2014 senza etichetta la forma da sola non basta: da controllare");
}

TEST(Motivi, AuthorAndCitationExamplesHaveTheShapeTheReviewExpects) {
    // Fixed here are four citation forms and the closing bracket, not the whole sentence, so the
    // wording around them can change without failing the test.
    const auto citazione = testo_motivo("nome_citazione");
    for (std::string_view pezzo : {"vgl.", "a.a.O.", "BSK ZGB", "Art."}) {
        EXPECT_NE(citazione.find(pezzo), std::string_view::npos) << pezzo;
    }
    EXPECT_TRUE(citazione.ends_with("...)"));
    EXPECT_TRUE(testo_motivo("nome_autore")
                    .starts_with("cognome + iniziale in un elenco di pubblicazioni ("));
    EXPECT_TRUE(testo_motivo("nome_iniziale")
                    .starts_with("una iniziale puntata accanto a una parola maiuscola ("));
}

TEST(Motivi, CodeOfAStoredReason) {
    struct Caso {
        std::string reason;
        std::optional<std::string_view> codice;
        std::string_view perche;
    };
    const std::string iban_ch(testo_motivo("iban_ch"));
    // Replaces the first byte and leaves the rest intact. The lookup has to match from the very
    // start of the reason, and it gives no code instead of the nearest one.
    const std::string alterato = "C" + std::string(testo_motivo("iban_ch")).substr(1);
    // The iban_int row guards against stopping at a shorter base text that also begins the reason,
    // which would report the wrong code. The rows with a suffix or a count note show that text
    // after the base does not disturb the lookup.
    const Caso casi[] = {
        {iban_ch, "iban_ch", "exact base text"},
        {std::string(testo_motivo("iban_int")), "iban_int", "longest base text wins"},
        {std::string(testo_motivo("iban_qr")) + std::string(testo_motivo("invisibile")), "iban_qr",
         "with a suffix"},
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
    // The notes come back in table order, not in the order they were appended: azienda_irregolare
    // was added first, yet invisibile, which stands earlier in MOTIVI, is listed first.
    EXPECT_EQ(note.suffissi, (std::vector<std::string_view>{"invisibile", "azienda_irregolare"}));
    EXPECT_EQ(note.pezzi, std::nullopt);

    const auto con_conteggio = con_pezzi_separati(testo_motivo("uid"), 4);
    EXPECT_EQ(con_conteggio,
              std::string(testo_motivo("uid")) + " — scritto in 4 pezzi di testo separati");
    EXPECT_EQ(note_motivo(con_conteggio).pezzi, 4u);
    EXPECT_TRUE(note_motivo(con_conteggio).suffissi.empty());
    // The marker is there but no digits follow it, so the count is absent, not zero.
    EXPECT_EQ(note_motivo(std::string(testo_motivo("uid")) + " — scritto in molti pezzi").pezzi,
              std::nullopt);
}

TEST(Motivi, OnlyTheFirstCountMarkerAndOnlyAfterAKnownReason) {
    const std::string uid(testo_motivo("uid"));
    struct Caso {
        std::string reason;
        std::optional<std::uint32_t> pezzi;
        std::size_t suffissi;
        const char* perche;
    };
    // The count is read from the digits right after the first marker. 4294967295 is the largest
    // value that fits; one more gives no count instead of wrapping to 0. With "3 — scritto in 5"
    // the result is 3, and a first marker without digits is not made good by a later one. In the
    // last row the leading "x" stops any base text from matching, so the invisibile note and the
    // count of 3 are both ignored.
    const Caso casi[] = {
        {uid + " — scritto in 4294967295 pezzi", 4294967295U, 0, "the largest u32"},
        {uid + " — scritto in 4294967296 pezzi", std::nullopt, 0, "past the u32 range"},
        {uid + " — scritto in molti — scritto in 3 pezzi", std::nullopt, 0,
         "the first marker has no digits"},
        {uid + " — scritto in 3 — scritto in 5 pezzi", 3U, 0, "up to the next marker"},
        {"x" + uid + std::string(testo_motivo("invisibile")) + " — scritto in 3 pezzi",
         std::nullopt, 0, "no base text begins it: no notes at all"},
    };
    for (const auto& caso : casi) {
        const auto note = note_motivo(caso.reason);
        EXPECT_EQ(note.pezzi, caso.pezzi) << caso.perche;
        EXPECT_EQ(note.suffissi.size(), caso.suffissi) << caso.perche;
    }
}

}  // namespace
}  // namespace velocarta::testo
