#pragma once
// The refusal of PDFium builds that carry the V8 script engine: such a library contains the four
// bytes "v8::" (its C++ namespace), which a build without V8 never does. The file is read once,
// in 64 KiB chunks, with a four-state matcher carried from chunk to chunk so that a marker split
// across two chunks is still found; nothing of the file stays in memory.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

namespace velocarta::pdf {

inline constexpr std::size_t V8_SCAN_CHUNK = 65536;

// State 0: start; 1: "v" seen; 2: "v8" seen; 3: "v8:" seen.
class V8MarkerMatcher {
  public:
    // Feeds the next bytes; true once the marker has been seen (in these bytes or earlier ones).
    bool feed(std::span<const std::uint8_t> bytes);
    bool found() const { return found_; }

  private:
    std::uint8_t state_ = 0;
    bool found_ = false;
};

enum class V8Scan { clean, marker_found };

// Reads the file at `path` through the matcher, one read call per chunk. The error is the
// step's text: "impossibile ispezionare {path}: {error}" or "lettura di {path} fallita: {error}".
std::expected<V8Scan, std::string> scan_for_v8_marker(const std::filesystem::path& path);

}  // namespace velocarta::pdf
