#include "passaggi/identificativi_divisi.hpp"

#include <algorithm>
#include <string>

#include "indirizzi/forme_parola.hpp"
#include "localita/localita.hpp"
#include "passaggi/finestre_parola.hpp"
#include "passaggi/regole_identificativi.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/spazi.hpp"
#include "validators/classificatore.hpp"
#include "validators/iban.hpp"

namespace velocarta::passaggi {

namespace {

using testo::DocumentRect;
using testo::Tipo;

// An IBAN drawn group by group spans at most this many words.
constexpr std::size_t parole_iban_massime = 34;
// The shortest IBAN of any country (Norway).
constexpr std::size_t iban_minimo = 15;
// A locality after a postcode spans at most three tokens.
constexpr std::size_t token_localita = 3;

bool tra_i_riquadri(const DocumentRect& r, std::span<const DocumentRect> riquadri) {
    return std::ranges::find(riquadri, r) != riquadri.end();
}

Visibilita visibilita_di(bool tutte_visibili) {
    return tutte_visibili ? Visibilita::visibile : Visibilita::nascosta;
}

void pezzi_iban_riga(const testo::RigaTesto& riga, std::string& unito,
                     std::vector<std::size_t>& fini, std::vector<testo::Entita>& trovate) {
    const auto& parole = riga.parole;
    const std::size_t n = parole.size();
    for (std::size_t s = 0; n - s >= 2;) {
        // Words of exactly one token from s on, glued; fini[L] is where the first L end.
        unito.clear();
        fini.assign(1, 0);
        for (std::size_t w = s; w < n && w - s < parole_iban_massime; ++w) {
            if (testo::conta_token(parole[w]->testo) != 1) break;
            unito += testo::senza_spazi(parole[w]->testo);
            fini.push_back(unito.size());
        }
        bool trovato = false;
        for (std::size_t l = fini.size() - 1; l >= 2 && !trovato; --l) {
            auto candidato = pulisci_candidato(std::string_view(unito).substr(0, fini[l]));
            // "IBAN:CH93" drawn as the first group: the value begins after its label. A label
            // drawn as a word of its own is no part of the value.
            if (const auto valore = valore_dopo_etichetta(candidato);
                valore && static_cast<std::size_t>(valore->data() - unito.data()) < fini[1])
                candidato = *valore;
            // No IBAN is shorter or longer; the classifier would answer something else.
            if (candidato.size() < iban_minimo || candidato.size() > validators::IBAN_MASSIMO)
                continue;
            auto r = validators::validate_patterns(candidato);
            if (!r || (r->tipo.valore != Tipo::iban && r->tipo.valore != Tipo::iban_ch)) continue;
            std::vector<DocumentRect> riquadri;
            bool visibili = true;
            for (std::size_t w = s; w < s + l; ++w) {
                riquadri.push_back(parole[w]->riquadro);
                visibili = visibili && parole[w]->visibile;
            }
            trovate.push_back(entita_identificativo(std::move(*r), parole[s]->pagina,
                                                    std::move(riquadri), candidato, l,
                                                    visibilita_di(visibili)));
            s += l;
            trovato = true;
        }
        if (!trovato) ++s;
    }
}

// The line's words written out, glued where their boxes touch; where each word lies in it.
struct TestoRiga {
    std::string testo;
    std::vector<IntervalloToken> parole;  // one (start, end) per word of the line
    std::vector<IntervalloToken> token;   // the tokens of the text
};

void ricostruisci(const testo::RigaTesto& riga, double tolleranza, TestoRiga& t) {
    t.testo.clear();
    t.parole.clear();
    for (std::size_t w = 0; w < riga.parole.size(); ++w) {
        const auto& parola = *riga.parole[w];
        if (w > 0) {
            const auto& prima = *riga.parole[w - 1];
            if (!testo::finisce_con_spazio(prima.testo) &&
                !testo::inizia_con_spazio(parola.testo) &&
                !scritte_unite(prima, parola, tolleranza))
                t.testo += ' ';
        }
        const std::size_t inizio = t.testo.size();
        t.testo += parola.testo;
        t.parole.emplace_back(inizio, t.testo.size());
    }
    intervalli_token(t.testo, t.token);
}

bool tipo_ammesso(const validators::Riconoscimento& r) {
    switch (r.tipo.valore) {
        case Tipo::email:
        case Tipo::telefono:
        case Tipo::npa_ch:
            return true;
        case Tipo::avs:
            return r.con_etichetta;  // an old AVS number only after its label
        default:
            return false;
    }
}

// A postcode counts here only before a known locality of one, two or three tokens. The
// locality test drops digits and signs, so a token without a letter ends the locality.
bool localita_dopo(const TestoRiga& t, std::size_t ultimo) {
    std::string unite;
    for (std::size_t k = ultimo + 1; k < t.token.size() && k <= ultimo + token_localita; ++k) {
        const auto [inizio, fine] = t.token[k];
        const auto parola = std::string_view(t.testo).substr(inizio, fine - inizio);
        if (!indirizzi::ha_lettera(parola)) return false;
        if (k > ultimo + 1) unite += ' ';
        unite += parola;
        if (localita::e_localita(unite)) return true;
    }
    return false;
}

bool gia_trovata(std::span<const testo::Entita> entita, const validators::Riconoscimento& r,
                 std::uint32_t pagina, std::span<const DocumentRect> riquadri) {
    return std::ranges::any_of(entita, [&](const testo::Entita& e) {
        return e.kind == r.tipo && e.page == pagina && e.normalized_value == r.valore &&
               std::ranges::all_of(
                   riquadri, [&](const DocumentRect& b) { return tra_i_riquadri(b, e.rects); });
    });
}

}  // namespace

std::vector<testo::Entita> pezzi_iban(std::span<const testo::RigaTesto> righe) {
    std::vector<testo::Entita> trovate;
    std::string unito;
    std::vector<std::size_t> fini;
    for (const auto& riga : righe) pezzi_iban_riga(riga, unito, fini, trovate);
    return trovate;
}

bool superata_da_nuova(const testo::Entita& esistente, const testo::TipoEntita& tipo,
                       std::uint32_t pagina, std::string_view valore,
                       std::span<const DocumentRect> riquadri) {
    const auto tutti_tra_i_nuovi = [&] {
        return std::ranges::all_of(
            esistente.rects, [&](const DocumentRect& r) { return tra_i_riquadri(r, riquadri); });
    };
    if (esistente.kind == tipo && esistente.page == pagina &&
        esistente.normalized_value == valore && esistente.rects.size() < riquadri.size())
        return esistente.rects.empty() || tutti_tra_i_nuovi();
    // A longer address found later: the part of it read before gives way.
    if (esistente.kind.valore == Tipo::email && tipo.valore == Tipo::email &&
        esistente.page == pagina && esistente.normalized_value != valore &&
        valore.find(esistente.normalized_value) != std::string_view::npos)
        return esistente.rects.empty() || (!riquadri.empty() && tutti_tra_i_nuovi());
    return false;
}

// Offsets a and b of the rebuilt text lie in one word of the line.
bool in_una_parola(const TestoRiga& t, std::ptrdiff_t a, std::ptrdiff_t b) {
    return std::ranges::any_of(t.parole, [&](const IntervalloToken& p) {
        const auto inizio = static_cast<std::ptrdiff_t>(p.first);
        const auto fine = static_cast<std::ptrdiff_t>(p.second);
        return a >= inizio && a < fine && b >= inizio && b < fine;
    });
}

void testo_ricostruito(const testo::RigaTesto& riga, double tolleranza,
                       std::vector<testo::Entita>& entita) {
    TestoRiga t;
    ricostruisci(riga, tolleranza, t);
    const std::string_view testo_riga = t.testo;
    const std::span<const IntervalloToken> token = t.token;
    const std::size_t n = token.size();
    const std::uint32_t pagina = testo::pagina_riga(riga);
    std::vector<IntervalloToken> token_parola;
    for (std::size_t i = 0; i < n;) {
        std::size_t lunghezza = 1;
        while (lunghezza < std::min(n - i, finestra_massima) &&
               token[i + lunghezza].first == token[i + lunghezza - 1].second + 1 &&
               testo_riga[token[i + lunghezza - 1].second] == ' ')
            ++lunghezza;
        bool consumata = false;
        for (; lunghezza >= 1 && !consumata; --lunghezza) {
            const std::size_t ultimo = i + lunghezza - 1;
            auto candidato = pulisci_candidato(
                testo_riga.substr(token[i].first, token[ultimo].second - token[i].first));
            auto r = validators::riconosci_con_contesto(testo_riga, token, i, candidato);
            if (!r) {
                auto etichettato = classifica_dopo_etichetta(candidato);
                // The label must be glued to the value in one word, not a word of its own that
                // the rebuilt text glued to it.
                if (!etichettato || !in_una_parola(t, candidato.data() - testo_riga.data(),
                                                   etichettato->valore.data() - testo_riga.data()))
                    continue;
                r = std::move(etichettato->riconoscimento);
                candidato = etichettato->valore;
            }
            if (!tipo_ammesso(*r)) {
                i += lunghezza;  // another stage's value: its tokens are taken
                consumata = true;
                continue;
            }
            const std::size_t inizio =
                static_cast<std::size_t>(candidato.data() - testo_riga.data());
            const std::size_t fine = inizio + candidato.size();
            std::vector<std::size_t> contributi;
            for (std::size_t w = 0; w < t.parole.size(); ++w) {
                if (t.parole[w].first < fine && t.parole[w].second > inizio)
                    contributi.push_back(w);
            }
            // A value inside one word is the word windows' finding, unless a label before it in
            // another word made it.
            if (contributi.size() < 2 && !r->con_etichetta) continue;
            if (r->tipo.valore == Tipo::npa_ch && !localita_dopo(t, ultimo)) continue;

            std::vector<DocumentRect> riquadri;
            bool visibili = true;
            for (const auto w : contributi) {
                const auto& parola = *riga.parole[w];
                visibili = visibili && parola.visibile;
                intervalli_token(parola.testo, token_parola);
                std::optional<std::size_t> primo;
                std::size_t ultimo_coperto = 0;
                for (std::size_t k = 0; k < token_parola.size(); ++k) {
                    const std::size_t da = t.parole[w].first + token_parola[k].first;
                    const std::size_t a = t.parole[w].first + token_parola[k].second;
                    if (da >= fine || a <= inizio) continue;
                    if (!primo) primo = k;
                    ultimo_coperto = k;
                }
                if (!primo) continue;
                riquadri.push_back(
                    riquadro_token_parola(parola, token_parola.size(), *primo, ultimo_coperto));
            }
            i += lunghezza;
            consumata = true;
            if (gia_trovata(entita, *r, pagina, riquadri)) continue;
            std::erase_if(entita, [&](const testo::Entita& e) {
                return superata_da_nuova(e, r->tipo, pagina, r->valore, riquadri);
            });
            entita.push_back(entita_identificativo(std::move(*r), pagina, std::move(riquadri),
                                                   candidato, contributi.size(),
                                                   visibilita_di(visibili)));
        }
        if (!consumata) ++i;
    }
}

}  // namespace velocarta::passaggi
