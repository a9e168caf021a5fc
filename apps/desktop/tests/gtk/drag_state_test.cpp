/*
 * Plays sequences of GTK drag signals through DragState and compares the events that come out. A
 * leave is ambiguous when it arrives, because GTK sends one before a drop too, so it is reported
 * when the loop is next idle and nothing has overtaken it. A drop is reported once its data has
 * come.
 */
#include "gtk/drag_state.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velocarta::gtk {
namespace {

// GTK's signals, in the order it sends them, and the events the program receives.
enum class Segnale { motion, leave, idle, drop, data };

// Stands in for the signal handlers: it keeps the pending idle check and the request for data that
// DragState's answers call for. A drop is written with its paths, as in "drop /x.pdf".
std::vector<std::string> eventi(const std::vector<Segnale>& segnali,
                                const std::vector<std::filesystem::path>& dati = {}) {
    DragState stato;
    std::vector<std::string> ricevuti;
    bool leave_check = false;
    bool chiede_dati = false;
    const auto registra = [&](const std::optional<avvio::DragEvent>& evento) {
        if (!evento) return;
        switch (evento->kind) {
            case avvio::DragKind::enter:
                ricevuti.push_back("enter");
                break;
            case avvio::DragKind::leave:
                ricevuti.push_back("leave");
                break;
            case avvio::DragKind::drop: {
                std::string testo = "drop";
                for (const auto& path : evento->paths) testo += " " + path.string();
                ricevuti.push_back(testo);
                break;
            }
            case avvio::DragKind::over:
                ricevuti.push_back("over");
                break;
        }
    };
    for (const Segnale segnale : segnali) {
        switch (segnale) {
            case Segnale::motion:
                registra(stato.motion());
                break;
            case Segnale::leave:
                // leave() stands first so that it is called even when a check is already pending;
                // the other way round, || would skip it.
                leave_check = stato.leave() || leave_check;
                break;
            case Segnale::idle:
                if (leave_check) registra(stato.leave_settled());
                leave_check = false;
                break;
            case Segnale::drop:
                chiede_dati = stato.drop();
                break;
            case Segnale::data:
                if (chiede_dati) registra(stato.dropped(dati));
                break;
        }
    }
    return ricevuti;
}

using S = Segnale;

TEST(DragState, DragOverAndAwayEntersOnceAndLeaves) {
    EXPECT_EQ(eventi({S::motion, S::motion, S::motion, S::leave, S::idle}),
              (std::vector<std::string>{"enter", "leave"}));
}

TEST(DragState, TheLeaveBeforeADropIsNoLeave) {
    // GTK sends leave, then drop, in one turn of the loop; the page only hears of the drop.
    EXPECT_EQ(
        eventi({S::motion, S::leave, S::drop, S::idle, S::data}, {"/a/uno.pdf", "/a/due.pdf"}),
        (std::vector<std::string>{"enter", "drop /a/uno.pdf /a/due.pdf"}));
}

// The second motion cancels the first leave, so the first idle reports nothing; the second leave
// has no motion after it and goes out.
TEST(DragState, ComingBackBeforeTheLeaveSettlesStaysInside) {
    EXPECT_EQ(eventi({S::motion, S::leave, S::motion, S::idle, S::leave, S::idle}),
              (std::vector<std::string>{"enter", "leave"}));
}

TEST(DragState, UnreadableDropDataIsAnEmptyDrop) {
    EXPECT_EQ(eventi({S::motion, S::leave, S::drop, S::data}),
              (std::vector<std::string>{"enter", "drop"}));
}

// The drop must reset the state, or the next motion would pass as part of the old drag and give no
// "enter".
TEST(DragState, ASecondDragAfterADropEntersAgain) {
    EXPECT_EQ(
        eventi({S::motion, S::leave, S::drop, S::data, S::motion, S::leave, S::idle}, {"/x.pdf"}),
        (std::vector<std::string>{"enter", "drop /x.pdf", "enter", "leave"}));
}

}  // namespace
}  // namespace velocarta::gtk
