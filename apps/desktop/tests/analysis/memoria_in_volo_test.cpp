#include "analysis/memoria_in_volo.hpp"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace velocarta::analysis {
namespace {

constexpr std::uint64_t GIB = 1024 * MIB;

TEST(MemoriaInVolo, APageCostsItsImagesAndItsTesseractProcesses) {
    // An A4 page at 300 dpi, its QR image at 150 dpi beside: the grey input, the two QR images
    // and a montage, and one Tesseract process with the page's pixels.
    const PixelPagina a4{.ocr = 2480ULL * 3508, .qr_basso = 1240ULL * 1754};
    const std::uint64_t immagini = 3 * a4.ocr + a4.qr_basso;
    EXPECT_EQ(costo_pagina_in_volo(a4, 1),
              PAGE_OVERHEAD + immagini + TESSERACT_BASE + TESSERACT_PER_PIXEL * a4.ocr);
    // About 168 MiB: ten such pages fit the fixed budget.
    EXPECT_LE(10 * costo_pagina_in_volo(a4, 1), BUDGET_FISSO);
    // Each further process a page reads with at once holds its languages' data.
    EXPECT_EQ(costo_pagina_in_volo(a4, 4) - costo_pagina_in_volo(a4, 1), 3 * TESSERACT_BASE);
    EXPECT_EQ(costo_pagina_in_volo(a4, 0), costo_pagina_in_volo(a4, 1));
    // A page rendered at 150 dpi or less has one QR image, the OCR input's size.
    const PixelPagina piccola{.ocr = 1000ULL * 1000, .qr_basso = 0};
    EXPECT_EQ(costo_pagina_in_volo(piccola, 1),
              PAGE_OVERHEAD + 2 * piccola.ocr + TESSERACT_BASE + TESSERACT_PER_PIXEL * piccola.ocr);
    // A page the analysis does not render still has its words and a Tesseract-sized share.
    EXPECT_EQ(costo_pagina_in_volo({}, 1), PAGE_OVERHEAD + TESSERACT_BASE);
    // The cost grows with the page.
    EXPECT_GT(costo_pagina_in_volo({.ocr = 3600ULL * 3600, .qr_basso = 1800ULL * 1800}, 1),
              costo_pagina_in_volo(a4, 1));
}

TEST(MemoriaInVolo, TheBudgetIsTheSmallerOfTheFixedFigureAndHalfWhatIsAvailable) {
    struct Caso {
        std::optional<std::uint64_t> disponibile;
        std::uint64_t budget;
    };
    const Caso casi[] = {
        {std::nullopt, BUDGET_FISSO},
        {20 * GIB, BUDGET_FISSO},
        {4 * GIB, BUDGET_FISSO},
        {3 * GIB, 1536 * MIB},
        {2 * GIB, GIB},
        {512 * MIB, 256 * MIB},
        {0, 0},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(budget_memoria(caso.disponibile), caso.budget)
            << (caso.disponibile ? *caso.disponibile : 0);
    }
}

TEST(MemoriaInVolo, MemAvailableIsReadFromMeminfo) {
    struct Caso {
        std::string_view testo;
        std::optional<std::uint64_t> byte;
    };
    const Caso casi[] = {
        {"MemTotal:       24000000 kB\nMemFree:         1000000 kB\n"
         "MemAvailable:   16000000 kB\nBuffers:          100 kB\n",
         16000000ULL * 1024},
        {"MemAvailable: 0 kB", 0},
        {"MemTotal:       24000000 kB\n", std::nullopt},  // a kernel before 3.14
        {"MemAvailable:   abc kB\n", std::nullopt},
        {"MemAvailable:   12 MB\n", std::nullopt},
        {"MemAvailable:   99999999999999999999 kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(memoria_disponibile_in(caso.testo), caso.byte) << caso.testo;
    // This system reports it.
    const auto qui = memoria_disponibile();
    ASSERT_TRUE(qui.has_value());
    EXPECT_GT(*qui, 0U);
}

TEST(MemoriaInVolo, NoMorePagesThanTheBudgetCanEverHold) {
    const std::uint64_t uno = costo_pagina_in_volo({}, 1);  // 100 MiB
    EXPECT_EQ(pagine_al_piu(BUDGET_FISSO, 1), 17U);
    EXPECT_EQ(pagine_al_piu(BUDGET_FISSO, 4), 4U);
    EXPECT_EQ(pagine_al_piu(2 * uno, 1), 2U);
    EXPECT_EQ(pagine_al_piu(2 * uno - 1, 1), 1U);
    EXPECT_EQ(pagine_al_piu(0, 1), 1U) << "one page always goes on";
}

TEST(MemoriaInVolo, APageIsAdmittedWhileTheReckoningStaysWithinTheBudget) {
    struct Caso {
        sistema::Carico in_volo;
        std::uint64_t costo;
        std::uint64_t budget;
        bool ammessa;
        const char* perche;
    };
    const Caso casi[] = {
        {{0, 0}, 5 * GIB, GIB, true, "none in flight: one page always goes on"},
        {{0, 0}, 100, 0, true, "none in flight, no budget at all"},
        {{1, 400}, 600, 1000, true, "exactly the budget"},
        {{1, 400}, 601, 1000, false, "one byte over"},
        {{3, 900}, 50, 1000, true, "a small page beside larger ones"},
        {{2, 1500}, 1, 1000, false, "already over (one large page went on alone)"},
        {{1, UINT64_MAX}, UINT64_MAX, UINT64_MAX, false, "no overflow"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(ammetti_pagina(caso.in_volo, caso.costo, caso.budget), caso.ammessa)
            << caso.perche;
    }
}

// The sanitizer's allocator keeps freed memory in its own quarantine: only the plain build has
// glibc's arenas to look at.
#if !defined(__SANITIZE_ADDRESS__)
TEST(MemoriaInVolo, APageImageAWorkerFreesGoesBackToTheSystem) {
    // On a thread of its own, as a worker reads a page. A larger buffer mapped and freed first
    // would have raised glibc's own threshold past a page image, which then stayed in the
    // thread's arena once freed.
    std::size_t mappati_prima = 0;
    std::size_t mappati_con_immagine = 0;
    std::size_t liberi_prima = 0;
    std::size_t liberi_dopo = 0;
    std::jthread([&] {
        { std::vector<std::uint8_t> grande(16 * MIB, 1); }
        mappati_prima = mallinfo2().hblkhd;
        liberi_prima = mallinfo2().fordblks;
        {
            std::vector<std::uint8_t> immagine(9 * MIB, 1);  // an A4 page's grey image, and more
            mappati_con_immagine = mallinfo2().hblkhd;
        }
        liberi_dopo = mallinfo2().fordblks;
    }).join();
    EXPECT_GE(mappati_con_immagine, mappati_prima + 9 * MIB) << "mapped on its own";
    EXPECT_LT(liberi_dopo, liberi_prima + SOGLIA_BUFFER_MAPPATI) << "not kept in an arena";
}
#endif

}  // namespace
}  // namespace velocarta::analysis
