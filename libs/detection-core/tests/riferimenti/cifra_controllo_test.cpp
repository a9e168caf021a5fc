/*
 * Checks how payment references are recognised by their check digits, first as compact strings and
 * then spread over page tokens. mod10_ricorsivo and rf_valido judge one string.
 * riferimento_con_controllo starts at a token index, joins tokens and reports how many it took,
 * whether the check held and whether tokens were taken past a valid point. The strictness argument
 * decides what a failed check means: strict reading mostly rejects the sequence, tolerant reading
 * can return it marked as wrong.
 */
#include "riferimenti/cifra_controllo.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace velocarta::riferimenti {
namespace {

// 27 digits, the last one being the check digit. The table tests split this same number in
// different ways.
constexpr std::string_view QR = "210000000003139471430009017";

// The QR reference in its print form: two digits, then five groups of five.
std::vector<std::string_view> qr_in_gruppi() {
    return {"21", "00000", "00003", "13947", "14300", "09017"};
}

// The third value stays false except in the one case where a group is taken after the reference
// was already valid.
EsitoRiferimento esito(std::uint64_t quanti, Controllo valido, bool coda = false) {
    return {quanti, valido, coda};
}

TEST(Mod10Ricorsivo, CheckDigitOfTheOthers) {
    EXPECT_TRUE(mod10_ricorsivo(QR));
    EXPECT_FALSE(mod10_ricorsivo("210000000003139471430009018")) << "last digit changed";
    // The middle part is padded to six digits, 034567. The recursive carry over 12034567 runs 9,
    // 9, 5, 3, 1, 7, 6, 6, and 10 − 6 gives the final 4.
    EXPECT_TRUE(mod10_ricorsivo("120345674")) << "postal account 12-34567-4";
    EXPECT_TRUE(mod10_ricorsivo("00")) << "two digits are enough";
    EXPECT_FALSE(mod10_ricorsivo("0")) << "a single digit";
    EXPECT_FALSE(mod10_ricorsivo(""));
    EXPECT_FALSE(mod10_ricorsivo("12034567-4")) << "not only digits";
}

TEST(RfValido, CompactCreditorReference) {
    // ISO 11649 moves RF18 to the end and reads R as 27 and F as 15: 539007547034271518 leaves 1
    // when divided by 97.
    EXPECT_TRUE(rf_valido("RF18539007547034"));
    EXPECT_TRUE(rf_valido("rf18539007547034")) << "lower case";
    EXPECT_FALSE(rf_valido("RF18539007547035")) << "wrong check";
    EXPECT_FALSE(rf_valido("RF18 5390 0754 7034")) << "written in groups";
    EXPECT_FALSE(rf_valido("RF1"));
    EXPECT_FALSE(rf_valido("RF1853900754703400000000000")) << "longer than 25 bytes";
    EXPECT_FALSE(rf_valido("RFA8539007547034")) << "check digits must be digits";
}

// The joined digits must number exactly 27 at the end of a token, so 26 and 28 give nothing even
// in tolerant mode. At most eight tokens are joined: seven single digits and a piece of 20 pass,
// while eight and a piece of 19 are refused although they spell the same number. Brackets around a
// token do not count, since only its core is read.
TEST(RiferimentoConControllo, QrReferenceOverTokens) {
    struct Caso {
        std::vector<std::string_view> testi;
        Rigore rigore;
        EsitoRiferimento atteso;
        std::string_view perche;
    };
    auto qr = qr_in_gruppi();
    // Works on a copy of the valid groups, so the cases built from qr do not affect one another.
    auto piu = [&](std::initializer_list<std::string_view> dopo) {
        auto t = qr;
        t.insert(t.end(), dopo);
        return t;
    };
    auto errato = qr;
    // Changes the check digit from 7 to 8 and leaves the length at 27, so the cases using it
    // differ from the valid ones by the check alone.
    errato.back() = "09018";
    const Caso casi[] = {
        {qr, Rigore::rigoroso, esito(6, Controllo::valido), "six groups"},
        {qr, Rigore::tollerante, esito(6, Controllo::valido), "six groups after a label"},
        {{QR}, Rigore::rigoroso, esito(1, Controllo::valido), "one token"},
        {piu({"12"}), Rigore::rigoroso, esito(0, Controllo::nessuno), "digits run on"},
        {piu({"CHF"}), Rigore::rigoroso, esito(6, Controllo::valido), "a currency after"},
        {piu({"CHF"}), Rigore::tollerante, esito(6, Controllo::valido), "a currency after"},
        {errato, Rigore::rigoroso, esito(0, Controllo::nessuno), "wrong check, strict"},
        {errato, Rigore::tollerante, esito(6, Controllo::errato), "wrong check after a label"},
        {{"2", "00000", "00003", "13947", "14300", "09017"},
         Rigore::tollerante,
         esito(0, Controllo::nessuno),
         "26 digits"},
        {{"211", "00000", "00003", "13947", "14300", "09017"},
         Rigore::tollerante,
         esito(0, Controllo::nessuno),
         "28 digits"},
        {{"2", "1", "0", "0", "0", "0", "0", "00003139471430009017"},
         Rigore::rigoroso,
         esito(8, Controllo::valido),
         "eight tokens"},
        {{"2", "1", "0", "0", "0", "0", "0", "0", "0003139471430009017"},
         Rigore::tollerante,
         esito(0, Controllo::nessuno),
         "nine tokens"},
        {{"(21", "00000", "00003", "13947", "14300", "09017)"},
         Rigore::rigoroso,
         esito(6, Controllo::valido),
         "cores are read"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(riferimento_con_controllo(caso.testi, 0, caso.rigore), caso.atteso)
            << caso.perche;
    }
}

// Groups are taken for as long as they fit, even beyond a point where the check holds. With "12"
// after the valid four tokens, five are taken, the check over all of them fails, and the result is
// marked wrong with coda set, even in strict mode. "Zahlbar" does not fit as a group, so the count
// stays at 4. Without a valid check, tolerant mode needs at least three tokens.
TEST(RiferimentoConControllo, CreditorReferenceInBothStartForms) {
    struct Caso {
        std::vector<std::string_view> testi;
        Rigore rigore;
        EsitoRiferimento atteso;
        std::string_view perche;
    };
    const Caso casi[] = {
        {{"RF18", "5390", "0754", "7034"},
         Rigore::rigoroso,
         esito(4, Controllo::valido),
         "four groups of four"},
        {{"RF", "18", "5390", "0754", "7034"},
         Rigore::rigoroso,
         esito(5, Controllo::valido),
         "RF and its check digits apart"},
        {{"RF18539007547034"}, Rigore::rigoroso, esito(1, Controllo::valido), "one token"},
        {{"rf18", "5390", "0754", "7034"},
         Rigore::rigoroso,
         esito(4, Controllo::valido),
         "lower case"},
        {{"RF18", "539007547034"},
         Rigore::rigoroso,
         esito(2, Controllo::valido),
         "the rest in one piece after the head"},
        {{"RF18", "5390", "0754", "7034", "Zahlbar"},
         Rigore::rigoroso,
         esito(4, Controllo::valido),
         "a word after is too long for a group"},
        {{"RF18", "5390", "0754", "7035"},
         Rigore::rigoroso,
         esito(0, Controllo::nessuno),
         "wrong check, strict"},
        {{"RF18", "5390", "0754", "7035"},
         Rigore::tollerante,
         esito(4, Controllo::errato),
         "wrong check after a label"},
        {{"RF18", "5390"},
         Rigore::tollerante,
         esito(0, Controllo::nessuno),
         "fewer than three tokens never count unchecked"},
        {{"RF18", "5390", "0754", "7034", "12"},
         Rigore::rigoroso,
         esito(5, Controllo::errato, true),
         "a short group taken after the valid point"},
        {{"RF", "1"}, Rigore::tollerante, esito(0, Controllo::nessuno), "RF without digits"},
        {{"RFX1"}, Rigore::tollerante, esito(0, Controllo::nessuno), "letter for a check digit"},
        {{"Referenz"}, Rigore::tollerante, esito(0, Controllo::nessuno), "a word"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(riferimento_con_controllo(caso.testi, 0, caso.rigore), caso.atteso)
            << caso.perche;
    }
}

// Index 3 equals the size of the list and index 1 holds a dash with no core. Both give the default
// result, while index 2 shows that the same list does contain a valid reference.
TEST(RiferimentoConControllo, StartOutsideOrWithoutCore) {
    const std::vector<std::string_view> testi{"Ref.", "—", "RF18539007547034"};
    EXPECT_EQ(riferimento_con_controllo(testi, 3, Rigore::tollerante), EsitoRiferimento{});
    EXPECT_EQ(riferimento_con_controllo(testi, 1, Rigore::tollerante), EsitoRiferimento{});
    EXPECT_EQ(riferimento_con_controllo(testi, 2, Rigore::rigoroso), esito(1, Controllo::valido));
}

}  // namespace
}  // namespace velocarta::riferimenti
