#pragma once
// What a window test says when a wait runs out, so that a red run tells where it stopped: the
// step it waited for, the top-level windows of the X display then (the program's window, a
// dialog still mapped with its title and the text of its entry, popups) and which one had the
// keyboard, and a picture of the display kept with the tests' other pictures, named after the
// test and the step.
#include <string>

#include "finestra/ambiente_finestra.hpp"

namespace velocarta::prova {

// Lines describing the display now, the picture's path among them. A dialog's entry is read by
// selecting its text (after the picture is taken), so the dialog is left with its text selected.
std::string stato_del_display(const AmbienteFinestra& ambiente, const std::string& passo);

// The last `quante` lines of a program's standard error that say something: blank lines, the
// trace's heartbeat and the settings store's complaints (the private bus has none) left out.
std::string ultime_righe(const std::string& errori, std::size_t quante = 15);

}  // namespace velocarta::prova
