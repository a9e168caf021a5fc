#pragma once
// The identity of a file on its device: what tells two names of one file from two files, and a
// file from another one that took its name meanwhile.
#include <sys/stat.h>

#include <cstdint>

namespace velocarta::sistema {

struct Identita {
    std::uint64_t dispositivo = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const Identita&, const Identita&) = default;
};

inline Identita identita_di(const struct stat& stato) {
    return Identita{static_cast<std::uint64_t>(stato.st_dev),
                    static_cast<std::uint64_t>(stato.st_ino)};
}

}  // namespace velocarta::sistema
