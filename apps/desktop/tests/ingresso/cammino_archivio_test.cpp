/*
 * Builds small ZIP archives in memory, sends them through the archive walk and checks what is left
 * in the intake job. Most tests go through `prova::cammina_zip` with a fresh `LavoroProva`, then
 * compare the accepted documents, the ordered list of items not treated, the running counters and
 * the files in the work folder. A refused or damaged archive still counts as a successful call and
 * shows up as an item; only the stop flag makes the call itself fail. Several tests walk more than
 * one archive with the same job, so counters, content keys and file numbers carry over and the
 * order of the calls matters. The last two tests call the entry extraction and the allowance
 * computation directly.
 */
#include "ingresso/cammino_archivio.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "ingresso/chiave_contenuto.hpp"
#include "prova_ingresso.hpp"
#include "zip_grezzo.hpp"

namespace velocarta::ingresso {
namespace {

namespace fs = std::filesystem;
using prova::VoceZip;
using Cifratura = VoceZip::Cifratura;
using Motivo = MotivoNonTrattato;

// Stands between the levels of an origin: the archive's name, then the entry's path, with one more
// level for each archive inside another.
const std::string FRECCIA = " \u203A ";

// Pseudo-random bytes that deflate cannot shrink, so an entry's compressed size stays close to
// `quanti`. The engine's sequence is fixed by the standard, so one seed gives the same bytes on
// each run; tests that need different contents pass different seeds or add a suffix.
std::string casuali(std::size_t quanti, unsigned seme) {
    std::mt19937 caso(seme);
    std::string byte(quanti, '\0');
    for (auto& c : byte) c = static_cast<char>(caso());
    return byte;
}

// The position of `firma` (a record's signature) in `zip`, from `da` on.
std::size_t posizione(const std::string& zip, std::string_view firma, std::size_t da = 0) {
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // On a miss the test is marked failed and npos goes back to the caller.
    const std::size_t trovata = zip.find(firma, da);
    EXPECT_NE(trovata, std::string::npos) << "no record signature";
    return trovata;
}

// Reads four bytes, lowest first, as ZIP stores its numbers: 10 27 00 00 gives 0x2710, which is
// 10,000. The cast to unsigned char comes before the widening; without it a byte of 0x80 or more
// could be sign-extended and set all the higher bits.
std::uint32_t leggi_u32(const std::string& byte, std::size_t i) {
    std::uint32_t valore = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        valore |= static_cast<std::uint32_t>(static_cast<unsigned char>(byte[i + k])) << (8 * k);
    }
    return valore;
}

// Overwrites four bytes in place, lowest first. The length of the archive does not change, so the
// offsets kept in its other records still hold.
void scrivi_u32(std::string& byte, std::size_t i, std::uint32_t valore) {
    for (std::size_t k = 0; k < 4; ++k) byte[i + k] = static_cast<char>(valore >> (8 * k));
}

// Little-endian fields appended one after another.
struct Campi {
    // Open to the tests, which set it to a prefix before appending records and read the finished
    // archive from it.
    std::string byte;
    Campi& u16(std::uint16_t v) { return n(v, 2); }
    Campi& u32(std::uint32_t v) { return n(v, 4); }
    Campi& u64(std::uint64_t v) { return n(v, 8); }
    // Appends the lowest `quanti` bytes of the value and drops the rest. 0x06054b50 over four
    // bytes becomes 50 4B 05 06, the "PK" signature of an end record. Returning the object lets a
    // whole record be written as one chain in field order.
    Campi& n(std::uint64_t v, int quanti) {
        for (int k = 0; k < quanti; ++k) byte.push_back(static_cast<char>(v >> (8 * k)));
        return *this;
    }
};

// Keeps the order of the documents, so comparing the result with a list also checks the order in
// which they were taken.
std::vector<std::string> origini(const std::vector<DocumentoIngresso>& documenti) {
    std::vector<std::string> tutte;
    for (const auto& documento : documenti) tutte.push_back(documento.origine);
    return tutte;
}

// The folder entry adds to the entry count but yields neither a document nor a file number: the
// first PDF is still 000001.pdf.
TEST(WalkIntakeArchive, PdfEntriesAreCopiedIntoNumberedFiles) {
    prova::LavoroProva prova;
    prova.lavoro.cartella_archivio = "/home/utente/Scaricati";
    const std::string a = prova::pdf_finto("a");
    const std::string b = prova::pdf_finto("b");
    ASSERT_TRUE(prova::cammina_zip(
        prova, prova::zip_di({{"docs/", ""},
                              {"docs/a.pdf", a},
                              {.nome = "docs\\b.pdf", .dati = b, .fatta_su_windows = true}})));

    ASSERT_EQ(prova.lavoro.documenti.size(), 2u);
    const DocumentoIngresso& primo = prova.lavoro.documenti[0];
    EXPECT_EQ(primo.percorso, prova.lavoro.cartella_lavoro / "000001.pdf");
    EXPECT_EQ(primo.origine, "Archive.zip" + FRECCIA + "docs/a.pdf");
    EXPECT_EQ(primo.nome, "a.pdf");
    // The duplicate key is the SHA-256 of the entry's uncompressed contents, so neither its name
    // nor its compression plays a part.
    EXPECT_EQ(primo.chiave_doppione, content_key_text(sha256(prova::byte_di(a))));
    // Comes from the `cartella_archivio` set on the job before the walk, not from the folder
    // inside the archive.
    EXPECT_EQ(primo.cartella_origine, fs::path("/home/utente/Scaricati"));
    EXPECT_TRUE(primo.usa_cartella_origine);
    EXPECT_FALSE(primo.da_foto);
    const DocumentoIngresso& secondo = prova.lavoro.documenti[1];
    EXPECT_EQ(secondo.origine, "Archive.zip" + FRECCIA + "docs/b.pdf")
        << "\\ of Windows shown as /";
    EXPECT_EQ(secondo.nome, "b.pdf");
    EXPECT_EQ(prova::leggi_file(primo.percorso), a);
    EXPECT_EQ(prova::leggi_file(secondo.percorso), b);
    struct stat info {};
    ASSERT_EQ(::stat(secondo.percorso.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: the extracted copy can be read
    // and written by its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_TRUE(prova.lavoro.non_trattati.empty());
    EXPECT_EQ(prova.lavoro.voci_archivio, 3u) << "the folder entry counts";
    EXPECT_EQ(prova.lavoro.byte_estratti, a.size() + b.size());
    EXPECT_EQ(prova.lavoro.chiavi_contenuto.size(), 2u);
}

// Most of the refused PDFs hold the same bytes as a.pdf. That a.pdf is taken, and not reported as
// a duplicate, shows that no content key was recorded for the refused entries before it.
TEST(WalkIntakeArchive, DangerousLinkedSpecialAndJunkEntriesAreNeverExtracted) {
    prova::LavoroProva prova;
    const std::string pdf = prova::pdf_finto("x");
    ASSERT_TRUE(prova::cammina_zip(
        prova, prova::zip_di({
                   {.nome = "..\\evil.pdf", .dati = pdf, .fatta_su_windows = true},
                   {"/etc/x.pdf", pdf},
                   {"C:x.pdf", pdf},
                   {"link.pdf", "/etc/passwd", Cifratura::nessuna, S_IFLNK | 0777},
                   {"disco", "", Cifratura::nessuna, S_IFCHR | 0644},
                   {"tubo", "", Cifratura::nessuna, S_IFIFO | 0644},
                   {"__MACOSX/._a.pdf", pdf},
                   {"docs/.DS_Store", "x"},
                   {"a.pdf", pdf, Cifratura::nessuna, S_IFREG | 0644},
                   {"nota.txt", "solo testo"},
                   {"vecchio.rar", "Rar!\x1A\x07\x01"},
               })));

    const std::string archivio = "Archive.zip" + FRECCIA;
    // Items follow the order of the entries in the archive. The __MACOSX and .DS_Store entries are
    // missing here because they are only counted, in `residui`.
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{
                  {archivio + "../evil.pdf", Motivo::voce_pericolosa, std::nullopt},
                  {archivio + "/etc/x.pdf", Motivo::voce_pericolosa, std::nullopt},
                  {archivio + "C:x.pdf", Motivo::voce_pericolosa, std::nullopt},
                  {archivio + "link.pdf", Motivo::link_simbolico, std::nullopt},
                  {archivio + "disco", Motivo::voce_speciale, std::nullopt},
                  {archivio + "tubo", Motivo::voce_speciale, std::nullopt},
                  {archivio + "nota.txt", Motivo::tipo_non_riconosciuto, std::nullopt},
                  {archivio + "vecchio.rar", Motivo::tipo_non_supportato, "RAR"},
              }));
    EXPECT_EQ(prova.lavoro.residui, 2u);
    EXPECT_EQ(origini(prova.lavoro.documenti), (std::vector<std::string>{archivio + "a.pdf"}));
    // The ninth entry gets number 1: the refused and junk entries before it use up no file number.
    EXPECT_EQ(prova::nomi_in(prova.lavoro.cartella_lavoro),
              (std::vector<std::string>{"000001.pdf"}))
        << "nothing of the refused entries was written";
    // Looks one level higher, where a name such as ../evil.pdf could have landed had it climbed
    // out of a folder directly under the root.
    EXPECT_EQ(prova::nomi_in(prova.radice.percorso()),
              (std::vector<std::string>{"Archive.zip", "g00000"}));
}

// 10 MiB of zeros deflate to about 10 KiB: an allowance of about 2 MiB. Everything the archive
// gave before the entry goes with it.
TEST(WalkIntakeArchive, AnEntryPastItsAllowanceUndoesTheWholeArchive) {
    prova::LavoroProva prova;
    const std::string bomba = "%PDF-1.4\n" + std::string(10 << 20, '\0');
    const std::string primo = prova::pdf_finto("primo");
    ASSERT_TRUE(prova::cammina_zip(prova,
                                   prova::zip_di({{"primo.pdf", primo},
                                                  {".DS_Store", "x"},
                                                  {"nota.txt", "testo"},
                                                  {"bomba.pdf", bomba}}),
                                   "Bomba.zip"));
    EXPECT_TRUE(prova.lavoro.documenti.empty());
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{
                  {"Bomba.zip", Motivo::archivio_troppo_grande, std::nullopt}}));
    // The undo reaches the bookkeeping as well as the files: the junk count, the content keys and
    // the first origins go back too. A key left behind would make a later copy of primo.pdf look
    // like a duplicate of a document that no longer exists.
    EXPECT_EQ(prova.lavoro.residui, 0u);
    EXPECT_TRUE(prova.lavoro.chiavi_contenuto.empty());
    EXPECT_TRUE(prova.lavoro.prime_origini.empty());
    EXPECT_TRUE(prova::nomi_in(prova.lavoro.cartella_lavoro).empty());
    // Streamed: it stopped within one chunk past its allowance.
    EXPECT_GT(prova.lavoro.byte_estratti, 2u << 20);
    // The byte counter is not taken back with the archive. The bound adds up the rough 2 MiB
    // allowance, one 64 KiB chunk of overrun, the PDF read before the bomb, and 16 KiB of slack.
    EXPECT_LT(prova.lavoro.byte_estratti, (2u << 20) + 64 * 1024 + primo.size() + 16 * 1024);

    // 1.5 MiB from about 10 KiB compressed: within max(200 x 10 KiB, 1 MiB).
    const std::string denso =
        "%PDF-1.4\n" + casuali(10 * 1024, 3) + std::string(1'572'864 - 10249, '\0');
    // The contents are 9 + 10,240 + 1,562,615 = 1,572,864 bytes, past the 1 MiB floor, so only the
    // ratio lets them through: 200 x 10,240 is already 2,048,000. Using the same job also shows
    // that an undone archive does not block the next one.
    ASSERT_TRUE(prova::cammina_zip(prova, prova::zip_di({{"denso.pdf", denso}}), "Denso.zip"));
    EXPECT_EQ(origini(prova.lavoro.documenti),
              (std::vector<std::string>{"Denso.zip" + FRECCIA + "denso.pdf"}));
    EXPECT_EQ(prova::leggi_file(prova.lavoro.documenti[0].percorso), denso);
}

// An entry whose directory record claims more compressed bytes than lie between its data and
// the directory would be read on into the directory's bytes: 20 MiB of zeros deflate to about
// 20 KiB, and whatever larger size the directory claims, the archive is refused before any of
// it is read.
TEST(WalkIntakeArchive, AClaimPastTheEntrysBytesIsRefusedBeforeAnythingIsRead) {
    const std::string bomba = "%PDF-1.4\n" + std::string(20 << 20, '\0');
    const std::string onesto = prova::zip_di({{"bomba.pdf", bomba}});
    const std::size_t centrale = posizione(onesto, "PK\x01\x02");
    // In a central directory record the compressed size starts at byte 20, after the signature,
    // two versions, flags, method, time, date and CRC (4 + 6 x 2 + 4).
    const std::uint64_t reali = leggi_u32(onesto, centrale + 20);
    ASSERT_LT(reali, 64u * 1024);
    // Taken at its word, a claim of 1,000,000 bytes would allow 200,000,000 and let all 20 MiB
    // through. The second value stays just under 0xFFFFFFFF, which in ZIP would mean that the real
    // size is in a ZIP64 field.
    for (const std::uint32_t dichiarati : {1'000'000u, 0xFFFFFFF0u}) {
        std::string bugiardo = onesto;
        scrivi_u32(bugiardo, centrale + 20, dichiarati);
        prova::LavoroProva prova;
        ASSERT_TRUE(prova::cammina_zip(prova, bugiardo, "Bugiardo.zip"));
        EXPECT_EQ(prova.lavoro.non_trattati,
                  (std::vector<VoceNonTrattata>{
                      {"Bugiardo.zip", Motivo::archivio_troppo_grande, std::nullopt}}))
            << dichiarati;
        EXPECT_TRUE(prova.lavoro.documenti.empty());
        EXPECT_EQ(prova.lavoro.byte_estratti, 0u) << "claimed " << dichiarati;
    }
}

// The central directory's count is enough to refuse: what it counts is never read. Behind these
// end records lies no directory at all, which reading would have found damaged.
TEST(WalkIntakeArchive, AnArchiveOfTooManyEntriesIsRefusedFromItsEndRecordAlone) {
    // 64 bytes in all: a local header's signature, so that the data starts like a ZIP, and 60
    // zeros where the end records will place the directory.
    const std::string inizio = "PK\x03\x04" + std::string(60, '\0');
    Campi zip32;
    zip32.byte = inizio;
    // Signature, two disk numbers, entries on this disk and in total, directory size and offset,
    // comment length. Offset 4 plus size 60 ends exactly where this record begins, so its geometry
    // is consistent and the count is what stands out.
    zip32.u32(0x06054b50).u16(0).u16(0).u16(60'000).u16(60'000).u32(60).u32(4).u16(0);
    Campi zip64;
    zip64.byte = inizio;
    // 100,000 does not fit the 16-bit count of a plain end record, so this archive needs the ZIP64
    // one. The 44 is the size of the record without its first 12 bytes.
    zip64.u32(0x06064b50).u64(44).u16(45).u16(45).u32(0).u32(0).u64(100'000).u64(100'000);
    zip64.u64(60).u64(4);
    // The locator, which gives the offset of the ZIP64 end record: 64, right after the prefix.
    zip64.u32(0x07064b50).u32(0).u64(inizio.size()).u32(1);
    // The plain end record has all its bits set in the counts, size and offset, which sends the
    // reader to the ZIP64 record. Read literally, the count would be 65,535 and the check on
    // 100,000 below would fail.
    zip64.u32(0x06054b50).u16(0xFFFF).u16(0xFFFF).u16(0xFFFF).u16(0xFFFF);
    zip64.u32(0xFFFFFFFF).u32(0xFFFFFFFF).u16(0);
    for (const auto& [archivio, voci] :
         {std::pair{zip32.byte, 60'000u}, std::pair{zip64.byte, 100'000u}}) {
        prova::LavoroProva prova;
        ASSERT_TRUE(prova::cammina_zip(prova, archivio, "Grande.zip"));
        EXPECT_EQ(prova.lavoro.non_trattati,
                  (std::vector<VoceNonTrattata>{
                      {"Grande.zip", Motivo::archivio_troppo_grande, std::nullopt}}))
            << voci;
        // The claimed entries are added to the job's count even though the archive is refused.
        EXPECT_EQ(prova.lavoro.voci_archivio, voci);
    }
}

// With a limit of 5 entries, Primo brings the count to 3 and Secondo to 6, so Secondo is refused.
// The count stays at 6, which is why Terzo fails later with a single entry.
TEST(WalkIntakeArchive, TheJobsByteAndEntryTotalsUndoTheArchiveThatCrossesThem) {
    LimitiIngresso limiti;
    limiti.voci_archivio = 5;
    limiti.byte_estratti = 100 * 1024;
    prova::LavoroProva prova(limiti);
    ASSERT_TRUE(prova::cammina_zip(prova,
                                   prova::zip_di({{"a.pdf", prova::pdf_finto("a")},
                                                  {"b.pdf", prova::pdf_finto("b")},
                                                  {"c.pdf", prova::pdf_finto("c")}}),
                                   "Primo.zip"));
    ASSERT_TRUE(prova::cammina_zip(prova,
                                   prova::zip_di({{"d.pdf", prova::pdf_finto("d")},
                                                  {"e.pdf", prova::pdf_finto("e")},
                                                  {"f.pdf", prova::pdf_finto("f")}}),
                                   "Secondo.zip"));
    EXPECT_EQ(prova.lavoro.documenti.size(), 3u) << "the first archive stays";
    EXPECT_EQ(prova.lavoro.voci_archivio, 6u);

    // 61,449 bytes that do not compress, so the expansion ratio is never what refuses them. One
    // such entry fits in the job's 102,400 bytes, two do not.
    const std::string grande = "%PDF-1.4\n" + casuali(60 * 1024, 5);
    ASSERT_TRUE(prova::cammina_zip(prova, prova::zip_di({{"x.pdf", grande}}), "Terzo.zip"));
    // Raised in the middle of the job so that Quarto gets past the entry total and meets the byte
    // total instead. Its y.pdf fits and z.pdf crosses the limit, yet y.pdf goes too, because the
    // whole archive is undone.
    prova.lavoro.limiti.voci_archivio = 100;
    ASSERT_TRUE(prova::cammina_zip(
        prova, prova::zip_di({{"y.pdf", grande + "y"}, {"z.pdf", grande + "z"}}), "Quarto.zip"));
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{
                  {"Secondo.zip", Motivo::archivio_troppo_grande, std::nullopt},
                  {"Terzo.zip", Motivo::archivio_troppo_grande, std::nullopt},
                  {"Quarto.zip", Motivo::archivio_troppo_grande, std::nullopt},
              }))
        << "Terzo crosses the entries, Quarto the job's 100 KiB";
    EXPECT_EQ(prova.lavoro.documenti.size(), 3u);
    EXPECT_EQ(prova::nomi_in(prova.lavoro.cartella_lavoro),
              (std::vector<std::string>{"000001.pdf", "000002.pdf", "000003.pdf"}));
}

// The outermost archive counts as the first level, so a, b and c are opened and d is refused. Only
// d is lost: in-c.pdf, taken from the archive around it, stays.
TEST(WalkIntakeArchive, ThreeArchivesInsideOneAnotherAreOpenedTheFourthIsNot) {
    prova::LavoroProva prova;
    const std::string d = prova::zip_di({{"in-d.pdf", prova::pdf_finto("d")}});
    const std::string c = prova::zip_di({{"in-c.pdf", prova::pdf_finto("c")}, {"d.zip", d}});
    const std::string b = prova::zip_di({{"c.zip", c}});
    ASSERT_TRUE(prova::cammina_zip(prova, prova::zip_di({{"b.zip", b}}), "a.zip"));

    const std::string dentro = "a.zip" + FRECCIA + "b.zip" + FRECCIA + "c.zip" + FRECCIA;
    EXPECT_EQ(origini(prova.lavoro.documenti), (std::vector<std::string>{dentro + "in-c.pdf"}));
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{
                  {dentro + "d.zip", Motivo::archivio_troppo_grande, std::nullopt}}));
    // b 000001.zip, c 000002.zip, in-c 000003.pdf, d 000004.zip; the copies of the archives go.
    EXPECT_EQ(prova.lavoro.documenti[0].percorso.filename(), "000003.pdf");
    EXPECT_EQ(prova::nomi_in(prova.lavoro.cartella_lavoro),
              (std::vector<std::string>{"000003.pdf"}));
}

TEST(WalkIntakeArchive, PhotosAndArchivesShareTheNumbering) {
    prova::LavoroProva prova;
    prova.lavoro.cartella_archivio = "/dati";
    // Three bytes for each of 16 x 16 pixels, all of one grey.
    std::vector<std::uint8_t> rgb(3 * 16 * 16, 100);
    const std::string dentro = prova::zip_di({{"d.pdf", prova::pdf_finto("d")}});
    ASSERT_TRUE(prova::cammina_zip(prova, prova::zip_di({{"a.pdf", prova::pdf_finto("a")},
                                                         {"foto.jpg", prova::jpeg_di(16, 16, rgb)},
                                                         {"dentro.zip", dentro}})));
    ASSERT_EQ(prova.lavoro.documenti.size(), 3u);
    // The origin and name keep the entry's .jpg, although the file in the work folder is the PDF
    // made from it, 000002.pdf.
    const auto& foto = prova.lavoro.documenti[1];
    EXPECT_EQ(foto.origine, "Archive.zip" + FRECCIA + "foto.jpg");
    EXPECT_EQ(foto.nome, "foto.jpg");
    EXPECT_TRUE(foto.da_foto);
    EXPECT_EQ(foto.cartella_origine, fs::path("/dati"));
    EXPECT_EQ(prova.lavoro.documenti[2].origine,
              "Archive.zip" + FRECCIA + "dentro.zip" + FRECCIA + "d.pdf");
    EXPECT_EQ(prova::nomi_in(prova.lavoro.cartella_lavoro),
              (std::vector<std::string>{"000001.pdf", "000002.pdf", "000004.pdf"}))
        << "000003.zip lived only while it was walked";
}

// Encryption is reported against the archive, not the entry, once for each reason: the two locked
// PDFs of Password.zip give one item. A readable entry beside them is still taken.
TEST(WalkIntakeArchive, EncryptedEntriesAreNeverReadAndReportedOncePerArchive) {
    prova::LavoroProva prova;
    ASSERT_TRUE(prova::cammina_zip(
        prova,
        prova::zip_di({{"p1.pdf", prova::pdf_finto("1"), Cifratura::tradizionale},
                       {"p2.pdf", prova::pdf_finto("2"), Cifratura::tradizionale},
                       {"libero.pdf", prova::pdf_finto("3")}}),
        "Password.zip"));
    ASSERT_TRUE(prova::cammina_zip(
        prova,
        prova::zip_di({{"aes.pdf", prova::pdf_finto("4"), Cifratura::aes256},
                       {"p.pdf", prova::pdf_finto("5"), Cifratura::tradizionale}}),
        "Aes.zip"));
    // In Aes.zip the password item is expected first although the AES entry is stored first, so a
    // change to the order of reporting shows up here.
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{
                  {"Password.zip", Motivo::archivio_con_password, std::nullopt},
                  {"Aes.zip", Motivo::archivio_con_password, std::nullopt},
                  {"Aes.zip", Motivo::cifratura_non_supportata, std::nullopt},
              }));
    EXPECT_EQ(origini(prova.lavoro.documenti),
              (std::vector<std::string>{"Password.zip" + FRECCIA + "libero.pdf"}));
    EXPECT_EQ(prova.lavoro.byte_estratti, prova::pdf_finto("3").size()) << "nothing else was read";
}

TEST(WalkIntakeArchive, ContainersOfOfficeFilesAreNamedNotWalked) {
    struct Caso {
        std::vector<VoceZip> voci;
        std::optional<std::string> etichetta;  // none: walked as an archive
    };
    const std::string pdf = prova::pdf_finto("dentro");
    // The Word case holds a PDF to show that a recognised container is not searched for documents.
    // The last case shows that an entry called mimetype is not enough: its contents must name a
    // known format, otherwise the archive is walked and its PDF taken.
    const Caso casi[] = {
        {{{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<w/>"}, {"a.pdf", pdf}},
         "Word"},
        {{{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", "<x/>"}}, "Excel"},
        {{{"[Content_Types].xml", "<Types/>"}, {"ppt/presentation.xml", "<p/>"}}, "PowerPoint"},
        {{{"[Content_Types].xml", "<Types/>"}}, "Office"},
        {{{"mimetype", "application/vnd.oasis.opendocument.text", Cifratura::nessuna, {}, false},
          {"content.xml", "<c/>"}},
         "OpenDocument"},
        {{{"mimetype", "application/epub+zip", Cifratura::nessuna, {}, false}}, "EPUB"},
        {{{"mimetype", "text/plain"}, {"a.pdf", pdf}}, std::nullopt},
    };
    for (const auto& caso : casi) {
        prova::LavoroProva prova;
        // The name has no extension, so the label can only come from the contents.
        ASSERT_TRUE(prova::cammina_zip(prova, prova::zip_di(caso.voci), "file"));
        if (caso.etichetta) {
            EXPECT_EQ(prova.lavoro.non_trattati,
                      (std::vector<VoceNonTrattata>{
                          {"file", Motivo::tipo_non_supportato, *caso.etichetta}}));
            EXPECT_TRUE(prova.lavoro.documenti.empty()) << *caso.etichetta;
            EXPECT_EQ(prova.lavoro.voci_archivio, 0u) << "not walked";
        } else {
            EXPECT_EQ(prova.lavoro.documenti.size(), 1u);
        }
    }
}

TEST(WalkIntakeArchive, DamageIsRecordedAndTheWalkGoesOn) {
    prova::LavoroProva prova;
    const std::string intero = prova::zip_di({{"a.pdf", prova::pdf_finto("a")}});
    // An end record without a comment is 22 bytes long, so cutting 30 removes it whole, together
    // with the tail of the directory.
    ASSERT_TRUE(prova::cammina_zip(prova, intero.substr(0, intero.size() - 30), "Tronco.zip"));
    ASSERT_TRUE(prova::cammina_zip(prova, "PK\x03\x04 and nothing after", "Finto.zip"));

    // An entry spoiled past its first 4 KiB: the copy has begun when the inflater or the CRC at
    // the entry's end refuses it.
    const std::string rotto_dati = "%PDF-1.4\n" + casuali(20'000, 9);
    std::string rotto =
        prova::zip_di({{"rotto.pdf", rotto_dati}, {"sano.pdf", prova::pdf_finto("s")}});
    // The 20,009 bytes of the first entry hardly compress, so this range falls well inside its
    // data and leaves sano.pdf and the directory intact. XOR with a nonzero value changes every
    // byte it touches.
    for (std::size_t i = 12'000; i < 12'030; ++i) rotto[i] = static_cast<char>(rotto[i] ^ 0x5A);
    ASSERT_TRUE(prova::cammina_zip(prova, rotto, "Rotto.zip"));

    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{
                  {"Tronco.zip", Motivo::archivio_danneggiato, std::nullopt},
                  {"Finto.zip", Motivo::archivio_danneggiato, std::nullopt},
                  {"Rotto.zip" + FRECCIA + "rotto.pdf", Motivo::archivio_danneggiato, std::nullopt},
              }));
    EXPECT_EQ(origini(prova.lavoro.documenti),
              (std::vector<std::string>{"Rotto.zip" + FRECCIA + "sano.pdf"}));
    // The spoiled entry had already taken number 1 when it failed. The number is not given out
    // again, so the next PDF is 000002.pdf.
    EXPECT_EQ(prova::nomi_in(prova.lavoro.cartella_lavoro),
              (std::vector<std::string>{"000002.pdf"}))
        << "the spoiled copy is gone";
}

// libzip reads past a local header's signature; a header that is not one means the archive is
// damaged there, and the other entries are still taken.
TEST(WalkIntakeArchive, AnEntryWhoseLocalHeaderIsDestroyedIsDamagedTheOthersAreTaken) {
    prova::LavoroProva prova;
    std::string zip =
        prova::zip_di({{"a.pdf", prova::pdf_finto("a")}, {"b.pdf", prova::pdf_finto("b")}});
    // Searching from 1 skips the signature at the start of the file and finds that of b.pdf. Four
    // bytes replace four, so no offset moves, and the directory still lists b.pdf, which is how
    // the item can name it.
    zip.replace(posizione(zip, "PK\x03\x04", 1), 4, "XXXX");
    ASSERT_TRUE(prova::cammina_zip(prova, zip));
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{
                  {"Archive.zip" + FRECCIA + "b.pdf", Motivo::archivio_danneggiato, std::nullopt}}))
        << "the item names the entry that is missing";
    EXPECT_EQ(origini(prova.lavoro.documenti),
              (std::vector<std::string>{"Archive.zip" + FRECCIA + "a.pdf"}));
}

TEST(WalkIntakeArchive, TheSameContentIsTakenOnce) {
    prova::LavoroProva prova;
    const std::string pdf = prova::pdf_finto("uguale");
    // Records this content under "prima.pdf" before the walk, as if it had come in earlier from
    // outside the archive. tre.pdf must then be reported against that origin, while due.pdf is
    // reported against an entry of its own archive.
    check_duplicate(prova.lavoro,
                    content_key_text(sha256(prova::byte_di(prova::pdf_finto("prima")))),
                    "prima.pdf");
    ASSERT_TRUE(prova::cammina_zip(
        prova, prova::zip_di(
                   {{"uno.pdf", pdf}, {"due.pdf", pdf}, {"tre.pdf", prova::pdf_finto("prima")}})));
    const std::string archivio = "Archive.zip" + FRECCIA;
    EXPECT_EQ(origini(prova.lavoro.documenti), (std::vector<std::string>{archivio + "uno.pdf"}));
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{
                  {archivio + "due.pdf", Motivo::doppione, archivio + "uno.pdf"},
                  {archivio + "tre.pdf", Motivo::doppione, "prima.pdf"},
              }));
    EXPECT_EQ(prova::nomi_in(prova.lavoro.cartella_lavoro),
              (std::vector<std::string>{"000001.pdf"}));
}

// The flag is set before the walk begins. Unlike damage, a stop comes back as the call's error and
// not as an item.
TEST(WalkIntakeArchive, TheStopFlagInterrupts) {
    prova::LavoroProva prova;
    prova.ferma = true;
    const auto esito = prova::cammina_zip(prova, prova::zip_di({{"a.pdf", prova::pdf_finto("a")}}));
    ASSERT_FALSE(esito.has_value());
    EXPECT_EQ(esito.error(), FallimentoIngresso::interrotto());
    EXPECT_TRUE(prova.lavoro.documenti.empty());
}

// A reader that gives `parti` chunks of a PDF and then fails, or sets the stop flag on its
// second call.
TEST(ExtractArchiveEntry, ReaderFailuresAndStopsLeaveNoFile) {
    enum class Dopo { fallisce, ferma };
    for (const Dopo dopo : {Dopo::fallisce, Dopo::ferma}) {
        prova::LavoroProva prova;
        int chiamate = 0;
        const LettoreVoce lettore =
            [&](std::span<std::uint8_t> destinazione) -> std::expected<std::size_t, std::string> {
            // The count picks the scene: the first call gives the start of a PDF, so the type is
            // recognised, and later calls give full chunks until the failure or the stop.
            ++chiamate;
            if (chiamate == 1) {
                const std::string inizio = "%PDF-1.4\n";
                std::copy(inizio.begin(), inizio.end(), destinazione.begin());
                return destinazione.size() < 4096 ? inizio.size() : std::size_t{4096};
            }
            // Failing on the third call, and not at once, means that data has already been handed
            // over when the error comes.
            if (dopo == Dopo::fallisce && chiamate == 3)
                return std::unexpected(std::string("rotto"));
            // The call still succeeds and this reader never reports an end, so only a check of the
            // flag between reads can stop the extraction before its allowance of 1 GiB is used up.
            if (dopo == Dopo::ferma) prova.ferma = true;
            return destinazione.size();
        };
        const auto esito = extract_archive_entry(prova.lavoro, lettore, "A.zip › a.pdf", "a.pdf",
                                                 std::uint64_t{1} << 30, 1);
        // A failing reader means a damaged entry: the call succeeds and leaves an item. A stop
        // ends the call with an error. In both cases the partial file must be gone.
        if (dopo == Dopo::fallisce) {
            ASSERT_TRUE(esito.has_value());
            EXPECT_EQ(prova.lavoro.non_trattati,
                      (std::vector<VoceNonTrattata>{
                          {"A.zip › a.pdf", Motivo::archivio_danneggiato, std::nullopt}}));
        } else {
            ASSERT_FALSE(esito.has_value());
            EXPECT_EQ(esito.error(), FallimentoIngresso::interrotto());
        }
        EXPECT_TRUE(prova.lavoro.documenti.empty());
        EXPECT_TRUE(prova::nomi_in(prova.lavoro.cartella_lavoro).empty());
    }
}

// The allowance is 200 times the compressed size, raised to 1 MiB if smaller, then cut to what is
// left of the job's 2 GiB. So 10 KiB gives 2,048,000 bytes, while 100 bytes would give 20,000 and
// are raised to 1,048,576.
TEST(ByteConsentiti, RatioFloorAndWhatTheJobHasLeft) {
    prova::LavoroProva prova;
    EXPECT_EQ(byte_consentiti(prova.lavoro, 10 * 1024), 200u * 10 * 1024);
    EXPECT_EQ(byte_consentiti(prova.lavoro, 100), 1u << 20) << "at least 1 MiB";
    EXPECT_EQ(byte_consentiti(prova.lavoro, ~std::uint64_t{0}), std::uint64_t{2} << 30)
        << "the product saturates, the job's total bounds it";
    // With 500 bytes left the answer is 500: what the job has left wins over the 1 MiB floor.
    prova.lavoro.byte_estratti = (std::uint64_t{2} << 30) - 500;
    EXPECT_EQ(byte_consentiti(prova.lavoro, 100), 500u);
    // The counter can end up past the total, since extraction stops only after the chunk that
    // crosses a limit. The result must then be 0; a plain unsigned subtraction would wrap round to
    // a huge allowance.
    prova.lavoro.byte_estratti = (std::uint64_t{2} << 30) + 1;
    EXPECT_EQ(byte_consentiti(prova.lavoro, 100), 0u);
}

}  // namespace
}  // namespace velocarta::ingresso
