/*
 * Rebuilds numbers that were cut into several page tokens, so the reference rules can read them
 * whole. Three passes run in a fixed order, each on the records of the one before: the first goes
 * by the gap alone, the second also asks whether the texts fit together, the third looks for runs
 * that spell a court number. Each record keeps its first and last token, so a gap is measured
 * between page words however much has been glued. Normalised text is added at the end, when the
 * raw text is final.
 */
#include "riferimenti/token_riferimento.hpp"

#include <algorithm>

#include "riferimenti/forme_numero.hpp"
#include "testo/classi_ascii.hpp"
#include "testo/normalizza.hpp"
#include "testo/rettangolo.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::riferimenti {

namespace {

// Glue tolerances in heights of the taller word: pass 1 takes any text, pass 2 only pieces
// that read as parts of one number, pass 3 only runs that form a court shape.
constexpr double FATTORE_PRIMO = 0.15;
// For words 10 high, the largest gaps are 1.5 in pass 1, 6 in pass 2 and 2.5 in pass 3.
constexpr double FATTORE_SECONDO = 0.6;
constexpr double FATTORE_TERZO = 0.25;

// The underscore is not a separator here, so a piece such as "4A_" counts as mixed text.
constexpr bool separatore(char c) {
    return c == '-' || c == '.' || c == '/';
}
constexpr bool separatore_o_cifra(char c) {
    return separatore(c) || testo::cifra(c);
}
// An empty text passes, as all_of over nothing is true; ha_separatore is false for it.
constexpr bool solo_separatori_cifre(std::string_view testo) {
    return std::ranges::all_of(testo, separatore_o_cifra);
}
constexpr bool ha_separatore(std::string_view testo) {
    return std::ranges::any_of(testo, separatore);
}

using testo::Token;

// Positions count in the line's token list, not in a list of records. One out of range touches
// nothing.
struct Incollatore {
    std::span<const testo::ParolaPagina* const> parole;
    Token token;

    // The tokens at line positions `sinistro` and `destro` touch.
    bool operator()(std::size_t sinistro, std::size_t destro, double fattore) const {
        if (sinistro >= token.size() || destro >= token.size()) return false;
        const auto& a = token[sinistro];
        const auto& b = token[destro];
        return pezzi_incollati(parole, a.indice_parola, a.indice_pezzo, b.indice_parola,
                               b.indice_pezzo, fattore);
    }
};

// `b` must directly follow `a`, or the token range would cover tokens whose text is absent.
void unisci(TokenRiferimento& a, const TokenRiferimento& b) {
    a.testo += b.testo;
    a.ultimo_token = b.ultimo_token;
}

// forma_ueb of the pieces written together, without the punctuation a line puts after them.
bool ueb_unita(std::initializer_list<std::string_view> pezzi) {
    std::string unita;
    for (const auto pezzo : pezzi) unita += pezzo;
    return forma_ueb(testo::togli_ai_bordi(unita, U"", U"),:;"));
}

// The UEB rule: a number like 12345A.UEB cut anywhere is glued when the pieces together, with
// the pieces that follow, spell it.
bool regola_ueb(const TokenRiferimento& p, std::span<const TokenRiferimento> primi, std::size_t c) {
    // Judges the text alone; the caller still checks each gap. For "123", "45", "A.UEB" the look
    // ahead spells 12345A.UEB, so 45 is glued first and the last piece on the next turn, when the
    // left side is "12345".
    const std::string_view cp = primi[c].testo;
    const bool p_cifre = testo::solo_cifre(p.testo);
    const bool c_cifre = testo::solo_cifre(cp);
    if (p_cifre && c_cifre) {
        std::string unita = p.testo + std::string(cp);
        std::size_t k = c + 1;
        while (k < primi.size() && testo::solo_cifre(primi[k].testo)) unita += primi[k++].testo;
        // Only digits up to the end of the line: nothing can close the shape.
        if (k == primi.size()) return false;
        return ueb_unita({unita, primi[k].testo});
    }
    if (p_cifre) {
        // For "1", "B.", "2020" the first two do not form the shape, so the digits after them are
        // read as well: 1B.2020.
        if (c + 1 < primi.size() && testo::solo_cifre(primi[c + 1].testo) &&
            ueb_unita({p.testo, cp, primi[c + 1].testo}))
            return true;
        return ueb_unita({p.testo, cp});
    }
    // The left side already holds the capital, as in "1B." before "2020".
    if (c_cifre) return ueb_unita({p.testo, cp});
    return false;
}

// Two plain runs of digits are not joined here unless the UEB rule asks for it: 123 and 456 may be
// two numbers.
bool candidato_secondo(const TokenRiferimento& p, std::span<const TokenRiferimento> primi,
                       std::size_t c) {
    const std::string_view pt = p.testo;
    const std::string_view ct = primi[c].testo;
    // Both pieces hold digits and separators, with a separator in at least one: "2020" and "/12".
    const bool sep = solo_separatori_cifre(pt) && solo_separatori_cifre(ct) &&
                     (ha_separatore(pt) || ha_separatore(ct));
    // Keeps a number at the end of a sentence from swallowing the next word: "12." and "Abschnitt"
    // fail, while "ABC-" and "123" pass.
    const bool misto = !solo_separatori_cifre(pt) || testo::ha_cifra_ascii(ct);
    if (misto && caratteri_riferimento(pt) && caratteri_riferimento(ct)) {
        if ((!pt.empty() && separatore(pt.back())) || (!ct.empty() && separatore(ct.front())) ||
            sep)
            return true;
    } else if (sep) {
        return true;
    }
    return regola_ueb(p, primi, c);
}

// Each token is compared with the one before it, so a chain of small gaps becomes one record.
// `record` is empty at k = 0, which keeps k - 1 from wrapping.
std::vector<TokenRiferimento> primo_passo(const Incollatore& incollati, std::size_t indice_riga) {
    std::vector<TokenRiferimento> record;
    for (std::size_t k = 0; k < incollati.token.size(); ++k) {
        const std::string_view t = incollati.token[k].testo;
        if (!record.empty() && incollati(k - 1, k, FATTORE_PRIMO)) {
            record.back().testo += t;
            record.back().ultimo_token = k;
        } else {
            record.push_back({std::string(t), {}, indice_riga, k, k});
        }
    }
    return record;
}

// The left side is the record as grown so far, so a separator gained in one step can justify the
// next.
std::vector<TokenRiferimento> secondo_passo(const Incollatore& incollati,
                                            std::vector<TokenRiferimento> primi) {
    std::vector<TokenRiferimento> record;
    record.reserve(primi.size());
    for (std::size_t c = 0; c < primi.size(); ++c) {
        if (!record.empty() && candidato_secondo(record.back(), primi, c) &&
            incollati(record.back().ultimo_token, primi[c].primo_token, FATTORE_SECONDO)) {
            unisci(record.back(), primi[c]);
        } else {
            // Moving is sound because candidato_secondo reads primi[c] and later pieces, never
            // earlier ones.
            record.push_back(std::move(primi[c]));
        }
    }
    return record;
}

// Takes the longest run that forms a court shape. If the shape holds at the third piece but not at
// the fourth, three are glued and the fourth starts its own turn.
std::vector<TokenRiferimento> terzo_passo(const Incollatore& incollati,
                                          std::vector<TokenRiferimento> secondi) {
    std::vector<TokenRiferimento> record;
    record.reserve(secondi.size());
    for (std::size_t r = 0; r < secondi.size();) {
        std::size_t fine = r;
        if (solo_separatori_cifre(secondi[r].testo)) {
            std::string unita = secondi[r].testo;
            for (std::size_t f = r + 1; f < secondi.size(); ++f) {
                if (!solo_separatori_cifre(secondi[f].testo) ||
                    !incollati(secondi[f - 1].ultimo_token, secondi[f].primo_token, FATTORE_TERZO))
                    break;
                unita += secondi[f].testo;
                // The search goes on after a hit, as a longer run may fit too; `fine` keeps the
                // last one that did.
                if (forma_causa(unita) != FormaCausa::nessuna) fine = f;
            }
        }
        record.push_back(std::move(secondi[r]));
        for (std::size_t f = r + 1; f <= fine; ++f) unisci(record.back(), secondi[f]);
        // `fine` is at least r, so the loop moves on even when nothing was glued.
        r = fine + 1;
    }
    return record;
}

}  // namespace

// The order counts: apostrophes are unified before the article test, and edge quotes are trimmed
// so that the article stands first.
std::string normalizza_token(std::string_view testo) {
    std::string t = testo::minuscolo(testo);
    constexpr std::string_view apostrofo = "\u2019";
    for (auto pos = t.find(apostrofo); pos != std::string::npos; pos = t.find(apostrofo, pos))
        t.replace(pos, apostrofo.size(), "'");
    constexpr testo::InsiemeBordi bordi{U":;,()[]«»\"“”"};
    std::string_view v = testo::togli_ai_bordi(t, bordi, bordi);
    // An elided article before a word: l'incarto is the label incarto.
    if (v.size() > 1 && (v.starts_with("l'") || v.starts_with("d'"))) {
        const std::string_view parola = v.substr(2);
        const auto primo = testo::primo_carattere(parola);
        // The rest needs more than three characters and a letter in front: "l'art" stays whole,
        // and so does "d'1234".
        if (testo::conta_caratteri(parola) > 3 && primo && testo::e_alfabetico(*primo)) v = parola;
    }
    return std::string(testo::senza_finali(v, U":."));
}

// Two tokens of the same word are never glued, however close they are.
bool pezzi_incollati(std::span<const testo::ParolaPagina* const> parole,
                     std::size_t parola_sinistra, std::size_t pezzo_sinistro,
                     std::size_t parola_destra, std::size_t pezzo_destro, double fattore) {
    if (parola_sinistra == parola_destra || parola_sinistra >= parole.size() ||
        parola_destra >= parole.size())
        return false;
    const testo::ParolaPagina& sinistra = *parole[parola_sinistra];
    const testo::ParolaPagina& destra = *parole[parola_destra];
    // Only the last token of one word meets the first of the next.
    if (pezzo_destro != 0 || pezzo_sinistro + 1 != testo::conta_token(sinistra.testo)) return false;
    const auto ultimo = testo::ultimo_carattere(sinistra.testo);
    const auto primo = testo::primo_carattere(destra.testo);
    if ((ultimo && testo::e_spazio_bianco(*ultimo)) || (primo && testo::e_spazio_bianco(*primo)))
        return false;
    // The half point of overlap is fixed, while the gap grows with the height: at height 12 and
    // factor 0.6 it may run from -0.5 to 7.2. Without alta > 0, words of no height could count as
    // touching.
    const double distanza = destra.riquadro.x0 - sinistra.riquadro.x1;
    const double alta =
        std::max(testo::altezza(sinistra.riquadro), testo::altezza(destra.riquadro));
    return distanza >= -0.5 && alta > 0.0 && distanza <= fattore * alta;
}

std::vector<TokenRiferimento> token_riferimento_riga(const testo::RigaTesto& riga,
                                                     std::span<const testo::TokenParola> token,
                                                     std::size_t indice_riga) {
    const Incollatore incollati{riga.parole, token};
    auto record =
        terzo_passo(incollati, secondo_passo(incollati, primo_passo(incollati, indice_riga)));
    // The passes leave `normalizzato` empty, since every gluing would make it stale.
    for (auto& r : record) r.normalizzato = normalizza_token(r.testo);
    return record;
}

void PrintTo(const TokenRiferimento& token, std::ostream* os) {
    *os << "TokenRiferimento{\"" << token.testo << "\" \"" << token.normalizzato << "\" riga "
        << token.riga << " token " << token.primo_token << ".." << token.ultimo_token << "}";
}

}  // namespace velocarta::riferimenti
