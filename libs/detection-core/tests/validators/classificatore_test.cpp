/*
 * Tests how a piece of text becomes a typed result with value, reason, code and confidence. One
 * table sends a candidate through validate_patterns alone; another goes through
 * riconosci_con_contesto, which also gets the surrounding text, its token ranges and the index of
 * the candidate's first token, so that a label in front can count. Both tables end in verifica,
 * which compares the complete result. The remaining tests cover malformed token ranges, verifica
 * itself and the two helpers that strip characters from values.
 */
#include "validators/classificatore.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <vector>

#include "testo/motivi.hpp"

namespace velocarta::validators {
namespace {

using testo::Tipo;

// One expected classification; an empty code means no result.
struct Atteso {
    std::string_view codice;
    // A filler for rows without a result: verifica returns on an empty code before it reads the
    // type.
    Tipo tipo = Tipo::email;
    std::string_view valore;
    std::string_view motivo;  // reason code in MOTIVI
    float confidenza = 0.0F;
};

// Other test files of this namespace declare a Caso with different fields. The unnamed namespace
// gives each file its own type; without it, the differing definitions would break the
// one-definition rule.
struct Caso {
    std::string_view candidato;
    Atteso atteso;
    std::string_view perche;
};

constexpr Atteso nessuno{};

// Returns void because ASSERT_TRUE needs that to leave the function. Leaving ends only this call,
// so the caller's loop goes on with the next row.
void verifica(const std::optional<Riconoscimento>& trovato, const Atteso& atteso,
              bool con_etichetta, std::string_view perche) {
    if (atteso.codice.empty()) {
        EXPECT_EQ(trovato, std::nullopt) << perche;
        return;
    }
    // Must come before the dereference below, which is undefined on an empty optional.
    ASSERT_TRUE(trovato.has_value()) << perche;
    // The initialisers go by position, and the order differs from Atteso: value, reason text,
    // code, confidence, type, label flag. The reason code is turned into its text here, since the
    // result carries the text.
    const Riconoscimento previsto{std::string(atteso.valore),
                                  testo::testo_motivo(atteso.motivo),
                                  atteso.codice,
                                  atteso.confidenza,
                                  atteso.tipo,
                                  con_etichetta};
    EXPECT_EQ(*trovato, previsto) << perche;
}

TEST(Classificatore, ValidatePatterns) {
    // Normalisation differs by type, so the expected values are not uniform. An IBAN loses its
    // blanks and becomes upper case, a dotted AVS number loses its dots but a blank-separated one
    // keeps its blanks, and a UID loses both but keeps its hyphen. For the QR range, the five
    // digits after the check digits decide: CH44 3199 9... gives 31999 and CH25 2999 9... gives
    // 29999.
    constexpr Caso casi[] = {
        {"", nessuno, "empty"},
        // E-mail
        {"Anna.Muster@Example.CH",
         {"email", Tipo::email, "Anna.Muster@example.ch", "email_forma", 0.85F},
         "local part keeps its case, domain lower-cased"},
        {"a+b!#$%&'*/=?^_`{|}~-x@mail-1.example.org",
         {"email", Tipo::email, "a+b!#$%&'*/=?^_`{|}~-x@mail-1.example.org", "email_forma", 0.85F},
         "every allowed symbol"},
        {"a@b@example.ch", nessuno, "two @"},
        {".anna@example.ch", nessuno, "local part begins with a dot"},
        {"anna.@example.ch", nessuno, "local part ends with a dot"},
        {"an..na@example.ch", nessuno, "two dots"},
        {"anna@example.c", nessuno, "last label of one letter"},
        {"anna@example.c1", nessuno, "digit in the last label"},
        {"anna@-example.ch", nessuno, "label begins with a hyphen"},
        {"anna@example..ch", nessuno, "empty label"},
        {"anna@localhost", nessuno, "one label"},
        {"änna@example.ch", nessuno, "non-ASCII local part"},
        {"anna muster@example.ch", nessuno, "blank in the local part"},
        // IBAN
        {"CH44 3199 9123 0008 8901 2",
         {"ch_iban_qr", Tipo::iban_ch, "CH4431999123000889012", "iban_qr", 1.0F},
         "QR-IBAN, bank number 31999, the upper bound"},
        {"CH33 3000 0011 6238 5295 7",
         {"ch_iban_qr", Tipo::iban_ch, "CH3330000011623852957", "iban_qr", 1.0F},
         "bank number 30000, the lower bound"},
        {"CH25 2999 9011 6238 5295 7",
         {"ch_iban", Tipo::iban_ch, "CH2529999011623852957", "iban_ch", 1.0F},
         "bank number 29999, below the QR range"},
        {"CH28 3200 0011 6238 5295 7",
         {"ch_iban", Tipo::iban_ch, "CH2832000011623852957", "iban_ch", 1.0F},
         "bank number 32000, above the QR range"},
        {"ch93 0076 2011 6238 5295 7",
         {"ch_iban", Tipo::iban_ch, "CH9300762011623852957", "iban_ch", 1.0F},
         "lower case in groups"},
        {"CH94 0076 2011 6238 5295 7", nessuno, "check digit off by one"},
        {"LI72 0880 0000 2324 013A A",
         {"iban_internazionale", Tipo::iban, "LI72088000002324013AA", "iban_int", 1.0F},
         "Liechtenstein"},
        {"DE89 3704 0044 0532 0130 00",
         {"iban_internazionale", Tipo::iban, "DE89370400440532013000", "iban_int", 1.0F},
         "Germany"},
        // AVS
        {"756.1234.5678.97", {"ch_avs", Tipo::avs, "7561234567897", "avs", 1.0F}, "dotted"},
        {"756 1234 5678 97",
         {"ch_avs", Tipo::avs, "756 1234 5678 97", "avs", 1.0F},
         "blanks stay in the value"},
        {"7561234567897",
         {"ch_avs", Tipo::avs, "7561234567897", "avs", 1.0F},
         "13 digits: a valid AVS number, never tried as a card"},
        {"756.1234.5678.98", nessuno, "check digit off by one"},
        {"123.45.678.901",
         {"ch_avs_vecchio", Tipo::avs, "12345678901", "avs_vecchio", 0.7F},
         "old dotted form"},
        {"123 45 678 901", nessuno, "old form with blanks needs a label"},
        // UID
        {"CHE-109.179.325 MWST",
         {"ch_uid", Tipo::uid, "CHE-109179325", "uid", 1.0F},
         "suffix cut, dots dropped"},
        {"CHE 109 179 325", {"ch_uid", Tipo::uid, "CHE109179325", "uid", 1.0F}, "blanks"},
        {"che 109 179 325", nessuno, "lower case with blanks"},
        {"CHE-109.179.326", nessuno, "check digit off by one"},
        // EGRID
        {"CH 7075 1234 5690",
         {"ch_egrid", Tipo::egrid, "CH 7075 1234 5690", "egrid", 1.0F},
         "blanks stay"},
        {"CH707512345691", nessuno, "check off by one"},
        // Payment cards
        {"4111 1111 1111 1111",
         {"carta_luhn", Tipo::carta_credito, "4111111111111111", "carta", 1.0F},
         "Visa"},
        {"3782 822463 10005",
         {"carta_luhn", Tipo::carta_credito, "378282246310005", "carta", 1.0F},
         "4 6 5"},
        {"4111 1111 1111 1112", nessuno, "Luhn off by one"},
        // Plates
        {"ge 1.234 cd", nessuno, "lower-case diplomatic plate"},
        {"GE 1.234 CD",
         {"ch_targa_speciale", Tipo::targa_ch, "GE 1.234 CD", "targa_speciale", 0.6F},
         "diplomatic"},
        {"M 123456",
         {"ch_targa_speciale", Tipo::targa_ch, "M 123456", "targa_speciale", 0.6F},
         "military"},
        {"ZH-12345", {"ch_targa", Tipo::targa_ch, "ZH-12345", "targa", 0.6F}, "cantonal"},
        {"zh 12345", nessuno, "lower-case code"},
        // Phones
        {"079 123 45 67",
         {"ch_telefono", Tipo::telefono, "+41791234567", "telefono", 0.5F},
         "national"},
        {"+41 (0)79 123 45 67",
         {"ch_telefono", Tipo::telefono, "+41791234567", "telefono", 0.5F},
         "(0)"},
        {"079.123.45.67",
         {"ch_telefono", Tipo::telefono, "+41791234567", "telefono", 0.5F},
         "dotted"},
        // Postcodes
        {"8001", {"ch_npa", Tipo::npa_ch, "8001", "npa_registro", 0.75F}, "registry postcode"},
        {"CH-8001",
         {"ch_npa", Tipo::npa_ch, "8001", "npa_registro", 0.75F},
         "prefix dropped from the value"},
        {"ch-8001", nessuno, "lower-case prefix"},
        {"8000", {"ch_npa", Tipo::npa_ch, "8000", "npa_nominale", 0.5F}, "nominal only"},
        {"01000",
         {"ch_npa", Tipo::npa_ch, "01000", "npa_registro", 0.75F},
         "leading zero read as 1000"},
        {"9659", nessuno, "above the range"},
        {"999", nessuno, "below the range"},
    };
    // The label flag is false throughout, because validate_patterns sees the candidate without the
    // text around it.
    for (const auto& caso : casi)
        verifica(validate_patterns(caso.candidato), caso.atteso, false, caso.perche);
}

// A page word's tokens, as the identifier pass hands them over.
std::vector<IntervalloToken> intervalli(std::string_view testo) {
    // Ranges are half-open byte offsets into testo: "AVS 12" gives {0, 3} and {4, 6}. An accented
    // letter therefore counts as more than one position.
    std::vector<IntervalloToken> token;
    // npos means that no token is open; this also keeps a run of blanks from producing empty
    // tokens.
    std::size_t inizio = std::string_view::npos;
    // Runs one step past the last byte, so that a token reaching the end of the text is closed
    // too.
    for (std::size_t i = 0; i <= testo.size(); ++i) {
        // The end test must come first: it short-circuits the read of testo[i] when i equals the
        // size.
        const bool spazio = i == testo.size() || testo[i] == ' ';
        if (spazio && inizio != std::string_view::npos) {
            token.emplace_back(inizio, i);
            inizio = std::string_view::npos;
        } else if (!spazio && inizio == std::string_view::npos) {
            inizio = i;
        }
    }
    return token;
}

TEST(Classificatore, WithContext) {
    struct CasoContesto {
        std::string_view testo;
        // Token where the candidate begins, counted from 0. In "(AVS) vom 1. Mai 123 45 678 901"
        // the number starts at token 4 and the label is token 0, a distance of four that still
        // counts; the next row puts the label at distance five and expects nothing.
        std::size_t indice;
        std::string_view candidato;
        Atteso atteso;
        // Has no effect on rows that expect nessuno, since verifica returns before using it.
        bool con_etichetta;
        std::string_view perche;
    };
    // A label raises the confidence from 0.7 to 0.85 and admits forms refused without one, such as
    // blanks or eleven digits in a row. A dotted number that matches by itself keeps the
    // unlabelled code and 0.7 even after a label.
    constexpr Atteso avs_etichetta{"ch_avs_vecchio_etichetta", Tipo::avs, "12345678901",
                                   "avs_vecchio", 0.85F};
    // The label lets 41 stand without its plus sign, yet the confidence stays at the 0.5 of an
    // unlabelled phone number.
    constexpr Atteso telefono{"ch_telefono", Tipo::telefono, "+41791234567", "telefono", 0.5F};
    constexpr CasoContesto casi[] = {
        {"AHV-Nr.: 123 45 678 901", 1, "123 45 678 901", avs_etichetta, true,
         "label right in front"},
        {"AHV-Nr.: 12345678901", 1, "12345678901", avs_etichetta, true, "11 digits after a label"},
        {"(AVS) vom 1. Mai 123 45 678 901", 4, "123 45 678 901", avs_etichetta, true,
         "label four tokens before"},
        {"AVS a b c d 123 45 678 901", 5, "123 45 678 901", nessuno, false,
         "label five tokens before"},
        {"AHVN13 123.45.678.901",
         1,
         "123.45.678.901",
         {"ch_avs_vecchio", Tipo::avs, "12345678901", "avs_vecchio", 0.7F},
         false,
         "the candidate alone already matches: no label flag"},
        {"avs. 12345678901", 1, "12345678901", avs_etichetta, true,
         "lower-case label with a period"},
        {"Nr. 123 45 678 901", 1, "123 45 678 901", nessuno, false, "no label"},
        {"AV 123 45 678 901", 1, "123 45 678 901", nessuno, false, "label too short"},
        {"123 45 678 901", 0, "123 45 678 901", nessuno, false, "first token: nothing in front"},
        {"Tel.: 41 79 123 45 67", 1, "41 79 123 45 67", telefono, true, "phone label"},
        {"Fax 41 79 123 45 67", 1, "41 79 123 45 67", telefono, true, "fax label"},
        {"TÉL. 41 79 123 45 67", 1, "41 79 123 45 67", telefono, true, "full Unicode lower-casing"},
        {"Natel 41 79 123 45 67", 1, "41 79 123 45 67", nessuno, false, "not a listed label"},
        {": 41 79 123 45 67", 1, "41 79 123 45 67", nessuno, false, "label of colons only"},
        {"Tel. 41 23 123 45 67", 1, "41 23 123 45 67", nessuno, false,
         "labelled but no network code"},
        {"Tel. 4179 123 45 67", 1, "4179 123 45 67", nessuno, false, "no blank after 41"},
    };
    for (const auto& caso : casi) {
        // The ranges must come from the same text that is passed on below, because they are
        // offsets into it.
        const auto token = intervalli(caso.testo);
        verifica(riconosci_con_contesto(caso.testo, token, caso.indice, caso.candidato),
                 caso.atteso, caso.con_etichetta, caso.perche);
    }
}

TEST(Classificatore, TokenRangesOutsideTheTextAreNoLabel) {
    const std::string_view testo = "AHV 12345678901";
    // The text has 15 bytes, so the label range ends far outside it while the candidate's range
    // fits. Without a readable label, eleven bare digits give no result.
    const std::vector<IntervalloToken> fuori{{0, 40}, {4, 15}};
    EXPECT_EQ(riconosci_con_contesto(testo, fuori, 1, "12345678901"), std::nullopt);
    // Begins after its end, so a length computed as end minus start would wrap around in unsigned
    // arithmetic.
    const std::vector<IntervalloToken> rovesciato{{3, 0}, {4, 15}};
    EXPECT_FALSE(etichetta_avs_prima(testo, rovesciato, 1, 1));
    const std::string_view accentato = "é 12345678901";
    // In UTF-8 the é fills bytes 0 and 1, so the first range starts on its second byte; the digits
    // occupy bytes 3 to 13.
    const std::vector<IntervalloToken> spezzato{{1, 2}, {3, 14}};
    EXPECT_FALSE(etichetta_avs_prima(accentato, spezzato, 1, 1)) << "range inside a character";
    // The last argument is the distance back from the index. Two steps back from token 1 would lie
    // before token 0 and must not wrap to a huge index.
    EXPECT_FALSE(etichetta_avs_prima(testo, intervalli(testo), 1, 2))
        << "distance past the first token";
    // The counterpart to the refusals above: with sound ranges and distance 1, the same AHV text
    // does count as labelled.
    EXPECT_TRUE(etichetta_avs_prima(testo, intervalli(testo), 1, 1));
}

TEST(Classificatore, HelperCatchesAWrongValue) {
    // Passes when the statement yields exactly one non-fatal failure whose message contains the
    // given text. "8001" is recognised, so verifica gets past its fatal check and fails in the
    // final comparison, where the reason is streamed.
    EXPECT_NONFATAL_FAILURE(
        verifica(validate_patterns("8001"), {"ch_npa", Tipo::npa_ch, "8002", "npa_registro", 0.75F},
                 false, "wrong value"),
        "wrong value");
}

TEST(Classificatore, ValueBuilders) {
    EXPECT_EQ(estrai_cifre("756.12 a-3"), "756123");
    // Removes dots alone; the hyphen and the blank stay, whereas estrai_cifre above keeps nothing
    // but digits.
    EXPECT_EQ(senza_punti("CHE-1.2 3."), "CHE-12 3");
}

}  // namespace
}  // namespace velocarta::validators
