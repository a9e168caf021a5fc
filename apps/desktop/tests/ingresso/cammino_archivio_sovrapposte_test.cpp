// Archives whose entries share their bytes, and the bound on what one archive may write.
#include <gtest/gtest.h>

#include "ingresso/cammino_archivio.hpp"
#include "prova_ingresso.hpp"
#include "zip_grezzo.hpp"

namespace velocarta::ingresso {
namespace {

using prova::VoceGrezza;
using Motivo = MotivoNonTrattato;

const std::string FRECCIA = " \u203A ";

// "%PDF-1.4" and about a million zeros: some 1,000 bytes deflated.
std::string pdf_di_zeri(std::string_view marca, std::size_t zeri = 1'000'000) {
    return "%PDF-1.4\n% " + std::string(marca) + "\n" + std::string(zeri, '\0');
}

std::string nome_numerato(std::size_t n) {
    std::string cifre = std::to_string(n);
    return "k" + std::string(5 - cifre.size(), '0') + cifre + ".pdf";
}

// One local header, then records that all name it.
std::vector<VoceGrezza> su_una_intestazione(std::size_t record) {
    std::vector<VoceGrezza> voci{{.nome = "k.pdf", .contenuto = pdf_di_zeri("k")}};
    for (std::size_t i = 1; i < record; ++i) {
        voci.push_back({.nome = nome_numerato(i), .intestazione_di = 0});
    }
    return voci;
}

// Nothing of an overlapping archive is read: no byte extracted, no file written, and what the
// job took before stays.
TEST(WalkIntakeArchive, EntriesThatShareTheirBytesRefuseTheArchiveBeforeAnyIsRead) {
    const std::string a = pdf_di_zeri("a", 2'000);
    const std::string b = pdf_di_zeri("b", 2'000);
    const std::uint32_t a_compressa = static_cast<std::uint32_t>(prova::deflate_di(a).size());
    struct Caso {
        std::string nome;
        std::vector<VoceGrezza> voci;
    };
    const Caso casi[] = {
        {"10,000 records on one header", su_una_intestazione(10'000)},
        {"two records on one header", su_una_intestazione(2)},
        // a.pdf claims its own data, b.pdf's local header and part of its data.
        {"crossing ranges",
         {{.nome = "a.pdf", .contenuto = a, .compressa_dichiarata = a_compressa + 40},
          {.nome = "b.pdf", .contenuto = b}}},
    };
    LimitiIngresso limiti;
    limiti.voci_archivio = 20'000;  // the entry count is not what refuses them
    for (const Caso& caso : casi) {
        prova::LavoroProva prova(limiti);
        ASSERT_TRUE(prova::cammina_zip(prova, prova::zip_grezzo({{"prima.pdf", pdf_di_zeri("p")}}),
                                       "Prima.zip"));
        const std::uint64_t prima = prova.lavoro.byte_estratti;
        ASSERT_TRUE(prova::cammina_zip(prova, prova::zip_grezzo(caso.voci), "Bomba.zip"))
            << caso.nome;
        EXPECT_EQ(prova.lavoro.non_trattati,
                  (std::vector<VoceNonTrattata>{
                      {"Bomba.zip", Motivo::archivio_troppo_grande, std::nullopt}}))
            << caso.nome;
        EXPECT_EQ(prova.lavoro.byte_estratti, prima) << caso.nome;
        EXPECT_EQ(prova::nomi_in(prova.lavoro.cartella_lavoro),
                  (std::vector<std::string>{"000001.pdf"}))
            << caso.nome;
        EXPECT_EQ(prova.lavoro.documenti.size(), 1u) << caso.nome;
    }

    // Records on a header that is not there share no bytes: never read, each is damaged.
    {
        std::string zip = prova::zip_grezzo({{.nome = "a.pdf", .contenuto = a},
                                             {.nome = "b.pdf", .contenuto = b},
                                             {.nome = "c.pdf", .intestazione_di = 1}});
        zip.replace(zip.find("PK\x03\x04", 1), 4, "XXXX");
        prova::LavoroProva prova;
        ASSERT_TRUE(prova::cammina_zip(prova, zip));
        EXPECT_EQ(prova.lavoro.non_trattati,
                  (std::vector<VoceNonTrattata>{
                      {"Archive.zip" + FRECCIA + "b.pdf", Motivo::archivio_danneggiato, {}},
                      {"Archive.zip" + FRECCIA + "c.pdf", Motivo::archivio_danneggiato, {}}}));
        EXPECT_EQ(prova.lavoro.documenti.size(), 1u);
    }

    // The same entries, each on its own bytes, are taken.
    prova::LavoroProva prova;
    ASSERT_TRUE(prova::cammina_zip(prova, prova::zip_grezzo({{.nome = "a.pdf", .contenuto = a},
                                                             {.nome = "b.pdf", .contenuto = b}})));
    EXPECT_EQ(prova.lavoro.documenti.size(), 2u);
    EXPECT_TRUE(prova.lavoro.non_trattati.empty());
}

// Each entry of about 1,000 compressed bytes may expand to the 1 MiB minimum, but an archive
// as a whole only to 200 times its own size (1 MiB at least): one such entry is taken, two are
// too much for an archive of about 2 KB. Only what was read within the bound was written.
TEST(WalkIntakeArchive, AnArchiveExpandsInTotalOnlyBy200TimesItsOwnSize) {
    const std::string uno = prova::zip_grezzo({{"1.pdf", pdf_di_zeri("1")}});
    prova::LavoroProva prova;
    ASSERT_TRUE(prova::cammina_zip(prova, uno, "Uno.zip"));
    EXPECT_EQ(prova.lavoro.documenti.size(), 1u);

    std::vector<VoceGrezza> voci;
    for (int i = 0; i < 40; ++i) {
        voci.push_back(
            {.nome = std::to_string(i) + ".pdf", .contenuto = pdf_di_zeri(std::to_string(i))});
    }
    const std::string quaranta = prova::zip_grezzo(voci);
    ASSERT_LT(quaranta.size(), 60'000u) << "40 MB in a few dozen KB";
    prova::LavoroProva molte;
    ASSERT_TRUE(prova::cammina_zip(molte, quaranta, "Quaranta.zip"));
    EXPECT_EQ(molte.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{
                  {"Quaranta.zip", Motivo::archivio_troppo_grande, std::nullopt}}));
    EXPECT_TRUE(molte.lavoro.documenti.empty());
    EXPECT_TRUE(prova::nomi_in(molte.lavoro.cartella_lavoro).empty());
    const std::uint64_t tetto = std::max<std::uint64_t>(200 * quaranta.size(), 1u << 20);
    EXPECT_GT(molte.lavoro.byte_estratti, tetto);
    EXPECT_LE(molte.lavoro.byte_estratti, tetto + 64 * 1024) << "stopped within one chunk";
}

// What an archive inside another writes counts against the outer one's bound too: the inner
// archive is a megabyte stored, the outer one deflates it to a few KB.
TEST(WalkIntakeArchive, AnArchiveInsideAnotherWritesWithinTheOuterOnesBound) {
    const std::string interno = prova::zip_grezzo({{.nome = "atto.pdf",
                                                    .contenuto = pdf_di_zeri("atto", 900'000),
                                                    .metodo = prova::METODO_STORE}});
    const std::string esterno = prova::zip_grezzo({{"interno.zip", interno}});
    ASSERT_LT(esterno.size(), 5'000u);
    prova::LavoroProva prova;
    ASSERT_TRUE(prova::cammina_zip(prova, esterno, "Esterno.zip"));
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{{"Esterno.zip" + FRECCIA + "interno.zip",
                                             Motivo::archivio_troppo_grande, std::nullopt}}));
    EXPECT_TRUE(prova.lavoro.documenti.empty());
    EXPECT_TRUE(prova::nomi_in(prova.lavoro.cartella_lavoro).empty());
    EXPECT_LE(prova.lavoro.byte_estratti, (1u << 20) + 64 * 1024);
}

}  // namespace
}  // namespace velocarta::ingresso
