// Archives as the common writers make them: their names, their compression methods, their
// special entries.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "ingresso/cammino_archivio.hpp"
#include "ingresso/metodo_zip.hpp"
#include "prova_ingresso.hpp"
#include "zip_grezzo.hpp"

namespace velocarta::ingresso {
namespace {

namespace fs = std::filesystem;
using prova::VoceGrezza;
using Motivo = MotivoNonTrattato;

// Stands between the archive's name and the entry's path in an origin. The blanks on both sides
// belong to it.
const std::string FRECCIA = " \u203A ";

// One name in two Unicode spellings: "ü" is the single code point U+00FC in the composed form, and
// "u" followed by U+0308 in the decomposed one. They look alike but differ as bytes, so a
// comparison without normalising would fail.
struct Nome {
    std::string composto;    // as the user typed it, and as it must show
    std::string decomposto;  // as macOS writes it
    // The part after the last slash, composed; it is what a document's nome must be.
    std::string nome_base;
};

// Archives hold the names in this order, and the expected lists are built from the same array, so
// adding a name here extends the test for all the writers. "À" is byte B7 in code page 850, which
// is a box-drawing character in 437: reading with the wrong page shows up at once.
const Nome NOMI[] = {
    {"Gerichtsakten/Zeugnis B\u00FCrgi.pdf", "Gerichtsakten/Zeugnis Bu\u0308rgi.pdf",
     "Zeugnis B\u00FCrgi.pdf"},
    {"Proc\u00E8s-verbal Gen\u00E8ve.pdf", "Proce\u0300s-verbal Gene\u0300ve.pdf",
     "Proc\u00E8s-verbal Gen\u00E8ve.pdf"},
    {"Verbale Citt\u00E0.pdf", "Verbale Citta\u0300.pdf", "Verbale Citt\u00E0.pdf"},
    // Capitals on which code pages 437 and 850 differ.
    {"Dossier/\u00C0 propos.pdf", "Dossier/A\u0300 propos.pdf", "\u00C0 propos.pdf"},
    {"\u00C8 arrivato.pdf", "E\u0300 arrivato.pdf", "\u00C8 arrivato.pdf"},
};

// Info-ZIP's time and Unix owner fields, 7-Zip's NTFS times: what lies beside the names.
const std::string TEMPO_UNIX = prova::campo_extra(0x5455, std::string("\x03\x10\xC2\x2D\x6B", 5));
// The length is given because the field holds zero bytes; a string built from the literal alone
// would stop at the first of them.
const std::string PROPRIETARIO_UNIX =
    prova::campo_extra(0x7875, std::string("\x01\x04\xE8\x03\x00\x00\x04\xE8\x03\x00\x00", 11));
// Three pieces of 4, 4 and 24 bytes, 32 in all, with lengths given for the same reason as above.
const std::string TEMPI_NTFS = prova::campo_extra(
    0x000a, std::string(4, '\0') + std::string("\x01\x00\x18\x00", 4) + std::string(24, '\x11'));
// The Unix mode goes into the upper 16 bits of the attributes: 0100644 octal is 0x81A4, which
// gives 0x81A40000. The u suffix keeps the shift unsigned, since that value does not fit in a
// signed 32-bit int.
constexpr std::uint32_t FILE_UNIX = (S_IFREG | 0644u) << 16;

// A way of writing an entry. nome labels the archive in failure messages, and voce builds the raw
// entry from a name and its content.
struct Scrittore {
    std::string nome;
    std::function<VoceGrezza(const Nome&, const std::string& contenuto)> voce;
};

// The rows differ in how the name is encoded and in what tells the reader so: the UTF-8 flag, a
// Unicode path field, the system the entry was made on, or nothing. Whatever the row, the same
// names must come out.
const Scrittore SCRITTORI[] = {
    {"Info-ZIP zip on Linux: UTF-8, unmarked",
     [](const Nome& n, const std::string& c) {
         // No flag says that these bytes are UTF-8, so the walk has to find that out without it.
         return VoceGrezza{.nome = n.composto,
                           .contenuto = c,
                           .extra = TEMPO_UNIX + PROPRIETARIO_UNIX,
                           .fatta_su = prova::FATTA_SU_UNIX,
                           .attributi = FILE_UNIX};
     }},
    {"Info-ZIP zip: UTF-8 unmarked, with its Unicode path field",
     [](const Nome& n, const std::string& c) {
         return VoceGrezza{.nome = n.composto,
                           .contenuto = c,
                           .extra = TEMPO_UNIX + prova::campo_unicode(n.composto, n.composto),
                           .fatta_su = prova::FATTA_SU_UNIX,
                           .attributi = FILE_UNIX};
     }},
    {"7-Zip: UTF-8, marked",
     [](const Nome& n, const std::string& c) {
         return VoceGrezza{.nome = n.composto,
                           .contenuto = c,
                           .flag = prova::FLAG_UTF8,
                           .extra = TEMPI_NTFS,
                           .fatta_su = prova::FATTA_SU_DOS,
                           .attributi = 0x20};
     }},
    {"bsdtar: UTF-8 marked, data descriptors",
     [](const Nome& n, const std::string& c) {
         // The descriptor flag belongs to archives written as a stream, where the ZIP format lets
         // the checksum and the sizes follow an entry's data.
         return VoceGrezza{.nome = n.composto,
                           .contenuto = c,
                           .flag = prova::FLAG_UTF8 | prova::FLAG_DESCRITTORE,
                           .extra = TEMPO_UNIX + PROPRIETARIO_UNIX,
                           .fatta_su = prova::FATTA_SU_UNIX,
                           .attributi = FILE_UNIX};
     }},
    {"Windows: code page 850",
     [](const Nome& n, const std::string& c) {
         // Nothing in the entry names the code page, and fatta_su keeps its default.
         return VoceGrezza{.nome = prova::in_cp850(n.composto), .contenuto = c, .attributi = 0x20};
     }},
    {"code page 850 with a Unicode path field",
     [](const Nome& n, const std::string& c) {
         // The Unicode field is made from two names: the one stored in the header, in its own
         // encoding, and the one to show. The same bytes must go to the header and to the field,
         // because that is how a reader knows that the field still belongs to this entry.
         const std::string cp850 = prova::in_cp850(n.composto);
         return VoceGrezza{.nome = cp850,
                           .contenuto = c,
                           .extra = prova::campo_unicode(cp850, n.composto),
                           .attributi = 0x20};
     }},
    {"code page 850 with a stale Unicode path field, left by a rename",
     [](const Nome& n, const std::string& c) {
         const std::string cp850 = prova::in_cp850(n.composto);
         // The field was made for "vecchio.pdf", which is not the header's name, so it must be
         // passed over. If it were followed, the entries would all come out as "Vecchio.pdf".
         return VoceGrezza{.nome = cp850,
                           .contenuto = c,
                           .extra = prova::campo_unicode("vecchio.pdf", "Vecchio.pdf")};
     }},
    {"macOS: UTF-8 decomposed, unmarked",
     [](const Nome& n, const std::string& c) {
         // The one row that stores the decomposed spelling; the expected names are still the
         // composed ones.
         return VoceGrezza{.nome = n.decomposto,
                           .contenuto = c,
                           .extra = TEMPO_UNIX,
                           .fatta_su = prova::FATTA_SU_UNIX,
                           .attributi = FILE_UNIX};
     }},
};

// What Python's zipfile writes: names marked UTF-8, the method asked for.
std::string zip_di_python(const prova::LavoroProva& prova, const std::string& metodo,
                          const std::vector<std::pair<std::string, std::string>>& voci) {
    // The file name is fixed, so a second call with the same LavoroProva overwrites the first
    // archive. The caller gets the bytes, not the path.
    const fs::path percorso = prova.radice / "python.zip";
    // The "pass" keeps the with block valid when there are no entries to write, as for the empty
    // archive.
    std::string programma =
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile." +
        metodo + ") as z:\n    pass\n";
    // The empty third element keeps the place of the program, which is complete only after the
    // loop. With -c, Python counts sys.argv[0] as "-c", so the archive's path is sys.argv[1].
    std::vector<std::string> argomenti{"python3", "-c", "", percorso.string()};
    for (std::size_t i = 0; i < voci.size(); ++i) {
        // Entry i takes arguments 2 + 2i and 3 + 2i: the first entry reads sys.argv[2] and [3],
        // the second [4] and [5]. Names and contents travel as arguments and not inside the
        // program, so they need no quoting; they cannot hold a NUL, though, since that ends an
        // argument.
        programma += "    z.writestr(sys.argv[" + std::to_string(2 + 2 * i) + "], sys.argv[" +
                     std::to_string(3 + 2 * i) + "].encode())\n";
        argomenti.push_back(voci[i].first);
        argomenti.push_back(voci[i].second);
    }
    argomenti[2] = programma;
    const auto uscita = prova::esegui(argomenti);
    // ASSERT_EQ would not compile here, because it returns without a value; after a failure the
    // function goes on to read the file.
    EXPECT_EQ(uscita.codice, 0) << uscita.testo;
    return prova::leggi_file(percorso);
}

// Keeps the documents' order, so that a comparison with these lists also checks the order in which
// entries were taken.
std::vector<std::string> origini(const std::vector<DocumentoIngresso>& documenti) {
    std::vector<std::string> tutte;
    for (const auto& documento : documenti) tutte.push_back(documento.origine);
    return tutte;
}

std::vector<std::string> nomi(const std::vector<DocumentoIngresso>& documenti) {
    std::vector<std::string> tutti;
    for (const auto& documento : documenti) tutti.push_back(documento.nome);
    return tutti;
}

// Nine archives, eight built byte by byte and one by Python, carry the same five names and must
// give the same origins and document names, with nothing refused.
TEST(WalkIntakeArchive, NamesReadAsTheirWritersMeantThem) {
    std::vector<std::string> attese_origini;
    std::vector<std::string> attesi_nomi;
    for (const Nome& nome : NOMI) {
        // The origin keeps the folders and the name does not: "Archive.zip › Dossier/À propos.pdf"
        // goes with "À propos.pdf".
        attese_origini.push_back("Archive.zip" + FRECCIA + nome.composto);
        attesi_nomi.push_back(nome.nome_base);
    }
    std::vector<std::pair<std::string, std::string>> archivi;
    for (const Scrittore& scrittore : SCRITTORI) {
        std::vector<VoceGrezza> voci;
        for (const Nome& nome : NOMI) {
            voci.push_back(scrittore.voce(nome, prova::pdf_finto(nome.composto)));
        }
        archivi.emplace_back(scrittore.nome, prova::zip_grezzo(voci));
    }
    {
        // This LavoroProva is needed just for the folder where Python writes; the archive is in
        // memory by the end of the block.
        prova::LavoroProva prova;
        std::vector<std::pair<std::string, std::string>> voci;
        for (const Nome& nome : NOMI)
            voci.emplace_back(nome.composto, prova::pdf_finto(nome.composto));
        archivi.emplace_back("Python's zipfile", zip_di_python(prova, "ZIP_DEFLATED", voci));
    }
    for (const auto& [scrittore, zip] : archivi) {
        // A new one for each archive, so that the lists checked below hold the results of this
        // walk alone.
        prova::LavoroProva prova;
        ASSERT_TRUE(prova::cammina_zip(prova, zip)) << scrittore;
        EXPECT_TRUE(prova.lavoro.non_trattati.empty()) << scrittore;
        EXPECT_EQ(origini(prova.lavoro.documenti), attese_origini) << scrittore;
        EXPECT_EQ(nomi(prova.lavoro.documenti), attesi_nomi) << scrittore;
    }
}

// A compression method libzip cannot read is no damage, and a pipe is no dangerous name: each
// entry is named with what is really wrong with it, and the others are taken.
TEST(WalkIntakeArchive, EachRefusedEntryIsNamedWithItsRealReason) {
    // Which methods can be read depends on how libzip was built. The entries below carry bytes
    // that are no real compressed data: where the method can be read they count as damaged, and
    // elsewhere as unsupported, with the method's name.
    const auto per_metodo = [](std::uint16_t metodo, std::string nome) {
        return metodo_leggibile(metodo)
                   ? VoceNonTrattata{"Archive.zip" + FRECCIA + nome, Motivo::archivio_danneggiato,
                                     std::nullopt}
                   : VoceNonTrattata{"Archive.zip" + FRECCIA + nome, Motivo::metodo_non_supportato,
                                     nome_metodo(metodo)};
    };
    // Info-ZIP's entry for what it read from its standard input: "-", with a FIFO's mode.
    const std::string pdf = prova::pdf_finto("dallo standard input");
    prova::LavoroProva prova;
    ASSERT_TRUE(prova::cammina_zip(
        prova, prova::zip_grezzo({
                   {.nome = "Gutachten.pdf", .contenuto = "\x0B\x3F\x01 sette byte", .metodo = 9},
                   {.nome = "Perizia.pdf", .contenuto = "\x09\x14\x05\x00 lzma", .metodo = 14},
                   {.nome = "-",
                    .contenuto = pdf,
                    .fatta_su = prova::FATTA_SU_UNIX,
                    .attributi = (S_IFIFO | 0600u) << 16},
                   {.nome = "Brief.pdf", .contenuto = prova::pdf_finto("brief")},
               })));
    // The refusals stand in the order of the entries, and the good entry after them is still
    // taken.
    EXPECT_EQ(prova.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{
                  per_metodo(9, "Gutachten.pdf"),
                  per_metodo(14, "Perizia.pdf"),
                  {"Archive.zip" + FRECCIA + "-", Motivo::voce_speciale, std::nullopt},
              }));
    EXPECT_EQ(nomi(prova.lavoro.documenti), (std::vector<std::string>{"Brief.pdf"}));
    // Counts the bytes of Brief.pdf alone, which shows that the FIFO entry was refused before its
    // stored content was extracted.
    EXPECT_EQ(prova.lavoro.byte_estratti, prova::pdf_finto("brief").size())
        << "nothing of the refused entries was read";
    EXPECT_FALSE(metodo_leggibile(9)) << "no libzip reads Deflate64";
    EXPECT_EQ(nome_metodo(9), "Deflate64");
    EXPECT_EQ(nome_metodo(14), "LZMA");
    // A method without a known name is given as its number.
    EXPECT_EQ(nome_metodo(77), "77");

    // Python writes LZMA when asked to.
    prova::LavoroProva python;
    // Unlike the made-up Perizia.pdf above, this is real LZMA data, so a libzip that reads the
    // method must deliver the document and not report damage.
    const std::string lzma = zip_di_python(python, "ZIP_LZMA", {{"Sentenza.pdf", pdf}});
    ASSERT_TRUE(prova::cammina_zip(python, lzma));
    if (metodo_leggibile(14)) {
        EXPECT_EQ(nomi(python.lavoro.documenti), (std::vector<std::string>{"Sentenza.pdf"}));
    } else {
        EXPECT_EQ(python.lavoro.non_trattati,
                  (std::vector<VoceNonTrattata>{{"Archive.zip" + FRECCIA + "Sentenza.pdf",
                                                 Motivo::metodo_non_supportato, "LZMA"}}));
    }
}

// Runs Info-ZIP's zip in `cartella` with `argomenti` (the archive first), as a user would.
std::string zip_di_info_zip(const prova::LavoroProva& prova, const fs::path& cartella,
                            const std::vector<std::string>& argomenti) {
    const fs::path percorso = prova.radice / "info-zip.zip";
    // The word "sh" after the script becomes $0, so $1 is the folder. The shift drops it, and "$@"
    // is then the archive's path followed by the caller's arguments. A relative archive path would
    // be looked for inside the folder, since the cd comes first. -X leaves out the extra file
    // attributes.
    std::string comando = "cd \"$1\" && shift && exec zip -q -X \"$@\"";
    std::vector<std::string> riga{"sh", "-c", comando, "sh", cartella.string(), percorso.string()};
    riga.insert(riga.end(), argomenti.begin(), argomenti.end());
    const auto uscita = prova::esegui(riga);
    EXPECT_EQ(uscita.codice, 0) << uscita.testo;
    return prova::leggi_file(percorso);
}

// A backslash is a letter in a name made on Unix and a separator in one made on Windows, and a
// NUL in one entry's name refuses that entry alone.
TEST(WalkIntakeArchive, NamesArePartedAsTheirSystemPartsThem) {
    prova::LavoroProva prova;
    const fs::path cartella = prova.radice / "da-comprimere";
    fs::create_directories(cartella / "Akte");
    // The backslash is doubled for C++ alone: the file on disk is called "Akte a\b.pdf", which is
    // one name on Unix.
    fixture::scrivi_file(cartella / "Akte a\\b.pdf", prova::pdf_finto("unix"));
    fixture::scrivi_file(cartella / "Akte" / "c.pdf", prova::pdf_finto("cartella"));
    // The file is named before the folder, which sets the order of the expected lists. The
    // folder's own entry yields neither a document nor a refusal.
    const std::string info_zip = zip_di_info_zip(prova, cartella, {"-r", "Akte a\\b.pdf", "Akte"});
    ASSERT_TRUE(prova::cammina_zip(prova, info_zip));
    EXPECT_TRUE(prova.lavoro.non_trattati.empty());
    EXPECT_EQ(origini(prova.lavoro.documenti),
              (std::vector<std::string>{"Archive.zip" + FRECCIA + "Akte a\\b.pdf",
                                        "Archive.zip" + FRECCIA + "Akte/c.pdf"}));
    EXPECT_EQ(nomi(prova.lavoro.documenti), (std::vector<std::string>{"Akte a\\b.pdf", "c.pdf"}));

    // The same name again, but without the Unix mark: now the backslash parts it, the origin shows
    // "Akte a/b.pdf" and the document is "b.pdf".
    prova::LavoroProva windows;
    ASSERT_TRUE(prova::cammina_zip(
        windows,
        prova::zip_grezzo({{.nome = "Akte a\\b.pdf", .contenuto = prova::pdf_finto("w")}})));
    EXPECT_EQ(origini(windows.lavoro.documenti),
              (std::vector<std::string>{"Archive.zip" + FRECCIA + "Akte a/b.pdf"}));
    EXPECT_EQ(nomi(windows.lavoro.documenti), (std::vector<std::string>{"b.pdf"}));

    // Made on Unix or not, what would climb out of a folder on Windows is refused.
    prova::LavoroProva pericolosi;
    // The length 10 carries the NUL into the name; without it the literal would end at "Brief".
    // The two bad entries are marked as made on Unix, where a backslash is a letter, and the
    // second must be refused all the same.
    ASSERT_TRUE(prova::cammina_zip(
        pericolosi, prova::zip_grezzo({{.nome = std::string("Brief\0.exe", 10) + ".pdf",
                                        .contenuto = prova::pdf_finto("nul"),
                                        .fatta_su = prova::FATTA_SU_UNIX,
                                        .attributi = FILE_UNIX},
                                       {.nome = "..\\..\\evil.pdf",
                                        .contenuto = prova::pdf_finto("su"),
                                        .fatta_su = prova::FATTA_SU_UNIX,
                                        .attributi = FILE_UNIX},
                                       {.nome = "Brief.pdf",
                                        .contenuto = prova::pdf_finto("buono"),
                                        .flag = prova::FLAG_UTF8}})));
    // In the report the NUL is shown as U+FFFD, while the backslashes stay as they were written,
    // so the user sees the name the archive holds.
    EXPECT_EQ(pericolosi.lavoro.non_trattati,
              (std::vector<VoceNonTrattata>{{"Archive.zip" + FRECCIA + "Brief\uFFFD.exe.pdf",
                                             Motivo::voce_pericolosa, std::nullopt},
                                            {"Archive.zip" + FRECCIA + "..\\..\\evil.pdf",
                                             Motivo::voce_pericolosa, std::nullopt}}));
    EXPECT_EQ(nomi(pericolosi.lavoro.documenti), (std::vector<std::string>{"Brief.pdf"}));
}

// An archive with nothing in it, or with folders only, takes nothing and refuses nothing: there
// is nothing to say of it but that.
TEST(WalkIntakeArchive, AnEmptyArchiveOrOneOfFoldersOnlyGivesNothing) {
    prova::LavoroProva prova;
    const fs::path cartella = prova.radice / "vuote";
    fs::create_directories(cartella / "Akten" / "2024");
    // Zip stores entries for the folders themselves, so this archive is not empty as a file,
    // though it has no document to give.
    const std::string cartelle = zip_di_info_zip(prova, cartella, {"-r", "Akten"});
    const std::string vuoto = zip_di_python(prova, "ZIP_DEFLATED", {});
    // Makes sure that the archive really has no entries before the walk is judged on it.
    ASSERT_EQ(vuoto.size(), 22u) << "just the end record";
    // std::pair turns both literals into const char*, so the two pairs have one type, as a braced
    // list in a for loop requires.
    for (const auto& [nome, zip] :
         {std::pair{"Info-ZIP's folders only", cartelle}, std::pair{"Python's empty", vuoto}}) {
        prova::LavoroProva cammino;
        // The walk must succeed: finding nothing is not a failure to open the archive.
        ASSERT_TRUE(prova::cammina_zip(cammino, zip)) << nome;
        EXPECT_TRUE(cammino.lavoro.documenti.empty()) << nome;
        EXPECT_TRUE(cammino.lavoro.non_trattati.empty()) << nome;
    }
}

}  // namespace
}  // namespace velocarta::ingresso
