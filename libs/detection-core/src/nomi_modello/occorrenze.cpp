/*
 * Finds the remembered name shapes again on every line of the document and adds each occurrence
 * that no person name covers yet. The candidates are first extended with their swapped two-word
 * forms; each line is then walked token by token, taking the longest candidate that fits at the
 * position. Context words serve only for matching, while the finding holds the name's own words.
 * New findings join the same list that later matches are checked against, so an occurrence is not
 * added twice.
 */
#include "nomi_modello/occorrenze.hpp"

#include <algorithm>
#include <utility>

#include "testo/copertura.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/intervalli_token.hpp"

namespace velocarta::nomi_modello {

namespace {

// Words further apart than this many heights stand in different cells or columns.
constexpr double altezze_distacco = 2.0;

// Two neighbouring tokens of [inizio, inizio + n) in different page words lie too far apart to
// be one name.
bool tratto_spezzato(std::span<const testo::ParolaPagina* const> parole,
                     std::span<const testo::TokenParola> token, std::size_t inizio, std::size_t n) {
    // Compares neighbouring pairs only, so a run of one token has no pair and is not split.
    for (std::size_t k = inizio; k + 1 < inizio + n; ++k) {
        if (testo::parole_staccate(parole, token[k], token[k + 1], altezze_distacco)) return true;
    }
    return false;
}

// The longest match wins; among equal lengths the one listed first stays, because a later one must
// be strictly longer to replace it. A match spread over distant words is passed over, leaving a
// shorter candidate its chance. Null when nothing fits.
const CandidatoModello* candidato_a(std::span<const CandidatoModello> candidati,
                                    const RighePagina& pagina, std::size_t r, std::size_t pos) {
    const CandidatoModello* scelto = nullptr;
    for (const auto& c : candidati) {
        if (scelto && c.parole.size() <= scelto->parole.size()) continue;
        if (!parole_da(pagina.token_normali[r], pos, c.parole)) continue;
        if (tratto_spezzato(pagina.righe[r].parole, pagina.token[r], pos, c.parole.size()))
            continue;
        scelto = &c;
    }
    return scelto;
}

}  // namespace

// Adds the reversed order of two-word candidates after the originals, so that "Keller Gemeinderat"
// is found as well as "Gemeinderat Keller".
std::vector<CandidatoModello> candidati_con_specchi(std::span<const CandidatoModello> candidati) {
    std::vector<CandidatoModello> lista(candidati.begin(), candidati.end());
    for (const auto& c : candidati) {
        // With b at most 2, the subtractions below cannot wrap, provided a does not exceed b.
        if (c.parole.size() != 2 || c.b > 2) continue;
        // The range is mirrored with the words: gemeinderat, keller with [1, 2) becomes keller,
        // gemeinderat with [0, 1), which still marks keller.
        CandidatoModello specchio{{c.parole[1], c.parole[0]}, 2 - c.b, 2 - c.a, c.punteggio};
        // Only the words are compared, so an order the model itself found keeps its own range and
        // score.
        if (std::ranges::none_of(lista, [&](const CandidatoModello& altro) {
                return altro.parole == specchio.parole;
            }))
            lista.push_back(std::move(specchio));
    }
    return lista;
}

void occorrenze_ripetute(const PagineLette& pagine, std::span<const testo::Entita> precedenti,
                         EsitoNomiModello& record) {
    const auto candidati = candidati_con_specchi(record.candidati);
    if (candidati.empty()) return;
    for (const auto& pagina : pagine) {
        for (std::size_t r = 0; r < pagina.righe.size(); ++r) {
            const auto& riga = pagina.righe[r];
            const auto& token = pagina.token[r];
            std::size_t pos = 0;
            while (pos < token.size()) {
                const CandidatoModello* scelto = candidato_a(candidati, pagina, r, pos);
                if (!scelto) {
                    ++pos;
                    continue;
                }
                // The match starts at pos but the name starts a words later: at pos 4 with a=1,
                // b=2 only token 5 goes into the finding.
                const std::size_t inizio = pos + scelto->a;
                const std::size_t fine = pos + scelto->b;
                auto nome = testo::testo_riquadri_intervallo(riga.parole, token, inizio, fine);
                const auto riquadri = testo::token_intervallo(riga.parole, token, inizio, fine);
                if (!nome || riquadri.empty()) {
                    // Without usable boxes the walk moves on by one token, so a match starting
                    // inside this one can still be found.
                    ++pos;
                    continue;
                }
                const std::uint32_t numero = testo::pagina_riga(riga);
                // The model's own finding, or an occurrence already added.
                if (!testo::raccogli_intervalli(riquadri, testo::Tipo::nome_persona, numero,
                                                precedenti, record.entita)) {
                    record.entita.push_back(nome_da_modello(
                        numero, std::move(*nome), CODICE_REGOLA_RIPETUTO, scelto->punteggio));
                    ++record.ripetuti;
                }
                // The whole match is skipped, context included and even when the name was already
                // covered, so matches on a line do not overlap.
                pos += scelto->parole.size();
            }
        }
    }
}

}  // namespace velocarta::nomi_modello
