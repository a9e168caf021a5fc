#pragma once
// Re-read montages. Each Tesseract call starts a process, so the parts of a page that the
// second passes read again are cut out, contrast-stretched, enlarged twice and stacked into as
// few montage images as the size limit allows; every word read on a montage is traced back to
// the crop it came from.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "ocr/adattamento_riquadri.hpp"
#include "ocr/vista_grigia.hpp"

namespace velocarta::ocr {

inline constexpr std::size_t regioni_massime = 40;
inline constexpr std::uint64_t pixel_massimi_montaggio = 40'000'000;

// A part of the page image to read again, with the ink that orders it.
struct RegioneInchiostro {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::uint64_t larghezza = 0;
    std::uint64_t altezza = 0;
    std::uint64_t inchiostro = 0;
    friend bool operator==(const RegioneInchiostro&, const RegioneInchiostro&) = default;
};

inline void PrintTo(const RegioneInchiostro& r, std::ostream* os) {
    *os << "Regione(" << r.x << ", " << r.y << ", " << r.larghezza << " x " << r.altezza << ", ink "
        << r.inchiostro << ")";
}

struct GruppiRegioni {
    std::vector<std::vector<RegioneInchiostro>> gruppi;
    std::size_t escluse = 0;  // beyond the first 40 by ink, or too large for any montage
};

GruppiRegioni raggruppa_regioni(std::vector<RegioneInchiostro> regioni);

struct Collocazione {
    std::uint64_t ritaglio_x0 = 0;  // page-image pixels of the crop's top-left corner
    std::uint64_t ritaglio_y0 = 0;
    std::uint64_t montaggio_x = 0;
    std::uint64_t montaggio_y = 0;
    std::uint64_t montaggio_altezza = 0;
    friend bool operator==(const Collocazione&, const Collocazione&) = default;
};

inline void PrintTo(const Collocazione& c, std::ostream* os) {
    *os << "Collocazione(crop " << c.ritaglio_x0 << ", " << c.ritaglio_y0 << " at " << c.montaggio_x
        << ", " << c.montaggio_y << ", h " << c.montaggio_altezza << ")";
}

struct Montaggio {
    std::vector<std::uint8_t> pgm;
    std::vector<Collocazione> collocazioni;  // in crop order; an empty crop has none
};

Montaggio pgm_crop(const VistaGrigia& immagine, const std::vector<RegioneInchiostro>& regioni);

struct PosizioneRiportata {
    Riquadro riquadro;  // page-image pixels
    std::size_t collocazione = 0;
};

// A montage word box back on the page, or nothing when it lies in no crop's band.
std::optional<PosizioneRiportata> riporta_in_pagina(const Riquadro& nel_montaggio,
                                                    const std::vector<Collocazione>& collocazioni);

// A re-read word is credible with confidence 60 and two letters or digits, or with confidence
// 85 and a digit.
bool parola_accettabile(double confidenza, std::string_view testo);

}  // namespace velocarta::ocr
