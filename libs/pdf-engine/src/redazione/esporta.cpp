#include "redazione/esporta.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <limits>

#include "esportazione/file_temporaneo.hpp"
#include "esportazione/originale.hpp"
#include "esportazione/scrittore_pdf.hpp"
#include "estrazione_parole/extra_words.hpp"
#include "pdfium/page.hpp"
#include "pdfium/render.hpp"
#include "redazione/barre.hpp"
#include "redazione/estensione.hpp"

namespace velocarta::redazione {

namespace fs = std::filesystem;
using esportazione::ExportError;
using esportazione::RasterPage;

namespace {

ExportError errore_pagina(std::uint32_t indice, const pdf::PdfEngineError& errore) {
    return ExportError{ExportError::EnginePage{indice + 1, pdf::messaggio(errore)}};
}

struct Pittore {
    const pdf::PdfDocument& documento;
    const estrazione_parole::ExtraWords& parole_extra;
    const std::vector<Redaction>& redazioni;
    std::uint32_t dpi;
    bool privacy_massima;
    double s;
    std::uint64_t grow;
    std::size_t dipinte = 0;

    std::expected<RasterPage, ExportError> operator()(std::uint32_t indice) {
        const auto geometria = pdf::page_geometry(documento, indice);
        if (!geometria) return std::unexpected(errore_pagina(indice, geometria.error()));
        const double larghezza_pt = pdf::displayed_width(*geometria);
        const double altezza_pt = pdf::displayed_height(*geometria);

        auto raster = pdf::render_pdf_page(documento, indice, dpi, pdf::RENDER_ANNOTATIONS);
        if (!raster) return std::unexpected(errore_pagina(indice, raster.error()));

        std::vector<const Redaction*> della_pagina;
        for (const auto& redazione : redazioni) {
            if (redazione.page == indice) della_pagina.push_back(&redazione);
        }
        const VistaRaster vista{raster->pixels, raster->width, raster->height};
        const PaginaDaEstendere da_estendere{vista, s, larghezza_pt, altezza_pt,
                                             geometria->rotation};
        std::vector<testo::DocumentRect> rettangoli;
        std::vector<bool> di_traverso;
        if (!della_pagina.empty()) {
            // Words that cannot be read leave the redactions as given: never weaker, only
            // unextended.
            auto parole = estrazione_parole::page_words_with_extra(documento, parole_extra, indice);
            const std::vector<testo::ParolaPagina> nessuna;
            std::vector<testo::DocumentRect> come_salvate;
            for (const auto* redazione : della_pagina)
                come_salvate.push_back(testo::ordinato(redazione->rect));
            const auto riquadri = riquadri_parole(parole ? *parole : nessuna, come_salvate);
            for (const auto* redazione : della_pagina) {
                // A rectangle drawn right to left or bottom to top is painted like any other,
                // never dropped as empty.
                const auto r = testo::ordinato(redazione->rect);
                const bool area_positiva = (r.x1 - r.x0) * (r.y1 - r.y0) > 0;
                rettangoli.push_back(
                    !manuale(*redazione) && area_positiva
                        ? extend_redaction(r, riquadri, da_estendere, privacy_massima)
                        : r);
                di_traverso.push_back(direzione_della_riga(r, riquadri) == Direzione::verticale);
            }
        }

        const std::uint64_t w = raster->width;
        const std::uint64_t h = raster->height;
        if (w != 0 && h > std::numeric_limits<std::uint64_t>::max() / 3 / w) {
            return std::unexpected(ExportError{ExportError::PageTooLarge{indice + 1}});
        }
        if (3 * w * h != raster->pixels.size()) {
            return std::unexpected(ExportError{ExportError::RasterMismatch{
                indice + 1, raster->pixels.size(), static_cast<std::size_t>(3 * w * h),
                raster->width, raster->height}});
        }

        const auto barre =
            barre_assestate(rettangoli, di_traverso, s, larghezza_pt, altezza_pt, vista, grow);
        if (dipingi_barre(barre, raster->pixels, raster->width, raster->height) ==
            EsitoPittura::fuori_dal_raster) {
            return std::unexpected(ExportError{ExportError::PageTooLarge{indice + 1}});
        }
        dipinte += barre.size();
        return RasterPage{std::move(raster->pixels), larghezza_pt, altezza_pt, raster->width,
                          raster->height};
    }
};

}  // namespace

std::expected<esportazione::ExportOutcome, ExportError> export_redacted_pdf(
    const pdf::PdfDocument& documento, const estrazione_parole::ExtraWords& parole_extra,
    const fs::path& originale, const std::vector<Redaction>& redazioni, std::uint32_t dpi,
    const esportazione::ExportOptions& opzioni, const fs::path& destinazione) {
    // The original's identity stays held (and its file open) until the export ends.
    auto maniglia = esportazione::apri_originale(originale);
    if (!maniglia) return std::unexpected(maniglia.error());
    if (auto controllo = esportazione::check_export_paths(*maniglia, destinazione); !controllo) {
        return std::unexpected(controllo.error());
    }
    if (opzioni.no_clobber) {
        struct stat info {};
        // A failing look-up is no reason to refuse: publishing refuses an existing entry anyway.
        if (::lstat(destinazione.c_str(), &info) == 0) {
            return std::unexpected(esportazione::make_io_error(
                destinazione, esportazione::errore_io(std::errc::file_exists)));
        }
    }
    const std::uint32_t pagine = pdf::pdf_page_count(documento);
    if (pagine == 0) return std::unexpected(ExportError{ExportError::NoPages{}});

    Pittore pittore{documento,
                    parole_extra,
                    redazioni,
                    dpi,
                    opzioni.privacy_massima,
                    static_cast<double>(dpi) / 72.0,
                    grow_per_dpi(dpi)};
    const esportazione::FornitorePagina fornitore = [&](std::uint32_t indice) {
        return pittore(indice);
    };
    auto byte = esportazione::write_temp_and_verify(
        [&](const esportazione::UscitaPdf& uscita) -> std::expected<void, ExportError> {
            auto scritti = esportazione::write_raster_pdf(pagine, fornitore, uscita);
            if (!scritti) return std::unexpected(scritti.error());
            return {};
        },
        destinazione, *maniglia, esportazione::sovrascrittura(opzioni));
    if (!byte) return std::unexpected(byte.error());

    esportazione::ExportOutcome esito;
    esito.path = destinazione;
    esito.redactions_requested = redazioni.size();
    esito.redactions_painted = pittore.dipinte;
    esito.bytes = *byte;
    esito.pages = pagine;
    esito.dpi = dpi;
    return esito;
}

}  // namespace velocarta::redazione
