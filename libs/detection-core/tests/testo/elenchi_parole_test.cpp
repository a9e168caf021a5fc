/*
 * Pins down the word lists that name detection looks words up in. The lists are reached through
 * functions that return references to shared structures, so one test starts eight threads in a
 * fresh process and checks that they all get the same objects. The other tests fix the list sizes
 * and the spelling each list expects from a query: raw sets keep accents, folded sets hold lower
 * case without accents. The last ones cover the parsers that turn line text and word text into
 * sets, together with the embedded given-name text.
 */
#include "testo/elenchi_parole.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <barrier>
#include <cstdlib>
#include <thread>

#include "testo/nomi_battesimo_testo.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::testo {
namespace {

// The addresses of every structure, as one thread sees them.
std::vector<const void*> indirizzi_elenchi() {
    // Each function returns a reference, so equal addresses in two threads mean both got the same
    // object. Calling them here is also what triggers the first use.
    return {&particelle_nome(),
            &etichette_nome(),
            &nomi_battesimo(),
            &titoli(),
            &professioni(),
            &parole_funzione_de(),
            &parole_funzione_de_senza_accenti(),
            &professioni_lunghe(),
            &cariche_pubbliche(),
            &titoli_cariche_senza_accenti(),
            &nomi_battesimo_senza_accenti(),
            &etichette_modulo(),
            &ruoli_parte(),
            &autorita()};
}

// Runs in a fresh process (the threadsafe death-test style re-executes the binary), so the
// threads below really are the first users of the lists.
void prima_uso_concorrente() {
    constexpr int fili = 8;
    std::barrier partenza(fili);
    // Both vectors get their full size before any thread starts, and each thread writes only to
    // its own index. That is why no lock is needed.
    std::vector<std::vector<const void*>> visti(fili);
    std::vector<std::size_t> nomi(fili);
    {
        // The inner block matters: a jthread joins when it is destroyed, so every slot is written
        // before the comparison below reads it.
        std::vector<std::jthread> lavoratori;
        for (int i = 0; i < fili; ++i) {
            lavoratori.emplace_back([&, i] {
                // Holds each thread until all eight have arrived, so that their first calls
                // overlap instead of running one after the other.
                partenza.arrive_and_wait();
                visti[i] = indirizzi_elenchi();
                // Reads the contents as well as the addresses: a thread that saw a partly filled
                // set would report another sum.
                nomi[i] =
                    nomi_battesimo_senza_accenti().size() + titoli_cariche_senza_accenti().size();
            });
        }
    }
    const bool stessi =
        std::ranges::all_of(visti, [&](const auto& v) { return v == visti[0]; }) &&
        std::ranges::all_of(nomi, [&](std::size_t n) { return n == nomi[0] && n > 0; });
    // The parent test sees only the exit code, so the verdict has to travel through it. The 229
    // repeats the figure in SizesOfTheFixedLists, and the two must change together.
    std::exit(stessi && titoli_cariche_senza_accenti().size() == 229 ? 0 : 1);
}

TEST(ElenchiParole, ConcurrentFirstUseBuildsEachStructureOnce) {
    // Must be set before EXPECT_EXIT. The fast style only forks, and the child would then inherit
    // lists that earlier tests in the same process had already built.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(prima_uso_concorrente(), testing::ExitedWithCode(0), "");
}

TEST(ElenchiParole, InElencoComparesWholeWordsExactly) {
    constexpr std::array<std::string_view, 3> elenco{"de", "della", "von"};
    // Also proves that the lookup can run at compile time.
    static_assert(in_elenco(elenco, "von"));
    EXPECT_TRUE(in_elenco(elenco, "della"));
    EXPECT_FALSE(in_elenco(elenco, "del")) << "a prefix of an entry";
    EXPECT_FALSE(in_elenco(elenco, "Von")) << "case-sensitive";
    EXPECT_FALSE(in_elenco({}, "")) << "an empty list";
}

TEST(ElenchiParole, SizesOfTheFixedLists) {
    // The exact counts make any added or removed word show up here, so a deliberate change to a
    // list needs its number changed too.
    EXPECT_EQ(particelle_nome().size(), 14U);
    EXPECT_EQ(etichette_nome().size(), 16U);
    EXPECT_EQ(titoli().size(), 36U);
    EXPECT_EQ(professioni().size(), 178U);
    EXPECT_EQ(parole_funzione_de().size(), 61U);
    // The same count as the accented list above, so no two of its words fall together once the
    // accents are gone.
    EXPECT_EQ(parole_funzione_de_senza_accenti().size(), 61U);
    EXPECT_EQ(professioni_lunghe().size(), 99U);
    EXPECT_EQ(cariche_pubbliche().size(), 17U);
    EXPECT_EQ(titoli_cariche_senza_accenti().size(), 229U);
    EXPECT_EQ(etichette_modulo().size(), 81U);
    EXPECT_EQ(ruoli_parte().size(), 121U);
    EXPECT_EQ(autorita().size(), 156U);
}

TEST(ElenchiParole, RawSetsAreCaseSensitive) {
    // The set does not convert the query: a caller holding "Herr" has to lower-case it first, or
    // the title is missed.
    EXPECT_TRUE(titoli().contains("herr"));
    EXPECT_FALSE(titoli().contains("Herr"));
    EXPECT_TRUE(professioni().contains("präsident"));
    EXPECT_FALSE(professioni().contains("prasident")) << "raw sets are not folded";
    EXPECT_TRUE(parole_funzione_de().contains("für"));
    EXPECT_TRUE(parole_funzione_de_senza_accenti().contains("fur"));
    EXPECT_TRUE(ruoli_parte().contains("debitrice"));
    EXPECT_TRUE(autorita().contains("cassa"));
    EXPECT_TRUE(particelle_nome().contains("della"));
}

TEST(ElenchiParole, FoldedSetsHoldFoldedWords) {
    EXPECT_TRUE(etichette_nome().contains("prenom"));
    EXPECT_FALSE(etichette_nome().contains("prénom")) << "a query must be folded";
    // The folding function takes "Prénom" to "prenom", the form stored in the set. Queries to a
    // folded set have to go through it first.
    EXPECT_TRUE(etichette_nome().contains(minuscolo_senza_accenti("Prénom")));
    EXPECT_TRUE(etichette_modulo().contains("vorname")) << "name labels are form labels too";
    EXPECT_TRUE(etichette_modulo().contains("staatsangehorigkeit"));
    EXPECT_TRUE(titoli_cariche_senza_accenti().contains("fraulein"));
    EXPECT_FALSE(titoli_cariche_senza_accenti().contains("fräulein"));
    EXPECT_TRUE(titoli_cariche_senza_accenti().contains("gemeinderatin"));
    EXPECT_TRUE(cariche_pubbliche().contains("prefete"));
}

TEST(ElenchiParole, LongProfessionsForSuffixTests) {
    const auto& lunghe = professioni_lunghe();
    // Counts instead of testing for presence, because this list can hold the same word twice.
    const auto conta = [&](std::string_view w) { return std::ranges::count(lunghe, w); };
    EXPECT_EQ(conta("prasident"), 1) << "9 characters";
    EXPECT_EQ(conta("vizeprasident"), 1);
    EXPECT_EQ(conta("beschwerdefuhrerin"), 1);
    EXPECT_EQ(conta("richter"), 0) << "7 characters";
    EXPECT_EQ(conta("notar"), 0);
    EXPECT_EQ(conta("presidente"), 2) << "from présidente and presidente";
    EXPECT_EQ(conta("greffiere"), 1) << "9 characters counted after folding";
}

TEST(ElenchiParole, GivenNamesFromTheData) {
    const auto& nomi = nomi_battesimo();
    for (std::string_view nome : {"jürg", "françois", "hélène", "élodie", "ömer", "jo",
                                  "ann-kathrin", "hans peter", "ueli", "mario", "anna"}) {
        EXPECT_TRUE(nomi.contains(nome)) << nome;
    }
    // Lines starting with # must be dropped while parsing, or the header would turn up as given
    // names.
    EXPECT_TRUE(std::ranges::none_of(nomi, [](std::string_view n) {
        return n.empty() || n.starts_with('#');
    })) << "the comment header is no entry";
    EXPECT_TRUE(nomi_battesimo_senza_accenti().contains("jurg"));
    EXPECT_TRUE(nomi_battesimo_senza_accenti().contains("francois"));
    // Names that differ only in their accents become one entry when folded, so the folded set can
    // be smaller but never larger.
    EXPECT_LE(nomi_battesimo_senza_accenti().size(), nomi.size());
}

TEST(ElenchiParole, EmbeddedGivenNamesAreLineTextWithTheirHeader) {
    // Five comment lines, the first naming the count; then one name a line, sorted by code point.
    std::vector<std::string_view> righe;
    // Cuts the text into views without copying: each pass takes one line off the front of what
    // remains.
    for (std::string_view resto = testo_nomi_battesimo; !resto.empty();) {
        const auto a_capo = resto.find('\n');
        // Has to stop the test at once. Without a line feed, npos + 1 wraps to 0, nothing would be
        // removed and the loop would never end.
        ASSERT_NE(a_capo, std::string_view::npos) << "every line ends with a line feed";
        righe.push_back(resto.substr(0, a_capo));
        resto.remove_prefix(a_capo + 1);
    }
    const auto& nomi = nomi_battesimo();
    // Guards the fixed indexes 0 to 4 and the begin() + 5 below.
    ASSERT_GT(righe.size(), 5U);
    // The header states the number of names, so adding a name to the data means updating this line
    // of the data as well.
    EXPECT_EQ(righe[0], "# Nomi di battesimo (de/fr/it), minuscoli, uno per riga. " +
                            std::to_string(nomi.size()) + " voci.");
    EXPECT_EQ(righe[4], "# Le righe che cominciano con # sono commento.");
    for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(righe[i].starts_with("# ")) << righe[i];
    const std::vector<std::string_view> voci(righe.begin() + 5, righe.end());
    // The set drops repeats and the line vector does not, so equal sizes prove that every name
    // occurs once.
    EXPECT_EQ(voci.size(), nomi.size()) << "no repeats, no blank or comment line among the names";
    EXPECT_TRUE(std::ranges::is_sorted(voci)) << "UTF-8 byte order is code-point order";
    for (const auto voce : voci) {
        EXPECT_TRUE(nomi.contains(voce)) << voce;
        EXPECT_EQ(minuscolo(voce), voce) << "lower case";
        EXPECT_EQ(senza_spazi(voce), voce) << "trimmed";
    }
}

TEST(ElenchiParole, LineTextEntriesCommentsAndBlanks) {
    // One line for each case: a carriage return before the line feed, an inner blank, an empty
    // line, blanks only, comments between names and indented, padding, a # without a space, and a
    // last line without a line feed.
    constexpr std::string_view testo =
        "# Nomi, uno per riga.\n"
        "anna\r\n"
        "hans peter\n"
        "\n"
        "   \t\n"
        "# commento anche dopo dei nomi\n"
        "   # commento rientrato\n"
        "  zoë  \n"
        "#anna-commento\n"
        "ultimo";
    const auto insieme = insieme_righe(testo);
    // Four entries remain: the outer blanks and the carriage return are gone, while the blank
    // inside "hans peter" stays.
    EXPECT_EQ(insieme, (InsiemeGrezzo{"anna", "hans peter", "zoë", "ultimo"}));
    EXPECT_FALSE(insieme.contains("hans")) << "an entry with a blank is never matched by one word";
    EXPECT_FALSE(insieme.contains("peter"));
}

TEST(ElenchiParole, WordTextSplitsOnUnicodeWhiteSpace) {
    // The no-break space separates words like any other blank, and the repeated "de" is stored
    // once.
    EXPECT_EQ(insieme_grezzo("  von\u00A0van\n\tde de "), (InsiemeGrezzo{"von", "van", "de"}));
    // Folding comes before storing, so "Prénom" and "prenom" end up as a single entry.
    EXPECT_EQ(insieme_piegato("Prénom prenom NOM"), (InsiemePiegato{"prenom", "nom"}));
    EXPECT_TRUE(insieme_grezzo(" \n ").empty());
}

}  // namespace
}  // namespace velocarta::testo
