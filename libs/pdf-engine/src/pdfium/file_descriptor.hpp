/*
 * Owns one POSIX descriptor; a move hands the number over and leaves -1, the empty state that
 * reset skips, so two owners never close the same one.
 */
#pragma once
// An owned file descriptor, closed when the owner goes.
#include <unistd.h>

#include <utility>

namespace velocarta::pdf {

class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        // Without this test a self-move would close the descriptor and keep -1.
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    // Descriptor 0 is valid, so only negative numbers count as empty.
    explicit operator bool() const { return fd_ >= 0; }
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

}  // namespace velocarta::pdf
