// Archives whose entries share their bytes, archives whose end records name two directories,
// and the bound on what one archive may write, photos' PDFs included.
#include <gtest/gtest.h>
#include <png.h>

#include <random>

#include "ingresso/cammino_archivio.hpp"
#include "ingresso/foto.hpp"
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

// Two directories over one set of local headers: k.pdf, a megabyte of zeros deflated to about a
// kilobyte, then ten stored entries of two bytes each on their own headers. The shared directory
// (0) names ten records all on k.pdf's header, claiming its sizes; the honest one (1) names each
// entry on its own. libzip reads the first end record whose directory it can read, or a later
// one whose entries span more and agree with their local headers.
struct DueDirectory {
    std::vector<std::size_t> ordine_record{0, 1};
    std::vector<std::size_t> ordine_fini{0, 1};
    std::uint32_t scarto_onesta = 0;  // bytes the honest end record claims beyond its records
    bool nomi_di_k = false;           // every record named k.pdf, as k.pdf's local header
    std::optional<std::uint16_t> ora_onesta{};
    std::optional<std::uint16_t> metodo_onesto{};
    // The shared records claim the honest entries' own sizes and CRCs, on the first one's header.
    bool condivisa_come_onesta = false;
};

std::string zip_due_directory(const DueDirectory& d) {
    constexpr std::size_t voci = 10;
    std::vector<VoceGrezza> locali{{.nome = "k.pdf", .contenuto = pdf_di_zeri("k")}};
    prova::DirectoryGrezza condivisa;
    prova::DirectoryGrezza onesta{.record = {}, .scarto_dimensione = d.scarto_onesta};
    for (std::size_t i = 1; i <= voci; ++i) {
        const std::string nome = d.nomi_di_k ? "k.pdf" : nome_numerato(i);
        locali.push_back({.nome = nome,
                          .contenuto = "x" + std::to_string(i % 10),
                          .metodo = prova::METODO_STORE});
        condivisa.record.push_back(
            d.condivisa_come_onesta
                ? prova::RecordGrezzo{.voce = i, .nome = nome, .intestazione = 1}
                : prova::RecordGrezzo{.voce = 0, .nome = nome});
        onesta.record.push_back(
            {.voce = i, .nome = nome, .metodo = d.metodo_onesto, .ora = d.ora_onesta});
    }
    return prova::zip_piu_directory(locali, {condivisa, onesta}, d.ordine_record, d.ordine_fini);
}

// Nothing of an overlapping archive is read: no byte extracted, no file written, and what the
// job took before stays. Nor of one whose end records name two directories that libzip could
// read, or whose directory libzip reads is another than the one the check would read.
TEST(WalkIntakeArchive, EntriesThatShareTheirBytesRefuseTheArchiveBeforeAnyIsRead) {
    const std::string a = pdf_di_zeri("a", 2'000);
    const std::string b = pdf_di_zeri("b", 2'000);
    const std::uint32_t a_compressa = static_cast<std::uint32_t>(prova::deflate_di(a).size());
    struct Caso {
        std::string nome;
        std::string zip;
    };
    const Caso casi[] = {
        {"10,000 records on one header", prova::zip_grezzo(su_una_intestazione(10'000))},
        {"two records on one header", prova::zip_grezzo(su_una_intestazione(2))},
        // a.pdf claims its own data, b.pdf's local header and part of its data.
        {"crossing ranges",
         prova::zip_grezzo(
             {{.nome = "a.pdf", .contenuto = a, .compressa_dichiarata = a_compressa + 40},
              {.nome = "b.pdf", .contenuto = b}})},
        // libzip skips the last end record, whose records leave a byte of its directory over,
        // and reads the shared directory.
        {"the last end record names the honest directory one byte too large",
         zip_due_directory({.scarto_onesta = 1})},
        {"the same with the honest directory's records first",
         zip_due_directory({.ordine_record = {1, 0}, .scarto_onesta = 1})},
        // Both can be read; the honest records disagree with their local headers, so libzip
        // keeps the first.
        {"two end records that hold, the honest records' times differing",
         zip_due_directory({.nomi_di_k = true, .ora_onesta = 0x6000})},
        {"two end records that hold, the honest records' methods differing",
         zip_due_directory({.nomi_di_k = true, .metodo_onesto = prova::METODO_DEFLATE})},
        {"two end records that hold, the honest one first",
         zip_due_directory({.ordine_fini = {1, 0}})},
        // Nothing libzip tells of an entry differs between the two: only where the records put
        // their local headers.
        {"the other directory claims the honest sizes and CRCs, all on one header",
         zip_due_directory({.scarto_onesta = 1, .condivisa_come_onesta = true})},
    };
    LimitiIngresso limiti;
    limiti.voci_archivio = 20'000;  // the entry count is not what refuses them
    for (const Caso& caso : casi) {
        prova::LavoroProva prova(limiti);
        ASSERT_TRUE(prova::cammina_zip(prova, prova::zip_grezzo({{"prima.pdf", pdf_di_zeri("p")}}),
                                       "Prima.zip"));
        const std::uint64_t prima = prova.lavoro.byte_estratti;
        ASSERT_TRUE(prova::cammina_zip(prova, caso.zip, "Bomba.zip")) << caso.nome;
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

    // The same entries, each on its own bytes, are taken; so are they behind two end records
    // that name one directory.
    const std::vector<VoceGrezza> proprie{{.nome = "a.pdf", .contenuto = a},
                                          {.nome = "b.pdf", .contenuto = b}};
    const prova::DirectoryGrezza una{
        .record = {{.voce = 0, .nome = "a.pdf"}, {.voce = 1, .nome = "b.pdf"}}};
    for (const std::string& zip :
         {prova::zip_grezzo(proprie), prova::zip_piu_directory(proprie, {una}, {0}, {0, 0})}) {
        prova::LavoroProva prova;
        ASSERT_TRUE(prova::cammina_zip(prova, zip));
        EXPECT_EQ(prova.lavoro.documenti.size(), 2u);
        EXPECT_TRUE(prova.lavoro.non_trattati.empty());
    }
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

// A PNG whose rows differ by a constant: the first row random, each further one the row above
// plus one in every byte. PNG's Up filter deflates it to a few kilobytes; the PDF's Flate finds
// nothing to take, so its PDF holds all its 1.68 MB of pixels.
std::string png_piatta(std::uint32_t larghezza = 800, std::uint32_t altezza = 700) {
    std::vector<std::uint16_t> campioni(3 * std::size_t{larghezza} * altezza);
    std::mt19937 caso(7);
    const std::size_t riga = 3 * std::size_t{larghezza};
    for (std::size_t i = 0; i < riga; ++i) campioni[i] = static_cast<std::uint16_t>(caso() % 256);
    for (std::size_t i = riga; i < campioni.size(); ++i)
        campioni[i] = static_cast<std::uint16_t>((campioni[i - riga] + 1) % 256);
    return prova::png_di(larghezza, altezza, PNG_COLOR_TYPE_RGB, 8, campioni);
}

// The photo's PDF is what its archive writes: over the archive's bound, the archive is too large
// and nothing of it stays, as for any entry past the bound. The same photo as a file of the
// user's, or in an archive whose bound holds its PDF, is taken, and then its PDF's bytes count.
TEST(WalkIntakeArchive, APhotosPdfCountsAgainstItsArchivesBound) {
    const std::string png = png_piatta();
    ASSERT_LT(png.size(), 20'000u);
    const std::string foto = prova::zip_grezzo({{.nome = "Scansione.png", .contenuto = png}});
    ASSERT_LT(200 * foto.size(), 1u << 20) << "the archive's bound is the 1 MiB minimum";

    prova::LavoroProva prova;
    ASSERT_TRUE(prova::cammina_zip(prova, foto, "Foto.zip"));
    EXPECT_EQ(
        prova.lavoro.non_trattati,
        (std::vector<VoceNonTrattata>{{"Foto.zip", Motivo::archivio_troppo_grande, std::nullopt}}));
    EXPECT_TRUE(prova.lavoro.documenti.empty());
    EXPECT_TRUE(prova::nomi_in(prova.lavoro.cartella_lavoro).empty()) << "nothing written";
    EXPECT_TRUE(prova.lavoro.chiavi_contenuto.empty());

    prova::LavoroProva file;
    ASSERT_TRUE(photo_intake(file.lavoro, prova::byte_di(png), "Scansione.png", "Scansione.png",
                             std::nullopt));
    ASSERT_EQ(file.lavoro.documenti.size(), 1u) << "a photo file is bound by the photo limits";
    const auto pdf = std::filesystem::file_size(file.lavoro.documenti[0].percorso);
    EXPECT_GT(pdf, 1'600'000u);
    EXPECT_EQ(file.lavoro.byte_estratti, 0u);

    // 10 KB of random bytes beside the photo make the bound 200 times as much.
    std::string casuali(10'000, '\0');
    std::mt19937 caso(3);
    for (char& c : casuali) c = static_cast<char>(caso());
    const std::string grande = prova::zip_grezzo(
        {{.nome = "Scansione.png", .contenuto = png},
         {.nome = "allegato.bin", .contenuto = casuali, .metodo = prova::METODO_STORE}});
    prova::LavoroProva presa;
    ASSERT_TRUE(prova::cammina_zip(presa, grande, "Grande.zip"));
    ASSERT_EQ(presa.lavoro.documenti.size(), 1u);
    EXPECT_TRUE(presa.lavoro.documenti[0].da_foto);
    EXPECT_EQ(presa.lavoro.byte_estratti, png.size() + pdf + 4096)
        << "the photo's bytes, its PDF, and the first bytes of the other entry";
}

// The inner archive's own bound would hold the photo's PDF (a stored filler makes it large);
// the outer one, which deflates that filler to nothing, does not.
TEST(WalkIntakeArchive, AnArchiveAroundAnotherBoundsItsPhotosPdf) {
    const std::string interno = prova::zip_grezzo(
        {{.nome = "riempitivo.txt",
          .contenuto = std::string(20'000, 'a'),
          .metodo = prova::METODO_STORE},
         {.nome = "Scansione.png", .contenuto = png_piatta(), .metodo = prova::METODO_STORE}});
    const std::string esterno = prova::zip_grezzo({{"Interno.zip", interno}});
    ASSERT_GT(200 * interno.size(), 2'000'000u);
    ASSERT_LT(200 * esterno.size(), 1u << 20);

    prova::LavoroProva solo;
    ASSERT_TRUE(prova::cammina_zip(solo, interno, "Interno.zip"));
    EXPECT_EQ(solo.lavoro.documenti.size(), 1u) << "alone, its own bound holds the PDF";

    prova::LavoroProva prova;
    ASSERT_TRUE(prova::cammina_zip(prova, esterno, "Esterno.zip"));
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{{"Esterno.zip" + FRECCIA + "Interno.zip",
                                             Motivo::archivio_troppo_grande, std::nullopt}}));
    EXPECT_TRUE(prova.lavoro.documenti.empty());
    EXPECT_TRUE(prova::nomi_in(prova.lavoro.cartella_lavoro).empty());
    EXPECT_LE(prova.lavoro.byte_estratti, 1u << 20);
}

}  // namespace
}  // namespace velocarta::ingresso
