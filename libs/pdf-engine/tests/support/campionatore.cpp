/*
 * Samples memory figures from /proc on a thread of its own until told to stop. campiona repeats
 * one look about every 5 ms: it reads this process, picks the children whose command is tesseract
 * and raises the peaks. picchi_ has no lock, so it is read only once the thread has been joined.
 */
#include "support/campionatore.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velocarta::fixture {

namespace {

// Resident memory of a process from its statm (pages), in MiB.
double residente_mib(const std::filesystem::path& processo) {
    // A process that has gone leaves both numbers at 0 and so adds nothing; 25600 resident pages
    // of 4096 bytes give 100 MiB.
    std::ifstream statm(processo / "statm");
    long totale = 0;
    long residente = 0;
    statm >> totale >> residente;
    return static_cast<double>(residente) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// The children of every thread of this process, each thread lists those it started.
std::vector<std::string> figli() {
    std::vector<std::string> pid;
    std::error_code errore;
    for (const auto& filo : std::filesystem::directory_iterator("/proc/self/task", errore)) {
        std::ifstream elenco(filo.path() / "children");
        for (std::string numero; elenco >> numero;) pid.push_back(numero);
    }
    return pid;
}

// A process's own peak of resident memory (VmHWM), in MiB; 0 once it has gone.
double picco_mib(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    for (std::string riga; std::getline(status, riga);) {
        if (riga.rfind("VmHWM:", 0) == 0) return std::stod(riga.substr(6)) / 1024;
    }
    return 0;
}

std::string comando(const std::string& pid) {
    std::ifstream comm("/proc/" + pid + "/comm");
    std::string nome;
    std::getline(comm, nome);
    return nome;
}

}  // namespace

Campionatore::Campionatore() : filo_([this] { campiona(); }) {}

Campionatore::~Campionatore() {
    // The jthread's destructor joins, but campiona looks only at fine_, so without this the join
    // would wait for ever.
    fine_ = true;
}

Picchi Campionatore::ferma() {
    fine_ = true;
    if (filo_.joinable()) filo_.join();
    return picchi_;
}

void Campionatore::campiona() {
    while (!fine_) {
        const double processo = residente_mib("/proc/self");
        picchi_.processo_mib = std::max(picchi_.processo_mib, processo);
        std::size_t quanti = 0;
        double memoria = 0;
        double picchi = 0;
        for (const auto& pid : figli()) {
            // A new child bears its parent's name until it starts its program, and one that has
            // gone gives an empty name; neither is counted.
            if (comando(pid) != "tesseract") continue;
            ++quanti;
            memoria += residente_mib("/proc/" + pid);
            picchi += picco_mib(pid);
        }
        picchi_.tesseract_picchi_mib = std::max(picchi_.tesseract_picchi_mib, picchi);
        picchi_.tesseract = std::max(picchi_.tesseract, quanti);
        picchi_.tesseract_mib = std::max(picchi_.tesseract_mib, memoria);
        // Summed within one look: 300 + 100 followed by 200 + 150 gives 400, not the 450 of the
        // separate peaks.
        picchi_.insieme_mib = std::max(picchi_.insieme_mib, processo + memoria);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace velocarta::fixture
