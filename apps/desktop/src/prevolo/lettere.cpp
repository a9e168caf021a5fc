#include "prevolo/lettere.hpp"

#include <algorithm>
#include <cstdint>

#include "testo/indice_riquadri.hpp"
#include "testo/rettangolo.hpp"
#include "testo/unicode.hpp"

namespace velocarta::prevolo {
namespace {

using estrazione_parole::PageGlyph;

constexpr double MARGINE_NUCLEO = 0.15;  // of the glyph box's width and height, on each side
constexpr std::uint64_t PIXEL_MINIMI = 4;

bool misurabile(std::uint32_t codice) {
    return codice <= 0x10FFFF && testo::e_alfanumerico(static_cast<char32_t>(codice));
}

// The core of a glyph box: the part that lies under any shape drawn over the letter.
testo::DocumentRect nucleo_glifo(const testo::DocumentRect& glifo) {
    const double dx = testo::larghezza(glifo) * MARGINE_NUCLEO;
    const double dy = testo::altezza(glifo) * MARGINE_NUCLEO;
    return {glifo.x0 + dx, glifo.y0 + dy, glifo.x1 - dx, glifo.y1 - dy};
}

std::uint64_t quanti_pixel(const AreaPixel& area) {
    if (area.colonna_a <= area.colonna_da || area.riga_a <= area.riga_da) return 0;
    return std::uint64_t{area.colonna_a - area.colonna_da} *
           std::uint64_t{area.riga_a - area.riga_da};
}

// The characters of each piece, found by the centres of their cells.
class GlifiDeiPezzi {
  public:
    explicit GlifiDeiPezzi(std::span<const PageGlyph> glifi) : glifi_(glifi), presi_(glifi.size()) {
        std::vector<testo::DocumentRect> centri;
        centri.reserve(glifi.size());
        for (const auto& g : glifi) {
            const double x = testo::centro_x(g.cell);
            const double y = testo::centro_y(g.cell);
            centri.push_back({x, y, x, y});
        }
        indice_ = testo::IndiceRiquadri(centri);
    }

    // Positions in the glyph list, ascending (the text's order), of the characters not taken yet
    // whose cell's centre lies in the piece, edges included; they are taken now. `alcuno` tells
    // whether any character lies in the piece, taken before or not.
    const std::vector<std::uint32_t>& del_pezzo(const testo::DocumentRect& pezzo, bool& alcuno) {
        alcuno = false;
        trovati_.clear();
        indice_.incontrati(pezzo, trovati_);
        std::sort(trovati_.begin(), trovati_.end());
        std::erase_if(trovati_, [&](std::uint32_t i) {
            const auto& cella = glifi_[i].cell;
            const double x = testo::centro_x(cella);
            const double y = testo::centro_y(cella);
            // A NaN centre is offered to every piece and lies in none.
            const bool dentro = x >= pezzo.x0 && x <= pezzo.x1 && y >= pezzo.y0 && y <= pezzo.y1;
            if (!dentro) return true;
            alcuno = true;
            if (presi_[i]) return true;
            presi_[i] = true;
            return false;
        });
        return trovati_;
    }

  private:
    std::span<const PageGlyph> glifi_;
    std::vector<bool> presi_;
    testo::IndiceRiquadri indice_;
    std::vector<std::uint32_t> trovati_;
};

enum class Nucleo { piatto, vario, troppo_piccolo };

// A core too small to hold 4 whole pixels (a narrow i or l at this resolution) cannot be told;
// inside a run the band over the run measures it.
Nucleo misura_nucleo(const pdf::PageRaster& raster, const PageGlyph& glifo, double scala) {
    const auto area = pixel_interni(raster, nucleo_glifo(glifo.glyph), scala);
    if (quanti_pixel(area) < PIXEL_MINIMI) return Nucleo::troppo_piccolo;
    return colore_piatto(raster, area) ? Nucleo::piatto : Nucleo::vario;
}

// The run's measured box: flat over the band of its cores (for one letter alone, across its
// cell), standing for the union of its cells.
std::optional<RiquadroMisurato> misura_serie(const pdf::PageRaster& raster,
                                             std::span<const PageGlyph> glifi,
                                             std::span<const std::uint32_t> serie, double scala) {
    testo::DocumentRect banda = nucleo_glifo(glifi[serie.front()].glyph);
    testo::DocumentRect celle = glifi[serie.front()].cell;
    for (const auto i : serie.subspan(1)) {
        banda = testo::unione(banda, nucleo_glifo(glifi[i].glyph));
        celle = testo::unione(celle, glifi[i].cell);
    }
    if (serie.size() == 1) {
        banda.x0 = celle.x0;
        banda.x1 = celle.x1;
    }
    const auto colore = colore_piatto(raster, pixel_interni(raster, banda, scala));
    if (!colore) return std::nullopt;
    return riquadro_misurato(celle, *colore);
}

// The runs of one piece's characters (positions in the glyph list, ascending). A run holds the
// flat letters that follow each other and the letters too small to tell between and around them;
// those at its ends count when the band over them is flat too, else the run is measured without
// them: the rectangle may stop just before a narrow letter. `serie` is the caller's, kept empty
// between calls, so that a page's pieces share one buffer.
void misura_pezzo(const pdf::PageRaster& raster, std::span<const PageGlyph> glifi,
                  std::span<const std::uint32_t> caratteri, double scala,
                  std::vector<std::uint32_t>& serie, std::vector<RiquadroMisurato>& piatti) {
    std::size_t primo_piatto = 0;
    std::size_t dopo_piatto = 0;  // 0 while the run has no flat letter
    const auto chiudi = [&] {
        if (dopo_piatto > 0) {
            const std::span<const std::uint32_t> tutta(serie);
            auto misurato = misura_serie(raster, glifi, tutta, scala);
            if (!misurato && (primo_piatto > 0 || dopo_piatto < serie.size())) {
                misurato = misura_serie(
                    raster, glifi, tutta.subspan(primo_piatto, dopo_piatto - primo_piatto), scala);
            }
            if (misurato) piatti.push_back(*misurato);
        }
        serie.clear();
        dopo_piatto = 0;
    };
    for (const auto i : caratteri) {
        const PageGlyph& glifo = glifi[i];
        if (!serie.empty() && glifi[serie.back()].index + 1 != glifo.index) chiudi();
        const Nucleo nucleo =
            misurabile(glifo.code) ? misura_nucleo(raster, glifo, scala) : Nucleo::vario;
        if (nucleo == Nucleo::vario) {
            chiudi();
            continue;
        }
        serie.push_back(i);
        if (nucleo == Nucleo::piatto) {
            if (dopo_piatto == 0) primo_piatto = serie.size() - 1;
            dopo_piatto = serie.size();
        }
    }
    chiudi();
}

}  // namespace

std::vector<RiquadroMisurato> riquadri_piatti(std::span<const testo::ParolaPagina> parole,
                                              std::span<const PageGlyph> glifi,
                                              const pdf::PageRaster& raster, double scala) {
    std::vector<RiquadroMisurato> piatti;
    GlifiDeiPezzi dei_pezzi(glifi);
    std::vector<std::uint32_t> serie;
    const auto misura = [&](const testo::DocumentRect& pezzo) {
        bool alcuno = false;
        const auto& caratteri = dei_pezzi.del_pezzo(pezzo, alcuno);
        if (alcuno) {
            misura_pezzo(raster, glifi, caratteri, scala, serie, piatti);
        } else if (auto misurato = misura_riquadro(raster, pezzo, scala)) {
            piatti.push_back(*misurato);
        }
    };
    for (const auto& parola : parole) {
        // Hidden text and form-field values are not drawn as page text, so nothing covers them.
        if (!parola.visibile || parola.nome_campo) continue;
        if (parola.riquadri_pezzi.empty()) {
            misura(parola.riquadro);
        } else {
            for (const auto& pezzo : parola.riquadri_pezzi) misura(pezzo);
        }
    }
    return piatti;
}

}  // namespace velocarta::prevolo
