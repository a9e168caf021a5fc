#pragma once
// The model files are read whole and fingerprinted from the very bytes that are then decoded, so
// the fingerprint the self-check prints is that of what the model runs on.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "modello_nomi/errore_modello.hpp"

namespace velocarta::modello_nomi {

struct ImprontaFile {
    std::string nome_file;  // the name alone: "encoder.onnx", "testa.onnx", "tokenizer.json"
    std::string sha256;     // 64 lower-case hexadecimal digits
    std::uint64_t dimensione = 0;

    friend bool operator==(const ImprontaFile&, const ImprontaFile&) = default;
};

void PrintTo(const ImprontaFile& impronta, std::ostream* os);

std::string sha256_esadecimale(std::string_view byte);

// An ONNX model is one protocol-buffer message, which cannot pass 2 GiB; the real encoder is about
// 1 GB. A larger file is no model of ours, and reading it would only exhaust the memory.
inline constexpr std::uint64_t MAX_BYTE_FILE_MODELLO = std::uint64_t{1} << 31;

// Reads cartella/nome_file whole and appends its fingerprint to `impronte` before anyone decodes
// the bytes. Only a regular file of at most MAX_BYTE_FILE_MODELLO bytes is read: a FIFO, a device
// or a socket in its place fails at once instead of blocking or reading without end.
std::expected<std::string, ErroreModello> leggi_file_modello(const std::filesystem::path& cartella,
                                                             std::string_view nome_file,
                                                             std::vector<ImprontaFile>& impronte);

}  // namespace velocarta::modello_nomi
