// PDFium carries its own FreeType and exports its symbols. Once the system's FreeType is loaded
// (GTK does so before any document is opened), a library loaded without RTLD_DEEPBIND would
// bind its glyph calls to the system's copy. Rendering text with the system's FreeType already
// loaded must give the same pixels as without it.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "pdfium/documenti_prova.hpp"
#include "pdfium/library.hpp"
#include "pdfium/render.hpp"
#include "support/pdf_fixture.hpp"

// The address sanitizer refuses RTLD_DEEPBIND, so the sanitizer build loads PDFium without it
// and this property holds only in the other builds.
#if !defined(__SANITIZE_ADDRESS__)

namespace velocarta::pdf {
namespace {

std::string pagina_di_testo() {
    fixture::PaginaFixture pagina;
    double y = 780;
    for (const char* font : {"F1", "F2", "F3"}) {
        pagina.contenuto += fixture::testo_in(
            50, y, "Sentenza del Tribunale: Mario Rossi, via Lugano 12", 14, font);
        y -= 40;
    }
    return fixture::pdf_semplice({pagina});
}

// Renders the text page at 150 dpi in this process and answers the fingerprint; 0 on failure.
std::uint64_t impronta_della_pagina() {
    if (!load_pdfium_library()) return 0;
    fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(cartella / "testo.pdf", pagina_di_testo());
    auto documento = open_pdf_file(cartella / "testo.pdf");
    if (!documento) return 0;
    const auto raster = render_pdf_page(*documento, 0, 150, RENDER_ANNOTATIONS);
    return raster ? prova::impronta(*raster) : 0;
}

TEST(SystemFreeTypeTest, LoadedFirstTheSamePixels) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string uscita_figlio;
    // A fresh child: the system's FreeType and fontconfig are loaded globally before PDFium.
    EXPECT_EXIT(
        {
            void* freetype = ::dlopen("libfreetype.so.6", RTLD_NOW | RTLD_GLOBAL);
            void* fontconfig = ::dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_GLOBAL);
            if (freetype == nullptr || fontconfig == nullptr ||
                ::dlsym(RTLD_DEFAULT, "FT_Init_FreeType") == nullptr) {
                std::fputs("FreeType di sistema non caricata\n", stderr);
                ::_exit(1);
            }
            std::fprintf(stderr, "impronta=%" PRIu64 "\n", impronta_della_pagina());
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), ::testing::Truly([&uscita_figlio](const std::string& testo) {
            uscita_figlio = testo;
            return true;
        }));
    const std::uint64_t qui = impronta_della_pagina();
    ASSERT_NE(qui, 0u);
    EXPECT_EQ(uscita_figlio, "impronta=" + std::to_string(qui) + "\n");
}

}  // namespace
}  // namespace velocarta::pdf

#endif
