// The interface shows every code the back end sends in the user's language; a code without a
// text of its own falls back to the back end's Italian. So every code of the back end's own
// tables must have a key in each of the interface's four text tables, read here from their
// sources.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "blocco/blocco.hpp"
#include "ingresso/voce_non_trattata.hpp"
#include "review/kind_boxes.hpp"
#include "state/codice_errore.hpp"
#include "testo/motivi.hpp"
#include "testo/tipo_entita.hpp"

namespace velocarta::lib {
namespace {

// The keys of one table: each written at a line's start as `  "key":`, its text after the colon
// or on the next line.
std::set<std::string> chiavi_tabella(std::string_view lingua) {
    const std::string percorso =
        std::string(VELOCARTA_TESTI_INTERFACCIA) + "/" + std::string(lingua) + ".ts";
    std::ifstream file(percorso);
    EXPECT_TRUE(file) << percorso;
    std::set<std::string> chiavi;
    const std::regex chiave(R"re(^\s*"([a-z0-9_.]+)":)re");
    std::string riga;
    while (std::getline(file, riga)) {
        std::smatch trovata;
        if (std::regex_search(riga, trovata, chiave)) chiavi.insert(trovata[1]);
    }
    return chiavi;
}

// Every key the interface builds from a code the back end can send.
std::vector<std::string> chiavi_attese() {
    std::vector<std::string> chiavi;
    const auto aggiungi = [&](std::string_view prefisso, std::string_view codice) {
        chiavi.push_back(std::string(prefisso) + std::string(codice));
    };
    for (const auto& motivo : testo::MOTIVI) aggiungi("motivo.", motivo.codice);
    for (const auto& tipo : testo::TIPI_ENTITA) aggiungi("tipo.", tipo.codice);
    aggiungi("tipo.", review::CODICE_NOMI_FILE);
    for (const auto codice : blocco::codici_stato_riga()) aggiungi("blocco.stato.", codice);
    for (const auto codice : blocco::codici_motivo_riga()) aggiungi("blocco.motivo.", codice);
    for (const auto codice : ingresso::codici_motivo_non_trattato()) {
        aggiungi("ingresso.motivo.", codice);
    }
    for (const auto codice : state::CODICI_ERRORE) aggiungi("err.", codice);
    return chiavi;
}

TEST(TestiInterfaccia, EveryCodeOfTheBackEndHasItsTextInEachLanguage) {
    const auto attese = chiavi_attese();
    for (const std::string_view lingua : {"it", "de", "fr", "en"}) {
        const auto chiavi = chiavi_tabella(lingua);
        // A table this reading does not understand any more finds no key at all.
        ASSERT_TRUE(chiavi.contains("app.vuoto")) << lingua << ": no keys read";
        std::vector<std::string> mancanti;
        for (const auto& chiave : attese) {
            if (!chiavi.contains(chiave)) mancanti.push_back(chiave);
        }
        EXPECT_EQ(mancanti, std::vector<std::string>{}) << lingua << ".ts lacks these keys";
    }
}

TEST(TestiInterfaccia, ErrorCodesAreKnownOnlyFromTheirTable) {
    EXPECT_TRUE(state::codice_registrato("documento_sconosciuto"));
    EXPECT_FALSE(state::codice_registrato("documento_ignoto"));
    EXPECT_FALSE(state::codice_registrato(""));
    constexpr state::CodiceErrore codice("export_io");
    EXPECT_EQ(codice, "export_io");
    EXPECT_NE(codice, "export");
}

}  // namespace
}  // namespace velocarta::lib
