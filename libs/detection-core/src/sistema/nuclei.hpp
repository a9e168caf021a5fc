#pragma once
// How many cores this process can run on: the online processors, fewer when the process is
// held to a set of them (taskset, a container's cpuset). The page loops and the Tesseract bound
// are sized from it.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

namespace velocarta::sistema {

// At least 1, also when the count cannot be read.
inline std::size_t nuclei_in_linea() {
    const long in_linea = ::sysconf(_SC_NPROCESSORS_ONLN);
    std::size_t nuclei = in_linea > 0 ? static_cast<std::size_t>(in_linea) : 1;
    cpu_set_t insieme;
    CPU_ZERO(&insieme);
    if (::sched_getaffinity(0, sizeof insieme, &insieme) == 0) {
        const int permessi = CPU_COUNT(&insieme);
        if (permessi > 0) nuclei = std::min(nuclei, static_cast<std::size_t>(permessi));
    }
    return std::max<std::size_t>(nuclei, 1);
}

}  // namespace velocarta::sistema
