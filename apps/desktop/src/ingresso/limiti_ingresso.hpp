#pragma once
// LimitiIngresso: the bounds an intake job keeps to while it reads hostile input. The values are
// fixed for the program; tests pass smaller ones to reach a bound cheaply.
#include <cstdint>

namespace velocarta::ingresso {

struct LimitiIngresso {
    // All bytes read out of archive entries in one job.
    std::uint64_t byte_estratti = std::uint64_t{2} << 30;
    // An entry may expand to this many times its compressed size ...
    std::uint64_t rapporto_espansione = 200;
    // ... and always to at least this.
    std::uint64_t minimo_voce = std::uint64_t{1} << 20;
    // Entries of all archives of one job together.
    std::uint64_t voci_archivio = 10'000;
    // Folder entries visited in one job.
    std::uint64_t voci_cartella = 50'000;
    // Folder levels below a given path.
    std::uint32_t profondita_cartella = 32;
    // Archives inside archives, the outermost counted 1.
    std::uint32_t annidamento_archivi = 3;
};

}  // namespace velocarta::ingresso
