/*
 * Reckons what a page in flight costs in memory, derives the budget from what the system has
 * available, and decides whether a further page may join. The reckoning is plain arithmetic on
 * pixel counts; nothing is measured while pages run. Linking it also fixes malloc's mapping
 * threshold for the whole process.
 */
#include "analysis/memoria_in_volo.hpp"

#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace velocarta::analysis {

namespace {

// Set while the program starts, before the workers make their arenas; every program that
// analyses a document links this file.
struct BufferGrandiMappati {
    BufferGrandiMappati() { ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(SOGLIA_BUFFER_MAPPATI)); }
};
// Nothing reads this object; its constructor's call is its whole purpose, so it must stay although
// it looks unused.
const BufferGrandiMappati buffer_grandi_mappati;

}  // namespace

std::uint64_t costo_pagina_in_volo(const PixelPagina& pixel, std::size_t letture) {
    const std::uint64_t qr_alto = pixel.qr_basso != 0 ? pixel.ocr : 0;
    const std::uint64_t immagini = pixel.ocr + pixel.qr_basso + qr_alto + pixel.ocr;
    // The per-pixel part counts once, since one process reads the whole page. At 2,480 x 3,508
    // pixels, one process and no lower QR resolution, the total is about 158 MiB.
    const std::uint64_t tesseract =
        std::max<std::size_t>(letture, 1) * TESSERACT_BASE + TESSERACT_PER_PIXEL * pixel.ocr;
    return PAGE_OVERHEAD + immagini + tesseract;
}

std::uint64_t budget_memoria(std::optional<std::uint64_t> disponibile) {
    if (!disponibile) return BUDGET_FISSO;
    return std::min(BUDGET_FISSO, *disponibile / 2);
}

std::optional<std::uint64_t> memoria_disponibile_in(std::string_view meminfo) {
    constexpr std::string_view chiave = "MemAvailable:";
    std::size_t pos = 0;
    while (pos < meminfo.size()) {
        // The last line may lack a newline: find then returns npos, and the minimum ends the line
        // at the text's end.
        const std::size_t fine = std::min(meminfo.find('\n', pos), meminfo.size());
        std::string_view riga = meminfo.substr(pos, fine - pos);
        pos = fine + 1;
        if (!riga.starts_with(chiave)) continue;
        riga.remove_prefix(chiave.size());
        while (!riga.empty() && riga.front() == ' ') riga.remove_prefix(1);
        std::uint64_t kib = 0;
        const auto [resto, errore] = std::from_chars(riga.data(), riga.data() + riga.size(), kib);
        if (errore != std::errc{} || resto == riga.data()) return std::nullopt;
        if (std::string_view(resto, riga.data() + riga.size()) != " kB") return std::nullopt;
        if (kib > UINT64_MAX / 1024) return std::nullopt;
        return kib * 1024;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> memoria_disponibile() {
    std::ifstream file("/proc/meminfo");
    if (!file) return std::nullopt;
    const std::string testo{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return memoria_disponibile_in(testo);
}

std::size_t pagine_al_piu(std::uint64_t budget, std::size_t letture) {
    // A page without pixels costs 100 MiB with one process, so 1,792 MiB allow 17 pages; with four
    // processes it costs 388 MiB and 4 fit.
    const std::uint64_t pagine = budget / costo_pagina_in_volo({}, letture);
    return static_cast<std::size_t>(std::max<std::uint64_t>(pagine, 1));
}

bool ammetti_pagina(const sistema::Carico& in_volo, std::uint64_t costo, std::uint64_t budget) {
    if (in_volo.lavori == 0) return true;
    // A lone oversized page may already exceed the budget, so the first test keeps the unsigned
    // subtraction from wrapping.
    return in_volo.peso <= budget && costo <= budget - in_volo.peso;
}

}  // namespace velocarta::analysis
