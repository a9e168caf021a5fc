/*
 * Searches a file on disk for a four-byte marker without loading it as a library.
 * scan_for_v8_marker reads into one reused buffer and feeds each piece to a V8MarkerMatcher, which
 * keeps its progress between calls, until a match, the end of the file or a failed read.
 */
#include "pdfium/v8_marker.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <vector>

#include "pdfium/engine_error.hpp"
#include "sistema/descrittore.hpp"

namespace velocarta::pdf {

bool V8MarkerMatcher::feed(std::span<const std::uint8_t> bytes) {
    if (found_) return true;
    std::uint8_t state = state_;
    // If one call ends in "v8:", state 3 is stored and a ":" opening the next call completes the
    // marker.
    for (const std::uint8_t byte : bytes) {
        if (state == 3 && byte == ':') {
            found_ = true;
            return true;
        }
        // From every state, "v" starts a new candidate; otherwise only the next expected byte
        // advances.
        if (byte == 'v') {
            state = 1;
        } else if ((state == 1 && byte == '8') || (state == 2 && byte == ':')) {
            ++state;
        } else {
            state = 0;
        }
    }
    state_ = state;
    return false;
}

std::expected<V8Scan, std::string> scan_for_v8_marker(const std::filesystem::path& path) {
    sistema::Descrittore file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.aperto())
        return std::unexpected(fmt::format("impossibile ispezionare {}: {}", displayed_path(path),
                                           os_error(errno).text));
    std::vector<std::uint8_t> chunk(V8_SCAN_CHUNK);
    V8MarkerMatcher matcher;
    for (;;) {
        // One read call per chunk; an interrupted read ends the scan like any other failure.
        const ssize_t read_bytes = ::read(file.fd(), chunk.data(), chunk.size());
        if (read_bytes < 0) {
            return std::unexpected(fmt::format("lettura di {} fallita: {}", displayed_path(path),
                                               os_error(errno).text));
        }
        // Zero bytes means end of file, so an empty file also ends here.
        if (read_bytes == 0) return V8Scan::clean;
        // Only the bytes just read are passed on; after a short read the rest of the buffer still
        // holds older data.
        if (matcher.feed(std::span(chunk.data(), static_cast<std::size_t>(read_bytes)))) {
            return V8Scan::marker_found;
        }
    }
}

}  // namespace velocarta::pdf
