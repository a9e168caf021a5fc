#pragma once
// A child process of a window test: started in a process group of its own with the environment
// the test gives, its standard output and error collected line by line. Ending the object ends
// the group (a program with its web processes, a server), so no test leaves anything running.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace velocarta::prova {

using namespace std::chrono_literals;

// Generous: the machine may be loaded by other builds; a deadline only turns a hang into a
// failure.
inline constexpr std::chrono::milliseconds ATTESA = 60s;

// For the longest steps: a document's analysis with its OCR, or a page read by Tesseract. One
// page's analysis took 88 s with the machine at a load of 87 on 15 cores; this leaves room for a
// heavier load still.
inline constexpr std::chrono::milliseconds ATTESA_LUNGA = 300s;

class Processo {
  public:
    // `ambiente` is the whole environment, "NAME=value" each.
    Processo(const std::vector<std::string>& argomenti, const std::vector<std::string>& ambiente);
    ~Processo();
    Processo(const Processo&) = delete;
    Processo& operator=(const Processo&) = delete;

    pid_t pid() const { return pid_; }

    // The first line of standard output for which `cerca` holds, waiting until `attesa`; none
    // when the process ended or the time ran out first.
    std::optional<std::string> riga(const std::function<bool(const std::string&)>& cerca,
                                    std::chrono::milliseconds attesa = ATTESA);
    // The first line that begins with `inizio`.
    std::optional<std::string> riga_che_inizia(const std::string& inizio,
                                               std::chrono::milliseconds attesa = ATTESA);
    // The exit code, waiting until `attesa`; none when it is still running then (or it was
    // ended by a signal: -signal). Once it is known, what the process wrote is read whole,
    // within the same `attesa`.
    std::optional<int> fine(std::chrono::milliseconds attesa = ATTESA);

    // Whether standard error holds `testo`, waiting until `attesa` for it.
    bool errori_contengono(const std::string& testo, std::chrono::milliseconds attesa = ATTESA);

    std::vector<std::string> righe() const;
    std::string errori() const;

  private:
    void leggi(int fd, bool uscita);

    pid_t pid_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable cambiato_;
    std::vector<std::string> righe_;
    std::string parziale_;
    std::string errori_;
    bool uscita_chiusa_ = false;
    bool errori_chiusi_ = false;
    std::optional<int> codice_;
    std::thread lettore_uscita_;
    std::thread lettore_errori_;
};

// From now on each child's process group is announced on `fd` as it starts ("+group") and once it
// has been reaped ("-group"), for a watcher that ends what is left if the test dies (-1: to no
// one). Returns the descriptor announced to before.
int affida_gruppi(int fd);

// The current environment with `sostituzioni` ("NAME=value") put in place of, or beside, what
// it holds; of two values for one name, the later one.
std::vector<std::string> ambiente_con(const std::vector<std::string>& sostituzioni);

}  // namespace velocarta::prova
