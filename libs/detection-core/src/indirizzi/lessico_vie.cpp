// Streets found by their words rather than by a postcode: a street word with its house number
// (low confidence), and a street named without a number in a sentence (doubtful).
#include "indirizzi/pagina_indirizzi.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "indirizzi/contesto_indirizzo.hpp"
#include "indirizzi/forme_parola.hpp"
#include "indirizzi/parole_indirizzo.hpp"
#include "indirizzi/regole_indirizzo.hpp"
#include "indirizzi/righe_indirizzo.hpp"
#include "indirizzi/vie.hpp"
#include "nomi/parole_nome.hpp"
#include "testo/classi_parole.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::indirizzi {

namespace {

constexpr std::size_t parole_prima_della_via_de = 2;
constexpr std::size_t parole_nome_via_fr_it = 5;
constexpr std::size_t parole_dopo_civico = 6;
constexpr std::size_t parole_nome_via_en = 3;
constexpr std::size_t parole_nome_citato = 4;
// A German street cited without a number is taken from this length on (Bahnhofstrasse, not Weg).
constexpr std::size_t lunghezza_via_citata = 8;

constexpr std::array<std::string_view, 21> FORME_VIA_EN{
    "dr.",   "rd",    "ln",     "dr",     "ave",     "way",     "row",
    "road",  "lane",  "hill",   "mews",   "drive",   "close",   "place",
    "court", "grove", "avenue", "square", "gardens", "terrace", "crescent",
};
// The heads a lower-case cited street may begin with ("in via Motta").
constexpr std::array<std::string_view, 5> TESTE_MINUSCOLE{"via", "rue", "route", "chemin",
                                                          "avenue"};

// Non-empty and made only of capital letters.
bool solo_maiuscole(std::string_view testo) {
    return solo_caratteri(
        testo, [](char32_t c) { return testo::e_alfabetico(c) && testo::e_maiuscola(c); });
}

class Lessico {
  public:
    Lessico(PaginaIndirizzi& pagina, const RigaIndirizzi& riga)
        : pagina_(pagina), riga_(riga), parole_(riga.parole), token_(riga.token) {
        // Both scans ask every token for its street words: each is read once.
        stradale_.reserve(token_.size());
        tipo_via_.reserve(token_.size());
        for (const auto& t : token_) {
            stradale_.push_back(testo::parola_stradale(t.testo));
            tipo_via_.push_back(testo::parola_tipo_via(t.testo));
        }
    }

    void esegui() {
        std::vector<std::pair<std::size_t, std::size_t>> vie;
        for (std::size_t t = 0; t < token_.size();) {
            if (auto via = via_con_civico(t)) {
                vie.push_back(*via);
                t = std::max(via->second, t + 1);
            } else {
                ++t;
            }
        }
        for (const auto& [inizio, fine] : vie)
            emetti(VIA_LESSICO, parole_, token_, inizio, fine, Dubbio::no, pagina_.emessi);

        std::vector<std::pair<std::size_t, std::size_t>> citate;
        for (std::size_t t = 0; t < token_.size();) {
            const auto via = via_citata(t);
            if (via && !numero_dopo(via->second)) {
                citate.push_back(*via);
                t = via->second;
            } else {
                ++t;
            }
        }
        for (const auto& [inizio, fine] : citate)
            emetti(VIA_CITATA, parole_, token_, inizio, fine, Dubbio::si, pagina_.emessi);
    }

  private:
    std::string_view testo(std::size_t k) const { return token_[k].testo; }
    bool via(std::size_t k) const { return stradale_[k] || tipo_via_[k]; }
    bool stessa_cella(std::size_t a, std::size_t b) const {
        return !salto_tra_token(parole_, token_, a, b);
    }

    // A house number, or a slash number where it is none; never a postcode anchor's token.
    bool civico(std::size_t k) const {
        if (k >= token_.size() || riga_.ancora_su(k)) return false;
        return civico_senza_parentesi(testo(k)) || numero_con_barra(testo(k));
    }

    // The end of the number at k, with a single letter after it in the same cell.
    std::size_t fine_civico(std::size_t k) const {
        return lettera_dopo_civico(parole_, token_, k) ? k + 2 : k + 1;
    }

    bool parola_piena_maiuscola(std::size_t k) const {
        return parola_piena(testo(k)) && !ha_parentesi(testo(k)) &&
               inizia_maiuscola(testo::pulisci_bordi(testo(k)));
    }

    std::optional<std::pair<std::size_t, std::size_t>> via_con_civico(std::size_t t) const {
        const auto parola = testo(t);
        if (stradale_[t] || (tipo_via_[t] && parola.find('-') != std::string_view::npos))
            return forma_tedesca(t);
        if (tipo_via_[t]) {
            if (auto via = forma_francese(t)) return via;
            if (auto via = civico_prima(t)) return via;
        }
        return forma_inglese(t);
    }

    // "Im Grund Bahnhofstrasse 12": up to two words before the street word, then the number.
    std::optional<std::pair<std::size_t, std::size_t>> forma_tedesca(std::size_t t) const {
        if (!civico(t + 1) || !stessa_cella(t, t + 1)) return std::nullopt;
        std::size_t inizio = t;
        while (inizio > 0 && t - inizio < parole_prima_della_via_de) {
            const std::size_t k = inizio - 1;
            if (finisce_con_virgola(testo(k)) || !stessa_cella(k, k + 1)) break;
            const bool particella =
                in_elenco(PREPOSIZIONI_VIA_DE, testo::minuscolo(testo::pulisci_bordi(testo(k))));
            if (!particella && (!parola_piena_maiuscola(k) || via(k))) break;
            inizio = k;
        }
        return std::pair{inizio, fine_civico(t + 1)};
    }

    // "Rue de la Gare 12": the name after the street word up to the number.
    std::optional<std::pair<std::size_t, std::size_t>> forma_francese(std::size_t t) const {
        for (std::size_t k = t + 1; k < token_.size() && k <= t + 1 + parole_nome_via_fr_it; ++k) {
            if (finisce_con_virgola(testo(k - 1)) || !stessa_cella(k - 1, k)) return std::nullopt;
            if (civico(k)) return std::pair{t, fine_civico(k)};
            if (k == t + 1 + parole_nome_via_fr_it) return std::nullopt;
            if (!parola_piena(testo(k)) || ha_parentesi(testo(k))) return std::nullopt;
        }
        return std::nullopt;
    }

    // "12 rue du Lac": the number before the street word, the name after it.
    std::optional<std::pair<std::size_t, std::size_t>> civico_prima(std::size_t t) const {
        if (t == 0 || !civico(t - 1) || !stessa_cella(t - 1, t)) return std::nullopt;
        std::size_t fine = t + 1;
        while (fine < token_.size() && fine - t <= parole_dopo_civico &&
               parola_nome_via(testo(fine)) && stessa_cella(fine - 1, fine)) {
            ++fine;
            if (finisce_con_virgola(testo(fine - 1))) break;
        }
        return std::pair{t - 1, fine};
    }

    // "12 Baker Street Road": the number, up to three capitalised words, the English form.
    std::optional<std::pair<std::size_t, std::size_t>> forma_inglese(std::size_t t) const {
        if (t == 0 || !inizia_maiuscola(testo::pulisci_bordi(testo(t))) ||
            !in_elenco(FORME_VIA_EN, testo::pulisci_bordi_stretto(testo(t))))
            return std::nullopt;
        std::size_t inizio = t;
        while (inizio > 0 && t - inizio < parole_nome_via_en) {
            const std::size_t k = inizio - 1;
            if (!parola_piena_maiuscola(k) || finisce_con_virgola(testo(k)) ||
                !stessa_cella(k, k + 1))
                break;
            inizio = k;
        }
        if (inizio == 0 || !civico(inizio - 1)) return std::nullopt;
        return std::pair{inizio - 1, t + 1};
    }

    // A German street name of a capital and a street suffix, alone in the sentence.
    bool nome_tedesco_citato(std::size_t t) const {
        if (riga_.ancora_su(t) || riga_.ancora_su(t + 1) || ha_parentesi(testo(t))) return false;
        const auto pulita = testo::pulisci_bordi(testo(t));
        if (testo::conta_caratteri(pulita) < lunghezza_via_citata || !inizia_maiuscola(pulita))
            return false;
        const std::string minuscole = testo::minuscolo(pulita);
        const std::string_view m = minuscole;
        for (const auto suffisso : SUFFISSI_STRADALI_DE) {
            if (!m.ends_with(suffisso)) continue;
            const auto radice = m.substr(0, m.size() - suffisso.size());
            const std::size_t caratteri = testo::conta_caratteri(radice);
            if (suffisso == "weg" || suffisso == "wegs") {
                // A footpath, a forest road or a cycle path is no address.
                return caratteri >= 4 && std::ranges::none_of(RADICI_SENTIERO, [&](auto r) {
                           return radice.ends_with(r);
                       });
            }
            return caratteri >= 3;
        }
        return false;
    }

    bool testa_citata(std::size_t t) const {
        const auto t_testo = testo(t);
        if (t + 1 >= token_.size() || finisce_con_virgola(t_testo)) return false;
        if (!tipo_via_[t]) return false;
        const std::string forma = testo::pulisci_bordi_stretto(t_testo);
        const bool maiuscola = inizia_maiuscola(t_testo);
        if (!maiuscola && !in_elenco(TESTE_MINUSCOLE, forma)) return false;
        const auto pulita = testo::pulisci_bordi(t_testo);
        const auto seguente = testo(t + 1);
        // "AV" or "CH" in capitals is a street word only before a particle: "CH de la Gare".
        if (testo::conta_caratteri(pulita) < 3 && solo_maiuscole(pulita) &&
            !t_testo.ends_with('.') &&
            !in_elenco(PARTICELLE_VIA, testo::pulisci_bordi_stretto(seguente)))
            return false;
        // "via SMS", "via E-Mail": the means, not a street.
        if (!maiuscola && forma == "via") {
            const auto dopo = testo::pulisci_bordi(seguente);
            if (dopo.find('-') != std::string_view::npos) return false;
            if (testo::conta_caratteri(dopo) >= 2 && solo_maiuscole(dopo)) return false;
        }
        return true;
    }

    // The name word of a cited street: capitalised, three characters at least, after an elided
    // article of fewer than three characters (d'Azeglio).
    bool parola_nome_citato(std::size_t j) const {
        const auto t = testo(j);
        std::string_view w = testo::pulisci_bordi(t);
        for (std::size_t pos = 0; pos < w.size();) {
            const std::size_t qui = pos;
            if (nomi::e_apostrofo(testo::prossimo_carattere(w, pos))) {
                if (testo::conta_caratteri(w.substr(0, qui)) < 3) w = w.substr(pos);
                break;
            }
        }
        return inizia_maiuscola(w) && testo::conta_caratteri(w) >= 3 && parola_piena(t) &&
               !ha_parentesi(t) && !via(j);
    }

    static bool riempitivo(std::string_view t) {
        const std::string forma = testo::minuscolo(testo::pulisci_bordi(t));
        const std::string_view f = forma;
        if (in_elenco(PARTICELLE_VIA, f) || f.starts_with("l'") || f.starts_with("d'") ||
            f.starts_with("l\u2019") || f.starts_with("d\u2019"))
            return true;
        // dell', sull': a preposition elided before the name.
        std::string_view senza = t;
        if (senza.ends_with('\'')) {
            senza.remove_suffix(1);
        } else if (senza.ends_with("\u2019")) {
            senza.remove_suffix(3);
        } else {
            senza = {};
        }
        if (testo::conta_caratteri(senza) <= 5 && solo_caratteri(senza, [](char32_t c) {
                return testo::e_alfabetico(c) && testo::e_minuscola(c);
            }))
            return true;
        // An initial: "Via G. Motta".
        const auto pulita = testo::pulisci_bordi(t);
        return t.ends_with('.') && testo::conta_caratteri(pulita) == 1 && inizia_maiuscola(pulita);
    }

    std::optional<std::pair<std::size_t, std::size_t>> via_citata(std::size_t t) const {
        if (nome_tedesco_citato(t)) return std::pair{t, t + 1};
        if (!testa_citata(t)) return std::nullopt;
        std::optional<std::size_t> ultima;
        for (std::size_t j = t + 1; j < token_.size() && j <= t + parole_nome_citato; ++j) {
            if (!stessa_cella(j - 1, j)) break;
            if (j > t + 1 && finisce_con_virgola(testo(j - 1))) break;
            if (parola_nome_citato(j)) {
                ultima = j;
                const char c = testo(j).back();
                if (c == ')' || c == ',' || c == '.' || c == ':' || c == ';') break;
                continue;
            }
            if (!riempitivo(testo(j))) break;
        }
        if (!ultima) return std::nullopt;
        return std::pair{t, *ultima + 1};
    }

    // A number after a cited street makes it the lexicon's (or a part of a longer word).
    bool numero_dopo(std::size_t fine) const {
        if (fine >= token_.size()) return false;
        if (token_[fine].indice_parola == token_[fine - 1].indice_parola) return true;
        return seguito_civico(parole_, token_, fine, testo(fine));
    }

    PaginaIndirizzi& pagina_;
    const RigaIndirizzi& riga_;
    Parole parole_;
    Token token_;
    std::vector<bool> stradale_;
    std::vector<bool> tipo_via_;
};

}  // namespace

void vie_lessico(PaginaIndirizzi& pagina, const RigaIndirizzi& riga) {
    Lessico(pagina, riga).esegui();
}

}  // namespace velocarta::indirizzi
