/*
 * Builds small trees on disk, runs the intake walk over them and compares what it leaves in the
 * job record: documents taken, entries refused with their reason, and counters. Each test makes
 * its own LavoroProva, puts files under its root, starts the walk through cammina or calls
 * classify_intake_file directly, then reads prova.lavoro. Results are compared as ordered lists,
 * so file names are chosen for their byte order as much as for their endings. The fake PDFs get
 * different texts unless a duplicate is wanted, because equal bytes are reported as doppione.
 * Calls that could block on a FIFO run on a second thread with a deadline.
 */
#include "ingresso/cammino_cartella.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>

#include "ingresso/chiave_contenuto.hpp"
#include "prova_ingresso.hpp"
#include "zip_grezzo.hpp"

namespace velocarta::ingresso {
namespace {

namespace fs = std::filesystem;
using Motivo = MotivoNonTrattato;

// Walks a given path as the job does: its origin and name are its last component, depth 0.
EsitoCammino cammina(prova::LavoroProva& prova, const fs::path& percorso) {
    const std::string nome = percorso.filename().string();
    return walk_intake_folder(prova.lavoro, percorso, nome, nome, 0);
}

// The walk on a thread of its own: a walk that opened a FIFO for reading would wait for a writer
// for ever, so the test gives it a deadline and then writes to the FIFOs to let it go.
EsitoCammino cammina_senza_bloccare(prova::LavoroProva& prova, const fs::path& percorso,
                                    const std::vector<fs::path>& fifo) {
    // The lambda borrows prova and percorso by reference. That holds because get() below waits for
    // the walk to end before this function returns.
    auto esito = std::async(std::launch::async, [&] { return cammina(prova, percorso); });
    if (esito.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // ADD_FAILURE records the failure and goes on, so the blocked thread can still be
        // released. Leaving here instead would hang, as the destructor of a future made by
        // std::async waits for its thread.
        ADD_FAILURE() << "the walk waits on a special file";
        // With O_NONBLOCK a write-only open of a FIFO fails at once when nobody is reading, so
        // this loop cannot block in its turn. Where the walk is waiting, the open succeeds and
        // wakes it, and the close then gives it an end of file.
        for (const auto& f : fifo) ::close(::open(f.c_str(), O_WRONLY | O_NONBLOCK));
    }
    return esito.get();
}

// Keeps the order in which the walk took the documents, so comparing the result checks the order
// as well as the set.
std::vector<std::string> origini(const std::vector<DocumentoIngresso>& documenti) {
    std::vector<std::string> tutte;
    for (const auto& documento : documenti) tutte.push_back(documento.origine);
    return tutte;
}

// The expected key is worked out from the content with the same hash and text form, so the tests
// name the bytes they mean instead of a literal digest.
std::string chiave(std::string_view contenuto) {
    return content_key_text(sha256(prova::byte_di(contenuto)));
}

// Covers order, junk and duplicates in one tree. In byte order 'A' (0x41) comes before 'a' (0x61),
// which comes before 'b' and then "sub", so the expected list does not depend on the order in
// which the files are written here.
TEST(WalkIntakeFolder, EntriesInByteOrderJunkSkippedAndTheSameContentTakenOnce) {
    prova::LavoroProva prova;
    const fs::path cartella = prova.radice / "Folder";
    fs::create_directories(cartella / "sub");
    fs::create_directories(cartella / "__MACOSX");
    fixture::scrivi_file(cartella / "b.pdf", prova::pdf_finto("b"));
    // a.pdf and A.pdf must be two different files, so the test root has to be on a file system
    // that tells case apart.
    fixture::scrivi_file(cartella / "a.pdf", prova::pdf_finto("a"));
    fixture::scrivi_file(cartella / "A.pdf", prova::pdf_finto("A"));
    // The same bytes as a.pdf. "sub" sorts after "a.pdf", so the file at the top is taken first
    // and this one is recorded as its duplicate.
    fixture::scrivi_file(cartella / "sub" / "copia.pdf", prova::pdf_finto("a"));
    fixture::scrivi_file(cartella / ".DS_Store", "junk");
    fixture::scrivi_file(cartella / "._a.pdf", prova::pdf_finto("resource fork"));
    fixture::scrivi_file(cartella / "__MACOSX" / "x.pdf", prova::pdf_finto("never entered"));

    ASSERT_TRUE(cammina(prova, cartella));
    EXPECT_EQ(origini(prova.lavoro.documenti),
              (std::vector<std::string>{"Folder/A.pdf", "Folder/a.pdf", "Folder/b.pdf"}));
    const DocumentoIngresso& primo = prova.lavoro.documenti.front();
    EXPECT_EQ(primo.percorso, cartella / "A.pdf") << "the user's own file, not a copy";
    EXPECT_EQ(primo.nome, "A.pdf");
    EXPECT_EQ(primo.chiave_doppione, chiave(prova::pdf_finto("A")));
    // A file used where it stands needs no separate origin folder. Compare the photo and the
    // archive entry in EachFileGoesWhereItsFirstBytesSay, whose PDFs lie in the work folder and do
    // carry one.
    EXPECT_EQ(primo.cartella_origine, std::nullopt);
    EXPECT_FALSE(primo.usa_cartella_origine);
    EXPECT_FALSE(primo.da_foto);
    EXPECT_EQ(
        prova.lavoro.non_trattati,
        (std::vector<VoceNonTrattata>{{"Folder/sub/copia.pdf", Motivo::doppione, "Folder/a.pdf"}}));
    // The three are .DS_Store, ._a.pdf and the __MACOSX folder. The folder counts as one, and
    // x.pdf inside it is missing from both this count and the one below.
    EXPECT_EQ(prova.lavoro.residui, 3u);
    EXPECT_EQ(prova.lavoro.voci_cartella, 9u) << "the folder, 7 entries in it and 1 in sub";
    EXPECT_TRUE(prova::nomi_in(prova.lavoro.cartella_lavoro).empty()) << "nothing copied";
}

// The starting folder T has depth 0, so files are taken at depths 0 to 31, which makes 32
// documents. The folder at depth 32 is recorded by its own origin, and the levels from 33 to 39
// are there to show that nothing below it turns up.
TEST(WalkIntakeFolder, AFolder32LevelsDownIsRecordedAndNotEntered) {
    prova::LavoroProva prova;
    fs::path livello = prova.radice / "T";
    std::vector<std::string> attese;
    std::string origine = "T";
    for (int i = 0; i < 40; ++i) {
        fs::create_directories(livello);
        // "a.pdf" sorts before "d": each level's file is taken before the walk goes deeper.
        fixture::scrivi_file(livello / "a.pdf", prova::pdf_finto("livello " + std::to_string(i)));
        // attese collects 32 file origins and then, at i == 32, the origin of the refused folder.
        // The last element is therefore the folder, and the checks below split the list there.
        if (i < 32) attese.push_back(origine + "/a.pdf");
        if (i == 32) attese.push_back(origine);
        livello /= "d";
        origine += "/d";
    }
    ASSERT_TRUE(cammina(prova, prova.radice / "T"));
    ASSERT_EQ(prova.lavoro.documenti.size(), 32u);
    EXPECT_EQ(origini(prova.lavoro.documenti),
              std::vector<std::string>(attese.begin(), attese.end() - 1));
    ASSERT_EQ(prova.lavoro.non_trattati.size(), 1u);
    EXPECT_EQ(prova.lavoro.non_trattati[0],
              (VoceNonTrattata{attese.back(), Motivo::cartella_troppo_grande, std::nullopt}));
}

// The starting folder counts as an entry too. With a limit of 5, the folder and 1.pdf to 4.pdf use
// it up, and 5.pdf, the sixth entry, is the one recorded.
TEST(WalkIntakeFolder, PastTheEntryLimitOneItemIsRecordedAndTheRestSkipped) {
    LimitiIngresso limiti;
    limiti.voci_cartella = 5;
    prova::LavoroProva prova(limiti);
    const fs::path cartella = prova.radice / "C";
    fs::create_directories(cartella);
    for (char c = '1'; c <= '8'; ++c) {
        // c is a single char with no terminator, so it is passed as pointer and length. It also
        // makes the eight contents differ, without which the later files would be duplicates of
        // the first.
        fixture::scrivi_file(cartella / (std::string(1, c) + ".pdf"), prova::pdf_finto({&c, 1}));
    }
    // 'd' sorts after the digits, so this junk file is met when the limit has already been passed.
    fixture::scrivi_file(cartella / "desktop.ini", "junk after the limit");

    ASSERT_TRUE(cammina(prova, cartella));
    EXPECT_EQ(origini(prova.lavoro.documenti),
              (std::vector<std::string>{"C/1.pdf", "C/2.pdf", "C/3.pdf", "C/4.pdf"}));
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{{"C/5.pdf", Motivo::cartella_troppo_grande, {}}}));
    EXPECT_EQ(prova.lavoro.residui, 0u) << "junk past the limit is not counted";
    // The count goes on past the limit: the folder, eight PDFs and desktop.ini make 10.
    EXPECT_EQ(prova.lavoro.voci_cartella, 10u);
}

// A link followed by mistake would show up in the results. "link-cartella" sorts before "vera", so
// entering it would take dentro.pdf under the link's origin first and turn the real one into a
// duplicate.
TEST(WalkIntakeFolder, LinksAndSpecialFilesAreRefusedWithoutBeingRead) {
    prova::LavoroProva prova;
    const fs::path cartella = prova.radice / "S";
    fs::create_directories(cartella / "vera");
    const fs::path pdf = prova.radice / "fuori.pdf";
    fixture::scrivi_file(pdf, prova::pdf_finto("target"));
    fixture::scrivi_file(cartella / "vera" / "dentro.pdf", prova::pdf_finto("inside"));
    fs::create_symlink(pdf, cartella / "link.pdf");
    fs::create_directory_symlink(cartella / "vera", cartella / "link-cartella");
    ASSERT_EQ(::mkfifo((cartella / "tubo").c_str(), 0600), 0);
    // Binding a Unix socket to a path creates a socket file there, which is how the folder gets
    // its entry. Closing the descriptor later does not remove that file.
    const int presa = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    const std::string nome_presa = (cartella / "presa").string();
    // sun_path is a small fixed array, so a long temporary path may not fit. The strict comparison
    // leaves room for the terminator, which the copy below includes with its + 1.
    ASSERT_LT(nome_presa.size(), sizeof indirizzo.sun_path);
    std::memcpy(indirizzo.sun_path, nome_presa.c_str(), nome_presa.size() + 1);
    ASSERT_EQ(::bind(presa, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo), 0);

    ASSERT_TRUE(cammina_senza_bloccare(prova, cartella, {cartella / "tubo"}));
    ::close(presa);
    const std::string speciale = "file speciale";
    // '-' (0x2D) sorts before '.' (0x2E), so link-cartella comes ahead of link.pdf.
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{{"S/link-cartella", Motivo::link_simbolico, {}},
                                            {"S/link.pdf", Motivo::link_simbolico, {}},
                                            {"S/presa", Motivo::tipo_non_supportato, speciale},
                                            {"S/tubo", Motivo::tipo_non_supportato, speciale}}));
    EXPECT_EQ(origini(prova.lavoro.documenti), (std::vector<std::string>{"S/vera/dentro.pdf"}))
        << "a linked folder is not entered, a linked file not taken";

    // A device given as the starting path itself, not found inside a folder, gets the same
    // refusal. It uses a record of its own so that the lists above do not mix in.
    prova::LavoroProva dispositivo;
    ASSERT_TRUE(cammina(dispositivo, "/dev/null"));
    EXPECT_EQ(dispositivo.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{{"null", Motivo::tipo_non_supportato, speciale}}));
}

// Calls classify_intake_file directly and so skips whatever the walk checks beforehand. The type
// has to be found out while opening, without waiting on the FIFO and without following the link.
TEST(ClassifyIntakeFile, WhatTookAFilesPlaceIsCheckedThroughTheOpenDescriptor) {
    // The walk saw a regular file; by the time it opens it, a link or a FIFO is there instead.
    prova::LavoroProva prova;
    const fs::path tubo = prova.radice / "era-un-file.pdf";
    ASSERT_EQ(::mkfifo(tubo.c_str(), 0600), 0);
    const fs::path link = prova.radice / "ora-un-link.pdf";
    // A link may be made before its target exists. The target written next is a good PDF, so
    // following the link would put a document in the list that the last check expects to be empty.
    fs::create_symlink(prova.radice / "altro.pdf", link);
    fixture::scrivi_file(prova.radice / "altro.pdf", prova::pdf_finto("altro"));

    auto esito = std::async(std::launch::async,
                            [&] { return classify_intake_file(prova.lavoro, tubo, "t", "t"); });
    if (esito.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the FIFO was opened waiting for a writer";
        ::close(::open(tubo.c_str(), O_WRONLY | O_NONBLOCK));
    }
    // A refused file is still a successful call: the refusal goes into non_trattati, and the
    // returned value stays true.
    ASSERT_TRUE(esito.get());
    ASSERT_TRUE(classify_intake_file(prova.lavoro, link, "l", "l"));
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{{"t", Motivo::tipo_non_supportato, "file speciale"},
                                            {"l", Motivo::link_simbolico, {}}}));
    EXPECT_TRUE(prova.lavoro.documenti.empty());
}

// A folder swapped for a link to another one once it is listed: the walk goes on through the
// descriptor of the folder it listed, never through the link, whether the swap comes before
// its entries are read or before it is entered. The document keeps the identity of the file it
// read, by which the path, that now runs through the link, is refused later.
TEST(WalkIntakeFolder, AFolderSwappedForALinkBetweenListingAndReadingIsNeverFollowed) {
    // The two moments differ in which folder's listing sets off the swap. After the listing of
    // "sub" the walk already holds that folder and reads the original file. After the listing of
    // "Dentro" it has yet to enter "sub", finds a link there and records it.
    enum class Quando { dopo_il_suo_elenco, prima_di_entrarvi };
    for (const Quando quando : {Quando::dopo_il_suo_elenco, Quando::prima_di_entrarvi}) {
        // Made anew for each moment, since the swap changes the tree and the record must start
        // empty.
        prova::LavoroProva prova;
        const fs::path dentro = prova.radice / "Dentro";
        const fs::path fuori = prova.radice / "Fuori";
        fs::create_directories(dentro / "sub");
        fs::create_directories(fuori);
        fixture::scrivi_file(dentro / "sub" / "atto.pdf", prova::pdf_finto("dentro"));
        fixture::scrivi_file(fuori / "atto.pdf", prova::pdf_finto("fuori"));
        const fs::path scambiata = quando == Quando::dopo_il_suo_elenco ? dentro / "sub" : dentro;
        bool scambio = false;
        prova.lavoro.dopo_elenco = [&](const fs::path& elencata) {
            // The hook is called with the path of the folder just listed. The flag limits the swap
            // to one time, as a second rename would find the link in place of the folder.
            if (elencata != scambiata || scambio) return;
            scambio = true;
            fs::rename(dentro / "sub", prova.radice / "spostata");
            fs::create_directory_symlink(fuori, dentro / "sub");
        };

        ASSERT_TRUE(cammina(prova, dentro));
        // The checks below mean something only if the hook really ran for the chosen folder.
        ASSERT_TRUE(scambio);
        if (quando == Quando::dopo_il_suo_elenco) {
            ASSERT_EQ(prova.lavoro.documenti.size(), 1u);
            const DocumentoIngresso& documento = prova.lavoro.documenti.front();
            EXPECT_EQ(documento.origine, "Dentro/sub/atto.pdf");
            EXPECT_EQ(documento.chiave_doppione, chiave(prova::pdf_finto("dentro")))
                << "the file of the folder listed, not the one behind the link";
            // Moving a folder leaves the inodes of its files as they were, so stat through the new
            // place gives the identity of the file that was read. The old path would now lead to
            // the file in Fuori.
            struct stat letto {};
            ASSERT_EQ(::stat((prova.radice / "spostata" / "atto.pdf").c_str(), &letto), 0);
            EXPECT_EQ(documento.identita, sistema::identita_di(letto));
            EXPECT_TRUE(prova.lavoro.non_trattati.empty());
        } else {
            EXPECT_TRUE(prova.lavoro.documenti.empty());
            EXPECT_EQ(prova.lavoro.non_trattati,
                      (std::vector<VoceNonTrattata>{
                          {"Dentro/sub", Motivo::link_simbolico, std::nullopt}}));
        }
    }
}

// The endings mislead on purpose and the numbers at the front fix the order of the results. A
// photo and an archive entry become PDFs in the work folder, while a real PDF stays where the user
// has it.
TEST(WalkIntakeFolder, EachFileGoesWhereItsFirstBytesSay) {
    prova::LavoroProva prova;
    const fs::path cartella = prova.radice / "K";
    fs::create_directories(cartella);
    const std::string jpeg = prova::jpeg_di(2, 2, std::vector<std::uint8_t>(12, 200));
    fixture::scrivi_file(cartella / "1 report.pdf", jpeg);
    fixture::scrivi_file(cartella / "2 testo.pdf", "solo testo");
    fixture::scrivi_file(cartella / "3 vuoto", "");
    // The length is given because the bytes end in a zero, at which a plain literal would be cut
    // to 6.
    fixture::scrivi_file(cartella / "4 a.rar", std::string("Rar!\x1A\x07\x00", 7));
    fixture::scrivi_file(cartella / "5 a.zip",
                         prova::zip_di({{"dentro.pdf", prova::pdf_finto("zip")}}));
    // The PDF begins 600 bytes into the file and is still taken as one.
    fixture::scrivi_file(cartella / "6 dopo.pdf", std::string(600, ' ') + prova::pdf_finto("6"));

    ASSERT_TRUE(cammina(prova, cartella));
    const auto& documenti = prova.lavoro.documenti;
    ASSERT_EQ(documenti.size(), 3u);
    EXPECT_EQ(documenti[0].origine, "K/1 report.pdf");
    EXPECT_EQ(documenti[0].nome, "1 report.pdf");
    EXPECT_TRUE(documenti[0].da_foto) << "a JPEG named .pdf is a photo";
    EXPECT_EQ(documenti[0].chiave_doppione, chiave(jpeg));
    EXPECT_EQ(documenti[0].cartella_origine, cartella);
    // Files written to the work folder are numbered as they come: the photo is 000001 and the
    // archive entry 000002. The PDF taken after them stays in its own place and uses no number.
    EXPECT_EQ(documenti[0].percorso, prova.lavoro.cartella_lavoro / "000001.pdf");
    EXPECT_EQ(documenti[1].origine, "K/5 a.zip \u203A dentro.pdf");
    EXPECT_EQ(documenti[1].cartella_origine, cartella) << "the archive's folder";
    EXPECT_EQ(documenti[1].percorso, prova.lavoro.cartella_lavoro / "000002.pdf");
    EXPECT_EQ(documenti[2].percorso, cartella / "6 dopo.pdf");
    EXPECT_EQ(prova.lavoro.cartella_archivio, std::nullopt) << "cleared after the archive";
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{{"K/2 testo.pdf", Motivo::tipo_non_riconosciuto, {}},
                                            {"K/3 vuoto", Motivo::tipo_non_riconosciuto, {}},
                                            {"K/4 a.rar", Motivo::tipo_non_supportato, "RAR"}}));
}

TEST(WalkIntakeFolder, UnreadablePathsOversizedPhotosAndTheStopFlag) {
    prova::LavoroProva prova;
    // A path that does not exist is recorded like any other refusal, and the walk still succeeds.
    EXPECT_TRUE(cammina(prova, prova.radice / "manca.pdf"));
    // Above 256 MiB by its size alone: the photo is refused before it is read.
    const fs::path grande = prova.radice / "grande.png";
    fixture::scrivi_file(grande, std::string("\x89PNG\r\n\x1A\n", 8));
    // Growing the file by its size writes no data, so the test need not produce 256 MiB. The new
    // size is 268,435,457 bytes, one above the limit.
    fs::resize_file(grande, (std::uint64_t{256} << 20) + 1);
    EXPECT_TRUE(cammina(prova, grande));
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{{"manca.pdf", Motivo::cartella_illeggibile, {}},
                                            {"grande.png", Motivo::foto_troppo_grande, {}}}));

    prova.ferma = true;
    fixture::scrivi_file(prova.radice / "dopo.pdf", prova::pdf_finto("dopo"));
    // The file is a good PDF, so the stop flag is the one thing that keeps it out. Unlike a
    // refusal, a stop comes back as an error and adds nothing to non_trattati.
    const auto fermato = cammina(prova, prova.radice / "dopo.pdf");
    ASSERT_FALSE(fermato);
    EXPECT_EQ(fermato.error(), FallimentoIngresso::interrotto());
    EXPECT_TRUE(prova.lavoro.documenti.empty());
    // The two are manca.pdf and grande.png from the walks above.
    EXPECT_EQ(prova.lavoro.voci_cartella, 2u) << "an interrupted walk counts nothing more";
}

// A program with an archive at its end is said to be one, whether its maker fixed the archive's
// offsets to count from the file's start or left them counting from the archive's; it is
// neither opened nor run. A program alone, or an archive behind bytes that are no program, is
// still a file of no known kind.
TEST(WalkIntakeFolder, ASelfExtractingArchiveIsNamedAndNotOpened) {
    prova::LavoroProva prova;
    const fs::path cartella = prova.radice / "S";
    fs::create_directories(cartella);
    const std::vector<prova::VoceGrezza> voci{{"Urteil.pdf", prova::pdf_finto("urteil")}};
    const std::string windows = "MZ\x90\x00" + std::string(60, '\0') + "This program cannot be run";
    // The literal is split because a hex escape takes as many hex digits as follow it: written in
    // one piece, the E of ELF would be read as part of \x7F.
    const std::string linux = std::string(
                                  "\x7F"
                                  "ELF\x02\x01\x01",
                                  7) +
                              std::string(500, '\0');
    fixture::scrivi_file(cartella / "1 setup.exe",
                         prova::zip_grezzo(voci, windows, prova::Scostamenti::dal_file));
    fixture::scrivi_file(cartella / "2 archivio.exe",
                         prova::zip_grezzo(voci, windows, prova::Scostamenti::dall_archivio));
    fixture::scrivi_file(cartella / "3 unzipsfx",
                         prova::zip_grezzo(voci, linux, prova::Scostamenti::dall_archivio));
    // The same program start as in the first two files, followed by filler with no archive in it.
    fixture::scrivi_file(cartella / "4 programma.exe", windows + std::string(5'000, 'x'));
    // Here the archive is real but the bytes before it are no program, and the .zip ending does
    // not help it.
    fixture::scrivi_file(cartella / "5 preceduto.zip",
                         prova::zip_grezzo(voci, "note: ", prova::Scostamenti::dal_file));

    ASSERT_TRUE(cammina(prova, cartella));
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{
                  {"S/1 setup.exe", Motivo::archivio_autoestraente, {}},
                  {"S/2 archivio.exe", Motivo::archivio_autoestraente, {}},
                  {"S/3 unzipsfx", Motivo::archivio_autoestraente, {}},
                  {"S/4 programma.exe", Motivo::tipo_non_riconosciuto, {}},
                  {"S/5 preceduto.zip", Motivo::tipo_non_riconosciuto, {}},
              }));
    // The archives hold a good PDF, so opening one of them would leave a document, extracted bytes
    // or a file in the work folder.
    EXPECT_TRUE(prova.lavoro.documenti.empty());
    EXPECT_EQ(prova.lavoro.byte_estratti, 0u) << "nothing was extracted";
    EXPECT_TRUE(prova::nomi_in(prova.lavoro.cartella_lavoro).empty());
}

}  // namespace
}  // namespace velocarta::ingresso
