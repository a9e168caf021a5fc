#pragma once
// Self-extracting archives: a program (a Windows, Linux or macOS executable) with a ZIP archive
// at its end, as 7-Zip, WinZip and Info-ZIP's unzipsfx make them. The intake neither runs nor
// opens one; it tells the user what the file is, so that they extract it and give the files.
#include <cstdint>
#include <span>

namespace velocarta::ingresso {

// The file in `fd`, whose first bytes are `inizio`, is a program that ends in a ZIP archive.
bool archivio_autoestraente(int fd, std::span<const std::uint8_t> inizio);

}  // namespace velocarta::ingresso
