#pragma once
// The ZIP reader of the intake, over libzip: an archive opened read-only from a file the caller
// holds open, its central records by index, and its entries read as uncompressed bytes. libzip
// checks each entry's CRC when its end is read, and an encrypted entry can only be opened with a
// password, which the intake never gives.
#include <zip.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velocarta::ingresso {

// An entry's central record, as the intake judges it. Its compressed size is not here: the
// intake bounds it by the archive's layout (directory_zip.hpp), never takes libzip's word.
struct RecordVoce {
    // As libzip gives it: UTF-8 when the entry is marked so or a Unicode path field names it,
    // otherwise decoded from code page 437. Good for ASCII names; the walk shows the name as
    // its writer meant it (nome_zip.hpp).
    std::string nome;
    // The system that made the entry (ZIP_OPSYS_*) and the external attributes; on Unix the
    // upper 16 bits are the file's mode.
    std::uint8_t sistema = 0;
    std::uint32_t attributi_esterni = 0;
    bool cifrata = false;
    bool aes = false;  // WinZip AES (compression method 99)
};

// What libzip's directory says of an entry, beside the layout read by the intake itself
// (directory_zip.hpp): the two must be the same directory.
struct DichiarazioneVoce {
    std::string nome;  // its bytes as stored, a NUL written as a blank (libzip's own reading)
    std::uint16_t metodo = 0;
    std::uint64_t compressa = 0;
    std::uint64_t non_compressa = 0;
    std::optional<std::uint32_t> crc;  // none for an AES entry that keeps it out of its record
};

enum class ErroreVoce {
    password,  // the entry asks for a password, or the one given is wrong
    metodo,    // its compression method is one libzip cannot read
    altro,
};

// One entry open for reading its uncompressed bytes.
class FileVoce {
  public:
    explicit FileVoce(zip_file_t* file) : file_(file) {}
    FileVoce(FileVoce&& altro) noexcept;
    FileVoce& operator=(FileVoce&& altro) noexcept;
    FileVoce(const FileVoce&) = delete;
    FileVoce& operator=(const FileVoce&) = delete;
    ~FileVoce();

    // Fills `destinazione` unless the entry ends first; the count read, or libzip's text (a
    // damaged stream, a wrong CRC at the end).
    std::expected<std::size_t, std::string> leggi(std::span<std::uint8_t> destinazione);

  private:
    zip_file_t* file_ = nullptr;
};

class ArchivioZip {
  public:
    // Reads the central directory of the archive in the open file `fd`, from the file's start;
    // the caller keeps `fd` (libzip reads through a duplicate). The error is libzip's code.
    static std::expected<ArchivioZip, int> apri(int fd);

    ArchivioZip(ArchivioZip&& altro) noexcept;
    ArchivioZip& operator=(ArchivioZip&& altro) noexcept;
    ArchivioZip(const ArchivioZip&) = delete;
    ArchivioZip& operator=(const ArchivioZip&) = delete;
    ~ArchivioZip();

    // Entries in the central directory, folders included.
    std::uint64_t voci() const;
    // None when the record cannot be read.
    std::optional<RecordVoce> record(std::uint64_t indice) const;
    // The entry named exactly `nome`.
    std::optional<std::uint64_t> trova(std::string_view nome) const;
    // None when libzip cannot tell every part of it.
    std::optional<DichiarazioneVoce> dichiarazione(std::uint64_t indice) const;
    std::expected<FileVoce, ErroreVoce> apri_voce(std::uint64_t indice);

  private:
    explicit ArchivioZip(zip_t* archivio) : archivio_(archivio) {}
    zip_t* archivio_ = nullptr;
};

}  // namespace velocarta::ingresso
