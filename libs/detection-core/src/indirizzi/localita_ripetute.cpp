// A locality the page has once shown with a strong anchor identifies the same person or place
// where it recurs on that page; it is marked there with low confidence. A name that recurs very
// often is a heading, a court seat or a place of printing, and is not marked.
#include "indirizzi/pagina_indirizzi.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "indirizzi/contesto_indirizzo.hpp"
#include "indirizzi/emissione.hpp"
#include "indirizzi/forme_parola.hpp"
#include "indirizzi/parole_indirizzo.hpp"
#include "indirizzi/regole_indirizzo.hpp"
#include "localita/localita.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/intervalli_token.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::indirizzi {

namespace {

// Recurrences of one locality on a page beyond which none is marked; a short name (4 characters
// or fewer in all) reaches its limit sooner.
constexpr std::size_t ricorrenze_massime = 10;
constexpr std::size_t ricorrenze_massime_corte = 3;
constexpr std::size_t caratteri_nome_corto = 4;
// A one-word match needs a word of at least 4 characters, a web host or a spelling variant one
// of more than 5.
constexpr std::size_t caratteri_parola_sola = 4;
constexpr std::size_t caratteri_host = 5;

// Words joined by a hyphen to a locality that name a region, a district or a club rather than a
// place of residence: "Zürich-Land", "Bern-Mittelland".
constexpr std::array<std::string_view, 13> PAROLE_LUOGO{
    "oberland", "football", "region", "unterland", "landschaft", "mittelland", "seeland",
    "land",     "club",     "stadt",  "ville",     "kreis",      "sport",
};
// The marker word of a one-word match, counted apart from word-for-word matches.
constexpr std::string_view segno_parola_sola = "~";

struct Candidato {
    std::size_t riga = 0;
    std::size_t inizio = 0;
    std::size_t numero = 0;
    std::uint32_t pagina = 0;
    std::vector<std::string> parole;
};

// Non-empty and made only of capitals and hyphens.
bool maiuscole_o_trattini(std::string_view testo) {
    return solo_caratteri(testo, [](char32_t c) { return c == '-' || testo::e_maiuscola(c); });
}

// The host of a web address in `t`, without scheme, path and port; none without a web prefix.
std::optional<std::string_view> host_web(std::string_view t) {
    for (const std::string_view prefisso : {"https://", "http://", "www."}) {
        if (!t.starts_with(prefisso)) continue;
        auto host = t.substr(prefisso.size());
        host = host.substr(0, host.find_first_of("#/?"));
        return host.substr(0, host.find(':'));
    }
    return std::nullopt;
}

bool host_con_parte(std::string_view host, std::string_view w) {
    return std::ranges::any_of(testo::dividi_su_carattere(host, U'.'), [&](std::string_view parte) {
        if (parte == w) return true;
        const auto pezzi = testo::dividi_su_carattere(parte, U'-');
        return std::ranges::find(pezzi, w) != pezzi.end();
    });
}

// The same number of characters and exactly one position that differs.
bool una_lettera_diversa(std::string_view a, std::string_view b) {
    std::size_t pa = 0;
    std::size_t pb = 0;
    std::size_t diverse = 0;
    while (pa < a.size() && pb < b.size()) {
        if (testo::prossimo_carattere(a, pa) != testo::prossimo_carattere(b, pb)) ++diverse;
    }
    return pa == a.size() && pb == b.size() && diverse == 1;
}

// A token of the page as the one-word match reads it: trimmed, and trimmed and folded.
struct FormaToken {
    std::string_view pulita;
    std::string piegata;
};

// One token against the one word of a strong locality, folded.
bool parola_sola(const FormaToken& token, std::string_view w) {
    if (testo::conta_caratteri(w) < caratteri_parola_sola) return false;
    const std::string_view pulita = token.pulita;
    const std::string_view t = token.piegata;
    if (inizia_maiuscola(pulita)) {
        if (t == w) return true;
        if (t.find('-') != std::string_view::npos) {
            const auto parti = testo::dividi_su_carattere(t, U'-');
            if (std::ranges::find(parti, w) != parti.end()) {
                return std::ranges::none_of(parti, [&](std::string_view parte) {
                    return parte != w && in_elenco(PAROLE_LUOGO, parte);
                });
            }
        }
    } else if (t == w) {
        return false;  // a locality written in lower case is not marked
    }
    if (testo::conta_caratteri(w) <= caratteri_host) return false;
    if (const auto host = host_web(t); host && !host->empty() && host_con_parte(*host, w))
        return true;
    // A locality printed in capitals and misread by one letter, unless that is another place.
    return maiuscole_o_trattini(pulita) && una_lettera_diversa(t, w) &&
           !localita::e_localita(pulita);
}

class Ripetizioni {
  public:
    explicit Ripetizioni(PaginaIndirizzi& pagina) : pagina_(pagina) {
        for (const auto& forte : pagina_.localita_forti) {
            piegate_.push_back(forte.parole.size() == 1
                                   ? testo::minuscolo_senza_accenti(forte.parole.front())
                                   : std::string());
        }
    }

    void esegui() {
        if (pagina_.localita_forti.empty()) return;
        for (std::size_t r = 0; r < pagina_.righe.size(); ++r) cerca_nella_riga(r);
        for (const auto& c : candidati_) {
            const auto uguali = std::ranges::count_if(candidati_, [&](const Candidato& altro) {
                return altro.pagina == c.pagina && altro.parole == c.parole;
            });
            std::size_t caratteri = 0;
            for (const auto& parola : c.parole) {
                if (parola != segno_parola_sola) caratteri += testo::conta_caratteri(parola);
            }
            const std::size_t limite =
                caratteri <= caratteri_nome_corto ? ricorrenze_massime_corte : ricorrenze_massime;
            if (static_cast<std::size_t>(uguali) > limite) continue;
            const auto& riga = pagina_.righe[c.riga];
            emetti(LOCALITA_RIPETUTA, riga.parole, pagina_.token[c.riga], c.inizio,
                   c.inizio + c.numero, Dubbio::no, pagina_.emessi);
        }
    }

  private:
    void cerca_nella_riga(std::size_t r) {
        const auto& riga = pagina_.righe[r];
        const Parole parole = riga.parole;
        const Token token = pagina_.token[r];
        const std::uint32_t pagina = testo::pagina_riga(riga);
        std::vector<std::string> forme;
        std::vector<FormaToken> piegate;
        forme.reserve(token.size());
        piegate.reserve(token.size());
        for (const auto& t : token) {
            const auto pulita = testo::pulisci_bordi(t.testo);
            forme.push_back(testo::minuscolo(pulita));
            piegate.push_back({pulita, testo::minuscolo_senza_accenti(pulita)});
        }

        for (std::size_t p = 0; p < token.size();) {
            auto candidato = confronta(parole, token, forme, piegate[p], pagina, p);
            if (!candidato) {
                ++p;
                continue;
            }
            p += candidato->numero;
            candidato->riga = r;
            if (tenuto(parole, token, *candidato)) candidati_.push_back(std::move(*candidato));
        }
    }

    std::optional<Candidato> confronta(Parole parole, Token token,
                                       const std::vector<std::string>& forme,
                                       const FormaToken& piegata, std::uint32_t pagina,
                                       std::size_t p) const {
        std::optional<Candidato> migliore;
        if (inizia_maiuscola(testo::pulisci_bordi(token[p].testo))) {
            for (const auto& forte : pagina_.localita_forti) {
                if (forte.pagina != pagina) continue;
                const std::size_t n = forte.parole.size();
                if (p + n > token.size() || (migliore && migliore->numero >= n)) continue;
                if (!std::equal(forte.parole.begin(), forte.parole.end(), forme.begin() + p))
                    continue;
                bool una_cella = true;
                for (std::size_t k = p + 1; k < p + n && una_cella; ++k)
                    una_cella = !salto_tra_token(parole, token, k - 1, k);
                if (una_cella) migliore = Candidato{0, p, n, pagina, forte.parole};
            }
        }
        if (migliore) return migliore;
        for (std::size_t k = 0; k < pagina_.localita_forti.size(); ++k) {
            const auto& forte = pagina_.localita_forti[k];
            if (forte.pagina != pagina || forte.parole.size() != 1) continue;
            if (parola_sola(piegata, piegate_[k]))
                return Candidato{
                    0, p, 1, pagina, {std::string(segno_parola_sola), forte.parole.front()}};
        }
        return std::nullopt;
    }

    // A match already covered by an address entity (the strong occurrence itself), or one that
    // would cut more than one token out of its words, is dropped.
    bool tenuto(Parole parole, Token token, const Candidato& c) const {
        const auto intervallo =
            testo::testo_riquadri_intervallo(parole, token, c.inizio, c.inizio + c.numero);
        if (!intervallo) return false;
        const auto coincidenza = pagina_.emessi.coincidenti(c.pagina, intervallo->riquadri);
        if (coincidenza.esito == Coincidenza::Esito::coperta) return false;
        return parti_fuori_intervallo(token, parole, c.inizio, c.inizio + c.numero) <= 1;
    }

    PaginaIndirizzi& pagina_;
    // The one word of each strong locality, folded; empty for a locality of several words.
    std::vector<std::string> piegate_;
    std::vector<Candidato> candidati_;
};

}  // namespace

void localita_ripetute(PaginaIndirizzi& pagina) {
    Ripetizioni(pagina).esegui();
}

}  // namespace velocarta::indirizzi
