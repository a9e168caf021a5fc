#include "contenuti/dimensione_contenuti.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "sistema/descrittore.hpp"
#include "support/documenti_campione.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::contenuti {
namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

// A document of pages whose content streams are given by object number; `flussi` are added
// first as objects 3, 4, ...
std::string documento(const std::vector<std::string>& flussi,
                      const std::vector<std::string>& contenuti_pagine) {
    fixture::CostruttorePdf costruttore;
    costruttore.imposta(1, "null");
    costruttore.imposta(2, "null");
    for (const auto& flusso : flussi) costruttore.aggiungi(flusso);
    std::string figli;
    for (const auto& contenuti : contenuti_pagine) {
        const int pagina = costruttore.aggiungi(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " + contenuti + " >>");
        figli += std::to_string(pagina) + " 0 R ";
    }
    costruttore.imposta(1, "<< /Type /Catalog /Pages 2 0 R >>");
    costruttore.imposta(2, "<< /Type /Pages /Kids [" + figli + "] /Count " +
                               std::to_string(contenuti_pagine.size()) + " >>");
    return costruttore.costruisci(1);
}

std::string flusso(std::string_view dizionario, const std::string& dati) {
    return "<< " + std::string(dizionario) + " /Length " + std::to_string(dati.size()) +
           " >>\nstream\n" + dati + "\nendstream";
}

// The document written into the folder and opened, as PDFium's reader holds it.
sistema::Descrittore apri(const fixture::CartellaTemporanea& cartella, const std::string& pdf) {
    fixture::scrivi_file(cartella / "prova.pdf", pdf);
    return sistema::Descrittore(::open((cartella / "prova.pdf").c_str(), O_RDONLY));
}

TEST(DimensioneContenuti, DecodedSizeOfEachPage) {
    const std::string testo = "BT /F1 12 Tf 72 700 Td (Hans Muster) Tj ET";
    const fixture::CartellaTemporanea cartella;
    const auto aperto =
        apri(cartella,
             documento({flusso("/Filter /FlateDecode", fixture::flate_riempito(testo, 3 * MiB)),
                        flusso("", testo)},
                       {"3 0 R", "[3 0 R 4 0 R]", "4 0 R", "[]", "[4 0 R 99 0 R (no stream)]"}));
    DimensioneContenuti dimensioni(aperto.fd());
    EXPECT_EQ(dimensioni.misura(0), 3 * MiB);
    EXPECT_EQ(dimensioni.misura(1), 3 * MiB + testo.size()) << "an array of streams adds up";
    EXPECT_EQ(dimensioni.misura(2), testo.size()) << "a stream without filter";
    EXPECT_EQ(dimensioni.misura(3), 0u);
    EXPECT_EQ(dimensioni.misura(4), testo.size()) << "what is no stream counts nothing";
    EXPECT_EQ(dimensioni.misura(5), std::nullopt) << "no such page";
}

// A stream that inflates to 256 MiB is counted only a little past the limit, for every page that
// shares it, and is counted further when a page asks about a larger limit.
TEST(DimensioneContenuti, CountingStopsPastTheLimit) {
    const fixture::CartellaTemporanea cartella;
    const auto aperto =
        apri(cartella,
             documento({flusso("/Filter /FlateDecode", fixture::flate_riempito("q Q", 256 * MiB))},
                       {"3 0 R", "3 0 R", "[3 0 R 3 0 R]"}));
    DimensioneContenuti dimensioni(aperto.fd());
    for (std::uint32_t pagina = 0; pagina < 3; ++pagina) {
        const auto byte = dimensioni.misura(pagina, 8 * MiB);
        ASSERT_TRUE(byte.has_value());
        EXPECT_GT(*byte, 8 * MiB);
        EXPECT_LT(*byte, 9 * MiB) << "counted no further than needed";
        EXPECT_TRUE(contenuto_eccessivo(dimensioni, pagina, 8 * MiB));
    }
    EXPECT_FALSE(contenuto_eccessivo(dimensioni, 0, 512 * MiB)) << "counted again, to its end";
    EXPECT_TRUE(contenuto_eccessivo(dimensioni, 2, 384 * MiB)) << "twice the shared stream";
}

TEST(DimensioneContenuti, WhatCannotBeMeasuredIsNotRefused) {
    const fixture::CartellaTemporanea cartella;
    const auto rotto =
        apri(cartella, documento({flusso("/Filter /FlateDecode", "non sono dati flate"),
                                  flusso("/Filter /JBIG2Decode", "x")},
                                 {"3 0 R", "4 0 R"}));
    DimensioneContenuti dimensioni(rotto.fd());
    EXPECT_EQ(dimensioni.misura(0), std::nullopt) << "a stream that does not decode";
    EXPECT_EQ(dimensioni.misura(1), std::nullopt) << "a filter qpdf does not decode";
    EXPECT_FALSE(contenuto_eccessivo(dimensioni, 0));

    DimensioneContenuti senza_file(-1);
    EXPECT_EQ(senza_file.misura(0), std::nullopt);
    const fixture::CartellaTemporanea altra;
    const auto non_pdf = apri(altra, "non e' un PDF");
    EXPECT_EQ(DimensioneContenuti(non_pdf.fd()).misura(0), std::nullopt);
}

// A one-page document whose /AcroForm lists `campi` as its /Fields; `oggetti` are added first as
// objects 3, 4, ...
std::string con_modulo(const std::vector<std::string>& oggetti, const std::string& campi) {
    fixture::CostruttorePdf costruttore;
    costruttore.imposta(1, "null");
    costruttore.imposta(2, "null");
    for (const auto& oggetto : oggetti) costruttore.aggiungi(oggetto);
    return fixture::pdf_semplice({fixture::PaginaFixture{}},
                                 "/AcroForm << /Fields [" + campi + "] >>", std::move(costruttore));
}

// The nodes are counted as PDFium visits them: a node shared by two parents twice, no deeper
// than 32 levels below /Fields. Each case gives the count to the node.
TEST(DimensioneContenuti, FormFieldNodesAsPdfiumVisitsThem) {
    std::vector<std::string> catena;  // 40 levels, nothing shared
    for (int i = 0; i < 39; ++i)
        catena.push_back("<< /T (c) /Kids [" + std::to_string(i + 4) + " 0 R] >>");
    catena.push_back("<< /T (fine) >>");
    struct Caso {
        std::string pdf;
        std::uint64_t nodi;
        const char* perche;
    };
    const Caso casi[] = {
        {fixture::pdf_campi_condivisi(3), 1 + 2 + 4 + 8, "each level reached twice as often"},
        {con_modulo({"<< /T (a) /Kids [4 0 R 5 0 R] >>", "<< /Subtype /Widget >>",
                     "<< /Subtype /Widget >>", "<< /T (b) >>"},
                    "3 0 R 6 0 R 42 (no field)"),
         4, "a field with two widgets and a field; what is no dictionary is passed over"},
        {con_modulo(catena, "3 0 R"), 33, "levels 0 to 32 only"},
        {con_modulo({"<< /T (a) /Kids [3 0 R] >>"}, "3 0 R"), 33, "a field its own kid"},
        {con_modulo({}, ""), 0, "no fields"},
        {fixture::pdf_semplice({fixture::PaginaFixture{}}), 0, "no form"},
    };
    for (const auto& caso : casi) {
        const fixture::CartellaTemporanea cartella;
        const auto aperto = apri(cartella, caso.pdf);
        DimensioneContenuti dimensioni(aperto.fd());
        EXPECT_EQ(dimensioni.nodi_modulo(), caso.nodi) << caso.perche;
        EXPECT_FALSE(modulo_eccessivo(dimensioni)) << caso.perche;
    }
    EXPECT_EQ(DimensioneContenuti(-1).nodi_modulo(), std::nullopt) << "nothing to read";
}

// 26 levels of shared kids reach the last field 67 million times: the count stops one node past
// the limit, however far the tree goes on.
TEST(DimensioneContenuti, AFormTreeOfSharedKidsIsCountedOnlyPastTheLimit) {
    const fixture::CartellaTemporanea cartella;
    const auto aperto = apri(cartella, fixture::pdf_campi_condivisi(26));
    DimensioneContenuti dimensioni(aperto.fd());
    EXPECT_EQ(dimensioni.nodi_modulo(), MASSIMO_NODI_MODULO + 1);
    EXPECT_EQ(dimensioni.nodi_modulo(1000), 1001u);
    EXPECT_TRUE(modulo_eccessivo(dimensioni));
}

}  // namespace
}  // namespace velocarta::contenuti
