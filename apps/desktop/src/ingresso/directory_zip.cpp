#include "ingresso/directory_zip.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <span>
#include <string_view>

#include "ingresso/interi_zip.hpp"
#include "ingresso/nome_zip.hpp"

namespace velocarta::ingresso {
namespace {

// Record sizes and signatures of the ZIP format (APPNOTE 4.3).
constexpr std::size_t BYTE_FINE = 22;                 // end of central directory record
constexpr std::size_t BYTE_COMMENTO_MASSIMO = 65535;  // the longest archive comment
constexpr std::size_t BYTE_LOCALIZZATORE_64 = 20;     // ZIP64 end locator
constexpr std::size_t BYTE_FINE_64 = 56;              // ZIP64 end record, fixed part
constexpr std::size_t BYTE_CENTRALE = 46;             // central record, fixed part
constexpr std::size_t BYTE_LOCALE = 30;               // local header, fixed part
constexpr std::uint32_t FIRMA_FINE = 0x06054b50;
constexpr std::uint32_t FIRMA_LOCALIZZATORE_64 = 0x07064b50;
constexpr std::uint32_t FIRMA_FINE_64 = 0x06064b50;
constexpr std::uint32_t FIRMA_CENTRALE = 0x02014b50;
constexpr std::uint32_t FIRMA_LOCALE = 0x04034b50;
constexpr std::uint16_t CAMPO_ZIP64 = 0x0001;
constexpr std::uint32_t SEGNO_32 = 0xFFFFFFFF;  // "the value is in the ZIP64 field"
// libzip looks for end records in a file's last 65,577 bytes past their first 20, where a ZIP64
// locator may lie before a record (of a shorter file, in the whole file).
constexpr std::size_t BYTE_CODA = BYTE_LOCALIZZATORE_64 + BYTE_FINE + BYTE_COMMENTO_MASSIMO;
// Info-ZIP writes the entry count of a directory of more than 65,535 entries without ZIP64 as
// the count modulo this, and libzip reads such a directory.
constexpr std::uint64_t MODULO_CONTEGGIO = 65536;

// Fills `destinazione` from `posizione`; false when the file ends first or the read fails.
bool leggi_a(int fd, std::uint64_t posizione, std::span<std::uint8_t> destinazione) {
    std::size_t letti = 0;
    while (letti < destinazione.size()) {
        const ssize_t parte = ::pread(fd, destinazione.data() + letti, destinazione.size() - letti,
                                      static_cast<off_t>(posizione + letti));
        if (parte < 0 && errno == EINTR) continue;
        if (parte <= 0) return false;
        letti += static_cast<std::size_t>(parte);
    }
    return true;
}

std::optional<std::uint64_t> dimensione_file(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size < 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

// The ZIP64 end record the locator just before the end record at `fine` points to; none when
// there is no locator (the archive is not ZIP64) or what it points to is not that record.
std::optional<FineDirectory> fine_zip64(int fd, std::uint64_t fine) {
    if (fine < BYTE_LOCALIZZATORE_64) return std::nullopt;
    std::array<std::uint8_t, BYTE_LOCALIZZATORE_64> localizzatore{};
    if (!leggi_a(fd, fine - BYTE_LOCALIZZATORE_64, localizzatore) ||
        u32(localizzatore, 0) != FIRMA_LOCALIZZATORE_64) {
        return std::nullopt;
    }
    std::array<std::uint8_t, BYTE_FINE_64> record{};
    if (!leggi_a(fd, u64(localizzatore, 8), record) || u32(record, 0) != FIRMA_FINE_64) {
        return std::nullopt;
    }
    return FineDirectory{.voci = u64(record, 32),
                         .inizio = u64(record, 48),
                         .dimensione = u64(record, 40),
                         .posizione = u64(localizzatore, 8)};
}

// Reads a file forward through one buffer: the central directory is walked record by record
// without holding it whole.
class Lettore {
  public:
    Lettore(int fd, std::uint64_t posizione) : fd_(fd), posizione_(posizione) {}

    // The next `quanti` bytes (at most the buffer's size), or none when the file ends first.
    std::optional<std::span<const std::uint8_t>> prendi(std::size_t quanti) {
        if (quanti > buffer_.size()) return std::nullopt;
        if (fine_ - inizio_ < quanti) {
            std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(inizio_),
                      buffer_.begin() + static_cast<std::ptrdiff_t>(fine_), buffer_.begin());
            fine_ -= inizio_;
            inizio_ = 0;
            while (fine_ < quanti) {
                const ssize_t parte = ::pread(fd_, buffer_.data() + fine_, buffer_.size() - fine_,
                                              static_cast<off_t>(posizione_));
                if (parte < 0 && errno == EINTR) continue;
                if (parte <= 0) return std::nullopt;
                fine_ += static_cast<std::size_t>(parte);
                posizione_ += static_cast<std::uint64_t>(parte);
            }
        }
        const std::span<const std::uint8_t> presi(buffer_.data() + inizio_, quanti);
        inizio_ += quanti;
        return presi;
    }

    // Passes over the next `quanti` bytes.
    void salta(std::uint64_t quanti) {
        const std::size_t nel_buffer =
            static_cast<std::size_t>(std::min<std::uint64_t>(quanti, fine_ - inizio_));
        inizio_ += nel_buffer;
        posizione_ += quanti - nel_buffer;
    }

  private:
    int fd_;
    std::uint64_t posizione_;  // of the first byte not yet in the buffer
    std::array<std::uint8_t, 65536 + BYTE_CENTRALE> buffer_{};
    std::size_t inizio_ = 0;
    std::size_t fine_ = 0;
};

// The sizes and offset a central record leaves to its ZIP64 field, taken from that field in
// the record's order (uncompressed size, compressed size, offset); a value that needs the field
// keeps its 32-bit mark when the field lacks it, which no local header can then be found for.
void applica_zip64(std::span<const std::uint8_t> extra, bool non_compressa, bool compressa,
                   bool intestazione, PosizioneVoce& voce) {
    std::size_t i = 0;
    while (i + 4 <= extra.size()) {
        const std::uint16_t id = u16(extra, i);
        const std::size_t lunghezza = u16(extra, i + 2);
        if (i + 4 + lunghezza > extra.size()) return;
        if (id == CAMPO_ZIP64) {
            const auto campo = extra.subspan(i + 4, lunghezza);
            std::size_t j = 0;
            const auto prossimo = [&](std::uint64_t& valore) {
                if (j + 8 > campo.size()) return;
                valore = u64(campo, j);
                j += 8;
            };
            if (non_compressa) prossimo(voce.non_compressa);
            if (compressa) prossimo(voce.compressa);
            if (intestazione) prossimo(voce.intestazione);
            return;
        }
        i += 4 + lunghezza;
    }
}

// Where the data of the entry whose local header is at `intestazione` starts; none when no
// local header is there.
std::optional<std::uint64_t> inizio_dati(int fd, std::uint64_t intestazione) {
    std::array<std::uint8_t, BYTE_LOCALE> locale{};
    if (!leggi_a(fd, intestazione, locale) || u32(locale, 0) != FIRMA_LOCALE) return std::nullopt;
    return intestazione + BYTE_LOCALE + u16(locale, 26) + std::uint64_t{u16(locale, 28)};
}

std::uint64_t somma_limitata(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t massimo = std::numeric_limits<std::uint64_t>::max();
    return b > massimo - a ? massimo : a + b;
}

// The end records in the file's tail whose directory ends before them (before the ZIP64 end
// record, for an archive that has one), on one disk, in file order: every record libzip may
// take, and a few it would not.
std::vector<FineDirectory> fini_in_coda(int fd) {
    const auto dimensione = dimensione_file(fd);
    if (!dimensione || *dimensione < BYTE_FINE) return {};
    const std::uint64_t coda = std::min<std::uint64_t>(*dimensione, BYTE_CODA);
    std::vector<std::uint8_t> byte(static_cast<std::size_t>(coda));
    const std::uint64_t partenza = *dimensione - coda;
    if (!leggi_a(fd, partenza, byte)) return {};
    std::vector<FineDirectory> fini;
    for (std::size_t i = coda == BYTE_CODA ? BYTE_LOCALIZZATORE_64 : 0;
         i + BYTE_FINE <= byte.size(); ++i) {
        if (u32(byte, i) != FIRMA_FINE) continue;
        // Its comment must end within the file, as libzip requires.
        if (i + BYTE_FINE + u16(byte, i + 20) > byte.size()) continue;
        const std::uint64_t posizione = partenza + i;
        auto fine = fine_zip64(fd, posizione);
        if (!fine) {
            if (u32(byte, i + 4) != 0 || u16(byte, i + 8) != u16(byte, i + 10)) continue;
            fine = FineDirectory{.voci = u16(byte, i + 10),
                                 .inizio = u32(byte, i + 16),
                                 .dimensione = u32(byte, i + 12),
                                 .posizione = posizione};
        }
        if (fine->inizio > fine->posizione || fine->dimensione > fine->posizione - fine->inizio) {
            continue;
        }
        fine->posizione = posizione;
        fini.push_back(*fine);
    }
    return fini;
}

bool stessa_directory(const FineDirectory& a, const FineDirectory& b) {
    return a.inizio == b.inizio && a.dimensione == b.dimensione && a.voci == b.voci;
}

// The records of the directory `fine` names fill its bytes exactly, and there are as many as it
// says (or that many and some times 65,536 more): the directories libzip reads.
bool directory_intera(int fd, const FineDirectory& fine) {
    Lettore lettore(fd, fine.inizio);
    std::uint64_t rimasti = fine.dimensione;
    std::uint64_t record = 0;
    while (rimasti > 0) {
        if (rimasti < BYTE_CENTRALE) return false;
        const auto fisso = lettore.prendi(BYTE_CENTRALE);
        if (!fisso || u32(*fisso, 0) != FIRMA_CENTRALE) return false;
        const std::uint64_t variabile =
            std::uint64_t{u16(*fisso, 28)} + u16(*fisso, 30) + u16(*fisso, 32);
        if (variabile > rimasti - BYTE_CENTRALE) return false;
        lettore.salta(variabile);
        rimasti -= BYTE_CENTRALE + variabile;
        ++record;
    }
    return record % MODULO_CONTEGGIO == fine.voci % MODULO_CONTEGGIO;
}

}  // namespace

std::expected<FineDirectory, ErroreFine> leggi_fine_directory(int fd) {
    const std::vector<FineDirectory> fini = fini_in_coda(fd);
    if (fini.empty()) return std::unexpected(ErroreFine::assente);
    // Records that name one directory are one: whichever libzip takes, it reads that one.
    const bool una = std::ranges::all_of(
        fini, [&fini](const FineDirectory& fine) { return stessa_directory(fine, fini.back()); });
    if (una) return fini.back();
    std::vector<FineDirectory> leggibili;
    for (const FineDirectory& fine : fini) {
        const auto gia = std::ranges::find_if(leggibili, [&fine](const FineDirectory& altra) {
            return stessa_directory(altra, fine);
        });
        if (gia != leggibili.end()) {
            *gia = fine;
        } else if (directory_intera(fd, fine)) {
            leggibili.push_back(fine);
        }
    }
    if (leggibili.empty()) return std::unexpected(ErroreFine::assente);
    if (leggibili.size() > 1) return std::unexpected(ErroreFine::ambigua);
    return leggibili.front();
}

bool zip_in_coda(int fd) {
    const std::vector<FineDirectory> fini = fini_in_coda(fd);
    if (fini.empty() || fini.back().voci == 0) return false;
    const FineDirectory& fine = fini.back();
    std::array<std::uint8_t, 4> firma{};
    const auto centrale_a = [&](std::uint64_t posizione) {
        return leggi_a(fd, posizione, firma) && u32(firma, 0) == FIRMA_CENTRALE;
    };
    return centrale_a(fine.inizio) ||
           (fine.posizione >= fine.dimensione && centrale_a(fine.posizione - fine.dimensione));
}

std::optional<MappaZip> MappaZip::leggi(int fd, const FineDirectory& fine) {
    const auto dimensione = dimensione_file(fd);
    if (!dimensione || fine.inizio > *dimensione) return std::nullopt;
    MappaZip mappa;
    mappa.fine_ = fine;
    mappa.voci_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(fine.voci, 65536)));
    Lettore lettore(fd, fine.inizio);
    std::uint64_t rimasti = fine.dimensione;
    while (rimasti > 0) {
        if (rimasti < BYTE_CENTRALE || mappa.voci_.size() == fine.voci) return std::nullopt;
        const auto fisso = lettore.prendi(BYTE_CENTRALE);
        if (!fisso || u32(*fisso, 0) != FIRMA_CENTRALE) return std::nullopt;
        const std::uint16_t flag = u16(*fisso, 8);
        const std::uint16_t metodo = u16(*fisso, 10);
        const std::uint32_t compressa = u32(*fisso, 20);
        const std::uint32_t non_compressa = u32(*fisso, 24);
        const std::size_t lunghezza_nome = u16(*fisso, 28);
        const std::size_t lunghezza_extra = u16(*fisso, 30);
        const std::size_t lunghezza_commento = u16(*fisso, 32);
        const std::uint32_t intestazione = u32(*fisso, 42);
        const std::uint64_t variabile = lunghezza_nome + lunghezza_extra + lunghezza_commento;
        if (variabile > rimasti - BYTE_CENTRALE) return std::nullopt;
        rimasti -= BYTE_CENTRALE + variabile;
        PosizioneVoce voce{.nome = {},
                           .testo = {},
                           .unicode = std::nullopt,
                           .sistema = (*fisso)[5],
                           .flag = flag,
                           .metodo = metodo,
                           .crc = u32(*fisso, 16),
                           .intestazione = intestazione,
                           .compressa = compressa,
                           .non_compressa = non_compressa};
        const auto nome = lettore.prendi(lunghezza_nome);
        if (!nome) return std::nullopt;
        voce.nome.assign(nome->begin(), nome->end());
        const auto extra = lettore.prendi(lunghezza_extra);
        if (!extra) return std::nullopt;
        applica_zip64(*extra, non_compressa == SEGNO_32, compressa == SEGNO_32,
                      intestazione == SEGNO_32, voce);
        voce.unicode = nome_unicode(*extra, voce.nome);
        voce.testo = testo_nome_voce(voce.nome, voce.flag, voce.unicode);
        if (!lettore.prendi(lunghezza_commento)) return std::nullopt;
        mappa.voci_.push_back(std::move(voce));
    }
    if (mappa.voci_.size() != fine.voci) return std::nullopt;
    for (auto& voce : mappa.voci_) {
        voce.dati = inizio_dati(fd, voce.intestazione);
        mappa.confini_.push_back(voce.intestazione);
    }
    mappa.confini_.push_back(fine.inizio);
    mappa.confini_.push_back(*dimensione);
    std::ranges::sort(mappa.confini_);
    const auto doppi = std::ranges::unique(mappa.confini_);
    mappa.confini_.erase(doppi.begin(), doppi.end());
    return mappa;
}

bool MappaZip::sovrapposte() const {
    // Each entry from its local header to the end of its claimed data, and the directory;
    // sorted, each must end before the next begins. An entry whose local header is not there
    // is never read (it is damaged), so it shares nothing.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> tratti;
    tratti.reserve(voci_.size() + 1);
    for (const auto& voce : voci_) {
        if (voce.dati) {
            tratti.emplace_back(voce.intestazione, somma_limitata(*voce.dati, voce.compressa));
        }
    }
    tratti.emplace_back(fine_.inizio, somma_limitata(fine_.inizio, fine_.dimensione));
    std::ranges::sort(tratti);
    for (std::size_t i = 1; i < tratti.size(); ++i) {
        if (tratti[i].first < tratti[i - 1].second) return true;
    }
    return false;
}

std::optional<std::uint64_t> MappaZip::compressi_reali(std::size_t indice) const {
    if (indice >= voci_.size()) return std::nullopt;
    const PosizioneVoce& voce = voci_[indice];
    if (!voce.dati) return std::nullopt;
    // The first bound past the header itself: another entry's header, the directory, the end.
    const auto confine = std::ranges::upper_bound(confini_, voce.intestazione);
    if (confine == confini_.end() || *confine < *voce.dati) return std::nullopt;
    return std::min(voce.compressa, *confine - *voce.dati);
}

}  // namespace velocarta::ingresso
