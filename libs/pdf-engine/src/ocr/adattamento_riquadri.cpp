/*
 * Fits a word's box to the ink around it in a grey image: one function moves the left and right
 * edges column by column, the other the top and bottom edges row by row, and edges only move
 * outwards. Both first derive a darkness limit from the pixels inside the box and return the box
 * as it was when these show too little contrast. Sideways growth also stops at the neighbouring
 * boxes of the same line, which LineeRiquadri finds by asking an index of heights and then
 * confirming each answer with stessa_linea.
 */
#include "ocr/adattamento_riquadri.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace velocarta::ocr {

namespace {

// A half-open range of columns or rows. Only the end is clipped to the image, so a box wholly
// beyond the edge gives inizio >= fine, which counts as empty.
struct Intervallo {
    std::uint64_t inizio = 0;
    std::uint64_t fine = 0;  // excluded
    bool vuoto() const { return inizio >= fine; }
};

Intervallo colonne_di(const VistaGrigia& immagine, const Riquadro& r) {
    return {indice_pixel(r.sinistra),
            std::min(immagine.larghezza, indice_pixel(r.sinistra + r.larghezza))};
}

Intervallo righe_di(const VistaGrigia& immagine, const Riquadro& r) {
    return {indice_pixel(r.alto), std::min(immagine.altezza, indice_pixel(r.alto + r.altezza))};
}

// Ink is strictly darker than soglia, so a limit of 0 finds none.
bool colonna_inchiostrata(const VistaGrigia& immagine, std::uint64_t colonna, Intervallo righe,
                          std::uint8_t soglia) {
    for (std::uint64_t y = righe.inizio; y < righe.fine; ++y) {
        if (pixel_a(immagine, colonna, y) < soglia) return true;
    }
    return false;
}

bool riga_inchiostrata(const VistaGrigia& immagine, std::uint64_t riga, Intervallo colonne,
                       std::uint8_t soglia) {
    const auto byte = riga_immagine(immagine, riga);
    for (std::uint64_t x = colonne.inizio; x < colonne.fine; ++x) {
        // Columns past the end of the row's bytes read as 255, the value the histogram also counts
        // for them, and 255 is never below the limit.
        if ((x < byte.size() ? byte[x] : 255) < soglia) return true;
    }
    return false;
}

// Returns the lowest level at which the running count reaches per_cento percent of totale. With
// 200 pixels and 5 percent, that is the level where the count reaches 10. Multiplying both sides
// keeps the comparison in whole numbers.
std::uint8_t percentile(const std::array<std::uint64_t, 256>& istogramma, std::uint64_t totale,
                        std::uint64_t per_cento) {
    std::uint64_t cumulato = 0;
    for (std::size_t livello = 0; livello < 256; ++livello) {
        cumulato += istogramma[livello];
        if (cumulato * 100 >= per_cento * totale) return static_cast<std::uint8_t>(livello);
    }
    return 255;
}

}  // namespace

// The shared height must be at least half of the smaller box. Tops 100 and 112 with heights 20 and
// 10 share 8, and 8 >= 5 puts them on one line; boxes that lie apart give a negative overlap.
bool stessa_linea(const Riquadro& a, const Riquadro& b) {
    const double sovrapposizione =
        std::min(a.alto + a.altezza, b.alto + b.altezza) - std::max(a.alto, b.alto);
    return sovrapposizione >= 0.5 * std::min(a.altezza, b.altezza);
}

SogliaInchiostro soglia_inchiostro(const VistaGrigia& immagine, const Riquadro& riquadro,
                                   double fattore) {
    const auto colonne = colonne_di(immagine, riquadro);
    const auto righe = righe_di(immagine, riquadro);
    if (colonne.vuoto() || righe.vuoto()) return {};
    std::array<std::uint64_t, 256> istogramma{};
    for (std::uint64_t y = righe.inizio; y < righe.fine; ++y) {
        const auto byte = riga_immagine(immagine, y);
        for (std::uint64_t x = colonne.inizio; x < colonne.fine; ++x)
            ++istogramma[x < byte.size() ? byte[x] : 255];
    }
    const std::uint64_t totale = (colonne.fine - colonne.inizio) * (righe.fine - righe.inizio);
    // Percentiles stand in for the darkest and lightest pixel, so a few stray pixels do not set
    // the limit.
    const int scuro = percentile(istogramma, totale, 5);
    const int carta = percentile(istogramma, totale, 95);
    const int contrasto = carta - scuro;
    if (contrasto < 40) return {};
    // With carta 230 and scuro 30, a fattore of 0.5 gives the limit 130 and 0.25 gives 180: the
    // smaller factor lets fainter pixels count as ink. The clamping to 0..255 keeps the cast in
    // range.
    const double soglia = std::min(255.0, std::trunc(carta - fattore * contrasto));
    return {true, static_cast<std::uint8_t>(std::max(0.0, soglia))};
}

namespace {

// A box's height as the index holds it; a box without a positive height may stand on any
// line by stessa_linea's measure, so it is kept aside and offered to every question.
testo::DocumentRect altezze_di(const Riquadro& r) {
    // The negated test also catches a NaN height.
    if (!(r.altezza > 0)) return {0, -INFINITY, 0, INFINITY};
    // Both x values are 0 for each box and each question, so only the heights decide which boxes
    // meet.
    return {0, r.alto, 0, r.alto + r.altezza};
}

std::vector<testo::DocumentRect> altezze_di(std::span<const Riquadro> riquadri) {
    std::vector<testo::DocumentRect> altezze;
    altezze.reserve(riquadri.size());
    for (const auto& r : riquadri) altezze.push_back(altezze_di(r));
    return altezze;
}

}  // namespace

// The heights are indexed in list order, so the numbers the index returns are positions in
// riquadri_.
LineeRiquadri::LineeRiquadri(std::span<const Riquadro> riquadri)
    : riquadri_(riquadri), indice_(altezze_di(riquadri)) {}

void LineeRiquadri::sulla_linea(const Riquadro& riquadro,
                                std::vector<std::size_t>& posizioni) const {
    posizioni.clear();
    std::vector<std::uint32_t> trovati;
    // Two boxes of positive height on one line overlap in height; a box without one is asked
    // about every box.
    indice_.incontrati(
        riquadro.altezza > 0 ? altezze_di(riquadro) : testo::DocumentRect{0, NAN, 0, NAN}, trovati);
    for (const auto j : trovati) {
        // Touching in height is not enough for one line, so each candidate is measured again.
        if (stessa_linea(riquadri_[j], riquadro)) posizioni.push_back(j);
    }
    // estendi_orizzontale searches this list by bisection and needs it in ascending order.
    std::sort(posizioni.begin(), posizioni.end());
}

// posizione is the word's place in the list, or a number past its end for a word that is not
// listed. The word's own interval comes from riquadro, which may differ from the listed box.
Riquadro estendi_orizzontale(const VistaGrigia& immagine, const LineeRiquadri& linee,
                             std::size_t posizione, const Riquadro& riquadro) {
    const auto riquadri = linee.riquadri();
    const auto soglia = soglia_inchiostro(immagine, riquadro, 0.5);
    if (!soglia.inchiostro) return riquadro;
    const double x = riquadro.sinistra;
    const double w = riquadro.larghezza;
    const double h = riquadro.altezza;
    const double centro = x + w / 2;

    double limite_destro = static_cast<double>(immagine.larghezza);
    double limite_sinistro = 0;
    // Word intervals of the line, the word's own among them, in list order before sorting.
    std::vector<std::size_t> sulla_linea;
    linee.sulla_linea(riquadro, sulla_linea);
    // If riquadro differs in height from its listed box, the search above can miss the word's own
    // place. It is inserted in order so that its interval is counted exactly once.
    if (posizione < riquadri.size() &&
        !std::binary_search(sulla_linea.begin(), sulla_linea.end(), posizione)) {
        sulla_linea.insert(std::lower_bound(sulla_linea.begin(), sulla_linea.end(), posizione),
                           posizione);
    }
    std::vector<std::pair<double, double>> intervalli;
    for (const std::size_t j : sulla_linea) {
        if (j == posizione) {
            intervalli.emplace_back(x, x + w);
            continue;
        }
        const Riquadro& altro = riquadri[j];
        const double destra_altro = altro.sinistra + altro.larghezza;
        // The centre decides the side: a box starting at or after it limits growth to the right,
        // one ending at or before it limits growth to the left. A box lying across the centre
        // limits neither, but still counts in the gaps below.
        if (altro.sinistra >= centro) {
            limite_destro = std::min(limite_destro, altro.sinistra);
        } else if (destra_altro <= centro) {
            limite_sinistro = std::max(limite_sinistro, destra_altro);
        }
        intervalli.emplace_back(altro.sinistra, destra_altro);
    }
    if (posizione >= riquadri.size()) intervalli.emplace_back(x, x + w);
    std::stable_sort(intervalli.begin(), intervalli.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // -1 means that no gap of at least 0.2 h was found; narrower gaps and overlaps are passed
    // over.
    double spazio_minimo = -1;
    for (std::size_t k = 1; k < intervalli.size(); ++k) {
        const double spazio = intervalli[k].first - intervalli[k - 1].second;
        if (spazio >= 0.2 * h && (spazio_minimo < 0 || spazio < spazio_minimo))
            spazio_minimo = spazio;
    }
    // The number of white columns in a row that growth may cross. For h = 20 it is 6 without a
    // gap; a smallest gap of 6 gives min(8, 5.4), rounded to 5, so the scan gives up inside such a
    // gap.
    const double tolleranza_bianco = spazio_minimo < 0
                                         ? std::round(0.3 * h)
                                         : std::round(std::min(0.4 * h, 0.9 * spazio_minimo));
    const std::uint64_t crescita = indice_pixel(std::trunc(1.5 * h));
    const auto righe = righe_di(immagine, riquadro);

    // To the right.
    const std::uint64_t s_destra = indice_pixel(x + w);
    const std::uint64_t e = std::min(immagine.larghezza, indice_pixel(limite_destro));
    std::uint64_t nuovo_destro = s_destra;
    if (crescita > 0 && s_destra < e) {
        double bianco = 0;
        // nuovo_destro is the column after the last ink, so white columns scanned in vain are not
        // added. Starting at 100 with ink only in 102 and a tolerance of 5, the scan stops at 108
        // and the edge becomes 103.
        for (std::uint64_t c = s_destra, esaminate = 0; c < e && esaminate < crescita;
             ++c, ++esaminate) {
            if (colonna_inchiostrata(immagine, c, righe, soglia.soglia)) {
                bianco = 0;
                nuovo_destro = c + 1;
            } else if (++bianco > tolleranza_bianco) {
                break;
            }
        }
    }

    // To the left.
    const std::uint64_t s_sinistra = indice_pixel(x);
    // Rounded up so that a column partly covered by the left neighbour is not taken.
    const double l_reale = std::ceil(std::max(0.0, limite_sinistro));
    const std::uint64_t l = indice_pixel(l_reale);
    std::uint64_t nuovo_sinistro = s_sinistra;
    if (crescita > 0 && l < s_sinistra) {
        double bianco = 0;
        for (std::uint64_t c = s_sinistra, esaminate = 0; c > l && esaminate < crescita;
             ++esaminate) {
            // c is the column after the one to test, so it steps down first; c > l keeps the
            // unsigned value from wrapping below 0.
            --c;
            if (colonna_inchiostrata(immagine, c, righe, soglia.soglia)) {
                bianco = 0;
                nuovo_sinistro = c;
            } else if (++bianco > tolleranza_bianco) {
                break;
            }
        }
    }

    const double sinistra = std::min(static_cast<double>(nuovo_sinistro), x);
    const double destra = std::max(static_cast<double>(nuovo_destro), x + w);
    return {sinistra, riquadro.alto, destra - sinistra, h};
}

// Unlike the sideways growth, this stops at the first row without ink. It adds at most a quarter
// of the height, rounded up, on each side: 3 rows for h = 10.
Riquadro adatta_verticale(const VistaGrigia& immagine, const Riquadro& riquadro) {
    const auto soglia = soglia_inchiostro(immagine, riquadro, 0.25);
    if (!soglia.inchiostro) return riquadro;
    const double y = riquadro.alto;
    const double h = riquadro.altezza;
    const auto colonne = colonne_di(immagine, riquadro);
    const std::uint64_t y0 = indice_pixel(y);
    const std::uint64_t y1 = indice_pixel(y + h);
    const std::uint64_t b = std::min(immagine.altezza, y1);
    std::uint64_t alto = y0;
    std::uint64_t basso = b;
    if (!colonne.vuoto()) {
        const std::uint64_t crescita = indice_pixel(std::ceil(0.25 * h));
        for (std::uint64_t aggiunte = 0;
             alto > 0 && aggiunte < crescita &&
             riga_inchiostrata(immagine, alto - 1, colonne, soglia.soglia);
             ++aggiunte) {
            --alto;
        }
        // A box that reaches the image's bottom edge has no rows left to grow into.
        if (crescita > 0 && y1 < immagine.altezza) {
            for (std::uint64_t aggiunte = 0;
                 basso < immagine.altezza && aggiunte < crescita &&
                 riga_inchiostrata(immagine, basso, colonne, soglia.soglia);
                 ++aggiunte) {
                ++basso;
            }
        }
    }
    // basso was clipped to the image, so the maximum keeps the bottom of a box that reaches beyond
    // it from moving up.
    const double nuovo_alto = std::min(static_cast<double>(alto), y);
    const double nuovo_basso = std::max(static_cast<double>(basso), y + h);
    return {riquadro.sinistra, nuovo_alto, riquadro.larghezza, nuovo_basso - nuovo_alto};
}

}  // namespace velocarta::ocr
