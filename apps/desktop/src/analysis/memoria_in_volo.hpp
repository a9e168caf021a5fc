#pragma once
// How many pages the analysis keeps in flight within a memory budget as well as the cores. A page
// in flight holds its images (the grey OCR input, its QR images, the re-read montages) and its
// Tesseract processes, each with its three languages' data and an image that grows with the
// page; what it costs is reckoned from the page's pixels at the analysis's resolution, and a
// further page is admitted only while the reckoning of all in flight stays within the budget.
// One page always proceeds, however large.
//
// What a finished page leaves behind must go back to the system, or the process grows with its
// worker threads rather than with the pages in flight: see SOGLIA_BUFFER_MAPPATI.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "sistema/lavori_in_ordine.hpp"

namespace velocarta::analysis {

inline constexpr std::uint64_t MIB = std::uint64_t{1} << 20;

// Buffers of at least this size are mapped on their own and unmapped when freed. glibc's own
// threshold for that rises to the largest mapped buffer freed so far (up to 32 MiB), so once the
// first page's images had been freed, every later image, mask and montage was cut from the
// arena of the thread that asked for it, and each worker's arena kept the largest page it had
// read resident after the page was done: on a 117-page thesis with ten pages in flight the
// process held 795 MiB where the pages in flight were reckoned at about 310. The threshold is
// fixed for the whole process as it starts (a fixed threshold also stops glibc raising it).
inline constexpr std::size_t SOGLIA_BUFFER_MAPPATI = 1 * MIB;

// One Tesseract process reading deu+fra+ita, measured on dense text pages: 92 MiB with a blank
// page, then about 4.4 bytes for each pixel of its image (137 MiB at 2,480 × 3,508 pixels,
// 205 MiB at 5,000 × 5,000); rounded up.
inline constexpr std::uint64_t TESSERACT_BASE = 96 * MIB;
inline constexpr std::uint64_t TESSERACT_PER_PIXEL = 5;
// The page's words, its TSV and the model's inputs.
inline constexpr std::uint64_t PAGE_OVERHEAD = 4 * MIB;

// The pixels of a page's renderings: at the OCR resolution (0 when it is not rendered) and at the
// QR reader's lower resolution (0 when that is the OCR resolution itself).
struct PixelPagina {
    std::uint64_t ocr = 0;
    std::uint64_t qr_basso = 0;
};

// What a page in flight is reckoned to hold, in bytes: its grey OCR input, its QR images (the
// lower resolution and, when it differs, the OCR one), a montage the size of the page, and
// `letture` Tesseract processes at once, one of them reading the whole page.
std::uint64_t costo_pagina_in_volo(const PixelPagina& pixel, std::size_t letture);

// The memory the pages in flight may take together: the smaller of a fixed 1.75 GiB and half of
// what the system reports available. The fixed figure leaves a quarter of a GiB of a 2 GiB
// ceiling for the process and its Tesseract processes to what is not in flight (the document,
// the name model, the page being rendered) and holds ten A4 pages, each with its Tesseract
// process, on any machine; half of what is available keeps a loaded machine out of swap.
inline constexpr std::uint64_t BUDGET_FISSO = 1792 * MIB;
std::uint64_t budget_memoria(std::optional<std::uint64_t> disponibile);

// MemAvailable of a /proc/meminfo text, in bytes; none when it is missing or unreadable.
std::optional<std::uint64_t> memoria_disponibile_in(std::string_view meminfo);
// The same for this system now.
std::optional<std::uint64_t> memoria_disponibile();

// The most pages the budget can ever have in flight together when each reads with `letture`
// Tesseract processes: each costs at least its processes and its words. At least 1. Worker
// threads beyond it would only idle, each keeping the memory its last page freed.
std::size_t pagine_al_piu(std::uint64_t budget, std::size_t letture);

// True when a page of `costo` may join those in flight: none is in flight, or their reckoning
// with it stays within `budget`.
bool ammetti_pagina(const sistema::Carico& in_volo, std::uint64_t costo, std::uint64_t budget);

}  // namespace velocarta::analysis
