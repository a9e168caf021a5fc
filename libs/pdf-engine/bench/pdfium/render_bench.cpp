// Rendering a dense text page at 300 dpi: the RGB raster every caller gets, the grey image the
// QR reader works on (RGB raster, then rgb_in_grigio), and for comparison PDFium drawing straight
// into a grey bitmap.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "pdfium/handles.hpp"
#include "pdfium/library.hpp"
#include "pdfium/page.hpp"
#include "pdfium/render.hpp"
#include "support/pdf_fixture.hpp"
#include "testo/immagine_grigia.hpp"

namespace velocarta::pdf {
namespace {

// An A4 page of 70 lines of 9-point text in the three base-14 faces.
std::string pagina_densa() {
    fixture::PaginaFixture pagina;
    const char* font[] = {"F1", "F2", "F3"};
    for (int riga = 0; riga < 70; ++riga) {
        // Lines run down the page 11 points apart, from 800 for the first to 800 - 69 * 11 = 41
        // for the last, so all 70 stay on the sheet; riga % 3 changes the face on every line.
        pagina.contenuto +=
            fixture::testo_in(40, 800 - riga * 11,
                              "Il Tribunale cantonale, visto il ricorso del 12.03.2024 di Mario "
                              "Rossi, via Lugano 12, 6900 Lugano, "
                              "AVS 756.1234.5678.97",
                              9, font[riga % 3]);
    }
    return fixture::pdf_semplice({pagina});
}

// Holds the PDF on disk and the document opened from it. documento_ is declared after cartella_,
// so it is destroyed first, while the folder object it was read through still exists.
class DocumentoDenso {
  public:
    DocumentoDenso() {
        // Without the library nothing is written and documento_ stays as default-constructed, the
        // same state a failed open leaves; documento_denso tells both by is_open().
        if (!load_pdfium_library()) return;
        fixture::scrivi_file(cartella_ / "densa.pdf", pagina_densa());
        if (auto aperto = open_pdf_file(cartella_ / "densa.pdf")) documento_ = std::move(*aperto);
    }
    const PdfDocument& documento() const { return documento_; }

  private:
    fixture::CartellaTemporanea cartella_;
    PdfDocument documento_;
};

const PdfDocument* documento_denso(benchmark::State& state) {
    // Built on the first call and then shared by the benchmarks that render it. They call this
    // before their timed loop, so writing and opening the file is not counted.
    static DocumentoDenso denso;
    if (!denso.documento().is_open()) {
        state.SkipWithError("PDFium or the dense page is not available");
        return nullptr;
    }
    return &denso.documento();
}

void BM_RenderRgb300(benchmark::State& state) {
    const PdfDocument* documento = documento_denso(state);
    if (documento == nullptr) return;
    double pixel = 0;
    for (auto _ : state) {
        auto raster = render_pdf_page(*documento, 0, 300, RENDER_ANNOTATIONS);
        if (!raster) {
            state.SkipWithError("render failed");
            // SkipWithError does not leave a range-for loop by itself, so the break is needed
            // before raster is dereferenced.
            break;
        }
        // The cast comes first, so the product is computed in floating point; the counter shows
        // the last iteration's raster.
        pixel = static_cast<double>(raster->width) * raster->height;
        benchmark::DoNotOptimize(raster);
    }
    state.counters["pixels"] = pixel;
}
BENCHMARK(BM_RenderRgb300)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderGreyImage300(benchmark::State& state) {
    const PdfDocument* documento = documento_denso(state);
    if (documento == nullptr) return;
    for (auto _ : state) {
        auto raster = render_pdf_page(*documento, 0, 300, RENDER_ANNOTATIONS);
        if (!raster) {
            state.SkipWithError("render failed");
            break;
        }
        // Same render as BM_RenderRgb300 followed by the conversion, so the difference between the
        // two times is roughly what the grey step adds.
        auto grigia = testo::rgb_in_grigio(raster->width, raster->height, raster->pixels);
        benchmark::DoNotOptimize(grigia);
    }
}
BENCHMARK(BM_RenderGreyImage300)->Unit(benchmark::kMillisecond)->UseRealTime();

// PDFium drawing into a grey bitmap (format 1) directly, page load included.
void BM_PdfiumGreyBitmap300(benchmark::State& state) {
    const PdfDocument* documento = documento_denso(state);
    if (documento == nullptr) return;
    const auto& pdfium = pdfium_api();
    for (auto _ : state) {
        // Declared first in the iteration, so it is released last, after bitmap and pagina are
        // destroyed; PDFium is not thread-safe.
        PdfiumLock lock;
        auto pagina = load_pdf_page(lock, *documento, 0);
        if (!pagina) {
            state.SkipWithError("page failed");
            break;
        }
        const auto geometria = loaded_page_geometry(lock, *pagina);
        const RasterSize misura = raster_size(*geometria, 300);
        const int w = static_cast<int>(misura.width);
        const int h = static_cast<int>(misura.height);
        // With a null buffer and stride 0 PDFium allocates the pixels and works out the row length
        // itself.
        Bitmap bitmap(pdfium.FPDFBitmap_CreateEx(w, h, api::FPDFBitmap_Gray, nullptr, 0));
        // PDFium draws over what the bitmap already holds, so the white paper has to be painted
        // before the page.
        pdfium.FPDFBitmap_FillRect(bitmap.get(), 0, 0, w, h, 0xFFFFFFFFu);
        pdfium.FPDF_RenderPageBitmap(bitmap.get(), pagina->page_handle(), 0, 0, w, h, 0,
                                     api::FPDF_ANNOT);
        benchmark::DoNotOptimize(pdfium.FPDFBitmap_GetBuffer(bitmap.get()));
    }
}
BENCHMARK(BM_PdfiumGreyBitmap300)->Unit(benchmark::kMillisecond)->UseRealTime();

// The raster conversion alone (bitmap to RGB rows) is part of BM_RenderRgb300; the grey
// conversion alone, on a 300 dpi A4 raster:
void BM_RgbInGrigio300(benchmark::State& state) {
    // 595 x 842 points at 300 dpi are 2479.2 x 3508.3 pixels, rounded up to 2480 x 3509; three
    // bytes each make 26,106,960 bytes. The buffer is filled once outside the loop, so only the
    // conversion is timed.
    const std::vector<std::uint8_t> rgb(std::size_t{2480} * 3509 * 3, 200);
    for (auto _ : state) {
        auto grigia = testo::rgb_in_grigio(2480, 3509, rgb);
        benchmark::DoNotOptimize(grigia);
    }
}
BENCHMARK(BM_RgbInGrigio300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velocarta::pdf
