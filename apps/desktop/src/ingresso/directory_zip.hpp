#pragma once
// What the intake reads of a ZIP archive's layout itself, beside libzip, which keeps it hidden:
// the end record, whose entry count refuses an archive too large before its directory is read
// at all, and where every entry's local header lies. With those an entry's compressed size is
// never taken on the directory's word: the bytes an entry can really hold run from the start of
// its data to the next local header or the directory, however large the claim. A lying archive
// is bounded by what it is, not by what it says. Entries whose bytes overlap (two records on
// one local header, a claim that runs into the next entry or the directory) are how one
// compressed stream is made to expand many times over: such an archive is told apart before
// anything of it is read. The names are read here too (nome_zip.hpp), as their writers meant
// them.
//
// An archive may hold more than one end record, each naming a directory, and libzip does not
// take the last one: it takes the first it can read, or a later one whose entries span more of
// the file. The check must read the directory libzip reads, and libzip does not tell which one
// it took (nor any entry's local header offset), so the end record is chosen here by libzip's
// own rules, and an archive in which two of them name two different directories that libzip
// could read is told apart as suspicious: two readers could take it for two archives.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace velocarta::ingresso {

// The end of the central directory, in its ZIP64 form when the archive has one.
struct FineDirectory {
    std::uint64_t voci = 0;        // entries of the whole archive, folders included
    std::uint64_t inizio = 0;      // offset of the central directory's first record
    std::uint64_t dimensione = 0;  // the directory's size in bytes
    std::uint64_t posizione = 0;   // offset of the end record (of the ZIP64 one, when there)
};

enum class ErroreFine : std::uint8_t {
    assente,  // no end record names a directory that can be read
    ambigua,  // two end records name two different directories that can be read
};

// The end record of the archive in `fd`, found by its signature in the file's last 65,557 bytes
// (the record and the longest comment) as libzip looks for it: one whose directory ends before
// it. When several name different directories, only those whose records fill their directory
// exactly count, as libzip reads no other; more than one of those is ambiguous.
std::expected<FineDirectory, ErroreFine> leggi_fine_directory(int fd);

// True when the file in `fd` ends in a ZIP archive: an end record whose first central record
// lies where the record says, or right before the end record (where a program stub put in
// front of an archive without fixing its offsets leaves it).
bool zip_in_coda(int fd);

// One central record, as far as the layout goes.
struct PosizioneVoce {
    std::string nome;                    // the name's bytes as stored
    std::string testo;                   // the name as text (testo_nome_voce)
    std::optional<std::string> unicode;  // the name of a valid Unicode path field
    std::uint8_t sistema = 0;            // the system that made it (ZIP_OPSYS_*)
    std::uint16_t flag = 0;              // general purpose flags
    std::uint16_t metodo = 0;            // compression method
    std::uint32_t crc = 0;
    std::uint64_t intestazione = 0;       // offset of the entry's local header
    std::uint64_t compressa = 0;          // the compressed size the directory claims
    std::uint64_t non_compressa = 0;      // and its uncompressed size
    std::optional<std::uint64_t> dati{};  // where its data starts, by its local header
};

class MappaZip {
  public:
    // Reads the central records from `fine.inizio` and each entry's local header; none unless
    // `fine.voci` records fill the directory's `fine.dimensione` bytes exactly, as libzip also
    // requires. An entry whose local header is not there keeps no data offset.
    static std::optional<MappaZip> leggi(int fd, const FineDirectory& fine);

    const std::vector<PosizioneVoce>& voci() const { return voci_; }

    // Some entry's bytes, from its local header to the end of the data the directory claims for
    // it, overlap another entry's or the directory, or two records name one local header. An
    // entry without its local header counts for none: it is never read.
    bool sovrapposte() const;

    // The compressed bytes entry `indice` can really hold: the directory's claim, bounded by the
    // bytes from the start of its data to the next local header, the directory or the file's
    // end, whichever comes first. None when no local header starts where the directory says
    // (its signature is not there, it cannot be read) or its data would start past that bound.
    std::optional<std::uint64_t> compressi_reali(std::size_t indice) const;

  private:
    std::vector<PosizioneVoce> voci_;
    FineDirectory fine_;
    // Every local header's offset, the directory's and the file's size, sorted, once each.
    std::vector<std::uint64_t> confini_;
};

}  // namespace velocarta::ingresso
