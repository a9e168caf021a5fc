/*
 * Holds the text and geometry rules by which the stages cut candidates, strip glued labels, choose
 * boxes and build findings. A text is first split into byte ranges, a window of them is trimmed,
 * and a label is split off when the classifier gives no answer for the whole. The trimmed and
 * split results are views into the caller's text, which must outlive them. The box and the reason
 * are settled last, when the finding is assembled.
 */
#include "passaggi/regole_identificativi.hpp"

#include <algorithm>

#include "testo/intervalli_token.hpp"
#include "testo/motivi.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::passaggi {

namespace {

constexpr testo::InsiemeBordi BORDI_CANDIDATO{U",;:!?()[]{}'.\"\u2018\u2019\u201C\u201D"};

}  // namespace

void intervalli_token(std::string_view testo_parola, std::vector<IntervalloToken>& token) {
    token.clear();
    std::size_t inizio = 0;
    bool dentro = false;
    for (std::size_t pos = 0; pos < testo_parola.size();) {
        // The offset is kept before decoding moves pos on, so a range starts and ends on character
        // boundaries even in multi-byte text; "ab  c" gives (0, 2) and (4, 5).
        const std::size_t qui = pos;
        const bool spazio = testo::e_spazio_bianco(testo::prossimo_carattere(testo_parola, pos));
        if (!spazio && !dentro) inizio = qui;
        if (spazio && dentro) token.emplace_back(inizio, qui);
        dentro = !spazio;
    }
    // A text that ends without white space still has its last token open here.
    if (dentro) token.emplace_back(inizio, testo_parola.size());
}

std::vector<IntervalloToken> intervalli_token(std::string_view testo_parola) {
    std::vector<IntervalloToken> token;
    intervalli_token(testo_parola, token);
    return token;
}

std::string_view pulisci_candidato(std::string_view testo_candidato) {
    return testo::togli_ai_bordi(testo_candidato, BORDI_CANDIDATO, BORDI_CANDIDATO);
}

std::optional<std::string_view> valore_dopo_etichetta(std::string_view candidato) {
    std::size_t fine_etichetta = 0;
    for (std::size_t pos = 0; pos < candidato.size();) {
        const char32_t c = testo::prossimo_carattere(candidato, pos);
        if (!testo::e_alfabetico(c) && c != U'-' && c != U'\u00B0') break;
        // Set only after an accepted character, so it stays at the end of the label: 3 for
        // "Tel.+41", where the full stop ends the loop.
        fine_etichetta = pos;
    }
    if (fine_etichetta == 0) return std::nullopt;
    const std::string etichetta = testo::minuscolo(candidato.substr(0, fine_etichetta));
    if (std::ranges::find(ETICHETTE_VALORE, etichetta) == ETICHETTE_VALORE.end())
        return std::nullopt;
    std::size_t inizio = fine_etichetta;
    while (inizio < candidato.size() && (candidato[inizio] == ':' || candidato[inizio] == '.'))
        ++inizio;
    if (inizio == candidato.size()) return std::nullopt;
    // Without a colon or full stop only an international number's "+" parts label and value.
    if (inizio == fine_etichetta && candidato[inizio] != '+') return std::nullopt;
    std::size_t pos = inizio;
    // A blank after the label means the two are separate tokens, so "Tel: 044" is not a glued
    // value.
    if (testo::e_spazio_bianco(testo::prossimo_carattere(candidato, pos))) return std::nullopt;
    // Must stay a view into the candidate: callers subtract data() pointers to find where the
    // value lies in their text.
    return candidato.substr(inizio);
}

std::optional<ValoreEtichettato> classifica_dopo_etichetta(std::string_view candidato) {
    const auto valore = valore_dopo_etichetta(candidato);
    if (!valore) return std::nullopt;
    auto r = validators::validate_patterns(*valore);
    // Rejecting the postcode here lets the caller go on to a shorter window instead of taking the
    // number after a label as a finding.
    if (!r || r->tipo.valore == testo::Tipo::npa_ch) return std::nullopt;
    return ValoreEtichettato{std::move(*r), *valore};
}

testo::DocumentRect riquadro_token_parola(const testo::ParolaPagina& parola,
                                          std::size_t numero_token, std::size_t primo,
                                          std::size_t ultimo) {
    if (numero_token == 0 || parola.riquadri_pezzi.size() != numero_token) return parola.riquadro;
    // The full range takes the whole word's box rather than a union of pieces; a one-token word
    // always ends here when its piece count matches.
    if (primo == 0 && ultimo + 1 >= numero_token)
        return testo::ordinato(testo::riquadro_parola_intera(parola));
    return testo::riquadro_parte(parola, primo, ultimo);
}

bool scritte_unite(const testo::ParolaPagina& prima, const testo::ParolaPagina& dopo,
                   double tolleranza) {
    const auto& a = prima.riquadro;
    const auto& b = dopo.riquadro;
    const double h = std::max(testo::altezza(a), testo::altezza(b));
    // At height 10 and tolerance 0.15 a gap of up to 1.5 passes. Overlapping boxes give a negative
    // gap and pass too, which is why the overlap is tested next.
    if (b.x0 - a.x1 > tolleranza * h) return false;
    const double sovrapposizione = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    // Both limits must be exceeded: with height 10 and widths 20 and 8 the overlap has to be more
    // than 3 and more than 4, so a slight overlap between neighbours still counts as written
    // together.
    const bool sovrapposte =
        sovrapposizione > 0.3 * h &&
        sovrapposizione > 0.5 * std::min(testo::larghezza(a), testo::larghezza(b));
    return !sovrapposte;
}

std::string motivo_identificativo(std::string_view motivo, std::size_t pezzi,
                                  Visibilita visibilita) {
    std::string testo_motivo =
        pezzi >= 2 ? testo::con_pezzi_separati(motivo, pezzi) : std::string(motivo);
    if (visibilita == Visibilita::nascosta) testo_motivo += testo::testo_motivo("invisibile");
    return testo_motivo;
}

testo::Entita entita_identificativo(validators::Riconoscimento r, std::uint32_t pagina,
                                    std::vector<testo::DocumentRect> riquadri,
                                    std::string_view testo_entita, std::size_t pezzi,
                                    Visibilita visibilita) {
    // The finding keeps both the text as written on the page and the classifier's value; later
    // stages compare the latter to recognise duplicates.
    return testo::nuova_entita(r.tipo, pagina, std::move(riquadri), std::string(testo_entita),
                               std::move(r.valore), std::string(r.codice),
                               motivo_identificativo(r.motivo, pezzi, visibilita), r.confidenza,
                               visibilita == Visibilita::visibile);
}

}  // namespace velocarta::passaggi
