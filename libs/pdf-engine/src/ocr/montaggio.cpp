/*
 * Packs page regions into montage images and maps word boxes read there back to the page.
 * raggruppa_regioni splits the regions into groups by predicting the montage size, pgm_crop builds
 * the image of one group together with its placements, and riporta_in_pagina uses those placements
 * to undo the shift and the doubling. The size prediction and the drawing rest on the same margin
 * and border, so a change to either constant must also reach the literal 40, 80 and 120 in the
 * formulas.
 */
#include "ocr/montaggio.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "ocr/caratteri.hpp"

namespace velocarta::ocr {

namespace {

constexpr std::uint64_t margine_ritaglio = 10;
constexpr std::uint64_t bordo = 40;
constexpr double tolleranza_riporto = 20;

// A product that overflows 64 bits counts as over the limit, so huge sides cannot wrap round to a
// small area.
bool prodotto_oltre(std::uint64_t a, std::uint64_t b, std::uint64_t limite) {
    std::uint64_t prodotto = 0;
    return __builtin_mul_overflow(a, b, &prodotto) || prodotto > limite;
}

// Stops at UINT64_MAX instead of wrapping, which keeps an oversized sum oversized for the later
// limit check.
std::uint64_t somma_satura(std::uint64_t a, std::uint64_t b) {
    std::uint64_t somma = 0;
    return __builtin_add_overflow(a, b, &somma) ? UINT64_MAX : somma;
}

std::uint64_t doppio_piu(std::uint64_t lato, std::uint64_t aggiunta) {
    return somma_satura(somma_satura(lato, lato), aggiunta);
}

struct Ritaglio {
    std::vector<std::uint8_t> pixel;
    std::uint64_t larghezza = 0;
    std::uint64_t altezza = 0;
    std::uint64_t x0 = 0;
    std::uint64_t y0 = 0;
};

// Lowest grey level at which the pixels counted from black reach the given percentage. With 200
// pixels and 1 percent, it is the level of the second darkest pixel.
int livello(const std::array<std::uint64_t, 256>& istogramma, std::uint64_t totale,
            std::uint64_t per_cento) {
    std::uint64_t cumulato = 0;
    for (int l = 0; l < 256; ++l) {
        cumulato += istogramma[static_cast<std::size_t>(l)];
        if (cumulato * 100 >= per_cento * totale) return l;
    }
    return 255;
}

void stira_contrasto(std::vector<std::uint8_t>& pixel) {
    std::array<std::uint64_t, 256> istogramma{};
    for (const auto v : pixel) ++istogramma[v];
    const int basso = livello(istogramma, pixel.size(), 1);
    const int alto = livello(istogramma, pixel.size(), 99);
    // A nearly flat crop stays as it is: stretching it would blow faint noise up to full contrast,
    // and equal levels would divide by zero. Otherwise, with levels 50 and 200, grey 125 becomes
    // 75 * 255 / 150 = 127, and values outside the two levels clamp to 0 or 255.
    if (alto - basso <= 20) return;
    for (auto& v : pixel)
        v = static_cast<std::uint8_t>(std::clamp((v - basso) * 255 / (alto - basso), 0, 255));
}

// Twice the size, bilinear, pixel centres aligned.
std::vector<std::uint8_t> ingrandisci(const Ritaglio& r) {
    const std::uint64_t larghezza = 2 * r.larghezza;
    const std::uint64_t altezza = 2 * r.altezza;
    std::vector<std::uint8_t> uscita(larghezza * altezza);
    // Gives the two source indices around an enlarged pixel and the weight of the second. On a
    // side of 3, X = 2 falls at 0.75, between pixels 0 and 1; X = 5 would fall at 2.25 and is
    // clamped to 2, where both indices are the last pixel.
    const auto posizione = [](std::uint64_t X, std::uint64_t lato) {
        const double s = std::clamp((static_cast<double>(X) + 0.5) * 0.5 - 0.5, 0.0,
                                    static_cast<double>(lato - 1));
        const auto a = static_cast<std::uint64_t>(std::floor(s));
        return std::tuple{a, std::min(a + 1, lato - 1), s - static_cast<double>(a)};
    };
    for (std::uint64_t Y = 0; Y < altezza; ++Y) {
        const auto [ya, yb, fy] = posizione(Y, r.altezza);
        const std::uint8_t* riga_a = r.pixel.data() + ya * r.larghezza;
        const std::uint8_t* riga_b = r.pixel.data() + yb * r.larghezza;
        for (std::uint64_t X = 0; X < larghezza; ++X) {
            const auto [xa, xb, fx] = posizione(X, r.larghezza);
            const double sopra = riga_a[xa] * (1 - fx) + riga_a[xb] * fx;
            const double sotto = riga_b[xa] * (1 - fx) + riga_b[xb] * fx;
            const double valore = std::round(sopra * (1 - fy) + sotto * fy);
            uscita[Y * larghezza + X] = static_cast<std::uint8_t>(std::clamp(valore, 0.0, 255.0));
        }
    }
    return uscita;
}

}  // namespace

// Fills groups greedily in order of falling ink, opening a new one when the next region would push
// the montage over the pixel limit. Earlier groups are not tried again.
GruppiRegioni raggruppa_regioni(std::vector<RegioneInchiostro> regioni) {
    // Counted before the cut to regioni_massime, so `escluse` covers both the regions cut here and
    // those skipped below as too large.
    const std::size_t date = regioni.size();
    // The stable sort keeps regions of equal ink in their incoming order, so the grouping is the
    // same from run to run.
    std::stable_sort(regioni.begin(), regioni.end(),
                     [](const auto& a, const auto& b) { return a.inchiostro > b.inchiostro; });
    if (regioni.size() > regioni_massime) regioni.resize(regioni_massime);

    GruppiRegioni risultato;
    std::vector<RegioneInchiostro> aperto;
    std::uint64_t termine_larghezza = 0;
    std::uint64_t termine_altezza = bordo;
    std::size_t collocate = 0;
    for (const auto& regione : regioni) {
        // The size of a montage holding this region alone: 2w + 40 for the doubled crop with its
        // margins plus 80 of side borders, and likewise in height. A region that passes therefore
        // fits a fresh group, so the branch below never closes an empty one.
        if (prodotto_oltre(doppio_piu(regione.larghezza, 120), doppio_piu(regione.altezza, 120),
                           pixel_massimi_montaggio)) {
            continue;
        }
        const std::uint64_t larghezza =
            std::max(termine_larghezza, doppio_piu(regione.larghezza, 40));
        if (prodotto_oltre(somma_satura(larghezza, 80),
                           somma_satura(termine_altezza, doppio_piu(regione.altezza, 80)),
                           pixel_massimi_montaggio)) {
            risultato.gruppi.push_back(std::move(aperto));
            aperto.clear();
            termine_larghezza = 0;
            termine_altezza = bordo;
        }
        termine_larghezza = std::max(termine_larghezza, doppio_piu(regione.larghezza, 40));
        termine_altezza = somma_satura(termine_altezza, doppio_piu(regione.altezza, 80));
        aperto.push_back(regione);
        ++collocate;
    }
    if (!aperto.empty()) risultato.gruppi.push_back(std::move(aperto));
    risultato.escluse = date - collocate;
    return risultato;
}

Montaggio pgm_crop(const VistaGrigia& immagine, const std::vector<RegioneInchiostro>& regioni) {
    std::vector<Ritaglio> ritagli;
    for (const auto& regione : regioni) {
        Ritaglio r;
        // The coordinates are unsigned, so a region closer to the edge than the margin starts at 0
        // rather than wrapping: x = 4 gives 0, x = 25 gives 15.
        r.x0 = regione.x > margine_ritaglio ? regione.x - margine_ritaglio : 0;
        r.y0 = regione.y > margine_ritaglio ? regione.y - margine_ritaglio : 0;
        const std::uint64_t x1 =
            std::min(immagine.larghezza,
                     somma_satura(somma_satura(regione.x, regione.larghezza), margine_ritaglio));
        const std::uint64_t y1 =
            std::min(immagine.altezza,
                     somma_satura(somma_satura(regione.y, regione.altezza), margine_ritaglio));
        // A region wholly outside the image leaves no crop and no placement, so placement indices
        // can differ from region indices.
        if (r.x0 >= x1 || r.y0 >= y1) continue;
        r.larghezza = x1 - r.x0;
        r.altezza = y1 - r.y0;
        r.pixel.resize(r.larghezza * r.altezza);
        for (std::uint64_t y = 0; y < r.altezza; ++y) {
            for (std::uint64_t x = 0; x < r.larghezza; ++x) {
                r.pixel[y * r.larghezza + x] = pixel_a(immagine, r.x0 + x, r.y0 + y);
            }
        }
        stira_contrasto(r.pixel);
        ritagli.push_back(std::move(r));
    }

    // Without crops the result is still a valid image, a blank one of 80 by 40.
    std::uint64_t larghezza = 80;
    std::uint64_t altezza = bordo;
    if (!ritagli.empty()) {
        std::uint64_t piu_largo = 0;
        for (const auto& r : ritagli) {
            piu_largo = std::max(piu_largo, 2 * r.larghezza);
            altezza += 2 * r.altezza + bordo;
        }
        larghezza = piu_largo + 80;
    }

    Montaggio montaggio;
    const std::string intestazione = fmt::format("P5\n{} {}\n255\n", larghezza, altezza);
    montaggio.pgm.assign(intestazione.begin(), intestazione.end());
    const std::size_t base = montaggio.pgm.size();
    // Filled with white first, so the borders and the space beside narrower crops need no drawing.
    montaggio.pgm.resize(base + larghezza * altezza, 255);
    std::uint64_t y = bordo;
    for (const auto& r : ritagli) {
        const auto ingrandito = ingrandisci(r);
        const std::uint64_t w = 2 * r.larghezza;
        const std::uint64_t h = 2 * r.altezza;
        for (std::uint64_t riga = 0; riga < h; ++riga) {
            std::copy_n(ingrandito.begin() + static_cast<std::ptrdiff_t>(riga * w), w,
                        montaggio.pgm.begin() +
                            static_cast<std::ptrdiff_t>(base + (y + riga) * larghezza + bordo));
        }
        // The stored position excludes the border, and the height is that of the enlarged crop, as
        // riporta_in_pagina expects.
        montaggio.collocazioni.push_back({r.x0, r.y0, bordo, y, h});
        y += h + bordo;
    }
    return montaggio;
}

std::optional<PosizioneRiportata> riporta_in_pagina(const Riquadro& nel_montaggio,
                                                    const std::vector<Collocazione>& collocazioni) {
    // The box's vertical centre picks the crop. The bands reach 20 pixels past both ends of a
    // crop, half the 40 between crops, so neighbouring bands meet without overlapping, and the
    // half-open test gives a centre on the boundary to the lower crop.
    const double cy = nel_montaggio.alto + nel_montaggio.altezza / 2;
    for (std::size_t i = 0; i < collocazioni.size(); ++i) {
        const auto& c = collocazioni[i];
        const double inizio = static_cast<double>(c.montaggio_y) - tolleranza_riporto;
        const double fine =
            static_cast<double>(c.montaggio_y + c.montaggio_altezza) + tolleranza_riporto;
        if (inizio <= cy && cy < fine) {
            // Halving undoes the enlargement. With a crop cut at x0 = 90 and placed at 40, a box
            // starting at 60 returns to (60 - 40) * 0.5 + 90 = 100.
            return PosizioneRiportata{
                {(nel_montaggio.sinistra - static_cast<double>(c.montaggio_x)) * 0.5 +
                     static_cast<double>(c.ritaglio_x0),
                 (nel_montaggio.alto - static_cast<double>(c.montaggio_y)) * 0.5 +
                     static_cast<double>(c.ritaglio_y0),
                 nel_montaggio.larghezza * 0.5, nel_montaggio.altezza * 0.5},
                i};
        }
    }
    return std::nullopt;
}

bool parola_accettabile(double confidenza, std::string_view testo) {
    // The lower threshold holds for both cases. A single digit read at 70 is refused and at 90
    // accepted, while a single letter is refused at any confidence.
    if (confidenza < 60) return false;
    if (conta_alfanumerici(testo) >= 2) return true;
    return confidenza >= 85 && conta_cifre_ascii(testo) > 0;
}

}  // namespace velocarta::ocr
