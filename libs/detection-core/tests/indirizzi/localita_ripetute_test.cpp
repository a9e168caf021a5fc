// Localities shown once with a strong anchor, marked again where they recur on the page.
#include <gtest/gtest.h>

#include <string>

#include "indirizzi/rileva_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::indirizzi {
namespace {

using prova::PaginaProva;

// The recurrences marked on a page that begins with the address "postcode locality".
std::vector<std::string> ripetute(std::string_view indirizzo, std::vector<std::string_view> testo) {
    // The address comes first on the page and provides the strong locality that the lines after it
    // may repeat.
    PaginaProva p;
    p.riga(indirizzo);
    for (const auto riga : testo) p.riga(riga);
    std::vector<std::string> trovate;
    // The address is found under another rule code, so the filter leaves only the recurrences, in
    // the order the detector returns them.
    for (const auto& e : rileva(p)) {
        if (e.rule_code == "ch_localita_ripetuta") trovate.push_back(e.text);
    }
    return trovate;
}

// The postcode in front makes "Zürich" certain on the first line; the same name in the sentence
// has no postcode and is marked only because of it, at 0.45.
TEST(LocalitaRipetute, TheStrongLocalityAgainOnThePage) {
    PaginaProva p;
    p.riga("8001 Zürich").riga("Er ist in Zürich geboren.");
    const auto entita = rileva(p);
    // An assertion that ends the test on failure, because the checks below read the second entity.
    ASSERT_EQ(riassunto(entita),
              (Attesi{"ch_localita_dopo_npa Zürich", "ch_localita_ripetuta Zürich"}));
    EXPECT_FLOAT_EQ(entita[1].confidence, 0.45F);
    EXPECT_EQ(entita[1].reason, testo::testo_motivo("loc_ripetuta"));

    // The texts marked again on a page that begins with "1003 Lausanne".
    const CasoRiga casi[] = {
        {"la ville de lausanne", {}, "lower case"},
        {"voir www.lausanne.ch", {"www.lausanne.ch"}, "a web host part"},
        {"voir https://ville-lausanne.ch:8080/x",
         {"https://ville-lausanne.ch:8080/x"},
         "a hyphen part of a web host, the port ignored"},
        {"voir www.lausannetourisme.ch", {}, "the name inside a longer part"},
        {"Lausanne-Ouchy", {"Lausanne-Ouchy"}, "a hyphen with another name"},
        {"Lausanne-Region", {}, "a hyphen with a place word"},
        {"LAUSANME", {"LAUSANME"}, "in capitals, misread by one letter"},
        {"Lausanme", {}, "the same misreading in ordinary case"},
        {"La Lausanne", {"Lausanne"}, "a capitalised word among others"},
    };
    // A match marks the whole page word, so a web address is returned in full, not just the part
    // that holds the name. The comparison is by whole parts: "ville-lausanne" contains the name as
    // one, "lausannetourisme" does not.
    for (const auto& caso : casi)
        EXPECT_EQ(ripetute("1003 Lausanne", {caso.riga}), caso.attesi) << caso.perche;
}

// Past the limit every recurrence is dropped, not only the surplus: eleven give none, ten give
// ten. For "Bern" the limit is lower, with three kept and four giving none. The address line
// itself is not counted, as the ten and the three show.
TEST(LocalitaRipetute, FrequentNamesAreHeadingsNotAddresses) {
    std::vector<std::string_view> undici(11, "Sitz in Lausanne");
    EXPECT_TRUE(ripetute("1003 Lausanne", undici).empty()) << "eleven recurrences";
    std::vector<std::string_view> dieci(10, "Sitz in Lausanne");
    EXPECT_EQ(ripetute("1003 Lausanne", dieci).size(), 10U);
    std::vector<std::string_view> quattro(4, "Sitz in Bern");
    EXPECT_TRUE(ripetute("3011 Bern", quattro).empty()) << "a short name more than three times";
    std::vector<std::string_view> tre(3, "Sitz in Bern");
    EXPECT_EQ(ripetute("3011 Bern", tre).size(), 3U);
}

// Both pages go through a single call, so the detector sees "Zürich" again but on a page without
// an address of its own. A strong locality holds only for the page it was found on.
TEST(LocalitaRipetute, NeverOnAnotherPage) {
    PaginaProva prima(0);
    prima.riga("8001 Zürich");
    PaginaProva seconda(1);
    seconda.riga("Er ist in Zürich geboren.");
    auto righe = prima.righe();
    // The lines point to words owned by their page, so both pages have to outlive the call below.
    for (auto& riga : seconda.righe()) righe.push_back(std::move(riga));
    std::vector<testo::Entita> entita;
    rileva_indirizzi(righe, RigheAllineate::no, entita, passo_prova);
    EXPECT_EQ(riassunto(entita), (Attesi{"ch_localita_dopo_npa Zürich"}));
}

}  // namespace
}  // namespace velocarta::indirizzi
