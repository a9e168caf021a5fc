/*
 * Sniffs the first bytes of a file on disk and, only for a ZIP, looks inside the archive to tell
 * an office container from a plain one.
 */
#include "ingresso/tipo_percorso.hpp"

#include <fcntl.h>

#include <array>
#include <cstdint>

#include "ingresso/archivio_zip.hpp"
#include "ingresso/contenitore_office.hpp"
#include "ingresso/file_lavoro.hpp"
#include "sistema/descrittore.hpp"

namespace velocarta::ingresso {

TipoFile file_kind_at_path(const std::filesystem::path& percorso) {
    // Non-blocking, so a FIFO in the file's place cannot hold the caller.
    const sistema::Descrittore file(::open(percorso.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.aperto()) return {GenereFile::non_riconosciuto, {}};
    std::array<std::uint8_t, BYTE_RICONOSCIMENTO> inizio{};
    const std::size_t letti = leggi_fino_a(file.fd(), inizio).value_or(0);
    TipoFile tipo = sniff_file_kind(std::span(inizio.data(), letti));
    if (tipo.genere != GenereFile::zip) return tipo;
    // Uses the descriptor already open, so the archive examined is the file whose bytes were
    // sniffed, even if the path has changed since. One that fails to open stays a ZIP.
    auto archivio = ArchivioZip::apri(file.fd());
    if (!archivio) return tipo;
    if (auto etichetta = detect_office_container(*archivio)) {
        return {GenereFile::non_supportato, std::move(*etichetta)};
    }
    return tipo;
}

}  // namespace velocarta::ingresso
