#include "redazione/estensione.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "testo/ordine_totale.hpp"

namespace velocarta::redazione {

using testo::altezza;
using testo::centro_y;
using testo::chiave_totale;
using testo::DocumentRect;
using testo::larghezza;
using testo::massimo;
using testo::minimo;
using testo::Verso;

namespace {

// Covered: the redaction grown by this margin overlaps the box by this share of its length and
// by half the smaller thickness.
constexpr double MARGINE_COPERTURA = 2.0;
constexpr double QUOTA_COPERTA = 0.9;
// On the line: the overlap across the line is at least this share of the smaller thickness.
constexpr double QUOTA_SULLA_RIGA = 0.5;
// A box whose end lies this little past the redaction's end is no word to its right.
constexpr double TOLLERANZA_A_DESTRA = 0.1;
// The line band grows over the covered words, at most this much on either side of the redaction.
constexpr double CRESCITA_BANDA = 3.0;
// A gap this wide parts a run of words (maximum privacy) and the segments of a nearby line.
constexpr double SPAZIO_CHE_SEPARA = 24.0;
// The bar ends this far before whatever stops it.
constexpr double DISTANZA_DAL_LIMITE = 4.0;
// Nearby lines: centres within this many line heights, a line being boxes whose centres lie
// within this share of a line height of its first box; this many above and below are read.
constexpr double RAGGIO_RIGHE_VICINE = 4.5;
constexpr double QUOTA_STESSA_RIGA = 0.5;
constexpr std::size_t RIGHE_LETTE = 3;
// The page margins: a lone line runs to this far before the page edge; no bar comes nearer than
// the second.
constexpr double MARGINE_RIGA_SOLA = 36.0;
constexpr double MARGINE_PAGINA = 20.0;
// Words of other lines are sought in the band grown by this margin; an intruder is one whose end
// lies past this much beyond the redaction.
constexpr double MARGINE_INTRUSI = 2.0;
// The middle half of a box: a quarter of its thickness off each edge; an intruder has this share
// of it inside the grown band.
constexpr double QUARTO = 0.25;
constexpr double QUOTA_INTRUSO = 0.9;
// A rule across the line: dark over this share of the band's rows; columns this close to a word
// of the line belong to the word.
constexpr double QUOTA_RIGA_SCURA = 0.6;
constexpr double TOLLERANZA_PAROLA = 0.5;
// Height added above or below stays this far clear of the words of other lines under the bar.
constexpr double DISTANZA_IN_ALTEZZA = 2.5;

bool misurabile(const DocumentRect& r) {
    return larghezza(r) > 0 && larghezza(r) * altezza(r) > 0;
}

// On the line of the band top..bottom: the vertical overlap is at least half the smaller height.
bool sulla_riga(const DocumentRect& b, double top, double bottom) {
    const double sovrapposizione = minimo(b.y1, bottom) - massimo(b.y0, top);
    return sovrapposizione >= QUOTA_SULLA_RIGA * minimo(altezza(b), bottom - top);
}

bool sovrapposti_con_area(const DocumentRect& a, const DocumentRect& b) {
    return minimo(a.x1, b.x1) - massimo(a.x0, b.x0) > 0 &&
           minimo(a.y1, b.y1) - massimo(a.y0, b.y0) > 0;
}

DocumentRect cresciuto(const DocumentRect& r, double margine) {
    return {r.x0 - margine, r.y0 - margine, r.x1 + margine, r.y1 + margine};
}

// The same box with its axes exchanged: the measures along and across a line that runs down
// the page.
DocumentRect trasposto(const DocumentRect& r) {
    return {r.y0, r.x0, r.y1, r.x1};
}

// The way a box's line runs on the displayed page: its word's way, where the word tells one
// that agrees with its flag. Words made without it that run across the page most likely read
// downwards on a page shown a quarter turn clockwise and upwards on one shown three quarters; on
// an upright page, text set across it is most often turned a quarter counter-clockwise and reads
// upwards (downwards once the page is shown upside down).
Verso verso_del_riquadro(bool verticale, Verso verso, std::uint8_t rotazione) {
    if (verticale == testo::di_traverso(verso)) return verso;
    if (!verticale) return Verso::a_destra;
    return rotazione % 4 == 1 || rotazione % 4 == 2 ? Verso::in_giu : Verso::in_su;
}

Verso verso_del_riquadro(const RiquadriParole& parole, std::size_t i, std::uint8_t rotazione) {
    return verso_del_riquadro(parole.verticali[i], parole.versi[i], rotazione);
}

// Which way the redaction's line runs: along the axis of most of the boxes it covers, the way
// most of those covered boxes run.
Verso verso_della_riga(const DocumentRect& r, const RiquadriParole& parole,
                       std::uint8_t rotazione) {
    const bool verticale = direzione_della_riga(r, parole) == Direzione::verticale;
    std::array<std::size_t, 4> conti{};
    for (std::size_t i = 0; i < parole.riquadri.size(); ++i) {
        if (parole.verticali[i] != verticale) continue;
        if (!coperto_da(parole.riquadri[i], r,
                        verticale ? Direzione::verticale : Direzione::orizzontale))
            continue;
        ++conti[static_cast<std::size_t>(verso_del_riquadro(parole, i, rotazione))];
    }
    const auto primo =
        verticale ? verso_del_riquadro(true, Verso::a_destra, rotazione) : Verso::a_destra;
    const auto secondo =
        verticale ? (primo == Verso::in_su ? Verso::in_giu : Verso::in_su) : Verso::a_sinistra;
    return conti[static_cast<std::size_t>(secondo)] > conti[static_cast<std::size_t>(primo)]
               ? secondo
               : primo;
}

// The way the page's own text runs on the displayed page: upright text turned with the page.
Verso verso_della_pagina(std::uint8_t rotazione) {
    constexpr std::array<Verso, 4> PER_ROTAZIONE = {Verso::a_destra, Verso::in_giu,
                                                    Verso::a_sinistra, Verso::in_su};
    return PER_ROTAZIONE[rotazione % 4];
}

// The page turned so that the redaction's line runs to the right, the lines after it below:
// boxes in and out of that frame, its width along the line, and its pixels.
class Cornice {
  public:
    Cornice(Verso verso, const PaginaDaEstendere& pagina)
        : cornice_{verso, pagina.larghezza, pagina.altezza}, pagina_(pagina) {}

    bool ruotata() const { return cornice_.verso != Verso::a_destra; }
    DocumentRect dentro(const DocumentRect& r) const { return cornice_.dentro(r); }
    DocumentRect fuori(const DocumentRect& r) const { return cornice_.fuori(r); }
    double lunghezza_riga() const { return cornice_.lunghezza_riga(); }
    double s() const { return pagina_.s; }
    std::uint32_t colonne() const {
        return testo::di_traverso(cornice_.verso) ? pagina_.raster.altezza
                                                  : pagina_.raster.larghezza;
    }
    std::uint32_t righe() const {
        return testo::di_traverso(cornice_.verso) ? pagina_.raster.larghezza
                                                  : pagina_.raster.altezza;
    }

    // Pixel (x, y) of the turned page; callers keep x below colonne() and y below righe().
    bool scuro(std::uint64_t x, std::uint64_t y) const {
        const auto& raster = pagina_.raster;
        switch (cornice_.verso) {
            case Verso::in_giu:
                return pixel_scuro(raster, raster.larghezza - 1 - y, x);
            case Verso::in_su:
                return pixel_scuro(raster, y, raster.altezza - 1 - x);
            case Verso::a_sinistra:
                return pixel_scuro(raster, raster.larghezza - 1 - x, raster.altezza - 1 - y);
            case Verso::a_destra:
                break;
        }
        return pixel_scuro(raster, x, y);
    }

  private:
    testo::CorniceLettura cornice_;
    const PaginaDaEstendere& pagina_;
};

struct Contesto {
    const DocumentRect& r;
    const std::vector<DocumentRect>& riquadri;
    const std::vector<bool>& coperti;
    // Boxes of text that runs another way than the redaction's line (a slip turned across the
    // page beside upright lines, or those lines seen from the slip): they stop a bar, but they
    // are no lines of its text and never tell where its line ends.
    const std::vector<bool>& altro_verso;
    double top;  // band of the redaction's text line
    double bottom;
    bool sulla_banda(std::size_t i) const { return sulla_riga(riquadri[i], top, bottom); }
    bool della_riga(std::size_t i) const { return !altro_verso[i]; }
};

// The band of the line, widened by the covered words on the redaction's own line.
void banda_della_riga(const DocumentRect& r, const std::vector<DocumentRect>& riquadri,
                      const std::vector<bool>& di_traverso, double& top, double& bottom) {
    top = r.y0;
    bottom = r.y1;
    for (std::size_t i = 0; i < riquadri.size(); ++i) {
        const auto& b = riquadri[i];
        const auto direzione = di_traverso[i] ? Direzione::verticale : Direzione::orizzontale;
        if (!sulla_riga(b, r.y0, r.y1) || !misurabile(b) || !coperto_da(b, r, direzione)) continue;
        top = minimo(top, b.y0);
        bottom = massimo(bottom, b.y1);
    }
    top = massimo(top, r.y0 - CRESCITA_BANDA);
    bottom = minimo(bottom, r.y1 + CRESCITA_BANDA);
}

// The line end read from up to three lines above and three below.
std::optional<double> fine_da_righe_vicine(const Contesto& c, double cur) {
    const double centro_banda = (c.top + c.bottom) / 2.0;
    double maxh = c.bottom - c.top;
    for (std::size_t i = 0; i < c.riquadri.size(); ++i) {
        const auto& b = c.riquadri[i];
        if (c.della_riga(i) && c.sulla_banda(i) && b.x1 > c.r.x0 && b.x0 < c.r.x1)
            maxh = massimo(maxh, altezza(b));
    }
    std::vector<std::size_t> vicini;
    for (std::size_t i = 0; i < c.riquadri.size(); ++i) {
        if (c.della_riga(i) && !c.sulla_banda(i) &&
            std::abs(centro_y(c.riquadri[i]) - centro_banda) <= RAGGIO_RIGHE_VICINE * maxh)
            vicini.push_back(i);
    }
    std::stable_sort(vicini.begin(), vicini.end(), [&](std::size_t a, std::size_t b) {
        return chiave_totale(centro_y(c.riquadri[a])) < chiave_totale(centro_y(c.riquadri[b]));
    });
    std::vector<std::vector<std::size_t>> righe;
    for (const auto i : vicini) {
        if (!righe.empty() &&
            std::abs(centro_y(c.riquadri[i]) - centro_y(c.riquadri[righe.back().front()])) <=
                QUOTA_STESSA_RIGA * maxh) {
            righe.back().push_back(i);
        } else {
            righe.push_back({i});
        }
    }
    std::vector<const std::vector<std::size_t>*> sopra;
    std::vector<const std::vector<std::size_t>*> sotto;
    for (auto it = righe.rbegin(); it != righe.rend(); ++it) {
        if (centro_y(c.riquadri[it->front()]) < centro_banda) sopra.push_back(&*it);
    }
    for (const auto& riga : righe) {
        if (centro_y(c.riquadri[riga.front()]) > centro_banda) sotto.push_back(&riga);
    }
    if (sopra.size() > RIGHE_LETTE) sopra.resize(RIGHE_LETTE);
    if (sotto.size() > RIGHE_LETTE) sotto.resize(RIGHE_LETTE);
    sopra.insert(sopra.end(), sotto.begin(), sotto.end());
    for (const auto* riga : sopra) {
        std::vector<std::size_t> ordinata = *riga;
        std::stable_sort(ordinata.begin(), ordinata.end(), [&](std::size_t a, std::size_t b) {
            return chiave_totale(c.riquadri[a].x0) < chiave_totale(c.riquadri[b].x0);
        });
        std::optional<double> fine_massima;
        double inizio = 0;
        double fine = 0;
        auto chiudi = [&] {
            if (inizio < c.r.x1 && fine > c.r.x0)
                fine_massima = fine_massima ? massimo(*fine_massima, fine) : fine;
        };
        for (std::size_t k = 0; k < ordinata.size(); ++k) {
            const auto& b = c.riquadri[ordinata[k]];
            if (k > 0 && b.x0 < fine + SPAZIO_CHE_SEPARA) {
                fine = massimo(fine, b.x1);
                continue;
            }
            if (k > 0) chiudi();
            inizio = b.x0;
            fine = b.x1;
        }
        if (!ordinata.empty()) chiudi();
        if (fine_massima) return massimo(cur, *fine_massima);
    }
    return std::nullopt;
}

// When no nearby line gives it, the line end read from the text block the redaction sits in.
// A line alone on an upright page runs on to the margin; a line of text turned on the page (a
// note in the margin, a stamp) ends where its words end, since the page beyond it is no part of
// its text.
double fine_dal_blocco(const Contesto& c, double cur, double lunghezza_riga, bool testo_girato) {
    if (c.riquadri.empty()) return massimo(cur, c.r.x1);
    std::vector<std::size_t> fuori;
    double fine_parole = c.r.x1;
    for (std::size_t i = 0; i < c.riquadri.size(); ++i) {
        if (!c.della_riga(i)) continue;
        if (!c.sulla_banda(i)) {
            fuori.push_back(i);
        } else {
            fine_parole = massimo(fine_parole, c.riquadri[i].x1);
        }
    }
    if (fuori.empty()) {
        return massimo(cur, testo_girato ? fine_parole : lunghezza_riga - MARGINE_RIGA_SOLA);
    }
    double lo = c.r.x0;
    double hi = c.r.x1;
    bool preso_qualcosa = false;
    std::vector<bool> preso(fuori.size(), false);
    for (bool cambiato = true; cambiato;) {
        cambiato = false;
        for (std::size_t k = 0; k < fuori.size(); ++k) {
            if (preso[k]) continue;
            const auto& b = c.riquadri[fuori[k]];
            const double margine = preso_qualcosa ? SPAZIO_CHE_SEPARA : 0.0;
            if (!(b.x0 < hi + margine && b.x1 > lo - margine)) continue;
            preso[k] = true;
            preso_qualcosa = true;
            cambiato = true;
            lo = minimo(lo, b.x0);
            hi = massimo(hi, b.x1);
        }
    }
    return preso_qualcosa ? massimo(cur, hi) : massimo(cur, c.r.x1);
}

// A dark rule across the line between the redaction and the proposed end stops the bar.
double taglia_per_inchiostro(const Contesto& c, const Cornice& cornice, double gt, double gb,
                             double right) {
    if (!(right > c.r.x1 + MARGINE_INTRUSI)) return right;
    auto limita = [](double valore, std::uint32_t limite) -> std::uint64_t {
        if (!(valore > 0)) return 0;
        if (valore > static_cast<double>(limite)) return limite;
        return static_cast<std::uint64_t>(valore);
    };
    const double s = cornice.s();
    const auto col0 = limita(std::floor((c.r.x1 + MARGINE_INTRUSI) * s), cornice.colonne());
    const auto col1 = limita(
        std::ceil(minimo(right, cornice.lunghezza_riga() - MARGINE_PAGINA) * s), cornice.colonne());
    const auto riga0 = limita(std::ceil(gt * s), cornice.righe());
    const auto riga1 = limita(std::floor(gb * s), cornice.righe());
    if (col1 <= col0 || riga1 <= riga0) return right;
    const double soglia = QUOTA_RIGA_SCURA * static_cast<double>(riga1 - riga0);
    for (auto x = col0; x < col1; ++x) {
        std::uint64_t scuri = 0;
        for (auto y = riga0; y < riga1; ++y) scuri += cornice.scuro(x, y) ? 1 : 0;
        if (static_cast<double>(scuri) < soglia) continue;
        const double posizione = static_cast<double>(x) / s;
        bool dentro_parola = false;
        for (std::size_t i = 0; i < c.riquadri.size() && !dentro_parola; ++i) {
            const auto& b = c.riquadri[i];
            dentro_parola = c.sulla_banda(i) && posizione >= b.x0 - TOLLERANZA_PAROLA &&
                            posizione <= b.x1 + TOLLERANZA_PAROLA;
        }
        if (!dentro_parola) return minimo(right, posizione - DISTANZA_DAL_LIMITE);
    }
    return right;
}

// How the page's boxes stand to the redaction's line in its frame: which run down that frame,
// which run another way than the line, and whether the line's text is turned on the page.
struct Versi {
    std::vector<bool> di_traverso;
    std::vector<bool> altro_verso;
    bool testo_girato = false;
};

// The extension itself, in a frame where the line runs to the right.
DocumentRect estendi_nella_cornice(const DocumentRect& r, const std::vector<DocumentRect>& riquadri,
                                   const std::vector<bool>& coperti, const Versi& versi,
                                   const Cornice& cornice, bool privacy_massima) {
    double top = 0;
    double bottom = 0;
    banda_della_riga(r, riquadri, versi.di_traverso, top, bottom);
    const Contesto c{r, riquadri, coperti, versi.altro_verso, top, bottom};
    const double lunghezza_riga = cornice.lunghezza_riga();

    // The words to the right on the line, by x0; the run they make under maximum privacy.
    std::vector<std::size_t> a_destra;
    for (std::size_t i = 0; i < riquadri.size(); ++i) {
        if (c.della_riga(i) && c.sulla_banda(i) && riquadri[i].x1 > r.x1 + TOLLERANZA_A_DESTRA)
            a_destra.push_back(i);
    }
    std::stable_sort(a_destra.begin(), a_destra.end(), [&](std::size_t a, std::size_t b) {
        return chiave_totale(riquadri[a].x0) < chiave_totale(riquadri[b].x0);
    });
    double cur = r.x1;
    std::size_t inizio_ricerca = 0;
    if (privacy_massima) {
        inizio_ricerca = a_destra.size();
        for (std::size_t k = 0; k < a_destra.size(); ++k) {
            const auto& b = riquadri[a_destra[k]];
            if (b.x0 - cur >= SPAZIO_CHE_SEPARA) {
                inizio_ricerca = k;
                break;
            }
            cur = massimo(cur, b.x1);
        }
    }

    // The proposed end: the next uncovered word, else the end of the line.
    std::optional<double> right;
    for (std::size_t k = inizio_ricerca; k < a_destra.size(); ++k) {
        if (!coperti[a_destra[k]]) {
            right = riquadri[a_destra[k]].x0 - DISTANZA_DAL_LIMITE;
            break;
        }
    }
    if (!right) right = fine_da_righe_vicine(c, cur);
    if (!right) right = fine_dal_blocco(c, cur, lunghezza_riga, versi.testo_girato);
    double destra = *right;

    // Cut back by words of other lines whose middle half lies in the band.
    const double gt = top - MARGINE_INTRUSI;
    const double gb = bottom + MARGINE_INTRUSI;
    for (std::size_t i = 0; i < riquadri.size(); ++i) {
        const auto& b = riquadri[i];
        if (coperti[i] || c.sulla_banda(i) || !(b.x1 > r.x1 + MARGINE_INTRUSI) || !(b.x0 < destra))
            continue;
        const double h = altezza(b);
        const double m0 = b.y0 + QUARTO * h;
        const double m1 = b.y1 - QUARTO * h;
        if (!(m1 > m0)) continue;
        if (minimo(m1, gb) - massimo(m0, gt) >= QUOTA_INTRUSO * (m1 - m0))
            destra = minimo(destra, b.x0 - DISTANZA_DAL_LIMITE);
    }

    // Cut back by dark rules, then by the page margin.
    destra = taglia_per_inchiostro(c, cornice, gt, gb, destra);
    destra = massimo(minimo(destra, lunghezza_riga - MARGINE_PAGINA), r.x1);

    // The height, kept clear of uncovered words of other lines under the bar.
    for (std::size_t i = 0; i < riquadri.size(); ++i) {
        const auto& b = riquadri[i];
        if (coperti[i] || sulla_riga(b, r.y0, r.y1) || !(b.x1 > r.x0) || !(b.x0 < destra)) continue;
        if (centro_y(b) < centro_y(r)) {
            top = massimo(top, b.y1 + DISTANZA_IN_ALTEZZA);
        } else {
            bottom = minimo(bottom, b.y0 - DISTANZA_IN_ALTEZZA);
        }
    }
    top = minimo(top, r.y0);
    bottom = massimo(bottom, r.y1);

    // Intruders again, against the fitted height.
    for (std::size_t i = 0; i < riquadri.size(); ++i) {
        const auto& b = riquadri[i];
        if (coperti[i] || c.sulla_banda(i)) continue;
        if (b.x1 > r.x1 + MARGINE_INTRUSI && b.x0 < destra && b.y0 < bottom + MARGINE_INTRUSI &&
            b.y1 > top - MARGINE_INTRUSI)
            destra = minimo(destra, b.x0 - DISTANZA_DAL_LIMITE);
    }
    destra = massimo(destra, r.x1);

    // Any uncovered box the bar would still touch pulls its end back.
    for (;;) {
        const DocumentRect barra{r.x0 - MARGINE_INTRUSI, top - MARGINE_INTRUSI,
                                 destra + MARGINE_INTRUSI, bottom + MARGINE_INTRUSI};
        std::optional<double> m;
        for (std::size_t i = 0; i < riquadri.size(); ++i) {
            const auto& b = riquadri[i];
            if (coperti[i] || !sovrapposti_con_area(b, barra) || !(b.x1 > r.x1 + MARGINE_INTRUSI) ||
                sovrapposti_con_area(b, r)) {
                continue;
            }
            if (privacy_massima && c.della_riga(i) && c.sulla_banda(i) && b.x0 >= barra.x0 &&
                b.x1 <= barra.x1)
                continue;
            m = m ? minimo(*m, b.x0) : b.x0;
        }
        if (!m) break;
        const double nuovo = massimo(*m - DISTANZA_DAL_LIMITE, r.x1);
        if (!(nuovo < destra)) break;
        destra = nuovo;
    }

    // The result: the redaction itself when nothing grew, else the grown bar with its corners in
    // order.
    if (bottom <= r.y1 && top >= r.y0 && destra <= r.x1) return r;
    const double x1 = massimo(destra, r.x1);
    return {minimo(r.x0, x1), minimo(top, bottom), massimo(r.x0, x1), massimo(top, bottom)};
}

}  // namespace

bool coperto_da(const DocumentRect& riquadro, const DocumentRect& redazione, Direzione direzione) {
    if (!misurabile(riquadro)) return false;
    const bool verticale = direzione == Direzione::verticale;
    const auto b = verticale ? trasposto(riquadro) : riquadro;
    const auto g = cresciuto(verticale ? trasposto(redazione) : redazione, MARGINE_COPERTURA);
    const double lungo = minimo(b.x1, g.x1) - massimo(b.x0, g.x0);
    const double attraverso = minimo(b.y1, g.y1) - massimo(b.y0, g.y0);
    return lungo >= QUOTA_COPERTA * larghezza(b) &&
           attraverso >= QUOTA_SULLA_RIGA * minimo(altezza(b), altezza(g));
}

Direzione direzione_della_riga(const DocumentRect& r, const RiquadriParole& parole) {
    std::size_t verticali = 0;
    std::size_t orizzontali = 0;
    for (std::size_t i = 0; i < parole.riquadri.size(); ++i) {
        const bool verticale = parole.verticali[i];
        if (!coperto_da(parole.riquadri[i], r,
                        verticale ? Direzione::verticale : Direzione::orizzontale))
            continue;
        ++(verticale ? verticali : orizzontali);
    }
    return verticali > orizzontali ? Direzione::verticale : Direzione::orizzontale;
}

RiquadriParole riquadri_parole(const std::vector<testo::ParolaPagina>& parole,
                               const std::vector<DocumentRect>& redazioni_pagina) {
    RiquadriParole risultato;
    for (const auto& parola : parole) {
        if (parola.riquadri_pezzi.empty()) {
            risultato.riquadri.push_back(parola.riquadro);
        } else {
            risultato.riquadri.insert(risultato.riquadri.end(), parola.riquadri_pezzi.begin(),
                                      parola.riquadri_pezzi.end());
        }
        risultato.verticali.resize(risultato.riquadri.size(), parola.verticale);
        risultato.versi.resize(risultato.riquadri.size(), parola.verso);
    }
    risultato.coperti.reserve(risultato.riquadri.size());
    for (std::size_t i = 0; i < risultato.riquadri.size(); ++i) {
        const auto direzione =
            risultato.verticali[i] ? Direzione::verticale : Direzione::orizzontale;
        risultato.coperti.push_back(
            std::ranges::any_of(redazioni_pagina, [&](const DocumentRect& redazione) {
                return coperto_da(risultato.riquadri[i], redazione, direzione);
            }));
    }
    return risultato;
}

DocumentRect extend_redaction(const DocumentRect& r, const RiquadriParole& parole,
                              const PaginaDaEstendere& pagina, bool privacy_massima) {
    const Verso verso = verso_della_riga(r, parole, pagina.rotazione);
    const Cornice cornice(verso, pagina);
    Versi versi;
    versi.testo_girato = verso != verso_della_pagina(pagina.rotazione);
    versi.di_traverso.reserve(parole.riquadri.size());
    versi.altro_verso.reserve(parole.riquadri.size());
    for (std::size_t i = 0; i < parole.riquadri.size(); ++i) {
        const Verso del_riquadro = verso_del_riquadro(parole, i, pagina.rotazione);
        versi.di_traverso.push_back(testo::di_traverso(del_riquadro) != testo::di_traverso(verso));
        versi.altro_verso.push_back(del_riquadro != verso);
    }
    if (!cornice.ruotata()) {
        return estendi_nella_cornice(r, parole.riquadri, parole.coperti, versi, cornice,
                                     privacy_massima);
    }
    std::vector<DocumentRect> girati;
    girati.reserve(parole.riquadri.size());
    for (const auto& riquadro : parole.riquadri) girati.push_back(cornice.dentro(riquadro));
    const auto r_girato = cornice.dentro(r);
    const auto esteso =
        estendi_nella_cornice(r_girato, girati, parole.coperti, versi, cornice, privacy_massima);
    // Unchanged means r itself, not r turned there and back with its rounding.
    if (esteso == r_girato) return r;
    return testo::ordinato(cornice.fuori(esteso));
}

}  // namespace velocarta::redazione
