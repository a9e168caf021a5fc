#include "date_nascita/date_nascita.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "date_nascita/parole_data.hpp"
#include "testo/classi_ascii.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/intervalli_token.hpp"
#include "testo/motivi.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::date_nascita {

namespace {

using testo::ParolaPagina;
using testo::RigaTesto;
using testo::TokenParola;

// How far each search looks.
constexpr std::size_t parole_vicina = 8;     // words taken from the neighbouring line
constexpr std::size_t portata_articolo = 8;  // words after a place for the date article
constexpr int budget_ricerca = 5;            // words passed over before the date
constexpr std::size_t parole_numeriche = 6;  // words joined into one numeric date
constexpr std::size_t date_successive = 3;   // further dates after the first

constexpr std::u32string_view bordi_testo_data = U"()[]\"'\u00AB\u00BB,;:";

bool spazio(std::optional<char32_t> c) {
    return c && testo::e_spazio_bianco(*c);
}

// The text layer split one word into touching pieces (12.03. and 1980, Geburts and datum): the
// last token of one page word and the first of the next, no blank between them, and a gap of
// at most 0.45 heights between digits or 0.15 heights otherwise.
bool incollato(const RigaTesto& riga, const TokenParola& prima, const TokenParola& dopo) {
    if (prima.indice_parola == dopo.indice_parola || dopo.indice_pezzo != 0) return false;
    if (prima.indice_parola >= riga.parole.size() || dopo.indice_parola >= riga.parole.size() ||
        prima.indice_parola >= riga.pezzi_per_parola.size())
        return false;
    if (prima.indice_pezzo + 1 != riga.pezzi_per_parola[prima.indice_parola]) return false;
    const ParolaPagina& a = *riga.parole[prima.indice_parola];
    const ParolaPagina& b = *riga.parole[dopo.indice_parola];
    const auto fine_a = testo::ultimo_carattere(a.testo);
    const auto inizio_b = testo::primo_carattere(b.testo);
    if (spazio(fine_a) || spazio(inizio_b)) return false;
    const double scarto = b.riquadro.x0 - a.riquadro.x1;
    const double h = std::max(testo::altezza(a.riquadro), testo::altezza(b.riquadro));
    const double f =
        fine_a && testo::cifra(*fine_a) && inizio_b && testo::cifra(*inizio_b) ? 0.45 : 0.15;
    return h > 0 && scarto >= -0.5 && scarto <= f * h;
}

std::vector<ParolaData> parole_data_riga(const RigaTesto& riga, std::span<const TokenParola> token,
                                         std::size_t indice) {
    std::vector<ParolaData> parole;
    parole.reserve(token.size());
    for (std::size_t t = 0; t < token.size(); ++t) {
        if (t > 0 && incollato(riga, token[t - 1], token[t])) {
            ParolaData& ultima = parole.back();
            ultima.testo = pulisci_parola_data(ultima.testo + std::string(token[t].testo));
            ultima.ultimo_token = t;
            continue;
        }
        parole.push_back({pulisci_parola_data(token[t].testo), indice, t, t});
    }
    return parole;
}

// Where the value of a line may continue: the cell to its right, else the next line when it
// starts between half a height and three heights lower on the same page.
std::optional<std::size_t> riga_vicina(std::span<const RigaTesto> righe,
                                       const testo::GeometriaRighe& geometria, std::size_t i) {
    if (auto cella = geometria.stessa_altezza(i)) return cella;
    if (i + 1 >= righe.size() || righe[i].parole.empty() || righe[i + 1].parole.empty())
        return std::nullopt;
    const ParolaPagina& a = *righe[i].parole.front();
    const ParolaPagina& b = *righe[i + 1].parole.front();
    if (a.pagina != b.pagina) return std::nullopt;
    const double h = std::max(testo::altezza(a.riquadro), testo::altezza(b.riquadro));
    const double d = std::abs(testo::centro_y(b.riquadro) - testo::centro_y(a.riquadro));
    if (d > 0.5 * h && d <= 3.0 * h) return i + 1;
    return std::nullopt;
}

// The non-empty parts between "-" and "/" (und/ort has two).
int parti_raccordo(std::string_view parola) {
    int parti = 0;
    bool in_parte = false;
    for (const char c : parola) {
        const bool separatore = c == '-' || c == '/';
        if (!separatore && !in_parte) ++parti;
        in_parte = !separatore;
    }
    return parti;
}

// What a word between trigger and date costs the search; 0 ends it.
int costo_passaggio(std::string_view parola) {
    if (parola.empty() || parola_raccordo(parola)) return 1;
    if (parola_di_raccordo(parola)) return parti_raccordo(parola);
    // A printed mask such as tt.mm.jjjj.
    bool lettera = false;
    for (std::size_t pos = 0; pos < parola.size();) {
        const char32_t c = testo::prossimo_carattere(parola, pos);
        if (testo::e_alfabetico(c)) {
            lettera = true;
        } else if (c != U'.' && c != U'/') {
            return 0;
        }
    }
    if (!lettera) return 0;
    return std::string_view("djmty").find(parola.front()) != std::string_view::npos ? 1 : 0;
}

// A word that may be part of a numeric date (12.03.1980, 1980-03-12, tt.mm.jjjj, 19xx).
bool parte_numerica(std::string_view parola) {
    return !parola.empty() &&
           parola.find_first_not_of("0123456789-./_adjmtxy") == std::string_view::npos;
}

// The first and last date word of a date (positions in the words in use).
struct Data {
    std::size_t primo = 0;
    std::size_t ultimo = 0;
};

// The date forms, tried in order at position s.
std::optional<Data> leggi_data(std::span<const std::string_view> testi, std::size_t s) {
    if (s >= testi.size()) return std::nullopt;
    const std::string_view d0 = senza_elisione(testi[s]);
    const auto parola = [&](std::size_t j) {
        if (j == 0) return d0;
        return s + j < testi.size() ? testi[s + j] : std::string_view();
    };

    // Numeric: the longest run of joined words that reads as a date.
    std::optional<std::size_t> fine_numerica;
    std::string unita;
    for (std::size_t j = 0; j < parole_numeriche && s + j < testi.size(); ++j) {
        if (!parte_numerica(parola(j))) break;
        unita += parola(j);
        if (data_numerica(unita)) fine_numerica = j;
    }
    if (fine_numerica) return Data{s, s + *fine_numerica};

    const bool giorno = giorno_del_mese(d0);
    std::size_t mese = 1;
    std::size_t anno = 2;
    if (giorno && parola_ordinale(parola(1))) {
        mese = 2;
        anno = 3;
    }

    // Day first: 12. März 1980, 1er mars 1980, 12. März; 12. 3 1980.
    if (giorno) {
        if (nome_mese(parola(mese))) {
            const bool con_anno = anno_data(parola(anno)) || anno_segnaposto(parola(anno));
            return Data{s, s + (con_anno ? anno : mese)};
        }
        const auto numero = numero_breve(parola(mese));
        if (numero && *numero >= 1 && *numero <= 12 && d0.ends_with('.') && anno_data(parola(anno)))
            return Data{s, s + anno};
    }

    // Masked day: in xx März 1980 the date is the month and the year; without a year, no date.
    if (giorno_mascherato(d0) && nome_mese(parola(1))) {
        if (anno_data(parola(2))) return Data{s + 1, s + 2};
        return std::nullopt;
    }

    // Month first: March 12, 1980.
    if (nome_mese(d0) && giorno_del_mese(parola(1)) && anno_data(parola(2))) return Data{s, s + 2};

    // The year alone, after at most two masks (Jahrgang 1980, .. .. 1980).
    std::size_t j = 0;
    if (tutto_mascherato(parola(j))) ++j;
    if (tutto_mascherato(parola(j))) ++j;
    if (anno_data(parola(j))) return Data{s + j, s + j};
    return std::nullopt;
}

// Cleans a date's page text: edge punctuation off, and a sentence's period after the last digit.
std::string pulisci_testo_data(std::string_view t) {
    for (std::size_t prima = t.size() + 1; t.size() != prima;) {
        prima = t.size();
        t = testo::togli_ai_bordi(testo::senza_spazi(t), bordi_testo_data, bordi_testo_data);
    }
    if (t.size() >= 2 && t.back() == '.' && t[t.size() - 2] >= '0' && t[t.size() - 2] <= '9')
        t.remove_suffix(1);
    return std::string(t);
}

void emetti_tratto(std::span<const RigaTesto> righe,
                   std::span<const std::vector<TokenParola>> token, std::size_t riga,
                   std::size_t primo, std::size_t ultimo, Jahrgang jahrgang,
                   PosizioniRiportate& riportate, std::vector<testo::Entita>& entita) {
    if (riga >= righe.size() || riga >= token.size()) return;
    if (!riportate.insert({riga, primo}).second) return;
    auto trovato =
        testo::testo_riquadri_intervallo(righe[riga].parole, token[riga], primo, ultimo + 1);
    if (!trovato) return;
    std::string testo_data = pulisci_testo_data(trovato->testo);
    std::string motivo(testo::testo_motivo("data_nascita"));
    if (jahrgang == Jahrgang::si) motivo += testo::testo_motivo("jahrgang");
    if (!trovato->visibile) motivo += testo::testo_motivo("invisibile");
    const std::uint32_t pagina = testo::pagina_riga(righe[riga]);
    auto nuova = testo::nuova_entita(
        testo::Tipo::data_nascita, pagina, std::move(trovato->riquadri), testo_data, testo_data,
        "ch_data_di_nascita", std::move(motivo), 0.85F, trovato->visibile);
    nuova.needs_confirmation = jahrgang == Jahrgang::si;
    entita.push_back(std::move(nuova));
}

// One page's search: the lines with their tokens and date words, what has been reported, and
// the words in use for the current line (its own, then the neighbour's).
class Ricerca {
  public:
    Ricerca(std::span<const RigaTesto> righe, testo::TokenRighe token,
            std::vector<testo::Entita>& entita)
        : righe_(righe), geometria_(righe), token_(token), entita_(entita) {
        parole_.reserve(righe_.size());
        for (std::size_t i = 0; i < righe_.size(); ++i)
            parole_.push_back(parole_data_riga(righe_[i], token_[i], i));
    }

    void riga(std::size_t i) {
        const auto& proprie = parole_[i];
        if (proprie.empty()) return;
        in_uso_.clear();
        testi_.clear();
        for (const auto& p : proprie) usa(p);
        vicina_ = riga_vicina(righe_, geometria_, i);
        if (vicina_) {
            const auto& altre = parole_[*vicina_];
            for (std::size_t k = 0; k < std::min(parole_vicina, altre.size()); ++k) usa(altre[k]);
        }
        for (std::size_t k = 0; k < proprie.size(); ++k) innesco(k);
    }

  private:
    void usa(const ParolaData& parola) {
        in_uso_.push_back(&parola);
        testi_.push_back(parola.testo);
    }

    void innesco(std::size_t k) {
        const std::span<const std::string_view> testi(testi_);
        const Innesco trovato = innesco_nascita(testi.subspan(k));
        // A birth word alone (née, nato) is a weak trigger: it needs a place and an article.
        const bool debole = !trovato.trovato;
        if (debole && !parola_nascita(testi[k])) return;
        const std::size_t n = debole ? 1 : trovato.parole;
        const Jahrgang jahrgang = testi[k] == "jahrgang" ? Jahrgang::si : Jahrgang::no;

        std::optional<std::size_t> inizio;
        if (k + n < testi.size() && preposizione_luogo(testi[k + n])) {
            for (std::size_t p = k + n + 1; p <= k + n + portata_articolo; ++p) {
                if (!articolo_data(testi, p)) continue;
                // An elided article carries the day with it (l'8 marzo).
                inizio = senza_elisione(testi[p]) != testi[p] ? p : p + 1;
                break;
            }
        }
        if (!inizio) {
            if (debole) return;
            inizio = k + n;
        }
        cerca_data(*inizio, jahrgang);
    }

    void cerca_data(std::size_t s, Jahrgang jahrgang) {
        for (int budget = budget_ricerca;; ++s) {
            if (const auto data = leggi_data(testi_, s)) {
                riporta(*data, jahrgang);
                return;
            }
            if (s >= testi_.size()) return;
            const int costo = costo_passaggio(testi_[s]);
            if (costo == 0) return;
            budget -= costo;
            if (budget <= 0) return;
        }
    }

    // The date, then the numeric dates listed right after it (12.03.2001, 04.05.2003).
    void riporta(const Data& data, Jahrgang jahrgang) {
        emetti_data_nascita(righe_, token_, in_uso_, data.primo, data.ultimo + 1, jahrgang,
                            riportate_, entita_);
        const std::size_t riga_data = in_uso_[data.ultimo]->riga;
        const std::size_t fine = std::min(in_uso_.size(), data.ultimo + 1 + date_successive);
        for (std::size_t j = data.ultimo + 1; j < fine; ++j) {
            const std::size_t riga = in_uso_[j]->riga;
            if ((riga != riga_data && riga != vicina_) || !data_numerica(testi_[j])) return;
            emetti_data_nascita(righe_, token_, in_uso_, j, j + 1, jahrgang, riportate_, entita_);
        }
    }

    std::span<const RigaTesto> righe_;
    testo::GeometriaRighe geometria_;
    testo::TokenRighe token_;
    std::vector<std::vector<ParolaData>> parole_;
    std::vector<testo::Entita>& entita_;
    PosizioniRiportate riportate_;
    std::vector<const ParolaData*> in_uso_;
    std::vector<std::string_view> testi_;
    std::optional<std::size_t> vicina_;
};

}  // namespace

void emetti_data_nascita(std::span<const RigaTesto> righe,
                         std::span<const std::vector<TokenParola>> token,
                         std::span<const ParolaData* const> parole, std::size_t inizio,
                         std::size_t fine, Jahrgang jahrgang, PosizioniRiportate& riportate,
                         std::vector<testo::Entita>& entita) {
    fine = std::min(fine, parole.size());
    for (std::size_t a = inizio; a < fine;) {
        std::size_t b = a + 1;
        while (b < fine && parole[b]->riga == parole[a]->riga) ++b;
        emetti_tratto(righe, token, parole[a]->riga, parole[a]->primo_token,
                      parole[b - 1]->ultimo_token, jahrgang, riportate, entita);
        a = b;
    }
}

void rileva_date_nascita(std::span<const RigaTesto> righe, std::size_t numero_righe,
                         std::vector<testo::Entita>& entita) {
    const auto lette = righe.first(std::min(numero_righe, righe.size()));
    rileva_date_nascita(lette, testo::token_righe(lette), lette.size(), entita);
}

void rileva_date_nascita(std::span<const RigaTesto> righe, testo::TokenRighe token,
                         std::size_t numero_righe, std::vector<testo::Entita>& entita) {
    const auto lette = righe.first(std::min({numero_righe, righe.size(), token.size()}));
    Ricerca ricerca(lette, token.first(lette.size()), entita);
    for (std::size_t i = 0; i < lette.size(); ++i) ricerca.riga(i);
}

}  // namespace velocarta::date_nascita
