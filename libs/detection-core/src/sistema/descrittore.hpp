#pragma once
// One owned file descriptor, closed when its owner goes. Shared by the model file reads, the
// engine's file reads, the export's output and the OCR's pipes.
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace velocarta::sistema {

class Descrittore {
  public:
    Descrittore() = default;
    explicit Descrittore(int fd) : fd_(fd) {}
    Descrittore(Descrittore&& altro) noexcept : fd_(std::exchange(altro.fd_, -1)) {}
    Descrittore& operator=(Descrittore&& altro) noexcept {
        if (this != &altro) {
            chiudi();
            fd_ = std::exchange(altro.fd_, -1);
        }
        return *this;
    }
    Descrittore(const Descrittore&) = delete;
    Descrittore& operator=(const Descrittore&) = delete;
    ~Descrittore() { chiudi(); }

    int fd() const { return fd_; }
    bool aperto() const { return fd_ >= 0; }

    // Closes now and answers 0, or the errno of a failed close (a deferred write error shows up
    // here). Linux releases the descriptor even when close fails, so it is never retried, and an
    // interrupted close counts as done.
    int chiudi() noexcept {
        const int fd = std::exchange(fd_, -1);
        if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) return errno;
        return 0;
    }

  private:
    int fd_ = -1;
};

}  // namespace velocarta::sistema
