/*
 * Checks the running of Tesseract as a child process, from choosing the executable to turning its
 * output or its failure into a result. Environment variables steer the tests: they point the
 * runner at the installed program, at a shell script written on the spot, or at a helper
 * executable that floods its output or lists its descriptors. run_tesseract does a whole reading
 * in one call, while TesseractAvviato starts the process first and takes the image later. Some
 * tests go below both, to avvia_processo, lingue_mancanti and scegli_tesseract. The variables are
 * scoped, so they must stay alive until the reading they steer has ended.
 */
#include "ocr/tesseract.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "ocr/comando_tesseract.hpp"
#include "ocr/esito_tesseract.hpp"
#include "ocr/pagine_prova.hpp"
#include "ocr/processo_figlio.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::ocr {
namespace {

using prova::VariabileAmbiente;

// Where the language files of the installed Tesseract are taken from when a test builds a data
// folder of its own.
constexpr const char* dati_sistema = "/usr/share/tesseract-ocr/5/tessdata";

std::vector<std::uint8_t> pagina_bianca() {
    // A white page has no words to find, so the tests can look at the header and at errors without
    // depending on recognised text.
    return prova::ImmagineDisegnata(200, 100).pgm();
}

// A reading by the installed Tesseract of a tiny blank page answers the TSV header.
TEST(RunTesseract, LetturaRealeDaTsv) {
    // With both variables unset the program is found by the default rules, which the
    // ScegliTesseract test pins down.
    VariabileAmbiente programma("VELOCARTA_TESSERACT", std::nullopt);
    VariabileAmbiente dati("VELOCARTA_TESSDATA", std::nullopt);
    const auto tsv = run_tesseract(pagina_bianca(), 300, psm_pagina);
    ASSERT_TRUE(tsv.has_value()) << messaggio(tsv.error());
    EXPECT_TRUE(tsv->starts_with("level\tpage_num\tblock_num\tpar_num\tline_num\tword_num\t"))
        << *tsv;
}

// With a data folder that has no configs/tsv, the "tsv" config name alone would make Tesseract
// print plain text and exit 0; the variable keeps the output TSV.
TEST(RunTesseract, TsvAncheSenzaConfigsNellaCartellaDati) {
    fixture::CartellaTemporanea cartella;
    // These are the three languages the runner asks for with -l, so the folder lacks nothing but
    // the configs. Links spare a copy of the files.
    for (const char* lingua : {"deu", "fra", "ita"}) {
        const std::string nome = std::string(lingua) + ".traineddata";
        std::filesystem::create_symlink(std::filesystem::path(dati_sistema) / nome,
                                        cartella / nome);
    }
    VariabileAmbiente programma("VELOCARTA_TESSERACT", std::nullopt);
    VariabileAmbiente dati("VELOCARTA_TESSDATA", cartella.percorso().string());
    const auto tsv = run_tesseract(pagina_bianca(), 300, psm_pagina);
    ASSERT_TRUE(tsv.has_value()) << messaggio(tsv.error());
    EXPECT_TRUE(tsv->starts_with("level\t")) << *tsv;
}

TEST(RunTesseract, DatiDelleLingueMancanti) {
    fixture::CartellaTemporanea cartella;
    VariabileAmbiente programma("VELOCARTA_TESSERACT", std::nullopt);
    // The folder exists but is empty, so the failure concerns the languages and not the path.
    VariabileAmbiente dati("VELOCARTA_TESSDATA", cartella.percorso().string());
    const auto tsv = run_tesseract(pagina_bianca(), 300, psm_pagina);
    ASSERT_FALSE(tsv.has_value());
    // The missing languages are given twice, in the readable text and as a list that code can use.
    EXPECT_EQ(tsv.error(), ocr_non_disponibile("dati delle lingue mancanti: deu, fra, ita",
                                               {"deu", "fra", "ita"}));
}

TEST(RunTesseract, EseguibileMancante) {
    fixture::CartellaTemporanea cartella;
    const std::string percorso = (cartella / "non-esiste").string();
    VariabileAmbiente programma("VELOCARTA_TESSERACT", percorso);
    const auto tsv = run_tesseract(pagina_bianca(), 300, psm_pagina);
    ASSERT_FALSE(tsv.has_value());
    // A path set through the variable is not replaced by another candidate when nothing is there;
    // it comes back in the error as it was given.
    EXPECT_EQ(tsv.error(), ocr_non_disponibile("eseguibile non trovato: " + percorso));
    EXPECT_EQ(messaggio(tsv.error()), "OCR non disponibile: eseguibile non trovato: " + percorso);
}

TEST(RunTesseract, NomeNudoFuoriDalPercorsoDiRicerca) {
    fixture::CartellaTemporanea vuota;
    VariabileAmbiente programma("VELOCARTA_TESSERACT", std::nullopt);
    // An empty folder as the whole search path hides an installed Tesseract, so the bare name
    // cannot be resolved.
    VariabileAmbiente ricerca("PATH", vuota.percorso().string());
    const auto tsv = run_tesseract(pagina_bianca(), 300, psm_pagina);
    ASSERT_FALSE(tsv.has_value());
    EXPECT_EQ(tsv.error(), ocr_non_disponibile("eseguibile non trovato: tesseract"));
}

TEST(RunTesseract, FileNonEseguibile) {
    fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(cartella / "tesseract", "#!/bin/sh\nexit 0\n");
    // Without an execute bit exec fails with EACCES, even for root. The file does exist, so the
    // answer is a failed reading and not a missing program.
    std::filesystem::permissions(cartella / "tesseract", std::filesystem::perms::owner_read);
    VariabileAmbiente programma("VELOCARTA_TESSERACT", (cartella / "tesseract").string());
    const auto tsv = run_tesseract(pagina_bianca(), 300, psm_pagina);
    ASSERT_FALSE(tsv.has_value());
    EXPECT_EQ(tsv.error(), ocr_fallito("avvio: Permission denied"));
}

// Scripts standing in for a Tesseract that misbehaves.
struct CasoScript {
    std::string_view corpo;
    // Text and error share one field, so a single comparison covers the whole result of a case.
    std::expected<std::string, ErroreOcr> atteso;
    std::string_view perche;
};

TEST(RunTesseract, FigliCheSiComportanoMale) {
    // An exit code is shown as Some(n), and as None when a signal ended the child. The error
    // stream counts even after exit 0: a missing language turns that run into an error. In the
    // last case the bytes 377 and 376 (octal) are not valid UTF-8, and each becomes one U+FFFD.
    const CasoScript casi[] = {
        {"#!/bin/sh\ncat >/dev/null\nprintf 'level\\tx\\n'\n", std::string("level\tx\n"),
         "a clean run"},
        {"#!/bin/sh\nexit 1\n", std::unexpected(ocr_fallito("uscita Some(1): nessun messaggio")),
         "exit 1 with an empty error text, the input left unread"},
        {"#!/bin/sh\necho 'first' >&2\necho '  Bad thing happened  ' >&2\necho '' >&2\necho '   ' "
         ">&2\nexit 2\n",
         std::unexpected(ocr_fallito("uscita Some(2): Bad thing happened")),
         "the last line with content, trimmed"},
        {"#!/bin/sh\nkill -9 $$\n", std::unexpected(ocr_fallito("uscita None: nessun messaggio")),
         "ended by a signal"},
        {"#!/bin/sh\necho \"Failed loading language 'ita'\" >&2\nexit 0\n",
         std::unexpected(ocr_non_disponibile("dati delle lingue mancanti: ita", {"ita"})),
         "exit 0 with a missing language is no success"},
        {"#!/bin/sh\necho 'Could not initialize tesseract.' >&2\nexit 1\n",
         std::unexpected(ocr_non_disponibile("Could not initialize tesseract.")),
         "an initialisation failure without language names"},
        {"#!/bin/sh\nprintf 'level\\t\\377\\376ok\\n'\n", std::string("level\t\uFFFD\uFFFDok\n"),
         "garbage bytes become U+FFFD"},
    };
    fixture::CartellaTemporanea cartella;
    const auto percorso = cartella / "tesseract";
    // The variable names one path for the whole loop, and the script behind it is rewritten for
    // each case.
    VariabileAmbiente programma("VELOCARTA_TESSERACT", percorso.string());
    // Large enough that a child which does not read makes the writer meet a broken pipe.
    const std::vector<std::uint8_t> immagine(8 << 20, 0x7f);
    for (const auto& caso : casi) {
        prova::scrivi_script(percorso, caso.corpo);
        // The first script drains the 8 MiB and the others leave them unread. The failed write
        // must neither end this process through SIGPIPE nor hide the child's own output and exit
        // code.
        EXPECT_EQ(run_tesseract(immagine, 300, psm_pagina), caso.atteso) << caso.perche;
    }
}

// Whether `pid` is a running `sleep`: not gone, not waiting to be reaped, and not a later
// process that was given the number again.
bool sleep_in_corso(pid_t pid) {
    // The stat line starts with the pid, the program name in parentheses and a state letter. A
    // process that is gone has no such file, so getline fails and the answer is false.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string riga;
    if (!std::getline(stat, riga)) return false;
    // For pid 42 the prefix is "42 (sleep) ", and the character right after it is the state: Z is
    // a process waiting to be reaped, X a dead one.
    const std::string nome = std::to_string(pid) + " (sleep) ";
    return riga.starts_with(nome) && riga.size() > nome.size() && riga[nome.size()] != 'Z' &&
           riga[nome.size()] != 'X';
}

// The kill reaches the whole group: a sleep the script started, which holds none of its pipes,
// goes with it. Left alive it would outlast the test by minutes.
TEST(RunTesseract, FiglioBloccatoUccisoAlTempoMassimo) {
    fixture::CartellaTemporanea cartella;
    const auto file_pid = cartella / "pid";
    // The script prints something before it hangs, so there is partial output when the time runs
    // out. $! is the pid of the sleep, and wait keeps the script itself alive.
    prova::scrivi_script(cartella / "tesseract",
                         "#!/bin/sh\necho parziale\nsleep 300 </dev/null >/dev/null 2>&1 &\n"
                         "echo $! > '" +
                             file_pid.string() + "'\nwait\necho tardi\n");
    VariabileAmbiente programma("VELOCARTA_TESSERACT", (cartella / "tesseract").string());
    const auto tsv = run_tesseract(pagina_bianca(), 300, psm_pagina, std::chrono::seconds(1));
    ASSERT_FALSE(tsv.has_value());
    // The "parziale" already printed is not returned: a reading that runs out of time is an error,
    // whatever came before.
    EXPECT_EQ(tsv.error(), ocr_fallito("tempo massimo superato (1 s)"));

    pid_t nipote = 0;
    // If the file is missing or empty, nipote stays 0 and the next check ends the test. That
    // matters because kill with pid 0 would signal the test's own process group.
    std::ifstream(file_pid) >> nipote;
    ASSERT_GT(nipote, 0) << "the script did not start its sleep";
    // The sleep may take a moment to disappear after the kill, so it is polled. The 30 seconds are
    // far below its 300, so it cannot pass the check by ending on its own.
    const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (sleep_in_corso(nipote) && std::chrono::steady_clock::now() < scadenza)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // One last look decides both the cleanup and the verdict, so the test's own kill cannot turn a
    // failure into a pass.
    const bool vivo = sleep_in_corso(nipote);
    if (vivo) ::kill(nipote, SIGKILL);  // leave nothing running behind the test
    EXPECT_FALSE(vivo) << "the script's own child outlived the kill";
}

TEST(RunTesseract, ArgomentiEAmbienteDelFiglio) {
    fixture::CartellaTemporanea cartella;
    // printf repeats its format for each argument, so the bars show where one argument ends and
    // the next begins.
    prova::scrivi_script(cartella / "tesseract",
                         "#!/bin/sh\nprintf '%s|' \"$@\"\nprintf 'OMP=%s' \"$OMP_THREAD_LIMIT\"\n");
    VariabileAmbiente programma("VELOCARTA_TESSERACT", (cartella / "tesseract").string());
    VariabileAmbiente dati("VELOCARTA_TESSDATA", "/dati; rm -rf x");
    VariabileAmbiente omp("OMP_THREAD_LIMIT", "8");
    // The folder with spaces and a semicolon arrives as one argument, which shows that no shell
    // splits or runs it. OMP_THREAD_LIMIT is 1 in the child although 8 is set here.
    EXPECT_EQ(
        run_tesseract(pagina_bianca(), 600, psm_rilettura),
        "stdin|stdout|-l|deu+fra+ita|--oem|1|--psm|11|--dpi|600|--tessdata-dir|/dati; rm -rf x|-c|"
        "tessedit_create_tsv=1|tsv|OMP=1");
}

TEST(TesseractAvviato, LeggeLImmagineDataDopoELAvviatoNonUsatoSiChiude) {
    fixture::CartellaTemporanea cartella;
    const auto ricevuta = cartella / "ricevuta";
    prova::scrivi_script(cartella / "tesseract",
                         "#!/bin/sh\ncat > '" + ricevuta.string() + "'\nprintf 'level\\n'\n");
    VariabileAmbiente programma("VELOCARTA_TESSERACT", (cartella / "tesseract").string());
    TesseractAvviato avviato(600, psm_rilettura);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the image comes later
    // A complete 1 x 1 PGM whose only pixel is a zero byte. The file is compared through
    // iterators, so a transfer cut at the zero would show.
    const std::vector<std::uint8_t> immagine{'P',  '5', '\n', '1', ' ',  '1',
                                             '\n', '2', '5',  '5', '\n', 0};
    EXPECT_EQ(avviato.leggi(immagine), "level\n");
    std::ifstream file(ricevuta, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}),
              std::string(immagine.begin(), immagine.end()));
    EXPECT_FALSE(avviato.leggi(immagine).has_value()) << "a process reads one image";
    // One never given an image waits on its input for ever: dropping it must end it.
    { const TesseractAvviato non_usato(600, psm_rilettura); }
}

TEST(ProcessoFiglio, TubiChiusiAllExec) {
    int errore = 0;
    // The name without a path is looked up in the search path, and errore receives the reason if
    // the start fails.
    auto figlio = avvia_processo({"true"}, ambiente_con("X", "1"), errore);
    ASSERT_TRUE(figlio.has_value()) << errore;
    // These are our ends of the child's pipes. Without close-on-exec another child could inherit
    // them, and a copied write end would keep the first from seeing the end of its input.
    for (const int fd : {figlio->ingresso.fd(), figlio->uscita.fd(), figlio->errore.fd()}) {
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << fd;
    }
    int stato = 0;
    // The child was started without the runner, so the test collects it here and leaves no zombie.
    waitpid(figlio->pid, &stato, 0);
}

// The stand-in for a misbehaving Tesseract: a flood of rows is read whole up to the limit, and
// an answer past it stops the child at once instead of filling memory.
TEST(RunTesseract, RispostaOltreIlLimite) {
    VariabileAmbiente programma("VELOCARTA_TESSERACT", VELOCARTA_TESSERACT_FINTO);
    {
        // Going by 2.7 GB for 50 million rows, a row takes about 54 bytes, so 100000 rows are some
        // 5.4 MB and fit under the 16 MiB limit. The extra line in the count is the header.
        VariabileAmbiente righe("TESSERACT_FINTO_RIGHE", "100000");
        const auto tsv = run_tesseract(pagina_bianca(), 300, psm_pagina);
        ASSERT_TRUE(tsv.has_value()) << messaggio(tsv.error());
        EXPECT_EQ(std::count(tsv->begin(), tsv->end(), '\n'), 100001);
    }
    // Some 2.7 GB if it were read to the end.
    VariabileAmbiente righe("TESSERACT_FINTO_RIGHE", "50000000");
    // Past the limit the rows already read are not returned: a cut table would look like a
    // complete one.
    EXPECT_EQ(run_tesseract(pagina_bianca(), 300, psm_pagina),
              std::unexpected(ocr_fallito("uscita troppo grande (oltre 16 MiB)")));
}

// The child holds its three standard streams and nothing else of ours, not even a descriptor
// this process opened without close-on-exec.
TEST(ProcessoFiglio, EreditaSoloITreFlussi) {
    // Opened without O_CLOEXEC, this descriptor would pass through exec by default, and it stays
    // open for the whole reading.
    const sistema::Descrittore aperto(::open("/dev/null", O_RDONLY));
    ASSERT_TRUE(aperto.aperto());
    VariabileAmbiente programma("VELOCARTA_TESSERACT", VELOCARTA_TESSERACT_FINTO);
    VariabileAmbiente descrittori("TESSERACT_FINTO_DESCRITTORI", "1");
    // An inherited descriptor would appear as a fourth line.
    EXPECT_EQ(run_tesseract(pagina_bianca(), 300, psm_pagina), std::string("0\n1\n2\n"));
}

TEST(ProcessoFiglio, SenzaArgomentiNonSiAvviaNulla) {
    // With no arguments there is no program name, so the call is refused and the reason comes back
    // as an errno value.
    int errore = 0;
    EXPECT_FALSE(avvia_processo({}, ambiente_con("X", "1"), errore).has_value());
    EXPECT_EQ(errore, EINVAL);
}

TEST(LingueMancanti, DalTestoDErrore) {
    struct Caso {
        std::string_view errore;
        std::vector<std::string> lingue;
        std::string_view perche;
    };
    // A code is taken from the quotes after the loading marker, or from the file name after the
    // opening marker, without its folder and the .traineddata suffix. Codes keep the order in
    // which they are first mentioned.
    const Caso casi[] = {
        {"Error opening data file /x/tessdata/ita.traineddata\nFailed loading language 'ita'\n",
         {"ita"},
         "both markers name one language once"},
        {"Failed loading language 'fra'\r\nFailed loading language 'ita'\n",
         {"fra", "ita"},
         "order of mention"},
        {"Error opening data file C:\\t\\deu.traineddata\n", {"deu"}, "backslash paths"},
        {"Error opening data file deu\n",
         {"Error opening data file deu"},
         "no path and no suffix: the whole line"},
        {"Failed loading language 'x Failed loading language 'y'\n",
         {"x "},
         "a second marker ends the code"},
        {"Failed loading language ''\nTesseract couldn't load any languages!\n",
         {},
         "empty codes are dropped"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(lingue_mancanti(caso.errore), caso.lingue) << caso.perche;
}

TEST(ScegliTesseract, CandidatiAccantoAlProgramma) {
    fixture::CartellaTemporanea cartella;
    const auto bin = cartella / "bin";
    // bin/tesseract is a folder, and the candidate is the file of the same name inside it, so an
    // empty folder must not be chosen.
    std::filesystem::create_directories(bin / "tesseract");
    std::filesystem::create_directories(cartella / "share/velocarta/tesseract");
    AmbienteTesseract ambiente{std::nullopt, std::nullopt, bin};

    EXPECT_EQ(scegli_tesseract(ambiente).eseguibile, "tesseract") << "no candidate: the bare name";
    EXPECT_EQ(scegli_tesseract(ambiente).tessdata, std::nullopt) << "the bare name has no folder";

    // Being there is enough for a candidate: an empty file is chosen, and whether it can run shows
    // at the start of the process.
    fixture::scrivi_file(cartella / "share/velocarta/tesseract/tesseract", "");
    EXPECT_EQ(scegli_tesseract(ambiente).eseguibile,
              (bin / "../share/velocarta/tesseract/tesseract").string())
        << "the second candidate, not normalised";

    // Both candidates now exist, so the result shows their order: the folder beside the program
    // comes before the shared one.
    fixture::scrivi_file(bin / "tesseract/tesseract", "");
    fixture::scrivi_file(bin / "tesseract/tessdata", "");
    EXPECT_EQ(scegli_tesseract(ambiente).eseguibile, (bin / "tesseract/tesseract").string())
        << "the first wins";
    EXPECT_EQ(scegli_tesseract(ambiente).tessdata, std::nullopt)
        << "a plain file named tessdata is no folder";

    std::filesystem::remove(bin / "tesseract/tessdata");
    std::filesystem::create_directory(bin / "tesseract/tessdata");
    // The data folder is looked for beside the chosen executable, and it counts once it is a real
    // directory.
    EXPECT_EQ(scegli_tesseract(ambiente).tessdata, (bin / "tesseract/tessdata").string());

    // Candidates exist on disk at this point, yet the values from the variables win for both the
    // program and the data.
    ambiente.eseguibile = "";
    ambiente.tessdata = "/non/testata";
    EXPECT_EQ(scegli_tesseract(ambiente).eseguibile, "")
        << "the variable is used untested, even empty";
    EXPECT_EQ(scegli_tesseract(ambiente).tessdata, "/non/testata");
}

}  // namespace
}  // namespace velocarta::ocr

namespace velocarta::ocr {
namespace {

// Readings on several threads at once each get their own child, pipes and answer.
TEST(RunTesseract, LettureContemporanee) {
    prova::VariabileAmbiente programma("VELOCARTA_TESSERACT", std::nullopt);
    prova::VariabileAmbiente dati("VELOCARTA_TESSDATA", std::nullopt);
    const auto immagine = prova::ImmagineDisegnata(200, 100).pgm();
    // Sized in advance, so the references handed to the threads stay valid and each thread writes
    // an element of its own.
    std::vector<std::expected<std::string, ErroreOcr>> esiti(3);
    {
        // Leaving the block joins the threads, so the results are complete before the checks read
        // them.
        std::vector<std::jthread> fili;
        for (auto& esito : esiti) {
            fili.emplace_back(
                [&immagine, &esito] { esito = run_tesseract(immagine, 300, psm_pagina); });
        }
    }
    for (const auto& esito : esiti) {
        ASSERT_TRUE(esito.has_value()) << messaggio(esito.error());
        EXPECT_TRUE(esito->starts_with("level\t"));
    }
}

}  // namespace
}  // namespace velocarta::ocr
