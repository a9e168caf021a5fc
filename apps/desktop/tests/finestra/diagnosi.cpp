/*
 * Builds the text that a failed wait leaves behind, from the state of the X display and from a
 * program's error output. The display report reads the focus and the window list first, then takes
 * the picture, and only then reads the dialogs' entries, because that last reading moves the
 * keyboard and selects text. The error output is filtered line by line, and only its tail is kept.
 */
#include "finestra/diagnosi.hpp"

#include <atomic>
#include <cctype>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "finestra/dialogo_gtk.hpp"
#include "finestra/finestra_x11.hpp"

namespace velocarta::prova {
namespace {

// The command trace's heartbeat, five lines a second that say nothing of a step.
constexpr std::string_view BATTITO = "battito del thread della UI";

// Letters, digits and dots, with a dash for each run of anything else; at most `massimo`.
std::string per_nome_di_file(const std::string& testo, std::size_t massimo) {
    std::string nome;
    // The bytes are taken as unsigned because std::isalnum is undefined for negative values other
    // than EOF. A leading run of other characters leaves no dash, so "Ctrl+L" gives "Ctrl-L" and
    // "/tmp/x" gives "tmp-x".
    for (const unsigned char c : testo) {
        if (nome.size() >= massimo) break;
        if (std::isalnum(c) != 0 || c == '.') {
            nome += static_cast<char>(c);
        } else if (!nome.empty() && nome.back() != '-') {
            nome += '-';
        }
    }
    while (!nome.empty() && nome.back() == '-') nome.pop_back();
    return nome;
}

// Named after the running test and the step, numbered so a second failure keeps the first's.
std::filesystem::path percorso_foto(const std::string& passo) {
    static std::atomic<int> numero{0};
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // GoogleTest answers null when no test is running, as in code called outside a test body.
    const std::string chi = test != nullptr
                                ? std::string(test->test_suite_name()) + "." + test->name()
                                : std::string("senza-test");
    // The counter is shared by the whole process and raised before use, so the first picture ends
    // in "-1.png" whatever its test or step.
    return cartella_schermate() / fmt::format("scaduto-{}-{}-{}.png", per_nome_di_file(chi, 120),
                                              per_nome_di_file(passo, 48), ++numero);
}

}  // namespace

std::string stato_del_display(const AmbienteFinestra& ambiente, const std::string& passo) {
    const auto& display = ambiente.display();
    const auto focus = finestra_col_focus(display);
    const auto finestre = finestre_mappate(display);
    std::string testo =
        fmt::format("waited for: {}\nwindows mapped on the display {}:\n", passo, display);
    // Dialog ids are only collected here; their entries are read after the picture, which so shows
    // the text and focus as the wait left them.
    std::vector<unsigned long> dialoghi;
    for (const auto& finestra : finestre) {
        testo += fmt::format("  0x{:x} {} {}x{}+{}+{}", finestra.id,
                             finestra.titolo.empty() ? "(no title)" : '"' + finestra.titolo + '"',
                             finestra.larghezza, finestra.altezza, finestra.x, finestra.y);
        if (finestra.dialogo_di != 0) {
            testo += fmt::format(", a dialog of 0x{:x}", finestra.dialogo_di);
            dialoghi.push_back(finestra.id);
        }
        if (finestra.sovrapposta) testo += ", a popup";
        if (finestra.id == focus) testo += ", has the keyboard";
        testo += "\n";
    }
    if (finestre.empty()) testo += "  none\n";
    const auto foto = percorso_foto(passo);
    testo += ambiente.fotografa(foto) ? "picture of the display: " + foto.string() + "\n"
                                      : std::string("no picture of the display could be taken\n");
    for (const auto id : dialoghi) {
        // This gives the keyboard to each dialog in turn, so "has the keyboard" above must rest on
        // the focus read at the start.
        const auto voce = testo_selezionato(ambiente, id);
        testo += fmt::format("the entry with the keyboard in 0x{:x} holds {}\n", id,
                             voce ? '"' + *voce + '"' : std::string("no selectable text"));
    }
    return testo;
}

std::string ultime_righe(const std::string& errori, std::size_t quante) {
    std::deque<std::string> tenute;
    std::istringstream righe(errori);
    for (std::string riga; std::getline(righe, riga);) {
        if (riga.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (riga.find(BATTITO) != std::string::npos) continue;
        if (riga.find("dconf-WARNING") != std::string::npos) continue;
        tenute.push_back(riga);
        // Dropping the oldest line after each addition keeps at most `quante` in memory: with 2,
        // the lines a, blank, b, c leave b and c. With 0 nothing stays and the answer is "none".
        if (tenute.size() > quante) tenute.pop_front();
    }
    std::string testo;
    for (const auto& riga : tenute) testo += "  " + riga + "\n";
    return testo.empty() ? std::string("  none\n") : testo;
}

}  // namespace velocarta::prova
