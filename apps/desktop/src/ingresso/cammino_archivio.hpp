#pragma once
// ZIP archives in the intake. An archive is hostile input: its nesting, its entries and the bytes
// it may expand to are bounded (LimitiIngresso), the entry count by the end record before the
// directory is read and each entry by the bytes the archive really holds for it, whatever its
// directory claims (directory_zip.hpp). Entries that share their bytes refuse the archive before
// any is read, and so does an archive whose directory libzip would read as another than the one
// checked; the whole archive, with the archives inside it and the PDFs made from its photos,
// expands by the same rule as one entry of its size: a 1 MB archive writes at most 200 MB.
// Entries with dangerous names, links and special entries are refused, encrypted entries and
// those of a compression method libzip cannot read are never read, and a damaged archive is
// recorded, not fatal; each refused entry is named. PDF entries are copied into numbered files
// of the work folder, photos are converted, archives inside are walked in turn; an archive that
// breaks a limit is undone whole.
#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "ingresso/lavoro_ingresso.hpp"
#include "sistema/descrittore.hpp"

namespace velocarta::ingresso {

// Reads the entry's next uncompressed bytes into the span, filling it unless the entry ends
// first; the count read (0 at the end) or the reader's text.
using LettoreVoce = std::function<std::expected<std::size_t, std::string>(std::span<std::uint8_t>)>;

// An extraction either ends (whatever it recorded) or signals that its archive broke a limit:
// the entry expanded past its allowance, or the job past its byte total.
enum class Estrazione : std::uint8_t { fatta, limite };
using EsitoEstrazione = std::expected<Estrazione, FallimentoIngresso>;

// Walks the archive in `file` (open, positioned at its start; closed when the walk ends) whose
// origin is `origine`, at nesting depth `profondita` (1 for an archive given as a file). A broken
// limit undoes what the archive added and is recorded as "archivio_troppo_grande"; only an
// interruption or a failure of the work folder is returned.
EsitoCammino walk_intake_archive(LavoroIngresso& lavoro, sistema::Descrittore file,
                                 std::string_view origine, std::uint32_t profondita);

// Takes one entry from `lettore`: its kind from its first bytes, then copied, converted, walked
// or recorded. `consentiti` is the entry's byte allowance, `profondita` its archive's depth.
EsitoEstrazione extract_archive_entry(LavoroIngresso& lavoro, const LettoreVoce& lettore,
                                      std::string_view origine, std::string_view nome_base,
                                      std::uint64_t consentiti, std::uint32_t profondita);

// The bytes an entry of `compressi` compressed bytes (as the archive really holds them), or an
// archive of that size, may expand to: the expansion ratio times its size (saturating), at least
// the minimum allowance, never more than the job and the archives being walked have left.
std::uint64_t byte_consentiti(const LavoroIngresso& lavoro, std::uint64_t compressi);

}  // namespace velocarta::ingresso
