#pragma once
// The launcher the program runs until the desktop shell is built: the start-up runs whole
// (states, instance folder, setup step, exit event) without a window, and says so plainly.
#include "avvio/shell_hooks.hpp"

namespace velocarta::avvio {

inline constexpr std::string_view HEADLESS_NOTICE =
    "Velocarta: the application window is not built yet. The program starts, prepares its "
    "instance folder and ends; document review and export are not available from here yet.";

class HeadlessLauncher : public ShellLauncher {
  public:
    std::expected<void, std::string> build_context() override;
    // Prints the notice, runs the setup step and the exit event, and answers exit code 0.
    std::expected<int, std::string> run(ShellHooks hooks) override;
};

}  // namespace velocarta::avvio
