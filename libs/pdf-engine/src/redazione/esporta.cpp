#include "redazione/esporta.hpp"

#include <sys/stat.h>

#include <algorithm>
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

// What every page of one export reads.
struct Contesto {
    const pdf::PdfDocument& documento;
    const estrazione_parole::ExtraWords& parole_extra;
    const std::vector<Redaction>& redazioni;
    std::uint32_t dpi;
    bool privacy_massima;
    double s;
    std::uint64_t grow;
    const esportazione::Compressore& comprimi;
    std::stop_token fermata;
};

// A page as the caller's thread hands it to a worker: rendered, with its redactions and, when it
// has any, its words.
struct PaginaResa {
    std::uint32_t indice = 0;
    pdf::PageRaster raster;
    double larghezza_pt = 0;
    double altezza_pt = 0;
    std::uint8_t rotazione = 0;
    std::vector<const Redaction*> redazioni;
    std::vector<testo::ParolaPagina> parole;
};

// A page ready for the writer, with the number of its bars.
struct PaginaDipinta {
    esportazione::PaginaCompressa compressa;
    std::size_t barre = 0;
};
using EsitoPagina = std::expected<PaginaDipinta, ExportError>;

// The PDFium steps of a page: its geometry, its rendering and, for a page with redactions, its
// words. Each call takes the PDFium lock by itself.
std::expected<PaginaResa, ExportError> rendi(const Contesto& contesto, std::uint32_t indice) {
    const auto geometria = pdf::page_geometry(contesto.documento, indice);
    if (!geometria) return std::unexpected(errore_pagina(indice, geometria.error()));
    PaginaResa pagina;
    pagina.indice = indice;
    pagina.larghezza_pt = pdf::displayed_width(*geometria);
    pagina.altezza_pt = pdf::displayed_height(*geometria);
    pagina.rotazione = geometria->rotation;

    auto raster =
        pdf::render_pdf_page(contesto.documento, indice, contesto.dpi, pdf::RENDER_ANNOTATIONS);
    if (!raster) return std::unexpected(errore_pagina(indice, raster.error()));
    pagina.raster = std::move(*raster);

    for (const auto& redazione : contesto.redazioni) {
        if (redazione.page == indice) pagina.redazioni.push_back(&redazione);
    }
    if (!pagina.redazioni.empty()) {
        // Words that cannot be read leave the redactions as given: never weaker, only
        // unextended.
        auto parole = estrazione_parole::page_words_with_extra(contesto.documento,
                                                               contesto.parole_extra, indice);
        if (parole) pagina.parole = std::move(*parole);
    }
    return pagina;
}

// The steps that need only the page's own pixels and words: the redactions lengthened along
// their lines, the bars settled and painted, the image compressed.
EsitoPagina dipingi_e_comprimi(const Contesto& contesto, PaginaResa pagina) {
    const std::uint32_t indice = pagina.indice;
    auto& raster = pagina.raster;
    const VistaRaster vista{raster.pixels, raster.width, raster.height};
    const PaginaDaEstendere da_estendere{vista, contesto.s, pagina.larghezza_pt, pagina.altezza_pt,
                                         pagina.rotazione};
    std::vector<testo::DocumentRect> rettangoli;
    std::vector<bool> di_traverso;
    if (!pagina.redazioni.empty()) {
        std::vector<testo::DocumentRect> come_salvate;
        for (const auto* redazione : pagina.redazioni)
            come_salvate.push_back(testo::ordinato(redazione->rect));
        const auto riquadri = riquadri_parole(pagina.parole, come_salvate);
        for (const auto* redazione : pagina.redazioni) {
            // A rectangle drawn right to left or bottom to top is painted like any other,
            // never dropped as empty.
            const auto r = testo::ordinato(redazione->rect);
            const bool area_positiva = (r.x1 - r.x0) * (r.y1 - r.y0) > 0;
            rettangoli.push_back(
                !manuale(*redazione) && area_positiva
                    ? extend_redaction(r, riquadri, da_estendere, contesto.privacy_massima)
                    : r);
            di_traverso.push_back(direzione_della_riga(r, riquadri) == Direzione::verticale);
        }
    }
    pagina.parole.clear();

    const std::uint64_t w = raster.width;
    const std::uint64_t h = raster.height;
    if (w != 0 && h > std::numeric_limits<std::uint64_t>::max() / 3 / w) {
        return std::unexpected(ExportError{ExportError::PageTooLarge{indice + 1}});
    }
    if (3 * w * h != raster.pixels.size()) {
        return std::unexpected(ExportError{ExportError::RasterMismatch{
            indice + 1, raster.pixels.size(), static_cast<std::size_t>(3 * w * h), raster.width,
            raster.height}});
    }

    const auto barre = barre_assestate(rettangoli, di_traverso, contesto.s, pagina.larghezza_pt,
                                       pagina.altezza_pt, vista, contesto.grow);
    if (dipingi_barre(barre, raster.pixels, raster.width, raster.height) ==
        EsitoPittura::fuori_dal_raster) {
        return std::unexpected(ExportError{ExportError::PageTooLarge{indice + 1}});
    }
    const RasterPage dipinta{std::move(raster.pixels), pagina.larghezza_pt, pagina.altezza_pt,
                             raster.width, raster.height};
    auto compressa = esportazione::comprimi_pagina(dipinta, indice, contesto.comprimi);
    if (!compressa) return std::unexpected(compressa.error());
    return PaginaDipinta{std::move(*compressa), barre.size()};
}

// The pages on their way to the writer, which asks for them in order: while the oldest is not
// ready, the caller's thread renders the next page whenever a worker is free and not too many
// pages wait to be written. After a failed rendering no further page is rendered: the failure
// waits its turn behind the pages before it, as in a plain loop.
class PagineInVolo {
  public:
    // No more workers than pages.
    PagineInVolo(const Contesto& contesto, std::uint32_t pagine, std::size_t lavoratori)
        : contesto_(contesto),
          pagine_(pagine),
          lavori_(std::min<std::size_t>(lavoratori, pagine)) {}

    std::expected<esportazione::PaginaCompressa, ExportError> operator()(std::uint32_t) {
        while (!lavori_.primo_pronto()) {
            const bool altre = !fermata_ && prossima_ < pagine_;
            if (!altre || !lavori_.posto_libero()) {
                lavori_.aspetta(altre);
                continue;
            }
            // A stop takes the place of the next page: the writer ends there, and the file with it.
            auto resa = contesto_.fermata.stop_requested()
                            ? std::expected<PaginaResa, ExportError>(
                                  std::unexpected(ExportError{ExportError::Interrupted{}}))
                            : rendi(contesto_, prossima_++);
            if (!resa) {
                fermata_ = true;
                lavori_.aggiungi([errore = std::move(resa.error())]() -> EsitoPagina {
                    return std::unexpected(errore);
                });
                continue;
            }
            lavori_.aggiungi([this, pagina = std::move(*resa)]() mutable {
                return dipingi_e_comprimi(contesto_, std::move(pagina));
            });
        }
        auto pagina = lavori_.prendi();
        if (!pagina) return std::unexpected(std::move(pagina.error()));
        dipinte_ += pagina->barre;
        return std::move(pagina->compressa);
    }

    std::size_t dipinte() const { return dipinte_; }

  private:
    const Contesto& contesto_;
    std::uint32_t pagine_;
    std::uint32_t prossima_ = 0;
    bool fermata_ = false;
    std::size_t dipinte_ = 0;
    sistema::LavoriInOrdine<EsitoPagina> lavori_;  // last: its workers stop before the rest goes
};

}  // namespace

std::expected<esportazione::ExportOutcome, ExportError> export_redacted_pdf(
    const pdf::PdfDocument& documento, const estrazione_parole::ExtraWords& parole_extra,
    const fs::path& originale, const std::vector<Redaction>& redazioni, std::uint32_t dpi,
    const esportazione::ExportOptions& opzioni, const fs::path& destinazione,
    const LavoroEsportazione& lavoro) {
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
    // Stopped before it began: not even a temporary file is made.
    if (lavoro.fermata.stop_requested()) {
        return std::unexpected(ExportError{ExportError::Interrupted{}});
    }

    const Contesto contesto{documento,
                            parole_extra,
                            redazioni,
                            dpi,
                            opzioni.privacy_massima,
                            static_cast<double>(dpi) / 72.0,
                            grow_per_dpi(dpi),
                            lavoro.comprimi,
                            lavoro.fermata};
    PagineInVolo in_volo(contesto, pagine, lavoro.lavoratori);
    auto byte = esportazione::write_temp_and_verify(
        [&](const esportazione::UscitaPdf& uscita) -> std::expected<void, ExportError> {
            auto scritti = esportazione::write_raster_pdf(
                pagine, [&](std::uint32_t indice) { return in_volo(indice); }, uscita);
            if (!scritti) return std::unexpected(scritti.error());
            return {};
        },
        destinazione, *maniglia, esportazione::sovrascrittura(opzioni));
    if (!byte) return std::unexpected(byte.error());

    esportazione::ExportOutcome esito;
    esito.path = destinazione;
    esito.redactions_requested = redazioni.size();
    esito.redactions_painted = in_volo.dipinte();
    esito.bytes = *byte;
    esito.pages = pagine;
    esito.dpi = dpi;
    return esito;
}

}  // namespace velocarta::redazione
