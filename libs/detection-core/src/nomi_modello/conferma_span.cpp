#include "nomi_modello/conferma_span.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "nomi_modello/righe_documento.hpp"
#include "testo/copertura.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/intervalli_token.hpp"
#include "testo/normalizza.hpp"
#include "testo/testo_modello.hpp"
#include "testo/unicode.hpp"

namespace velocarta::nomi_modello {

namespace {

// Two words on either side of a conjunction: only a span of at least five words holds two names.
constexpr std::size_t parole_minime_divisione = 5;
constexpr std::size_t prima_congiunzione = 2;
// The candidate records of further occurrences hold a name with at most two words around it.
constexpr std::size_t minimo_parole_candidato = 2;
constexpr std::size_t massimo_parole_candidato = 4;

// A character range of the page text, end exclusive.
struct Intervallo {
    std::size_t inizio = 0;
    std::size_t fine = 0;
};

// A run of non-white-space characters of a range, with its place in the page text.
struct ParolaSpan {
    std::size_t inizio = 0;
    std::size_t fine = 0;
    std::string testo;
};

std::vector<ParolaSpan> parole_intervallo(std::u32string_view caratteri, Intervallo r) {
    std::vector<ParolaSpan> parole;
    std::size_t i = r.inizio;
    while (i < r.fine) {
        if (testo::e_spazio_bianco(caratteri[i])) {
            ++i;
            continue;
        }
        ParolaSpan parola{i, i, {}};
        for (; i < r.fine && !testo::e_spazio_bianco(caratteri[i]); ++i)
            testo::aggiungi_utf8(parola.testo, caratteri[i]);
        parola.fine = i;
        parole.push_back(std::move(parola));
    }
    return parole;
}

std::vector<std::string_view> testi(std::span<const ParolaSpan> parole) {
    std::vector<std::string_view> t;
    t.reserve(parole.size());
    for (const auto& p : parole) t.push_back(p.testo);
    return t;
}

// Edge words are dropped first from the front, then from the back; nothing when none is left.
std::optional<Intervallo> rifila(std::u32string_view caratteri, Intervallo r, Rifilatura modo) {
    const auto parole = parole_intervallo(caratteri, r);
    std::size_t primo = 0;
    std::size_t fine = parole.size();
    while (primo < fine &&
           da_rifilare(parole[primo].testo, primo + 1 == fine ? UltimaParola::si : UltimaParola::no,
                       modo))
        ++primo;
    while (fine > primo && da_rifilare(parole[fine - 1].testo, UltimaParola::si, modo)) --fine;
    if (primo == fine) return std::nullopt;
    return Intervallo{parole[primo].inizio, parole[fine - 1].fine};
}

std::size_t numero_parole(std::u32string_view caratteri, Intervallo r) {
    return parole_intervallo(caratteri, r).size();
}

// The conjunction that splits a span of two names: the first one from the third word to the
// third-last.
std::optional<std::size_t> posizione_congiunzione(std::span<const ParolaSpan> parole) {
    if (parole.size() < parole_minime_divisione) return std::nullopt;
    for (std::size_t k = prima_congiunzione; k + prima_congiunzione < parole.size(); ++k) {
        if (congiunzione(parole[k].testo)) return k;
    }
    return std::nullopt;
}

struct Parte {
    Intervallo intervallo;
    // What the lenient cut starts from: the model's own range for a span that was not split (its
    // strict trim already dropped the role word the lenient cut keeps), the part itself otherwise.
    Intervallo grezzo;
    bool confermata = false;  // a part of a split span, confirmed as a whole
};

enum class FineParte : std::uint8_t { emessa, senza_token, gia_nome, forma_societaria };

// The page being confirmed, with what every part of it is measured against.
struct Pagina {
    std::span<const testo::RigaTesto> righe;
    std::vector<std::vector<testo::TokenParola>> token;
    std::vector<testo::PosizioneToken> posizioni;
    std::u32string_view caratteri;
    const ParoleConferma& conferma;
    std::span<const testo::Entita> precedenti;
    EsitoNomiModello& record;
};

// A token run of one line under the name.
struct Corsa {
    std::size_t riga = 0;
    std::size_t primo = 0;
    std::size_t fine = 0;
};

std::vector<Corsa> corse_token(const Pagina& p, Intervallo nome) {
    std::vector<Corsa> corse;
    for (const auto& pos : p.posizioni) {
        if (pos.inizio >= nome.fine || pos.fine <= nome.inizio) continue;
        if (pos.indice_riga >= p.token.size() ||
            pos.indice_token >= p.token[pos.indice_riga].size())
            continue;
        const auto testo_token = p.token[pos.indice_riga][pos.indice_token].testo;
        // A number beside a name (a house number, a date) is not part of it.
        if (testo::ha_numerico(testo_token) && !testo::ha_lettera(testo_token)) continue;
        if (!corse.empty() && corse.back().riga == pos.indice_riga &&
            corse.back().fine == pos.indice_token) {
            ++corse.back().fine;
        } else {
            corse.push_back({pos.indice_riga, pos.indice_token, pos.indice_token + 1});
        }
    }
    return corse;
}

FineParte emetti_parte(Pagina& p, Intervallo stretto, bool tagliata, bool per_forma,
                       float punteggio) {
    auto& record = p.record;
    const auto corse = corse_token(p, stretto);
    if (corse.empty()) {
        ++record.senza_token;
        return FineParte::senza_token;
    }
    testo::TestoRiquadri nome;
    std::vector<testo::RiquadroToken> riquadri;
    for (const auto& corsa : corse) {
        const bool riga_valida = corsa.riga < p.righe.size() && corsa.riga < p.token.size();
        const auto intervallo = riga_valida ? testo::testo_riquadri_intervallo(
                                                  p.righe[corsa.riga].parole, p.token[corsa.riga],
                                                  corsa.primo, corsa.fine)
                                            : std::nullopt;
        const auto box = riga_valida
                             ? testo::token_intervallo(p.righe[corsa.riga].parole,
                                                       p.token[corsa.riga], corsa.primo, corsa.fine)
                             : std::vector<testo::RiquadroToken>{};
        if (!intervallo || box.empty()) {
            ++record.senza_token;
            return FineParte::senza_token;
        }
        if (!nome.testo.empty()) nome.testo.push_back(' ');
        nome.testo += intervallo->testo;
        nome.riquadri.insert(nome.riquadri.end(), intervallo->riquadri.begin(),
                             intervallo->riquadri.end());
        nome.visibile = nome.visibile || intervallo->visibile;
        riquadri.insert(riquadri.end(), box.begin(), box.end());
    }
    const std::uint32_t pagina = testo::pagina_riga(p.righe[corse.front().riga]);
    // What is left of "Muster AG" lies inside the company's own finding.
    if (tagliata && testo::raccogli_intervalli(riquadri, testo::Tipo::nome_azienda, pagina,
                                               p.precedenti, record.entita)) {
        ++record.solo_forma_societaria;
        return FineParte::forma_societaria;
    }
    if (testo::raccogli_intervalli(riquadri, testo::Tipo::nome_persona, pagina, p.precedenti,
                                   record.entita)) {
        ++record.gia_nomi;
        return FineParte::gia_nome;
    }
    if (per_forma) record.non_confermati.push_back(record.entita.size());
    record.entita.push_back(
        nome_da_modello(pagina, std::move(nome), CODICE_REGOLA_MODELLO, punteggio));
    ++record.emessi;
    return FineParte::emessa;
}

// A name kept with a word around it that the strict cut removed (Gemeinderat Keller): the
// shape is searched for again across the document.
void ricorda_candidato(EsitoNomiModello& record, std::span<const ParolaSpan> lavoro,
                       Intervallo stretto, float punteggio) {
    if (lavoro.size() < minimo_parole_candidato || lavoro.size() > massimo_parole_candidato) return;
    CandidatoModello candidato;
    candidato.punteggio = punteggio;
    for (const auto& parola : lavoro) {
        auto forma = testo::minuscolo(testo::pulisci_bordi(parola.testo));
        if (!testo::ha_lettera(forma) || testo::ha_numerico(forma)) return;
        candidato.parole.push_back(std::move(forma));
        if (parola.fine <= stretto.inizio) ++candidato.a;
        if (parola.inizio < stretto.fine) ++candidato.b;
    }
    if (candidato.a >= candidato.b) return;
    if (std::ranges::find(record.candidati, candidato) == record.candidati.end())
        record.candidati.push_back(std::move(candidato));
}

void tratta_parte(Pagina& p, const Parte& parte, float punteggio) {
    auto& record = p.record;
    const auto caratteri = p.caratteri;
    const auto rifilato = rifila(caratteri, parte.intervallo, Rifilatura::stretta);
    if (!rifilato) {
        ++record.vuoti;
        return;
    }
    // The name itself (strict) and the words the name tests look at (working): a one-word name
    // keeps the role word before it for those tests when the lenient cut leaves it.
    Intervallo stretto = *rifilato;
    Intervallo lavoro = stretto;
    bool allargata = false;
    if (numero_parole(caratteri, stretto) == 1) {
        const auto largo = rifila(caratteri, parte.grezzo, Rifilatura::larga);
        if (largo && numero_parole(caratteri, *largo) >= 2) {
            lavoro = *largo;
            allargata = true;
        }
    }
    auto parole = parole_intervallo(caratteri, lavoro);
    // "Name Vorname": the labels of a form, not a name.
    if (solo_etichette_nome(testi(parole))) {
        ++record.solo_etichette;
        return;
    }
    bool tagliata = false;
    if (const std::size_t forma = forma_giuridica_finale(testi(parole)); forma > 0) {
        if (forma >= parole.size()) {
            ++record.solo_forma_societaria;
            return;
        }
        parole.resize(parole.size() - forma);
        lavoro.fine = parole.back().fine;
        stretto.fine = std::min(stretto.fine, lavoro.fine);
        stretto.inizio = std::min(stretto.inizio, stretto.fine);
        tagliata = true;
    }
    bool per_forma = false;
    if (!parte.confermata) {
        const auto t = testi(parole);
        if (!prova_maiuscola(t)) {
            ++record.senza_maiuscola;
            return;
        }
        if (!prova_conferma(t, p.conferma)) {
            if (!prova_forma(testi(parole_intervallo(caratteri, stretto)), punteggio)) {
                ++record.non_confermati_scartati;
                return;
            }
            per_forma = true;
        }
    }
    const FineParte fine = emetti_parte(p, stretto, tagliata, per_forma, punteggio);
    if (allargata && fine != FineParte::forma_societaria)
        ricorda_candidato(record, parole, stretto, punteggio);
}

}  // namespace

void conferma_span_modello(std::span<const testo::RigaTesto> righe,
                           const modello_nomi::EsitoNerPagina& esito, std::u32string_view caratteri,
                           const ParoleConferma& conferma,
                           std::span<const testo::Entita> precedenti, EsitoNomiModello& record) {
    if (!esito.spans || esito.spans->empty()) return;
    Pagina p{righe, testo::token_righe(righe), {}, caratteri, conferma, precedenti, record};
    p.posizioni = testo::unisci_testi_righe(p.token).posizioni;
    for (const auto& span : *esito.spans) {
        if (!(span.punteggio >= PUNTEGGIO_MINIMO)) continue;
        ++record.span_considerati;
        if (span.inizio >= span.fine || span.fine > caratteri.size()) {
            ++record.span_fuori_testo;
            continue;
        }
        const auto rifilato = rifila(caratteri, {span.inizio, span.fine}, Rifilatura::stretta);
        if (!rifilato) {
            ++record.vuoti;
            continue;
        }
        const auto parole = parole_intervallo(caratteri, *rifilato);
        std::vector<Parte> parti;
        if (const auto k = posizione_congiunzione(parole)) {
            // Two names joined by "und": the whole span must look like names and be confirmed.
            const auto t = testi(parole);
            if (!prova_maiuscola(t)) {
                ++record.senza_maiuscola;
                continue;
            }
            if (!prova_conferma(t, conferma)) {
                ++record.non_confermati_scartati;
                continue;
            }
            const Intervallo prima{parole.front().inizio, parole[*k - 1].fine};
            const Intervallo dopo{parole[*k + 1].inizio, parole.back().fine};
            parti.push_back({prima, prima, true});
            parti.push_back({dopo, dopo, true});
        } else {
            parti.push_back({*rifilato, {span.inizio, span.fine}, false});
        }
        for (const auto& parte : parti) tratta_parte(p, parte, span.punteggio);
    }
}

}  // namespace velocarta::nomi_modello
