#pragma once
// What the desktop benchmarks share: a folder of their own under the temporary folder, and the
// peak memory of a piece of work measured in a child process, whose high-water mark holds only
// that work (beside what the parent already held when it forked).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "ingresso/percorsi.hpp"

namespace velocarta::bench {

// "<TMPDIR>/<prefisso><pid>", made at once and removed with everything in it when it goes.
struct CartellaBench {
    explicit CartellaBench(std::string_view prefisso) {
        const char* base = std::getenv("TMPDIR");
        percorso = std::filesystem::path(base != nullptr && *base != '\0' ? base : "/tmp") /
                   (std::string(prefisso) + std::to_string(::getpid()));
        std::filesystem::create_directories(percorso);
    }
    ~CartellaBench() { ingresso::remove_path(percorso); }
    CartellaBench(const CartellaBench&) = delete;
    CartellaBench& operator=(const CartellaBench&) = delete;
    std::filesystem::path percorso;
};

// Runs `lavoro` in a child process and answers the child's peak resident memory in MiB.
template <typename Lavoro>
double picco_in_figlio(Lavoro lavoro) {
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        lavoro();
        std::_Exit(0);
    }
    int stato = 0;
    rusage uso{};
    ::wait4(figlio, &stato, 0, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

}  // namespace velocarta::bench
