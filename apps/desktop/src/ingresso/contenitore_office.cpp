/*
 * Names the document family of an archive from its entry names, and reads content only when there
 * is no "[Content_Types].xml". That entry alone settles on an Office label; without it, the start
 * of the "mimetype" entry decides between OpenDocument, EPUB and no answer.
 */
#include "ingresso/contenitore_office.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "testo/unicode.hpp"

namespace velocarta::ingresso {
namespace {

// The mimetype entry is a short line; more is never read.
constexpr std::size_t BYTE_MIMETYPE = 128;

struct CartellaOffice {
    std::string_view prefisso;
    std::string_view etichetta;
};
constexpr std::array<CartellaOffice, 3> CARTELLE_OFFICE{{
    {"word/", "Word"},
    {"xl/", "Excel"},
    {"ppt/", "PowerPoint"},
}};

std::string etichetta_office(const ArchivioZip& archivio) {
    const std::uint64_t voci = archivio.voci();
    // The folders are the outer loop, so table order wins over entry order: an archive with "xl/"
    // first and "word/" later is still "Word".
    for (const CartellaOffice& cartella : CARTELLE_OFFICE) {
        for (std::uint64_t i = 0; i < voci; ++i) {
            const auto record = archivio.record(i);
            if (record && record->nome.starts_with(cartella.prefisso)) {
                return std::string(cartella.etichetta);
            }
        }
    }
    return "Office";
}

// The first bytes of the entry as text; empty when it cannot be read.
std::string inizio_voce(ArchivioZip& archivio, std::uint64_t indice) {
    auto file = archivio.apri_voce(indice);
    if (!file) return {};
    std::array<std::uint8_t, BYTE_MIMETYPE> byte{};
    const auto letti = file->leggi(byte);
    if (!letti) return {};
    // Only the bytes read are passed on, not the array's zero filling.
    return testo::utf8_ben_formato(
        std::string_view(reinterpret_cast<const char*>(byte.data()), *letti));
}

}  // namespace

std::optional<std::string> detect_office_container(ArchivioZip& archivio) {
    if (archivio.trova("[Content_Types].xml")) return etichetta_office(archivio);
    const auto mimetype = archivio.trova("mimetype");
    if (!mimetype) return std::nullopt;
    const std::string tipo = inizio_voce(archivio, *mimetype);
    // An unreadable entry arrives as an empty string, matches neither prefix and gives none.
    if (tipo.starts_with("application/vnd.oasis.opendocument")) return "OpenDocument";
    if (tipo.starts_with("application/epub")) return "EPUB";
    return std::nullopt;
}

}  // namespace velocarta::ingresso
