// velocarta-analizza run as from the shell, on documents the test writes: its arguments, the
// header that says what became of the name model, and a table of findings with one row per
// finding, in reading order, whatever the findings' texts hold.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "modello_nomi/supporto_modelli.hpp"
#include "support/documenti_analisi.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::analysis {
namespace {

struct Esecuzione {
    std::string uscita;  // standard output, then standard error
    int codice = -1;
};

// The tool with `argomenti` (already quoted for the shell) and `ambiente` before it.
Esecuzione esegui(const std::string& argomenti, const std::string& ambiente = "") {
    const std::string comando =
        ambiente + " '" + std::string(VELOCARTA_ANALIZZA) + "' " + argomenti + " 2>&1";
    Esecuzione esecuzione;
    FILE* processo = popen(comando.c_str(), "r");
    if (processo == nullptr) return esecuzione;
    char blocco[4096];
    for (std::size_t letti = 0; (letti = std::fread(blocco, 1, sizeof blocco, processo)) > 0;)
        esecuzione.uscita.append(blocco, letti);
    const int stato = pclose(processo);
    esecuzione.codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    return esecuzione;
}

std::vector<std::string> righe_di(const std::string& testo) {
    std::vector<std::string> righe;
    std::istringstream flusso(testo);
    for (std::string riga; std::getline(flusso, riga);) righe.push_back(riga);
    return righe;
}

// The rows of the findings table, after its header line.
std::vector<std::string> righe_tabella(const std::string& uscita) {
    std::vector<std::string> righe;
    bool tabella = false;
    for (const auto& riga : righe_di(uscita)) {
        if (tabella) righe.push_back(riga);
        tabella = tabella || riga.starts_with("pagina\ttipo\t");
    }
    return righe;
}

TEST(VelocartaAnalizza, HelpPrintsTheUsageAndBadArgumentsAreRefused) {
    struct Caso {
        const char* argomenti;
        int codice;
        const char* inizio;
    };
    const Caso casi[] = {
        {"--help", 0, "uso: velocarta-analizza FILE.pdf [--json]\nAnalizza FILE.pdf "},
        {"-h", 0, "uso: velocarta-analizza FILE.pdf [--json]\n"},
        {"--json --help", 0, "uso: velocarta-analizza FILE.pdf [--json]\n"},
        {"--jsno atto.pdf", 2, "opzione sconosciuta: --jsno\nuso: velocarta-analizza"},
        {"", 2, "uso: velocarta-analizza FILE.pdf [--json]\n"},
        {"uno.pdf due.pdf", 2, "uso: velocarta-analizza FILE.pdf [--json]\n"},
        {"./--help", 1, "apertura: file non trovato"},
    };
    for (const auto& caso : casi) {
        const auto esecuzione = esegui(caso.argomenti);
        EXPECT_EQ(esecuzione.codice, caso.codice) << caso.argomenti;
        EXPECT_TRUE(esecuzione.uscita.starts_with(caso.inizio)) << caso.argomenti << "\n"
                                                                << esecuzione.uscita;
    }
}

class VelocartaAnalizzaDocumento : public ::testing::Test {
  protected:
    // Page 1 names Muster alone, which only the document's repeated-name pass finds once page 3
    // has given the whole name; page 2 holds an IBAN, and so does page 3 under the name. The
    // session lists the repeated name last, and a page's identifiers before its names.
    void SetUp() override {
        fixture::scrivi_file(
            percorso,
            fixture::pdf_semplice({
                {.contenuto = prova::contenuto({{72, 720, "Der Beklagte Muster ist da."}})},
                {.contenuto = prova::contenuto({{72, 720, "Konto CH9300762011623852957"}})},
                {.contenuto = prova::contenuto(
                     {{72, 720, "Herr Hans Muster"}, {72, 680, "Konto CH5604835012345678009"}})},
            }));
    }
    Esecuzione con_modello(const std::filesystem::path& cartella) {
        return esegui("'" + percorso.string() + "'",
                      "VELOCARTA_NER_DIR='" + cartella.string() + "'");
    }

    const fixture::CartellaTemporanea cartella;
    const std::filesystem::path percorso = cartella / "tre pagine.pdf";
};

TEST_F(VelocartaAnalizzaDocumento, FindingsInReadingOrderUnderAHeaderOnTheModel) {
    const auto vuota = cartella / "nessun modello";
    std::filesystem::create_directory(vuota);
    const auto esecuzione = con_modello(vuota);
    ASSERT_EQ(esecuzione.codice, 0) << esecuzione.uscita;
    EXPECT_EQ(righe_di(esecuzione.uscita).front(),
              "modello dei nomi\tnon caricato (" + vuota.string() +
                  "): mancano i nomi che trova il modello (ner_error \"caricamento\")");
    EXPECT_EQ(righe_tabella(esecuzione.uscita),
              (std::vector<std::string>{
                  "1\tnome_persona\tch_nome_ripetuto\tMuster\t0.75\tdubbio",
                  "2\tiban_ch\tch_iban\tCH9300762011623852957\t1.00\t",
                  "3\tnome_persona\tch_nome_dopo_titolo\tHans Muster\t0.75\t",
                  "3\tiban_ch\tch_iban\tCH5604835012345678009\t1.00\t",
              }))
        << esecuzione.uscita;
}

TEST_F(VelocartaAnalizzaDocumento, TheHeaderSaysWhenTheModelWasLoaded) {
    const auto modello = modello_nomi::prova::modello_buono();
    const auto esecuzione = con_modello(modello);
    ASSERT_EQ(esecuzione.codice, 0) << esecuzione.uscita;
    EXPECT_EQ(righe_di(esecuzione.uscita).front(),
              "modello dei nomi\tcaricato (" + modello.string() + ")");
}

// The name model's runtime keeps nothing of the user's machine: after a run that loaded the
// model, the home, the XDG folders and the temporary folder are as they were. The runtime's
// telemetry switch, set in the test's own process, is taken out of the tool's environment: what
// the tool does not set itself, nothing sets.
TEST_F(VelocartaAnalizzaDocumento, ARunWithTheModelWritesNothingInTheUsersFolders) {
    const fixture::CartellaTemporanea utente;
    std::string ambiente = "env -u ORT_DISABLE_TELEMETRY";
    for (const auto& [variabile, nome] :
         std::vector<std::pair<std::string, std::string>>{{"HOME", "home"},
                                                          {"XDG_CACHE_HOME", "cache"},
                                                          {"XDG_CONFIG_HOME", "config"},
                                                          {"XDG_DATA_HOME", "data"},
                                                          {"XDG_STATE_HOME", "state"},
                                                          {"TMPDIR", "tmp"}}) {
        std::filesystem::create_directory(utente / nome);
        ambiente += " " + variabile + "='" + (utente / nome).string() + "'";
    }
    const auto modello = modello_nomi::prova::modello_buono();
    const auto esecuzione = esegui("'" + percorso.string() + "'",
                                   ambiente + " VELOCARTA_NER_DIR='" + modello.string() + "'");
    ASSERT_EQ(esecuzione.codice, 0) << esecuzione.uscita;
    EXPECT_EQ(righe_di(esecuzione.uscita).front(),
              "modello dei nomi\tcaricato (" + modello.string() + ")");
    std::vector<std::string> albero;
    for (const auto& voce : std::filesystem::recursive_directory_iterator(utente.percorso()))
        albero.push_back(std::filesystem::relative(voce.path(), utente.percorso()).string());
    std::ranges::sort(albero);
    EXPECT_EQ(albero,
              (std::vector<std::string>{"cache", "config", "data", "home", "state", "tmp"}));
}

TEST(VelocartaAnalizza, AMultiLineFieldValueStaysOnItsRow) {
    auto costruttore = prova::costruttore_documento();
    const auto campi =
        prova::modulo(costruttore, {{"Adresse", "Rosenweg 5\n3011 Bern", 200, 640, 400, 680}});
    fixture::PaginaFixture pagina{
        .contenuto = prova::contenuto({{72, 720, "Anmeldung"}, {72, 665, "Adresse:"}})};
    pagina.voci_extra = campi.voci_pagina;
    const fixture::CartellaTemporanea cartella;
    const auto percorso = cartella / "modulo.pdf";
    fixture::scrivi_file(
        percorso, fixture::pdf_semplice({pagina}, campi.voce_catalogo, std::move(costruttore)));

    const auto esecuzione = esegui("'" + percorso.string() + "'");
    ASSERT_EQ(esecuzione.codice, 0) << esecuzione.uscita;
    const auto righe = righe_tabella(esecuzione.uscita);
    ASSERT_FALSE(righe.empty());
    for (const auto& riga : righe) {
        EXPECT_EQ(std::count(riga.begin(), riga.end(), '\t'), 5) << riga;
    }
    EXPECT_NE(std::find(righe.begin(), righe.end(),
                        "1\tindirizzo\tcampo_modulo\tRosenweg 5\\n3011 Bern\t0.70\t"),
              righe.end());
}

}  // namespace
}  // namespace velocarta::analysis
