#include "ingresso/stesso_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "pdfium/pdfium_lock.hpp"

namespace velocarta::ingresso {
namespace {

std::error_code errore_sistema(int numero) {
    return {numero, std::system_category()};
}

}  // namespace

std::expected<sistema::Descrittore, std::error_code> apri_stesso_file(
    const std::filesystem::path& percorso, const std::optional<sistema::Identita>& identita) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; it changes nothing for a
    // regular file.
    sistema::Descrittore file(
        ::open(percorso.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.aperto()) return std::unexpected(errore_sistema(errno));
    struct stat stato {};
    if (::fstat(file.fd(), &stato) != 0) return std::unexpected(errore_sistema(errno));
    if (!S_ISREG(stato.st_mode)) return std::unexpected(errore_sistema(EINVAL));
    if (identita && sistema::identita_di(stato) != *identita) {
        return std::unexpected(errore_sistema(ENOENT));
    }
    return file;
}

std::expected<pdf::PdfDocument, pdf::PdfEngineError> apri_pdf_stesso_file(
    const std::filesystem::path& percorso, const std::optional<sistema::Identita>& identita,
    std::optional<std::string_view> password) {
    std::expected<pdf::PdfDocument, pdf::PdfEngineError> documento;
    if (password) {
        const pdf::PdfiumLock lock;
        documento = pdf::load_pdf_file(lock, percorso, password);
    } else {
        documento = pdf::open_pdf_file(percorso);
    }
    if (!documento || !identita) return documento;
    // The engine opened the path itself: the descriptor it reads tells which file that was.
    if (documento->file_identity() != identita) {
        return std::unexpected(
            pdf::file_not_found(pdf::displayed_path(percorso), pdf::os_error(ENOENT)));
    }
    return documento;
}

}  // namespace velocarta::ingresso
