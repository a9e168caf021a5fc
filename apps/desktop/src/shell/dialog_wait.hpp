#pragma once
// A command's task asking the main thread for a dialog and waiting for its answer. The worker
// holds no lock while it waits; the dialog may stay open for as long as the user likes.
#include <functional>

#include "shell/shell.hpp"

namespace velocarta::shell {

// Runs `show` on the main thread with a call-back that hands the dialog's answer back to the
// calling thread, and waits for it. When the main thread no longer takes work, or the shell
// drops the call-back without calling it, the answer is "cancelled".
DialogAnswer ask_dialog(Shell& shell, std::function<void(Shell&, DialogCallback)> show);

}  // namespace velocarta::shell
