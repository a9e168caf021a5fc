// Documents built to hurt the analysis, analysed by velocarta-analizza in a process of its own: a
// tiny file with a huge page or a content stream that inflates to a gigabyte must end, within a
// memory limit, with its findings or a clear message; and a killed analysis leaves no Tesseract
// behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/documenti_analisi.hpp"
#include "support/pdf_fixture.hpp"

extern char** environ;

namespace velocarta::analysis {
namespace {

using Orologio = std::chrono::steady_clock;

// This process's environment with the user's folders in `casa` and the variables given.
std::vector<std::string> ambiente(const std::filesystem::path& casa,
                                  const std::vector<std::string>& aggiunte) {
    std::vector<std::string> voci;
    for (char** voce = environ; *voce != nullptr; ++voce) {
        const std::string_view testo(*voce);
        bool sostituita = testo.starts_with("VELOCARTA_TESSERACT=");
        for (const char* nome : {"HOME=", "TMPDIR=", "XDG_CACHE_HOME=", "XDG_CONFIG_HOME="})
            sostituita = sostituita || testo.starts_with(nome);
        if (!sostituita) voci.emplace_back(testo);
    }
    for (const char* nome : {"HOME=", "TMPDIR=", "XDG_CACHE_HOME=", "XDG_CONFIG_HOME="})
        voci.push_back(nome + casa.string());
    voci.insert(voci.end(), aggiunte.begin(), aggiunte.end());
    return voci;
}

std::vector<char*> vettore_c(std::vector<std::string>& testi) {
    std::vector<char*> vettore;
    for (auto& testo : testi) vettore.push_back(testo.data());
    vettore.push_back(nullptr);
    return vettore;
}

// velocarta-analizza on `pdf`, its standard output and error into one pipe (or nowhere), its
// address space limited to `limite` bytes when given.
pid_t avvia_analisi(const std::filesystem::path& pdf, std::vector<std::string> variabili,
                    std::optional<rlim_t> limite, int uscita) {
    std::vector<std::string> argomenti{VELOCARTA_ANALIZZA, pdf.string()};
    auto argv = vettore_c(argomenti);
    auto envp = vettore_c(variabili);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int destinazione = uscita >= 0 ? uscita : ::open("/dev/null", O_WRONLY);
        ::dup2(destinazione, STDOUT_FILENO);
        ::dup2(destinazione, STDERR_FILENO);
        if (limite) {
            const rlimit r{*limite, *limite};
            if (::setrlimit(RLIMIT_AS, &r) != 0) ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

struct Esito {
    int stato = -1;  // the wait status
    std::string uscita;
};

// Runs the analysis to its end, within a generous deadline that fails the test rather than
// hanging it.
Esito analizza_con_limite(const std::filesystem::path& pdf, const std::filesystem::path& casa,
                          std::optional<rlim_t> limite) {
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) return {};
    const pid_t pid = avvia_analisi(
        pdf, ambiente(casa, {std::string("VELOCARTA_TESSERACT=") + VELOCARTA_TESSERACT_FINTO}),
        limite, tubo[1]);
    ::close(tubo[1]);
    Esito esito;
    const auto scadenza = Orologio::now() + std::chrono::seconds(120);
    pollfd attesa{tubo[0], POLLIN, 0};
    while (Orologio::now() < scadenza) {
        if (::poll(&attesa, 1, 1000) <= 0) continue;
        char blocco[4096];
        const ssize_t letti = ::read(tubo[0], blocco, sizeof blocco);
        if (letti <= 0) break;
        esito.uscita.append(blocco, static_cast<std::size_t>(letti));
    }
    ::close(tubo[0]);
    if (Orologio::now() >= scadenza) {
        ADD_FAILURE() << "the analysis of " << pdf << " did not end within two minutes";
        ::kill(pid, SIGKILL);
    }
    ::waitpid(pid, &esito.stato, 0);
    return esito;
}

std::string un_gigabyte_di_contenuto() {
    return fixture::flate_riempito("BT /F1 12 Tf 72 700 Td (Herr Hans Muster) Tj ET\n",
                                   std::uint64_t{1} << 30);
}

std::string pagine_con_contenuto(const std::string& flate, int pagine) {
    auto costruttore = prova::costruttore_documento();
    const int flusso =
        costruttore.aggiungi("<< /Filter /FlateDecode /Length " + std::to_string(flate.size()) +
                             " >>\nstream\n" + flate + "\nendstream");
    std::string figli;
    for (int i = 0; i < pagine; ++i) {
        const int pagina = costruttore.aggiungi(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 << "
            "/Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> /Contents " +
            std::to_string(flusso) + " 0 R >>");
        figli += std::to_string(pagina) + " 0 R ";
    }
    costruttore.imposta(1, "<< /Type /Catalog /Pages 2 0 R >>");
    costruttore.imposta(
        2, "<< /Type /Pages /Kids [" + figli + "] /Count " + std::to_string(pagine) + " >>");
    return costruttore.costruisci(1);
}

// Files of a few hundred bytes or one megabyte that took gigabytes: a page 14,400 points square
// (rendered for OCR at 72 dpi it had 207 million pixels) is read from its text layer, and a
// content stream that inflates to a gigabyte fails its pages with a message, measured once
// however many pages share it. The address space of the analysis is limited to 1 GiB; the
// sanitizer reserves more address space than that on its own, so there the same outcomes are
// checked without the limit.
TEST(DocumentiOstili, FileMinuscoliEntroUnGigabyte) {
#if defined(__SANITIZE_ADDRESS__)
    const std::optional<rlim_t> limite;
#else
    const std::optional<rlim_t> limite = rlim_t{1} << 30;
#endif
    const fixture::CartellaTemporanea cartella;
    fixture::PaginaFixture enorme{.larghezza = 14400,
                                  .altezza = 14400,
                                  .contenuto = prova::contenuto({{72, 700, "Herr Hans Muster"}})};
    fixture::scrivi_file(cartella / "enorme.pdf", fixture::pdf_semplice({enorme}));
    const auto gigabyte = un_gigabyte_di_contenuto();
    fixture::scrivi_file(cartella / "bomba.pdf", pagine_con_contenuto(gigabyte, 1));
    fixture::scrivi_file(cartella / "bomba20.pdf", pagine_con_contenuto(gigabyte, 20));

    const std::string troppo =
        "rilevazione: errore PDFium: pagina 1 non caricata: contenuto della pagina oltre 128 MiB "
        "una volta decompresso\n";
    struct Caso {
        const char* file;
        int uscita;
        std::string atteso;
        const char* perche;
    };
    const Caso casi[] = {
        {"enorme.pdf", 0, "1\tnome_persona\t", "the text layer's findings"},
        {"bomba.pdf", 1, troppo, "every page failed: the first page's error"},
        {"bomba20.pdf", 1, troppo, "twenty pages share the stream"},
    };
    for (const auto& caso : casi) {
        const auto esito = analizza_con_limite(cartella / caso.file, cartella.percorso(), limite);
        ASSERT_TRUE(WIFEXITED(esito.stato)) << caso.file << ": " << esito.uscita;
        EXPECT_EQ(WEXITSTATUS(esito.stato), caso.uscita) << caso.perche << "\n" << esito.uscita;
        EXPECT_NE(esito.uscita.find(caso.atteso), std::string::npos) << caso.perche << "\n"
                                                                     << esito.uscita;
    }
}

// A process as /proc tells it: its parent, its name and the processor time it has used.
struct Processo {
    pid_t genitore = 0;
    std::string nome;
    char stato = 0;
    double secondi = 0;
};

std::optional<Processo> processo(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string riga;
    if (!std::getline(stat, riga)) return std::nullopt;
    // pid (comm) state ppid ...: the name may hold blanks, so the fields are read after its
    // last ")"; utime and stime are fields 14 and 15.
    const auto aperta = riga.find('(');
    const auto chiusa = riga.rfind(')');
    if (aperta == std::string::npos || chiusa == std::string::npos) return std::nullopt;
    Processo p;
    p.nome = riga.substr(aperta + 1, chiusa - aperta - 1);
    unsigned long utente = 0;
    unsigned long sistema = 0;
    if (std::sscanf(riga.c_str() + chiusa + 1, " %c %d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu",
                    &p.stato, &p.genitore, &utente, &sistema) != 4) {
        return std::nullopt;
    }
    p.secondi = static_cast<double>(utente + sistema) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    return p;
}

// The Tesseract processes whose parent is `padre`.
std::set<pid_t> figli_tesseract(pid_t padre) {
    std::set<pid_t> figli;
    std::error_code errore;
    for (const auto& voce : std::filesystem::directory_iterator("/proc", errore)) {
        const std::string nome = voce.path().filename().string();
        if (nome.empty() || nome.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto pid = static_cast<pid_t>(std::stoi(nome));
        const auto p = processo(pid);
        if (p && p->genitore == padre && p->nome == "tesseract") figli.insert(pid);
    }
    return figli;
}

// Gone, or dead and waiting to be reaped by whoever adopted it.
bool finito(pid_t pid) {
    const auto p = processo(pid);
    return !p || p->stato == 'Z' || p->stato == 'X';
}

// The analysis ended by SIGTERM, as `timeout` ends it, while the real Tesseract reads a scanned
// page of small print that takes it some twenty seconds: its children die with it instead of
// running on, adopted by init. The kill comes once a child has worked three seconds, past loading
// its data and reading the whole image.
TEST(DocumentiOstili, NessunTesseractSopravviveAllAnalisi) {
    const fixture::CartellaTemporanea cartella;
    auto costruttore = prova::costruttore_documento();
    std::vector<prova::Riga> righe;
    for (int i = 0; i < 110; ++i) {
        righe.push_back({30, 815 - 7.3 * i,
                         "Der Beschwerdefuehrer Hans Muster, wohnhaft an der Bahnhofstrasse 12 in "
                         "8001 Zuerich, beantragt die Aufhebung der Verfuegung vom 3. April 2024.",
                         6.5});
    }
    auto pagina = prova::pagina_scansionata(costruttore, righe);
    fixture::scrivi_file(cartella / "scansione.pdf",
                         fixture::pdf_semplice({pagina}, "", std::move(costruttore)));

    const pid_t analisi = avvia_analisi(cartella / "scansione.pdf",
                                        ambiente(cartella.percorso(), {}), std::nullopt, -1);
    ASSERT_GT(analisi, 0);
    std::set<pid_t> figli;
    bool al_lavoro = false;
    const auto scadenza = Orologio::now() + std::chrono::seconds(60);
    while (!al_lavoro && Orologio::now() < scadenza) {
        for (const pid_t figlio : figli_tesseract(analisi)) {
            figli.insert(figlio);
            const auto p = processo(figlio);
            al_lavoro = al_lavoro || (p && p->secondi >= 3.0);
        }
        if (!al_lavoro) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(analisi, SIGTERM);
    int stato = 0;
    ::waitpid(analisi, &stato, 0);
    ASSERT_TRUE(al_lavoro) << "no Tesseract worked three seconds within a minute";
    EXPECT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGTERM);

    // An orphan would go on reading the page for many more seconds of processor time; a child
    // killed with the program does no more work. Measured in its own processor time, so a
    // loaded machine changes nothing.
    const auto fine = Orologio::now() + std::chrono::seconds(60);
    for (const pid_t figlio : figli) {
        const auto all_uccisione = processo(figlio);
        const double prima = all_uccisione ? all_uccisione->secondi : 0;
        for (;;) {
            const auto p = processo(figlio);
            if (finito(figlio) || !p || p->secondi - prima >= 5.0 || Orologio::now() >= fine) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(finito(figlio)) << "Tesseract " << figlio << " outlived the analysis";
    }
}

}  // namespace
}  // namespace velocarta::analysis
