#pragma once
// CodaApertura: the file handed over by the system or by a second launch, waiting for the page
// to open it. One slot, not a list: a newer hand-over replaces a path not yet opened.
#include <filesystem>
#include <mutex>
#include <optional>

namespace velocarta::runtime {

struct CodaApertura {
    std::mutex mutex;
    std::optional<std::filesystem::path> path;
};

// Whether a path waits; it stays in the queue for the opening to take.
bool apertura_sistema_in_attesa(CodaApertura& coda);

}  // namespace velocarta::runtime
