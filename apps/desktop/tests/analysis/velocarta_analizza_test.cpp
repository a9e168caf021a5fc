// velocarta-analizza run as from the shell, on a document the test writes: its table of findings
// has one row per finding, whatever the findings' texts hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/documenti_analisi.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::analysis {
namespace {

std::string uscita_di(const std::string& comando) {
    std::string uscita;
    FILE* processo = popen(comando.c_str(), "r");
    if (processo == nullptr) return uscita;
    char blocco[4096];
    for (std::size_t letti = 0; (letti = std::fread(blocco, 1, sizeof blocco, processo)) > 0;)
        uscita.append(blocco, letti);
    EXPECT_EQ(pclose(processo), 0) << uscita;
    return uscita;
}

// The rows of the findings table, after its header line.
std::vector<std::string> righe_tabella(const std::string& uscita) {
    std::vector<std::string> righe;
    std::istringstream flusso(uscita);
    bool tabella = false;
    for (std::string riga; std::getline(flusso, riga);) {
        if (tabella) righe.push_back(riga);
        tabella = tabella || riga.starts_with("pagina\ttipo\t");
    }
    return righe;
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

    const auto righe =
        righe_tabella(uscita_di(std::string(VELOCARTA_ANALIZZA) + " '" + percorso.string() + "'"));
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
