/*
 * Checks the register facts and word lists that the address rules rely on, so that a change in the
 * data which would stop a rule from matching shows up as a failure. The first test probes
 * postcodes and locality names for single known values. The second sends the plain lists through
 * one shared template for duplicates, empty entries and case, while the trigger phrases, which
 * hold several words each, get a loop of their own.
 */
#include "indirizzi/parole_indirizzo.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "localita/tabelle.hpp"
#include "testo/unicode.hpp"
#include "validators/npa.hpp"

namespace velocarta::indirizzi {
namespace {

// The register as the address rules read it: postcodes by bisection, the localities of a
// postcode, and locality names stored with their canton where several cantons share them.
TEST(RegistroIndirizzi, FactsTheAddressRulesRelyOn) {
    EXPECT_TRUE(validators::npa_in_registro(1000));
    EXPECT_TRUE(validators::npa_in_registro(9658));
    EXPECT_FALSE(validators::npa_in_registro(1001)) << "a nominal postcode only";
    EXPECT_TRUE(validators::npa_nominale("1001"));
    EXPECT_EQ(localita::localita_registrate(1148).size(), 9U);
    EXPECT_EQ(localita::localita_registrate(1000).size(), 1U);
    const auto nome = [](std::string_view n) {
        // Bisection gives a meaningful answer on a sorted list only; the order of NOMI_LOCALITA is
        // checked by the table tests.
        return std::ranges::binary_search(localita::NOMI_LOCALITA, n);
    };
    EXPECT_TRUE(nome("buchssg"));
    EXPECT_TRUE(nome("buchsag"));
    EXPECT_FALSE(nome("buchs")) << "the bare shared name is no register name";
}

template <std::size_t N>
void parole_distinte_minuscole(const std::array<std::string_view, N>& elenco,
                               std::string_view nome) {
    // The set collapses equal entries, so a size below N reveals a duplicate. N is deduced from
    // the array type.
    const std::set<std::string_view> distinte(elenco.begin(), elenco.end());
    EXPECT_EQ(distinte.size(), N) << nome << ": an entry twice";
    for (const auto parola : elenco) {
        EXPECT_FALSE(parola.empty()) << nome;
        EXPECT_EQ(testo::minuscolo(parola), parola) << nome << ": compared with lower case";
    }
}

// The lists are compared exactly with lower-cased words: an entry written otherwise never
// matches.
TEST(ElenchiIndirizzo, LowerCaseAndDistinct) {
    parole_distinte_minuscole(SUFFISSI_STRADALI_DE, "suffixes");
    parole_distinte_minuscole(RADICI_SENTIERO, "path stems");
    parole_distinte_minuscole(SIGLE_CANTONI_MINUSCOLE, "canton codes");
    parole_distinte_minuscole(PAROLE_COMPLEMENTO, "complements");
    parole_distinte_minuscole(PAROLE_NON_LOCALITA, "non-locality words");
    parole_distinte_minuscole(MESI, "months");
    std::set<std::string> inneschi;
    for (const auto& innesco : INNESCHI_DOMICILIO) {
        // ASSERT rather than EXPECT: a word count outside 1 to 3 ends the test before the words
        // are read.
        ASSERT_GE(innesco.numero, 1U);
        ASSERT_LE(innesco.numero, 3U);
        std::string frase;
        for (const auto parola : innesco.parole()) {
            EXPECT_EQ(testo::minuscolo(parola), parola);
            // The blank after each word keeps the word boundaries in the key, so "ab c" and "a bc"
            // would count as two phrases.
            frase += std::string(parola) + " ";
        }
        EXPECT_TRUE(inneschi.insert(frase).second) << frase;
    }
}

}  // namespace
}  // namespace velocarta::indirizzi
