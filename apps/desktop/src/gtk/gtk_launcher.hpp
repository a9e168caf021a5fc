#pragma once
// The desktop shell on GTK 3 and WebKitGTK: one GtkApplication, "ch.velocarta.desktop", which
// is single-instance over the session bus. A second launch hands its command line to the first
// (start-up's second-instance hook gets it on a worker thread) and ends with exit code 0; files
// the desktop asks the application to open arrive as the "opened" run event.
//
// The automation switch "--automazione" makes the program drivable by WebKitWebDriver for
// end-to-end tests: a non-unique instance whose web context allows automation and whose view is
// the one the automation session drives.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avvio/shell_hooks.hpp"
#include "gtk/shell_context.hpp"

namespace velocarta::gtk {

inline constexpr std::string_view AUTOMATION_SWITCH = "--automazione";

class GtkLauncher final : public avvio::ShellLauncher {
  public:
    // The process's arguments, the program path first.
    explicit GtkLauncher(std::vector<std::string> arguments);

    std::expected<void, std::string> build_context() override;
    std::expected<int, std::string> run(avvio::ShellHooks hooks) override;

  private:
    std::vector<std::string> arguments_;
    // The folder the launcher named for Mesa's shader cache, made when the window runs.
    std::optional<std::filesystem::path> driver_cache_;
    std::optional<ShellContext> context_;
};

}  // namespace velocarta::gtk
