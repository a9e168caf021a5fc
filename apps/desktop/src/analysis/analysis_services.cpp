/*
 * Binds the three reader slots to the real OCR, QR and name model functions, in one table shared
 * by reference among all callers.
 */
#include "analysis/analysis_services.hpp"

#include "qr/codici_qr.hpp"

namespace velocarta::analysis {

const AnalysisServices& real_analysis_services() {
    // Built once, even if threads race on the first call, and kept until program exit, so page
    // workers may hold references.
    static const AnalysisServices servizi{
        .ocr = [](const ocr::OcrInput& input,
                  const ocr::OpzioniOcr& opzioni) { return ocr::ocr_page(input, opzioni); },
        .qr =
            [](std::vector<testo::ImmagineGrigia> immagini, std::uint32_t pagina, double larghezza,
               double altezza) {
                return qr::detect_qr_codes(std::move(immagini), pagina, larghezza, altezza);
            },
        .model =
            [](modello_nomi::StatoNer& stato, const std::vector<testo::ParolaPagina>& parole) {
                return modello_nomi::run_name_model_on_page(stato, parole);
            },
    };
    return servizi;
}

}  // namespace velocarta::analysis
