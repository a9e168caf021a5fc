#include "qr/codici_qr.hpp"

#define ZX_USE_UTF8
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <array>
#include <climits>
#include <exception>

#include "testo/motivi.hpp"

namespace velocarta::qr {

namespace {

using testo::DocumentRect;

constexpr std::string_view TESTO_ENTITA = "[codice QR]";
constexpr std::string_view CODICE_REGOLA = "codice_qr";

// The reader takes sides and offsets as int: an image it cannot address is skipped like any
// other unusable one.
bool immagine_leggibile(const testo::ImmagineGrigia& immagine) {
    if (immagine.larghezza == 0 || immagine.altezza == 0) return false;
    const std::uint64_t pixel = std::uint64_t{immagine.larghezza} * immagine.altezza;
    return pixel == immagine.pixel.size() && pixel <= static_cast<std::uint64_t>(INT_MAX);
}

// P's corners and Q's overlap unless Q lies wholly to one side of P.
bool riquadri_sovrapposti(const std::vector<PuntoQr>& p, const std::vector<PuntoQr>& q) {
    return !(q[1].x < p[0].x || q[0].y > p[3].y || q[3].y < p[0].y || q[0].x > p[1].x);
}

// T lies inside the quadrilateral P0..P3 when it is on the same side of all four edges.
bool punto_dentro(const std::vector<PuntoQr>& p, const PuntoQr& t) {
    std::array<bool, 4> lati{};
    for (std::size_t k = 0; k < 4; ++k) {
        const PuntoQr& a = p[k];
        const PuntoQr& b = p[(k + 1) % 4];
        lati[k] = (b.y - a.y) * (t.x - a.x) < (b.x - a.x) * (t.y - a.y);
    }
    return std::ranges::all_of(lati, [](bool v) { return v; }) ||
           std::ranges::none_of(lati, [](bool v) { return v; });
}

bool ripetuto_da(const RisultatoQr& prima, const RisultatoQr& dopo) {
    const std::size_t n = prima.punti.size();
    const std::size_t m = dopo.punti.size();
    if (n >= 4 && m >= 4) return riquadri_sovrapposti(prima.punti, dopo.punti);
    if (n >= 4 && m >= 1) {
        return std::ranges::any_of(dopo.punti,
                                   [&](const PuntoQr& t) { return punto_dentro(prima.punti, t); });
    }
    if (n < 4 && m < 4) return prima.testo == dopo.testo && prima.formato == dopo.formato;
    return false;
}

double area(const DocumentRect& r) {
    return std::max(r.x1 - r.x0, 0.0) * std::max(r.y1 - r.y0, 0.0);
}

double area_intersezione(const DocumentRect& a, const DocumentRect& b) {
    const double larghezza = std::max(std::min(a.x1, b.x1) - std::max(a.x0, b.x0), 0.0);
    const double altezza = std::max(std::min(a.y1, b.y1) - std::max(a.y0, b.y0), 0.0);
    return larghezza * altezza;
}

// A box overlapping a listed one by more than half of the smaller of the two is the same code
// seen again (another rendering of the page): the listed box grows to hold both.
void aggiungi_riquadro(std::vector<DocumentRect>& riquadri, const DocumentRect& nuovo) {
    for (auto& esistente : riquadri) {
        const double minore = std::min(area(esistente), area(nuovo));
        if (minore > 0.0 && area_intersezione(esistente, nuovo) / minore > 0.5) {
            esistente = testo::unione(esistente, nuovo);
            return;
        }
    }
    riquadri.push_back(nuovo);
}

DocumentRect nella_pagina(DocumentRect r, double larghezza, double altezza) {
    r.x0 = std::max(r.x0, 0.0);
    r.y0 = std::max(r.y0, 0.0);
    r.x1 = std::min(r.x1, larghezza);
    r.y1 = std::min(r.y1, altezza);
    if (r.x0 > r.x1) std::swap(r.x0, r.x1);
    if (r.y0 > r.y1) std::swap(r.y0, r.y1);
    return r;
}

}  // namespace

std::vector<RisultatoQr> leggi_codici_qr(const testo::ImmagineGrigia& immagine) {
    // The reader dereferences the pixels of any image it is given, an empty one included.
    if (!immagine_leggibile(immagine)) return {};
    const ZXing::ImageView vista(immagine.pixel.data(), static_cast<int>(immagine.larghezza),
                                 static_cast<int>(immagine.altezza), ZXing::ImageFormat::Lum);
    const ZXing::DecodeHints suggerimenti =
        ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true);
    std::vector<RisultatoQr> risultati;
    for (const auto& letto : ZXing::ReadBarcodes(vista, suggerimenti)) {
        if (!letto.isValid()) continue;
        RisultatoQr risultato;
        risultato.testo = letto.text();
        risultato.formato = static_cast<std::uint32_t>(letto.format());
        for (const auto& punto : letto.position()) {
            risultato.punti.push_back({static_cast<float>(punto.x), static_cast<float>(punto.y)});
        }
        risultati.push_back(std::move(risultato));
    }
    return risultati;
}

std::vector<RisultatoQr> filtra_qr_doppi(const std::vector<RisultatoQr>& risultati) {
    std::vector<RisultatoQr> tenuti;
    for (std::size_t i = 0; i < risultati.size(); ++i) {
        bool ripetuto = false;
        for (std::size_t j = i + 1; j < risultati.size() && !ripetuto; ++j) {
            ripetuto = ripetuto_da(risultati[i], risultati[j]);
        }
        if (!ripetuto) tenuti.push_back(risultati[i]);
    }
    return tenuti;
}

std::optional<DocumentRect> qr_result_box(const RisultatoQr& risultato) {
    if (risultato.punti.size() < 4) return std::nullopt;
    DocumentRect r{risultato.punti[0].x, risultato.punti[0].y, risultato.punti[0].x,
                   risultato.punti[0].y};
    for (const auto& punto : risultato.punti) {
        r.x0 = std::min(r.x0, double{punto.x});
        r.y0 = std::min(r.y0, double{punto.y});
        r.x1 = std::max(r.x1, double{punto.x});
        r.y1 = std::max(r.y1, double{punto.y});
    }
    const double lato = std::max(r.x1 - r.x0, r.y1 - r.y0);
    if (!(lato >= 4.0)) return std::nullopt;
    // The corners are those of the finder patterns' outer edges: grow the box so the quiet
    // zone's edge and the reader's rounding are covered too.
    const double margine = 0.03 * lato + 1.0;
    return DocumentRect{r.x0 - margine, r.y0 - margine, r.x1 + margine, r.y1 + margine};
}

std::vector<testo::Entita> detect_qr_codes(std::vector<testo::ImmagineGrigia> immagini,
                                           std::uint32_t page, double larghezza_pagina,
                                           double altezza_pagina, LettoreQr lettore) {
    std::vector<DocumentRect> riquadri;
    for (const auto& immagine : immagini) {
        if (!immagine_leggibile(immagine)) continue;
        std::vector<RisultatoQr> risultati;
        try {
            risultati = lettore(immagine);
        } catch (const std::exception&) {
            // A fault inside the reader (out of memory on a huge image, an internal error) loses
            // this image's codes only; the page's other images are still read.
            continue;
        }
        const double scala_x = larghezza_pagina / immagine.larghezza;
        const double scala_y = altezza_pagina / immagine.altezza;
        for (const auto& risultato : filtra_qr_doppi(risultati)) {
            const auto box = qr_result_box(risultato);
            if (!box) continue;
            aggiungi_riquadro(riquadri, {box->x0 * scala_x, box->y0 * scala_y, box->x1 * scala_x,
                                         box->y1 * scala_y});
        }
    }
    std::vector<testo::Entita> entita;
    entita.reserve(riquadri.size());
    for (const auto& riquadro : riquadri) {
        entita.push_back(testo::nuova_entita(
            testo::Tipo::codice_qr, page,
            {nella_pagina(riquadro, larghezza_pagina, altezza_pagina)}, std::string(TESTO_ENTITA),
            std::string(CODICE_REGOLA), std::string(CODICE_REGOLA),
            std::string(testo::testo_motivo("qr")), 1.0F, true));
    }
    return entita;
}

}  // namespace velocarta::qr
