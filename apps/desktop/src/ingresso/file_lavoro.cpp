/*
 * Names and creates a job's numbered files, then moves bytes through raw descriptors with loops
 * that hide short transfers and signal interruptions from the caller.
 */
#include "ingresso/file_lavoro.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace velocarta::ingresso {
namespace {

std::string testo_errore(int numero) {
    return std::system_category().message(numero);
}

}  // namespace

std::filesystem::path prossimo_file_lavoro(LavoroIngresso& lavoro, std::string_view estensione) {
    // Counting up first makes the first file 000001; a number is not given back when creating its
    // file fails.
    ++lavoro.contatore_file;
    // An unsigned of 32 bits prints at most ten digits, so 16 bytes hold it with its terminator.
    char numero[16];
    const int n = std::snprintf(numero, sizeof numero, "%06u", lavoro.contatore_file);
    std::string nome(numero, static_cast<std::size_t>(n));
    nome += '.';
    nome += estensione;
    return lavoro.cartella_lavoro / nome;
}

std::expected<sistema::Descrittore, std::string> crea_file_nuovo(
    const std::filesystem::path& percorso) {
    // O_CLOEXEC keeps the descriptor out of programs the process executes.
    sistema::Descrittore file(
        ::open(percorso.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.aperto()) return std::unexpected(testo_errore(errno));
    return file;
}

std::expected<void, std::string> scrivi_tutto(int fd, std::span<const std::uint8_t> byte) {
    while (!byte.empty()) {
        const ssize_t scritti = ::write(fd, byte.data(), byte.size());
        if (scritti < 0) {
            // Interrupted before any byte was written, so the same span is tried again.
            if (errno == EINTR) continue;
            return std::unexpected(testo_errore(errno));
        }
        // With 10 bytes left and 4 written, the next turn starts at the fifth.
        byte = byte.subspan(static_cast<std::size_t>(scritti));
    }
    return {};
}

std::expected<std::size_t, std::string> leggi_fino_a(int fd, std::span<std::uint8_t> destinazione) {
    std::size_t letti = 0;
    while (letti < destinazione.size()) {
        const ssize_t parte = ::read(fd, destinazione.data() + letti, destinazione.size() - letti);
        if (parte < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(testo_errore(errno));
        }
        // End of file is no error: the caller sees it as a count below the span's size.
        if (parte == 0) break;
        letti += static_cast<std::size_t>(parte);
    }
    return letti;
}

}  // namespace velocarta::ingresso
