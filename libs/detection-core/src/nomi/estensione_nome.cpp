/*
 * Measures how far a name runs to the right of a token, from the shape of the words and the gaps
 * between them. Both estendi_nome overloads share the template estendi and differ only in whether
 * the capital test is computed on the spot or looked up in a MaiuscoleNome. a_portata measures
 * between page words and token_distanti between token boxes, with the same limit, and both treat a
 * valid token whose box cannot be found as near. The remaining functions judge tokens by their
 * text alone.
 */
#include "nomi/estensione_nome.hpp"

#include <algorithm>
#include <array>

#include "nomi/parole_nome.hpp"
#include "nomi/valori_campo.hpp"
#include "nomi/vocabolari_nome.hpp"
#include "testo/classi_parole.hpp"
#include "testo/intervalli_token.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::nomi {

namespace {

// Compared with the text before the apostrophe, which is why the entries carry none.
constexpr std::array<std::string_view, 5> PREFISSI_ELISIONE{"dell", "dall", "de", "d", "o"};

std::optional<testo::DocumentRect> riquadro_token(Parole parole, Token token, std::size_t i) {
    const auto r = testo::token_intervallo(parole, token, i, i + 1);
    if (r.empty()) return std::nullopt;
    return r.front().riquadro;
}

}  // namespace

// The order of i and j does not matter, but an index past the last token gives false, unlike a
// missing word. With heights 10 and 12 the limit is 24: a gap of 24 is within reach, 25 is not.
// Overlapping words have a negative gap and are within reach.
bool a_portata(Parole parole, Token token, std::size_t i, std::size_t j) {
    if (i >= token.size() || j >= token.size()) return false;
    if (i > j) std::swap(i, j);
    const std::size_t wi = token[i].indice_parola;
    const std::size_t wj = token[j].indice_parola;
    if (wi == wj || wi >= parole.size() || wj >= parole.size()) return true;
    const auto& a = parole[wi]->riquadro;
    const auto& b = parole[wj]->riquadro;
    return b.x0 - a.x1 <= 2.0 * std::max(testo::altezza(a), testo::altezza(b));
}

namespace {

bool riquadri_distanti(const testo::DocumentRect& a, const testo::DocumentRect& b) {
    return b.x0 - a.x1 > 2.0 * std::max(testo::altezza(a), testo::altezza(b));
}

}  // namespace

// The indices are not swapped here, so i must be the left token; for a pair given in reverse the
// gap comes out negative and the answer is false.
bool token_distanti(Parole parole, Token token, std::size_t i, std::size_t j) {
    const auto a = riquadro_token(parole, token, i);
    const auto b = riquadro_token(parole, token, j);
    if (!a || !b) return false;
    return riquadri_distanti(*a, *b);
}

TokenDistanti::TokenDistanti(Parole parole, Token token)
    : parole_(parole),
      token_(token),
      riquadri_(testo::token_intervallo(parole, token, 0, token.size())) {}

bool TokenDistanti::operator()(std::size_t i, std::size_t j) const {
    // A line with a token outside its words has no boxes read: ask token by token.
    if (riquadri_.size() != token_.size() || i >= riquadri_.size() || j >= riquadri_.size())
        return token_distanti(parole_, token_, i, j);
    return riquadri_distanti(riquadri_[i].riquadro, riquadri_[j].riquadro);
}

// One other character is enough to refuse: "--." is a separator, "-a" is not, and neither is an
// empty token.
bool token_separatore(std::string_view token) {
    if (token.empty()) return false;
    for (std::size_t pos = 0; pos < token.size();) {
        const char32_t c = testo::prossimo_carattere(token, pos);
        if (std::u32string_view(U"-._\u2013\u2014\u2026\u00B7").find(c) ==
            std::u32string_view::npos)
            return false;
    }
    return true;
}

MaiuscoleNome::MaiuscoleNome(Token token) {
    valori_.reserve(token.size());
    for (const auto& t : token) valori_.push_back(parola_maiuscola_nome(t.testo) ? 1 : 0);
}

std::vector<MaiuscoleNome> maiuscole_righe(testo::TokenRighe token) {
    std::vector<MaiuscoleNome> maiuscole;
    maiuscole.reserve(token.size());
    for (const auto& t : token) maiuscole.emplace_back(t);
    return maiuscole;
}

// Token k of the second line is found at the first line's token count plus k: after a line of 4
// tokens, its token 1 has index 5. The joined token list must keep the same order.
MaiuscoleNome::MaiuscoleNome(const MaiuscoleNome& prima, const MaiuscoleNome& seconda) {
    valori_.reserve(prima.valori_.size() + seconda.valori_.size());
    valori_.insert(valori_.end(), prima.valori_.begin(), prima.valori_.end());
    valori_.insert(valori_.end(), seconda.valori_.begin(), seconda.valori_.end());
}

namespace {

// Walks right from s, and `fine` moves only when a name word or an initial is taken. For "Anna von
// der Mühll, Bern" from 0, Anna sets it to 1, the pair "von der" is stepped over, Mühll sets it to
// 4 and its comma stops the walk: {4, 2, 0}. If nothing is taken, `fine` stays at s.
template <typename Maiuscola>
EstensioneNome estendi(Parole parole, Token token, std::size_t s, std::optional<std::size_t> limite,
                       const Maiuscola& maiuscola) {
    EstensioneNome esito{s, 0, 0};
    std::size_t j = s;
    while (j < token.size()) {
        if (j > s && !a_portata(parole, token, j - 1, j)) break;
        const std::string_view t = token[j].testo;
        // A street name before its house number is an address, not a name (Bahnhofstrasse 5).
        const bool via_con_civico = testo::parola_stradale(t) && j + 1 < token.size() &&
                                    testo::numero_civico(token[j + 1].testo) &&
                                    token[j + 1].testo.find('(') == std::string_view::npos;
        if (maiuscola(j) && !via_con_civico) {
            ++esito.parole_nome;
            esito.fine = j + 1;
            // Only name words use up the limit; tokens taken as initials or particles do not. It
            // is tested after the word has been added, so the word that reaches it is part of the
            // name.
            if ((limite && esito.parole_nome >= *limite) || punteggiatura_finale(t)) break;
            ++j;
            continue;
        }
        if (iniziale_nome(t)) {
            ++esito.iniziali;
            esito.fine = j + 1;
            ++j;
            continue;
        }
        // A particle needs a name word before it, so a name never starts with one, and punctuation
        // after it ends the name.
        if (particella_in_minuscolo(t) && esito.parole_nome > 0 && !punteggiatura_finale(t)) {
            std::size_t ultima = j;
            const auto seconda = particella_seguente(token, j + 1);
            // Two particles in a row are accepted only as one of the fixed pairs. Otherwise the
            // second one is tested as the name word that must follow, which ends the name if it is
            // not capitalised.
            if (seconda && coppia_particelle(testo::pulisci_bordi(t), *seconda) &&
                a_portata(parole, token, j, j + 1))
                ultima = j + 1;
            const std::size_t dopo = ultima + 1;
            // A particle belongs to the name only when a name word follows it.
            if (dopo >= token.size() || !maiuscola(dopo) || !a_portata(parole, token, ultima, dopo))
                break;
            // `fine` is left alone here: if the next word is then refused as a street with its
            // number, the particle stays outside the name as well.
            j = dopo;
            continue;
        }
        break;
    }
    return esito;
}

}  // namespace

EstensioneNome estendi_nome(Parole parole, Token token, std::size_t s,
                            std::optional<std::size_t> limite) {
    return estendi(parole, token, s, limite,
                   [&](std::size_t i) { return parola_maiuscola_nome(token[i].testo); });
}

// `maiuscole` must come from this same token list, because both are read with the same indices.
EstensioneNome estendi_nome(Parole parole, Token token, std::size_t s,
                            std::optional<std::size_t> limite, const MaiuscoleNome& maiuscole) {
    return estendi(parole, token, s, limite, [&](std::size_t i) { return maiuscole[i]; });
}

std::optional<std::string> particella_seguente(Token token, std::size_t i) {
    // Final punctuation is checked on the raw token, since the trimming below could remove it.
    if (i >= token.size() || punteggiatura_finale(token[i].testo)) return std::nullopt;
    const auto t = testo::pulisci_bordi(token[i].testo);
    if (!tutto_minuscolo(t)) return std::nullopt;
    return std::string(t);
}

bool coppia_particelle(std::string_view prima, std::string_view seconda) {
    return (prima == "de" && seconda == "la") || (prima == "van" && seconda == "der") ||
           (prima == "van" && seconda == "den") || (prima == "von" && seconda == "der");
}

// Splits the token at its first apostrophe and checks both sides: dell'orto gives "dell", a known
// prefix, and "orto", which must look like a surname and not like a word of the vocabularies. A
// final colon is refused before trimming can hide it.
bool elisione_minuscola(std::string_view token) {
    if (token.ends_with(':')) return false;
    const auto t = testo::pulisci_bordi(token);
    std::size_t pos = 0;
    std::size_t inizio_apostrofo = std::string_view::npos;
    while (pos < t.size()) {
        const std::size_t qui = pos;
        // `qui` keeps the start of the apostrophe and `pos` ends up behind it, so both cuts are
        // right for the one-byte ' and for the typographic form, which takes three bytes in UTF-8.
        if (e_apostrofo(testo::prossimo_carattere(t, pos))) {
            inizio_apostrofo = qui;
            break;
        }
    }
    if (inizio_apostrofo == std::string_view::npos) return false;
    if (!in_elenco(PREFISSI_ELISIONE, t.substr(0, inizio_apostrofo))) return false;
    const std::string_view dopo = t.substr(pos);
    if (dopo.empty() || dopo.front() == '-' || dopo.back() == '-') return false;
    std::size_t lettere = 0;
    for (std::size_t k = 0; k < dopo.size();) {
        const char32_t c = testo::prossimo_carattere(dopo, k);
        if (testo::e_alfabetico(c)) {
            ++lettere;
        } else if (c != U'-') {
            return false;  // also a second apostrophe
        }
    }
    if (lettere < 2 || !tutto_minuscolo(t)) return false;
    if (particella_minuscola(dopo) || NOMI_DI_RUOLO.contiene(dopo) ||
        PAROLE_ORGANIZZAZIONE.contiene(dopo) || parola_etichetta_modulo(dopo) ||
        titolo_cortesia(dopo) || testo::parola_tipo_via(dopo) || testo::parola_stradale(dopo) ||
        PAROLE_COMUNI.contiene(dopo))
        return false;
    // Fewer than nine characters are accepted without looking at the ending, as with the four of
    // "orto". From nine on, a common-noun ending rejects the word. Characters are counted, not
    // bytes, so accents do not shift the threshold.
    if (testo::conta_caratteri(dopo) < 9) return true;
    std::span<const std::string_view> desinenze(DESINENZE_NOMI_COMUNI);
    return !fine_con_desinenza(desinenze, dopo);
}

}  // namespace velocarta::nomi
