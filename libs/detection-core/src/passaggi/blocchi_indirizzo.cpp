/*
 * Finds a postal address block from its postcode line upwards and appends what it names to the
 * entity list. regole_blocco takes the postcode line, looks for the street on it or on the line
 * above, and hands the next line up to nome_blocco; if one of these steps fails it returns with
 * the list untouched. It then emits the person name, or an authority heading's repeated locality
 * words, and after that one address entity for the block. The helpers turn word positions into
 * text and boxes, so that a label, a salutation or an impersonal prefix can be left out of both.
 */
#include "passaggi/blocchi_indirizzo.hpp"

#include <algorithm>
#include <optional>

#include "indirizzi/righe_indirizzo.hpp"
#include "nomi/parole_nome.hpp"
#include "nomi/vocabolari_nome.hpp"
#include "testo/classi_parole.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/motivi.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"
#include "validators/npa.hpp"
#include "validators/uid.hpp"

namespace velocarta::passaggi {

namespace {

using testo::DocumentRect;
using testo::RigaTesto;

// A name line holds at most this many name words after its label and salutation.
constexpr std::size_t parole_nome_massime = 4;
// Content words an authority heading may have (Gemeinde Zürich, Kanton Bern).
constexpr std::size_t parole_autorita_massime = 2;
// Confidence for a postcode found in the registry and, below, for one that passes just the nominal
// test; the entities of one block share the same value.
constexpr float confidenza_registro = 0.6F;
constexpr float confidenza_nominale = 0.45F;

bool iniziale_maiuscola(std::string_view t) {
    const auto c = testo::primo_carattere(t);
    return c && testo::e_maiuscola(*c);
}
// True on empty text, so callers that need a character test for emptiness first.
template <typename Prova>
bool ogni_carattere(std::string_view t, Prova ammesso) {
    for (std::size_t pos = 0; pos < t.size();) {
        if (!ammesso(testo::prossimo_carattere(t, pos))) return false;
    }
    return true;
}
bool ha_lettera(std::string_view t) {
    for (std::size_t pos = 0; pos < t.size();) {
        if (testo::e_alfabetico(testo::prossimo_carattere(t, pos))) return true;
    }
    return false;
}

template <std::size_t N>
bool tra(const std::array<std::string_view, N>& elenco, std::string_view parola) {
    return std::ranges::find(elenco, parola) != elenco.end();
}

std::string unisci(std::span<const std::string_view> parole) {
    std::string testo;
    for (const auto parola : parole) {
        if (!testo.empty()) testo += ' ';
        testo += parola;
    }
    return testo;
}

// The postcode of line L: the first word that, without its "CH-" prefixes, is a nominal postcode
// and has a capitalised word of letters only after it (the locality).
std::optional<std::string_view> npa_della_riga(std::span<const std::string_view> parole) {
    const auto senza_prefisso = [](std::string_view t, std::string_view prefisso) {
        while (t.starts_with(prefisso)) t.remove_prefix(prefisso.size());
        return t;
    };
    const auto localita = [](std::string_view parola) {
        const auto t = testo::pulisci_bordi(parola);
        return !t.empty() && iniziale_maiuscola(t) && ogni_carattere(t, testo::e_alfabetico);
    };
    // A number without a locality after it does not end the search; the next word is tried. The
    // locality may stand further on, not just next to the number. In "CH-8001 Zürich" the prefix
    // goes, 8001 is tested and Zürich confirms it.
    for (std::size_t i = 0; i < parole.size(); ++i) {
        const auto p =
            senza_prefisso(senza_prefisso(testo::pulisci_bordi(parole[i]), "CH-"), "ch-");
        if (!validators::npa_nominale(p)) continue;
        if (std::any_of(parole.begin() + static_cast<std::ptrdiff_t>(i) + 1, parole.end(),
                        localita))
            return p;
    }
    return std::nullopt;
}

bool npa_registrato(std::string_view p) {
    const auto numero = validators::numero_npa(p);
    return numero && validators::npa_in_registro(*numero);
}

bool visibile(const RigaTesto& riga) {
    return std::ranges::any_of(riga.parole, [](const auto* parola) { return parola->visibile; });
}

// The box of token `j` of the line: its piece box, else its word's box.
std::optional<DocumentRect> riquadro_token(const RigaTesto& riga, std::size_t j) {
    // inizio is the first token of word w. With one piece in the first word and two in the second,
    // token 2 gives w = 1 and m = 1, the second word's second piece. A position past the last
    // token gives nothing.
    std::size_t inizio = 0;
    for (std::size_t w = 0; w < riga.parole.size() && w < riga.pezzi_per_parola.size(); ++w) {
        const std::size_t fine = inizio + riga.pezzi_per_parola[w];
        if (j < fine) {
            const auto& parola = *riga.parole[w];
            const std::size_t m = j - inizio;
            return m < parola.riquadri_pezzi.size() ? parola.riquadri_pezzi[m] : parola.riquadro;
        }
        inizio = fine;
    }
    return std::nullopt;
}

// The name words of line N once its label and salutation are dropped.
struct NomeBlocco {
    std::size_t salto = 0;  // leading words dropped
    std::string testo;
};

std::optional<NomeBlocco> nome_blocco(std::span<const std::string_view> parole) {
    // A company's UID on the line: a firm's letterhead, not a person.
    if (std::ranges::any_of(parole, [](std::string_view w) {
            return validators::uid_valido(testo::pulisci_bordi(w));
        }))
        return std::nullopt;

    std::size_t inizio = 0;
    bool etichetta = false;
    // The last colon that ends a word closes the label, so the search runs from the right: "Name:
    // Anna Keller" starts at word 1.
    for (std::size_t i = parole.size(); i-- > 0;) {
        if (!parole[i].ends_with(':')) continue;
        if (i + 1 == parole.size()) return std::nullopt;  // a label without its value
        etichetta = nomi::etichetta_campo_nome(parole.first(i + 1));
        inizio = i + 1;
        break;
    }
    bool salutato = false;
    while (inizio < parole.size() &&
           tra(APPELLATIVI, testo::minuscolo(testo::pulisci_bordi(parole[inizio])))) {
        ++inizio;
        salutato = true;
    }
    if (inizio == parole.size()) return std::nullopt;

    const auto resto = parole.subspan(inizio);
    // A salutation or a name label vouches for a single name word; otherwise a block name has a
    // first name and a surname.
    const std::size_t minimo = salutato || (etichetta && nomi::parola_nome(resto.front())) ? 1 : 2;
    if (resto.size() < minimo || resto.size() > parole_nome_massime) return std::nullopt;
    // Particles are let through in lower case but not counted, so capitalised words have to meet
    // the minimum: with "von" as a particle, "Anna von Arx" counts two, while "von Arx" counts
    // one, below the usual two.
    std::size_t maiuscole = 0;
    for (const auto parola : resto) {
        const auto t = testo::pulisci_bordi(parola);
        const bool forma_nome = !t.empty() && ogni_carattere(t, [](char32_t c) {
            return testo::e_alfabetico(c) || c == U'\'' || c == U'-';
        });
        if (!forma_nome) return std::nullopt;
        const auto minuscola = testo::minuscolo(t);
        // Muster AG, Studio Legale: an organisation, not a person.
        if (nomi::PAROLE_ORGANIZZAZIONE.contiene(minuscola)) return std::nullopt;
        if (iniziale_maiuscola(t)) {
            ++maiuscole;
        } else if (!tra(PARTICELLE_BLOCCO, minuscola)) {
            return std::nullopt;
        }
    }
    if (maiuscole < minimo) return std::nullopt;
    // The offset counts words of the full line, so callers can cut text and boxes at the same
    // place.
    return NomeBlocco{inizio, std::string(togli_virgole_bordi(unisci(resto)))};
}

void emetti(std::vector<testo::Entita>& entita, testo::Tipo tipo, const RigaTesto& n,
            std::vector<DocumentRect> riquadri, std::string testo_entita, std::string_view codice,
            std::string motivo, float confidenza, bool visibile_entita) {
    // Copied before the call, because an argument below moves the text away.
    auto normalizzato = testo_entita;
    entita.push_back(testo::nuova_entita(tipo, testo::pagina_riga(n), std::move(riquadri),
                                         std::move(testo_entita), std::move(normalizzato),
                                         std::string(codice), std::move(motivo), confidenza,
                                         visibile_entita));
}

}  // namespace

// A number counts only after a word with a letter: "Bahnhofstrasse 12" is a street line, "8001
// Zürich" is not, as its number comes first. That keeps a plain postcode line from passing as the
// street.
bool riga_con_civico(std::string_view testo_riga) {
    bool parola_vista = false;
    for (const auto parola : testo::dividi_parole(testo_riga)) {
        const auto t = testo::pulisci_bordi(parola);
        if (testo::numero_civico(t)) {
            if (parola_vista) return true;
            continue;
        }
        if (ha_lettera(t)) parola_vista = true;
    }
    return false;
}

std::vector<DocumentRect> riquadri_da_token(const RigaTesto& riga, std::size_t k) {
    std::vector<DocumentRect> riquadri;
    std::size_t inizio = 0;
    for (std::size_t w = 0; w < riga.parole.size() && w < riga.pezzi_per_parola.size(); ++w) {
        const std::size_t fine = inizio + riga.pezzi_per_parola[w];
        const auto& parola = *riga.parole[w];
        if (fine > k) {
            const auto& pezzi = parola.riquadri_pezzi;
            // A word cut in two by k gives one box, the union of its pieces from k on. If the word
            // starts at token 2 with three pieces and k is 3, pieces 1 and 2 are joined. Without a
            // box for the piece at k, the whole word's box stands in.
            if (inizio < k && pezzi.size() > k - inizio) {
                DocumentRect unione = pezzi[k - inizio];
                for (std::size_t m = k - inizio + 1; m < pezzi.size(); ++m)
                    unione = testo::unione(unione, pezzi[m]);
                riquadri.push_back(unione);
            } else {
                riquadri.push_back(parola.riquadro);
            }
        }
        inizio = fine;
    }
    // The result is never empty: with no word reaching past k the whole line is boxed.
    if (riquadri.empty()) riquadri.push_back(testo::riquadro_riga(riga));
    return riquadri;
}

std::string testo_dopo_token(std::string_view testo_riga, std::size_t k) {
    const auto parole = testo::dividi_parole(testo_riga);
    if (k >= parole.size()) return {};
    return unisci(std::span(parole).subspan(k));
}

std::pair<bool, std::size_t> prefisso_via_impersonale(const RigaTesto& riga) {
    if (!riga_con_civico(riga.testo)) return {false, 0};
    const auto token = testo::token_parole(riga.parole);
    const auto k = indirizzi::parole_escluse_indirizzo(token);
    if (!k) return {false, 0};
    const auto parole = testo::dividi_parole(riga.testo);
    // k was found on the tokens and is used here on the words of the text, so it is held to their
    // number before first() takes it.
    const auto prefisso = unisci(std::span(parole).first(std::min(*k, parole.size())));
    return {indirizzi::prefisso_impersonale(prefisso), *k};
}

std::string_view togli_virgole_bordi(std::string_view t) {
    const auto virgola = [](char c) { return c == ',' || c == ';' || c == ':'; };
    while (!t.empty() && virgola(t.front())) t.remove_prefix(1);
    while (!t.empty() && virgola(t.back())) t.remove_suffix(1);
    return t;
}

void regole_blocco(std::span<const RigaTesto> righe, std::size_t cur, double passo,
                   std::vector<testo::Entita>& entita) {
    if (cur >= righe.size()) return;
    const RigaTesto& l = righe[cur];
    const auto parole_l = testo::dividi_parole(l.testo);
    const auto npa = npa_della_riga(parole_l);
    if (!npa) return;
    const bool registro = npa_registrato(*npa);

    // The street stands on the postcode line itself or on the line above it; the name above that.
    const bool via_su_l = riga_con_civico(l.testo);
    const auto sopra = indirizzi::riga_sopra(righe, cur, passo);
    if (!sopra) return;
    // Gathered from the bottom up, then reversed. With L at 5, the street at 4 and the name at 3
    // it ends as 3, 4, 5; with the street on L and the name at 4 it ends as 4, 5. Index 0 is
    // therefore the name line in the loops below.
    std::vector<std::size_t> blocco{cur};
    std::size_t indice_n = *sopra;
    if (!via_su_l) {
        if (!riga_con_civico(righe[*sopra].testo)) return;
        const auto nome = indirizzi::riga_sopra(righe, *sopra, passo);
        if (!nome) return;
        blocco.push_back(*sopra);
        indice_n = *nome;
    }
    blocco.push_back(indice_n);
    std::ranges::reverse(blocco);  // top to bottom: N, the street line, L

    const RigaTesto& n = righe[indice_n];
    const auto parole_n = testo::dividi_parole(n.testo);
    const auto nome = nome_blocco(parole_n);
    if (!nome) return;

    const float c = registro ? confidenza_registro : confidenza_nominale;
    // Judged on the name without label and salutation. It decides which kind of entity line N
    // gives and whether its text and boxes enter the block.
    const bool autorita = testo::parola_autorita(nome->testo, parole_autorita_massime);
    // Visibility of N alone marks the name; the block further down is visible if one of its lines
    // is.
    const bool visibile_n = visibile(n);
    const auto localita_l = indirizzi::parole_dopo_npa(l.testo);

    if (!autorita) {
        std::string motivo(
            testo::testo_motivo(registro ? "nome_blocco_registro" : "nome_blocco_nominale"));
        if (!visibile_n) motivo += testo::testo_motivo("invisibile");
        emetti(entita, testo::Tipo::nome_persona, n, riquadri_da_token(n, nome->salto), nome->testo,
               "ch_nome_blocco_indirizzo", std::move(motivo), c, visibile_n);
    } else {
        // A municipality or court heading: only its words that repeat the block's locality.
        for (std::size_t j = nome->salto; j < parole_n.size(); ++j) {
            const auto t = testo::pulisci_bordi(parole_n[j]);
            if (t.empty() || !iniziale_maiuscola(t)) continue;
            // With "Gemeinde Zürich" above "8001 Zürich", Zürich is found among the locality words
            // and gets an entity, while Gemeinde is passed over.
            if (std::ranges::find(localita_l, testo::minuscolo(t)) == localita_l.end()) continue;
            const auto riquadro = riquadro_token(n, j);
            if (!riquadro) continue;
            emetti(entita, testo::Tipo::indirizzo, n, {*riquadro}, std::string(t),
                   "ch_localita_ripetuta", std::string(testo::testo_motivo("loc_ripetuta")), c,
                   visibile_n);
        }
    }

    // The block text: the name (not an authority heading), then each line without a sender's
    // prefix that names no person.
    std::vector<std::pair<bool, std::size_t>> prefissi;
    // One entry per line of blocco, at the same index. The entry of line N matters only for its
    // box, when the loop over the boxes starts at 0; its text is cut by nome->salto.
    for (const auto r : blocco) prefissi.push_back(prefisso_via_impersonale(righe[r]));
    std::vector<std::string> parti;
    if (!autorita) parti.push_back(testo_dopo_token(n.testo, nome->salto));
    for (std::size_t b = 1; b < blocco.size(); ++b) {
        const RigaTesto& m = righe[blocco[b]];
        const auto [impersonale, k] = prefissi[b];
        parti.push_back(impersonale ? testo_dopo_token(m.testo, k) : m.testo);
    }
    std::string testo_blocco;
    for (const auto& parte : parti) {
        if (parte.empty()) continue;
        if (!testo_blocco.empty()) testo_blocco += ' ';
        testo_blocco += parte;
    }

    // The boxes: one rectangle over the whole lines, interrupted only where a line's prefix is
    // left out and its repeated locality words are boxed one by one.
    std::vector<DocumentRect> riquadri;
    // N joins the shared rectangle when it is used whole. With leading words dropped it gets its
    // own boxes from the name on, and as an authority heading it gets none here.
    const bool intera_n = nome->salto == 0 && !autorita;
    if (nome->salto > 0 && !autorita) riquadri = riquadri_da_token(n, nome->salto);
    std::optional<DocumentRect> in_corso;
    for (std::size_t b = intera_n ? 0 : 1; b < blocco.size(); ++b) {
        const RigaTesto& m = righe[blocco[b]];
        const auto [impersonale, k] = prefissi[b];
        // The rectangle so far is closed first, so that it does not stretch over the words left
        // out. With N whole and a prefix on the middle one of three lines, the order is N, the
        // boxes of the street line, then L.
        if (impersonale && k > 0) {
            if (in_corso) riquadri.push_back(*in_corso);
            in_corso.reset();
            const auto dopo = riquadri_da_token(m, k);
            riquadri.insert(riquadri.end(), dopo.begin(), dopo.end());
            for (const auto j : indirizzi::parole_maiuscole(m.testo, k, localita_l)) {
                if (const auto r = riquadro_token(m, j)) riquadri.push_back(*r);
            }
        } else {
            const auto r = testo::riquadro_riga(m);
            in_corso = in_corso ? testo::unione(*in_corso, r) : r;
        }
    }
    if (in_corso) riquadri.push_back(*in_corso);
    if (riquadri.empty()) return;

    const bool visibile_blocco =
        std::ranges::any_of(blocco, [&](std::size_t r) { return visibile(righe[r]); });
    // The entity takes its page from N, even though boxes come from the other lines too.
    emetti(entita, testo::Tipo::indirizzo, n, std::move(riquadri), std::move(testo_blocco),
           "ch_blocco_indirizzo", std::string(testo::testo_motivo("blocco_indirizzo")), c,
           visibile_blocco);
}

}  // namespace velocarta::passaggi
