#include "passaggi/estensione_riquadro.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "indirizzi/emissione.hpp"
#include "testo/indice_riquadri.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::passaggi {

namespace {

using testo::DocumentRect;
using testo::ParolaPagina;

// Boxes overlap vertically by at least this share of the taller one.
constexpr double quota_sovrapposizione = 0.5;
// A continuation starts at most this share of the taller height right of the last token...
constexpr double quota_spazio = 0.15;
// ...and overlaps it by at most this much (points).
constexpr double sovrapposizione_massima = -0.5;
// The finding's box may end this far from its word's right edge (points).
constexpr double tolleranza_destra = 0.5;
// Continuations taken after the first one, and so at most three in all.
constexpr std::size_t seguiti_massimi = 2;

enum class Classe { nessuna, lettera, cifra };

Classe classe(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) return Classe::lettera;
    if (c >= U'0' && c <= U'9') return Classe::cifra;
    if (c >= 0xAA && testo::e_alfabetico(c)) return Classe::lettera;
    if (c >= 0xB2 && testo::e_numerico(c)) return Classe::cifra;
    return Classe::nessuna;
}

Classe classe_ultimo(std::string_view t) {
    const auto c = testo::ultimo_carattere(t);
    return c ? classe(*c) : Classe::nessuna;
}

// The last white-space token of a text; empty when it has none.
std::string_view ultimo_token(std::string_view t) {
    t = testo::senza_spazi_finali(t);
    std::size_t inizio = t.size();
    while (inizio > 0) {
        const std::size_t prima = testo::inizio_ultimo_carattere(t.substr(0, inizio));
        std::size_t pos = prima;
        if (testo::e_spazio_bianco(testo::prossimo_carattere(t, pos))) break;
        inizio = prima;
    }
    return t.substr(inizio);
}

double sovrapposizione_y(const DocumentRect& a, const DocumentRect& b) {
    return std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
}

// What the extension reads of one page word, measured once per call: every entity looks at
// every word.
struct Misure {
    const ParolaPagina* parola = nullptr;
    std::string_view ultimo;  // its last token
    std::size_t token = 0;
    Classe prima = Classe::nessuna;   // of its first character
    Classe ultima = Classe::nessuna;  // of its last character
    bool un_pezzo_per_token = false;
};

Misure misura(const ParolaPagina& parola) {
    Misure m;
    m.parola = &parola;
    m.ultimo = ultimo_token(parola.testo);
    m.token = testo::conta_token(parola.testo);
    const auto prima = testo::primo_carattere(parola.testo);
    m.prima = prima ? classe(*prima) : Classe::nessuna;
    m.ultima = classe_ultimo(parola.testo);
    m.un_pezzo_per_token = m.token > 0 && parola.riquadri_pezzi.size() == m.token;
    return m;
}

// The box of the word's last token: its last piece box when it has one per token.
DocumentRect riquadro_ultimo_token(const Misure& m) {
    return m.un_pezzo_per_token ? m.parola->riquadri_pezzi.back() : m.parola->riquadro;
}

// Room beyond the sums that place an index region, far more than their rounding.
double margine(double a, double b) {
    return (std::abs(a) + std::abs(b)) * 1e-9 + 1e-9;
}

// A box for the index only when its corners are in order: the bounds below hold for those, and
// any other is offered to every question.
DocumentRect o_ovunque(const DocumentRect& r) {
    if (!(r.x0 <= r.x1) || !(r.y0 <= r.y1)) return {NAN, NAN, NAN, NAN};
    return r;
}

// The page's measured words with an index of the places each can take in the two questions:
// the right edge a finding may end on, and the first token a continuation starts with.
class ParolePagina {
  public:
    explicit ParolePagina(std::vector<Misure> misure) : misure_(std::move(misure)) {
        std::vector<DocumentRect> fini;
        std::vector<DocumentRect> inizi;
        for (const auto& m : misure_) {
            const DocumentRect t = riquadro_ultimo_token(m);
            const double sinistra = std::min(t.x1, m.parola->riquadro.x1) - tolleranza_destra;
            const double destra = std::max(t.x1, m.parola->riquadro.x1) + tolleranza_destra;
            fini.push_back(o_ovunque({sinistra, t.y0, destra, t.y1}));
            if (const auto b = primo_token(m)) {
                con_inizio_.push_back(static_cast<std::uint32_t>(&m - misure_.data()));
                inizi.push_back(o_ovunque({b->x0, b->y0, b->x0, b->y1}));
            }
        }
        fini_ = testo::IndiceRiquadri(fini);
        inizi_ = testo::IndiceRiquadri(inizi);
    }
    std::span<const Misure> misure() const { return misure_; }

    // The words, in page order, whose last token may end where `regione` is.
    std::vector<std::uint32_t> con_fine_in(const DocumentRect& regione) const {
        std::vector<std::uint32_t> trovate;
        fini_.incontrati(regione, trovate);
        std::sort(trovate.begin(), trovate.end());
        return trovate;
    }
    // The words, in page order, with a first token of its own that may start in `regione`.
    std::vector<std::uint32_t> con_inizio_in(const DocumentRect& regione) const {
        std::vector<std::uint32_t> trovate;
        inizi_.incontrati(regione, trovate);
        for (auto& k : trovate) k = con_inizio_[k];
        std::sort(trovate.begin(), trovate.end());
        return trovate;
    }

    // The box of the word's first token alone, when it has one.
    static std::optional<DocumentRect> primo_token(const Misure& m) {
        if (m.un_pezzo_per_token) return m.parola->riquadri_pezzi.front();
        if (m.token == 1) return m.parola->riquadro;
        return std::nullopt;
    }

  private:
    std::vector<Misure> misure_;
    testo::IndiceRiquadri fini_;
    testo::IndiceRiquadri inizi_;
    std::vector<std::uint32_t> con_inizio_;  // the word of each entry of inizi_
};

// The first word of page `pagina` on which the box `r` of a finding ending in `ultimo` ends.
// A word whose last token overlaps `r` in height has `r`'s right edge within its ends.
const Misure* parola_sotto(const ParolePagina& pagina_parole, std::uint32_t pagina,
                           std::string_view ultimo, const DocumentRect& r) {
    const auto parole = pagina_parole.misure();
    const auto regione =
        r.y0 <= r.y1 ? DocumentRect{r.x1, r.y0, r.x1, r.y1} : DocumentRect{NAN, NAN, NAN, NAN};
    for (const auto k : pagina_parole.con_fine_in(regione)) {
        const auto& m = parole[k];
        if (m.parola->pagina != pagina || m.ultima == Classe::nessuna || m.ultimo != ultimo)
            continue;
        if (!m.un_pezzo_per_token && m.token != 1) continue;
        const DocumentRect t = riquadro_ultimo_token(m);
        const double h = std::max(testo::altezza(t), testo::altezza(r));
        if (!(h > 0.0) || sovrapposizione_y(t, r) < quota_sovrapposizione * h) continue;
        const double sinistra = std::min(t.x1, m.parola->riquadro.x1) - tolleranza_destra;
        const double destra = std::max(t.x1, m.parola->riquadro.x1) + tolleranza_destra;
        if (r.x1 >= sinistra && r.x1 <= destra) return &m;
    }
    return nullptr;
}

struct Seguito {
    const Misure* parola = nullptr;
    DocumentRect riquadro;  // its first token's box
};

// The word that continues `w` after its last token without a gap: the closest one, the first
// in page order on equal distance. Its first token overlaps the last one in height by half the
// taller, so it is at most twice as tall and starts at most 0.3 of the last token's height to
// its right.
std::optional<Seguito> seguito(const ParolePagina& pagina_parole, const Misure& w) {
    const auto parole = pagina_parole.misure();
    const DocumentRect t = riquadro_ultimo_token(w);
    const double ht = testo::altezza(t);
    const double p = margine(t.x1, ht);
    const auto regione = t.y0 <= t.y1 ? DocumentRect{t.x1 + sovrapposizione_massima - p, t.y0,
                                                     t.x1 + 2 * quota_spazio * ht + p, t.y1}
                                      : DocumentRect{NAN, NAN, NAN, NAN};
    std::optional<Seguito> migliore;
    double distanza_migliore = 0.0;
    for (const auto k : pagina_parole.con_inizio_in(regione)) {
        const auto& m = parole[k];
        if (&m == &w || m.parola->pagina != w.parola->pagina || m.prima != w.ultima) continue;
        const auto primo = ParolePagina::primo_token(m);
        if (!primo) continue;  // no box for its first token alone
        const DocumentRect b = *primo;
        const double spazio = b.x0 - t.x1;
        const double h = std::max(testo::altezza(t), testo::altezza(b));
        if (!(h > 0.0) || spazio < sovrapposizione_massima || spazio > quota_spazio * h) continue;
        if (sovrapposizione_y(t, b) < quota_sovrapposizione * h) continue;
        if (!migliore || std::abs(spazio) < distanza_migliore) {
            migliore = Seguito{&m, b};
            distanza_migliore = std::abs(spazio);
        }
    }
    return migliore;
}

// The last box `r` widened over the pieces that continue the word `w`.
DocumentRect esteso(const ParolePagina& parole, const Misure* w, const DocumentRect& r) {
    DocumentRect corrente = r;
    for (std::size_t presi = 0;; ++presi) {
        // A word without tokens, or one ending in neither a letter nor a digit, is not continued.
        if (w->token == 0 || w->ultima == Classe::nessuna) break;
        const auto s = seguito(parole, *w);
        if (!s) break;
        corrente = testo::unione(corrente, s->riquadro);
        // A piece of several tokens ends the word's run: its first token is the continuation.
        if (s->parola->token != 1 || s->parola->ultima == Classe::nessuna) break;
        if (presi >= seguiti_massimi) break;
        w = s->parola;
    }
    return corrente;
}

bool estendibile(const testo::Entita& e) {
    return (e.kind.valore == testo::Tipo::nome_persona ||
            e.kind.valore == testo::Tipo::indirizzo) &&
           !e.rects.empty();
}

}  // namespace

void estendi_riquadro_finale(std::span<const ParolaPagina> parole,
                             std::vector<testo::Entita>& entita) {
    if (std::ranges::none_of(entita, estendibile)) return;
    std::vector<Misure> misurate;
    misurate.reserve(parole.size());
    for (const auto& parola : parole) {
        if (!parola.testo.empty()) misurate.push_back(misura(parola));
    }
    const ParolePagina misure(std::move(misurate));
    const std::size_t presenti = entita.size();
    for (std::size_t i = 0; i < presenti; ++i) {
        const auto& e = entita[i];
        if (!estendibile(e)) continue;
        const std::string_view ultimo = ultimo_token(e.text);
        if (ultimo.empty()) continue;
        const DocumentRect r = e.rects.back();
        const Misure* w = parola_sotto(misure, e.page, ultimo, r);
        if (!w) continue;
        const DocumentRect nuovo = esteso(misure, w, r);
        if (nuovo == r) continue;
        auto riquadri = e.rects;
        riquadri.back() = nuovo;
        indirizzi::unisci_in_entita(entita, i, std::move(riquadri));
    }
}

}  // namespace velocarta::passaggi
