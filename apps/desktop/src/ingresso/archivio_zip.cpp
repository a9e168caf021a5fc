/*
 * Holds libzip's archive and entry handles in two move-only owners and turns its status codes into
 * optional or expected values. apri makes the archive handle; record, trova and dichiarazione
 * query the directory without opening an entry, and apri_voce hands out a FileVoce whose leggi
 * yields the bytes. An entry reads through its archive's handle, so the ArchivioZip must outlive
 * the use of its FileVoce. A moved-from object holds null and is fit only to be destroyed or
 * assigned to.
 */
#include "ingresso/archivio_zip.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace velocarta::ingresso {

FileVoce::FileVoce(FileVoce&& altro) noexcept : file_(std::exchange(altro.file_, nullptr)) {}

FileVoce& FileVoce::operator=(FileVoce&& altro) noexcept {
    // Without this check a self-move would close the handle, then store the closed pointer again
    // for the destructor to close twice.
    if (this != &altro) {
        if (file_ != nullptr) zip_fclose(file_);
        file_ = std::exchange(altro.file_, nullptr);
    }
    return *this;
}

FileVoce::~FileVoce() {
    if (file_ != nullptr) zip_fclose(file_);
}

// One zip_fread may give less than asked, so the loop runs until the span is full or a read gives
// 0. With a 65536-byte span and 70000 bytes left, the calls return 65536, 4464, then 0. A full
// span does not prove the end was reached: the CRC verdict may come only with a further call.
std::expected<std::size_t, std::string> FileVoce::leggi(std::span<std::uint8_t> destinazione) {
    std::size_t letti = 0;
    while (letti < destinazione.size()) {
        const zip_int64_t parte =
            zip_fread(file_, destinazione.data() + letti, destinazione.size() - letti);
        if (parte < 0) return std::unexpected(std::string(zip_file_strerror(file_)));
        if (parte == 0) break;
        letti += static_cast<std::size_t>(parte);
    }
    return letti;
}

std::expected<ArchivioZip, int> ArchivioZip::apri(int fd) {
    // zip_fdopen takes the descriptor over only when it succeeds.
    if (::lseek(fd, 0, SEEK_SET) != 0) return std::unexpected(ZIP_ER_SEEK);
    // The duplicate shares its file offset with fd: the rewind above holds for it too, and
    // libzip's reads can move the caller's position.
    const int copia = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copia < 0) return std::unexpected(ZIP_ER_OPEN);
    int errore = ZIP_ER_OK;
    zip_t* archivio = zip_fdopen(copia, ZIP_RDONLY, &errore);
    if (archivio == nullptr) {
        ::close(copia);
        return std::unexpected(errore);
    }
    return ArchivioZip(archivio);
}

ArchivioZip::ArchivioZip(ArchivioZip&& altro) noexcept
    : archivio_(std::exchange(altro.archivio_, nullptr)) {}

ArchivioZip& ArchivioZip::operator=(ArchivioZip&& altro) noexcept {
    if (this != &altro) {
        if (archivio_ != nullptr) zip_discard(archivio_);
        archivio_ = std::exchange(altro.archivio_, nullptr);
    }
    return *this;
}

// Read-only: discarding writes nothing back.
ArchivioZip::~ArchivioZip() {
    if (archivio_ != nullptr) zip_discard(archivio_);
}

std::uint64_t ArchivioZip::voci() const {
    const zip_int64_t n = zip_get_num_entries(archivio_, 0);
    // A libzip error counts as no entries, so a loop over the indices does nothing.
    return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

std::optional<RecordVoce> ArchivioZip::record(std::uint64_t indice) const {
    zip_stat_t stato;
    zip_stat_init(&stato);
    if (zip_stat_index(archivio_, indice, ZIP_FL_ENC_STRICT, &stato) != 0) return std::nullopt;
    if ((stato.valid & ZIP_STAT_NAME) == 0 || stato.name == nullptr) return std::nullopt;
    RecordVoce record;
    record.nome = stato.name;
    if ((stato.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0) {
        record.cifrata = stato.encryption_method != ZIP_EM_NONE;
        record.aes = stato.encryption_method == ZIP_EM_AES_128 ||
                     stato.encryption_method == ZIP_EM_AES_192 ||
                     stato.encryption_method == ZIP_EM_AES_256;
    }
    zip_uint8_t sistema = 0;
    zip_uint32_t attributi = 0;
    if (zip_file_get_external_attributes(archivio_, indice, 0, &sistema, &attributi) != 0) {
        return std::nullopt;
    }
    record.sistema = sistema;
    record.attributi_esterni = attributi;
    return record;
}

std::optional<std::uint64_t> ArchivioZip::trova(std::string_view nome) const {
    // libzip wants a NUL-terminated name, which a string_view does not promise.
    const std::string cercato(nome);
    const zip_int64_t indice = zip_name_locate(archivio_, cercato.c_str(), ZIP_FL_ENC_STRICT);
    if (indice < 0) return std::nullopt;
    return static_cast<std::uint64_t>(indice);
}

std::optional<DichiarazioneVoce> ArchivioZip::dichiarazione(std::uint64_t indice) const {
    zip_stat_t stato;
    zip_stat_init(&stato);
    if (zip_stat_index(archivio_, indice, ZIP_FL_ENC_RAW, &stato) != 0) return std::nullopt;
    constexpr zip_uint64_t tutti =
        ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
    // Comparing with the whole mask demands all four fields; a test against 0 would accept a
    // record with just one.
    if ((stato.valid & tutti) != tutti || stato.name == nullptr) return std::nullopt;
    return DichiarazioneVoce{
        .nome = stato.name,
        .metodo = stato.comp_method,
        .compressa = stato.comp_size,
        .non_compressa = stato.size,
        .crc = (stato.valid & ZIP_STAT_CRC) != 0 ? std::optional(stato.crc) : std::nullopt};
}

std::expected<FileVoce, ErroreVoce> ArchivioZip::apri_voce(std::uint64_t indice) {
    zip_file_t* file = zip_fopen_index(archivio_, indice, 0);
    if (file == nullptr) {
        // The code is read before the clear, which keeps this failure from lingering in the
        // archive's error state.
        const int codice = zip_error_code_zip(zip_get_error(archivio_));
        zip_error_clear(archivio_);
        if (codice == ZIP_ER_NOPASSWD || codice == ZIP_ER_WRONGPASSWD) {
            return std::unexpected(ErroreVoce::password);
        }
        if (codice == ZIP_ER_COMPNOTSUPP) return std::unexpected(ErroreVoce::metodo);
        return std::unexpected(ErroreVoce::altro);
    }
    return FileVoce(file);
}

}  // namespace velocarta::ingresso
