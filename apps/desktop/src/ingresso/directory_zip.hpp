#pragma once
// What the intake reads of a ZIP archive's layout itself, beside libzip, which keeps it hidden:
// the end record, whose entry count refuses an archive too large before its directory is read
// at all, and where every entry's local header lies. With those an entry's compressed size is
// never taken on the directory's word: the bytes an entry can really hold run from the start of
// its data to the next local header or the directory, however large the claim. A lying archive
// is bounded by what it is, not by what it says.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velocarta::ingresso {

// The end of the central directory, in its ZIP64 form when the archive has one.
struct FineDirectory {
    std::uint64_t voci = 0;        // entries of the whole archive, folders included
    std::uint64_t inizio = 0;      // offset of the central directory's first record
    std::uint64_t dimensione = 0;  // the directory's size in bytes
};

// The end record of the archive in `fd`, found by its signature in the file's last 65,557 bytes
// (the record and the longest comment); none when there is none or it cannot be read.
std::optional<FineDirectory> leggi_fine_directory(int fd);

// One central record, as far as the layout goes.
struct PosizioneVoce {
    std::string nome;                // the name's bytes as stored
    std::uint64_t intestazione = 0;  // offset of the entry's local header
    std::uint64_t compressa = 0;     // the compressed size the directory claims
};

class MappaZip {
  public:
    // Reads the `fine.voci` central records from `fine.inizio`; none when one is not a central
    // record or the directory ends early.
    static std::optional<MappaZip> leggi(int fd, const FineDirectory& fine);

    const std::vector<PosizioneVoce>& voci() const { return voci_; }

    // The compressed bytes entry `indice` can really hold: the directory's claim, bounded by the
    // bytes from the start of its data to the next local header, the directory or the file's
    // end, whichever comes first. None when no local header starts where the directory says
    // (its signature is not there, it cannot be read) or its data would start past that bound.
    std::optional<std::uint64_t> compressi_reali(int fd, std::size_t indice) const;

  private:
    std::vector<PosizioneVoce> voci_;
    // Every local header's offset, the directory's and the file's size, sorted, once each.
    std::vector<std::uint64_t> confini_;
};

}  // namespace velocarta::ingresso
