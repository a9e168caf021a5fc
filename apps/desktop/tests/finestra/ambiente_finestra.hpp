#pragma once
// What a window test runs in: a temporary folder of its own as HOME and XDG folders, a private
// X server (Xvfb) and a private session bus (dbus-daemon) that knows no services, so a test
// never meets the user's instance, settings or file manager, nor another test's. Ending the
// object ends the server and the bus and removes the folder; a test process that is killed (as
// ctest kills one past its time limit, or an interrupt ends it) leaves its folder and the
// processes it started to a watcher that ends them and removes the folder.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "finestra/processo.hpp"

namespace velocarta::prova {

class AmbienteFinestra {
  public:
    AmbienteFinestra();
    ~AmbienteFinestra();
    AmbienteFinestra(const AmbienteFinestra&) = delete;
    AmbienteFinestra& operator=(const AmbienteFinestra&) = delete;

    const std::filesystem::path& cartella() const { return cartella_; }
    const std::string& display() const { return display_; }
    const std::string& indirizzo_bus() const { return bus_; }

    // The environment of a program the test starts: the current one with the test's folders,
    // display and bus, plus `altro` ("NAME=value").
    std::vector<std::string> ambiente(const std::vector<std::string>& altro = {}) const;

    // A picture of the whole X display, as a PNG at `png` (xwd, then ImageMagick's convert):
    // what the server shows, whatever the web view's own capture makes of it.
    bool fotografa(const std::filesystem::path& png) const;

    // Starts the window bench (velocarta-banco-finestra) with `argomenti` after its path.
    std::unique_ptr<Processo> banco(const std::vector<std::string>& argomenti = {},
                                    const std::vector<std::string>& altro = {}) const;

  private:
    std::filesystem::path cartella_;
    // The write end of the pipe a watcher outside the test's processes reads: when the test
    // process ends, however it ends, the watcher ends the process groups the test left running
    // and removes the folder.
    int guardia_ = -1;
    int guardia_prima_ = -1;  // the pipe the processes were told to before this one
    std::unique_ptr<Processo> xvfb_;
    std::unique_ptr<Processo> dbus_;
    std::string display_;
    std::string bus_;
};

// The bench's path, next to the test executable.
std::filesystem::path percorso_banco();

// Where the pictures of the window are kept for a person to look at: "schermate" next to the
// test executable, made when missing.
std::filesystem::path cartella_schermate();

}  // namespace velocarta::prova
