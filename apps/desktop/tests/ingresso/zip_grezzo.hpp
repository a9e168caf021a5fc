#pragma once
// ZIP archives written byte by byte, for the layouts libzip never writes: names as the common
// writers store them (unmarked UTF-8, code page 850, Unicode path fields, decomposed letters),
// data descriptors, compression methods it cannot read, records that share a local header or
// claim more bytes than their entry holds, a program stub before the archive, and more than one
// directory with its end record.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ingresso/lavoro_ingresso.hpp"
#include "prova_ingresso.hpp"

namespace velocarta::ingresso::prova {

// Makers of an entry (the upper byte of "version made by").
inline constexpr std::uint8_t FATTA_SU_DOS = 0;
inline constexpr std::uint8_t FATTA_SU_UNIX = 3;
inline constexpr std::uint8_t FATTA_SU_NTFS = 10;

inline constexpr std::uint16_t METODO_STORE = 0;
inline constexpr std::uint16_t METODO_DEFLATE = 8;

inline constexpr std::uint16_t FLAG_DESCRITTORE = 1u << 3;
inline constexpr std::uint16_t FLAG_UTF8 = 1u << 11;

struct VoceGrezza {
    std::string nome{};  // the name's bytes as stored
    // The content, stored as it is for METODO_STORE, deflated for METODO_DEFLATE; for any other
    // method these bytes are written as the entry's data.
    std::string contenuto{};
    std::uint16_t metodo = METODO_DEFLATE;
    std::uint16_t flag = 0;
    std::string extra{};  // the extra fields, in the local header and the central record alike
    std::uint8_t fatta_su = FATTA_SU_DOS;
    std::uint32_t attributi = 0;  // external attributes (the Unix mode in the upper 16 bits)
    // The central record names the local header of this earlier entry and claims its sizes and
    // CRC; none of its own is written, and the content is not used.
    std::optional<std::size_t> intestazione_di{};
    // The compressed size the central record claims, in place of the true one.
    std::optional<std::uint32_t> compressa_dichiarata{};
};

// How the offsets of an archive behind a stub count: from the file's start, as a writer that
// made the whole file writes them, or from the archive's own start, as when a stub is put in
// front of an archive that was written alone.
enum class Scostamenti { dal_file, dall_archivio };

// The archive's bytes, after `prima` (a stub, empty for a plain archive).
std::string zip_grezzo(const std::vector<VoceGrezza>& voci, std::string_view prima = {},
                       Scostamenti scostamenti = Scostamenti::dal_file);

// One central record of an archive with more than one directory: it claims the sizes and CRC of
// entry `voce` (of those zip_piu_directory writes first) and names its local header, or that of
// entry `intestazione`, under `nome`, with the compression method and DOS time given in place of
// the entry's own.
struct RecordGrezzo {
    std::size_t voce = 0;
    std::string nome{};
    std::optional<std::size_t> intestazione{};
    std::optional<std::uint16_t> metodo{};
    std::optional<std::uint16_t> ora{};  // the local headers are written at time 0
};

// A central directory and its end record, which claims `scarto_dimensione` bytes more than the
// records take.
struct DirectoryGrezza {
    std::vector<RecordGrezzo> record;
    std::uint32_t scarto_dimensione = 0;
};

// The local headers of `voci` (their central fields unused), then the records of each
// directory in `ordine_record`, then the end record of each in `ordine_fini`.
std::string zip_piu_directory(const std::vector<VoceGrezza>& voci,
                              const std::vector<DirectoryGrezza>& directory,
                              const std::vector<std::size_t>& ordine_record,
                              const std::vector<std::size_t>& ordine_fini);

// An extra field: its id, its length, its data.
std::string campo_extra(std::uint16_t id, std::string_view dati);

// Info-ZIP's Unicode path field (0x7075, version 1) for a name stored as `grezzo`.
std::string campo_unicode(std::string_view grezzo, std::string_view utf8);

// `testo` in code page 850, for the letters the tests use.
std::string in_cp850(std::string_view testo);

// Raw deflate (no zlib header) at the best level.
std::string deflate_di(std::string_view contenuto);

// Walks `zip` as an archive given as a file named `origine`, written into the test's folder
// (outside the work folder).
EsitoCammino cammina_zip(LavoroProva& prova, const std::string& zip,
                         const std::string& origine = "Archive.zip");

}  // namespace velocarta::ingresso::prova
