#pragma once
// For benchmarks: while it runs, a thread looks every few milliseconds at this process's resident
// memory and at the Tesseract processes it started, and keeps the peaks: the process's memory,
// the most Tesseract processes at once, the most memory they held together, the most the
// process and its Tesseract processes held together at one look, and the most the Tesseract
// processes alive at one look had each held at its own peak (VmHWM) summed: a bound that no
// short peak between two looks escapes.
#include <atomic>
#include <cstddef>
#include <thread>

namespace velocarta::fixture {

struct Picchi {
    double processo_mib = 0;
    std::size_t tesseract = 0;
    double tesseract_mib = 0;
    double insieme_mib = 0;
    double tesseract_picchi_mib = 0;
};

class Campionatore {
  public:
    Campionatore();
    ~Campionatore();
    Campionatore(const Campionatore&) = delete;
    Campionatore& operator=(const Campionatore&) = delete;

    // Stops the sampling and answers the peaks seen.
    Picchi ferma();

  private:
    void campiona();

    std::atomic<bool> fine_{false};
    Picchi picchi_;
    std::jthread filo_;  // last: started once the rest is in place
};

}  // namespace velocarta::fixture
