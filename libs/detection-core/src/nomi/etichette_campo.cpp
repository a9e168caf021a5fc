/*
 * Decides whether a token of a line is the label of a name field, judging it together with up to
 * two tokens before it. The test with a colon and the test without one exclude each other, and
 * both accept a bare name word by stepping back two tokens to an earlier label that must pass the
 * same test. Two further checks tell whether such a word stands without a part-name label and
 * whether other form labels lie nearby. No state is kept between calls.
 */
#include "nomi/etichette_campo.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "nomi/estensione_nome.hpp"
#include "nomi/parole_nome.hpp"
#include "nomi/valori_campo.hpp"
#include "nomi/vocabolari_nome.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/normalizza.hpp"

namespace velocarta::nomi {

namespace {

// The index is unsigned, so for j = 1 a plain j - 2 would wrap to a huge value; the window starts
// at 0 instead.
std::size_t inizio_finestra(std::size_t j) {
    return j >= 2 ? j - 2 : 0;
}

// The texts of tokens j-2..j.
std::vector<std::string_view> finestra(std::span<const testo::TokenParola> token, std::size_t j) {
    std::vector<std::string_view> testi;
    for (std::size_t k = inizio_finestra(j); k <= j; ++k) testi.push_back(token[k].testo);
    return testi;
}

bool etichetta_modulo_o_due_punti(std::string_view t) {
    return t.ends_with(':') || parola_etichetta_modulo(t);
}

}  // namespace

bool etichetta_nome_con_due_punti(std::span<const testo::TokenParola> token, std::size_t j) {
    // Both ways need token j to end with the colon.
    if (j >= token.size() || !token[j].testo.ends_with(':')) return false;
    if (etichetta_campo_nome(finestra(token, j))) return true;
    // In Cognome: Rossi Nome: the token at j = 2 rests on the one at 0. Each step goes back two
    // tokens, so the recursion ends once j is below 2.
    return parola_nome_nuda(token[j].testo) && j >= 2 && token[j - 2].testo.ends_with(':') &&
           etichetta_nome_con_due_punti(token, j - 2);
}

bool etichetta_nome_senza_due_punti(const testo::RigaTesto& riga,
                                    std::span<const testo::TokenParola> token, std::size_t j) {
    if (j >= token.size()) return false;
    const auto t = token[j].testo;
    const auto pulito = testo::pulisci_bordi(t);
    // A token with nothing left after trimming is skipped, or a lone colon would be tested as a
    // label.
    if (!t.ends_with(':') && !pulito.empty()) {
        auto testi = finestra(token, j);
        // testi holds views, so this string must live until etichetta_campo_nome has read them.
        const std::string con_due_punti = std::string(pulito) + ":";
        testi.back() = con_due_punti;
        if (etichetta_campo_nome(testi)) return true;
    }
    return j >= 2 && parola_nome_nuda(t) && !t.ends_with(':') &&
           etichetta_nome_senza_due_punti(riga, token, j - 2) &&
           token_distanti(riga.parole, token, j - 2, j - 1);
}

bool nome_isolato(std::span<const testo::TokenParola> token, std::size_t j) {
    if (j >= token.size() || !parola_nome_nuda(token[j].testo)) return false;
    for (std::size_t k = inizio_finestra(j); k < j; ++k) {
        if (in_elenco(ETICHETTE_PARTE_NOME, piegata_pulita(token[k].testo))) return false;
    }
    return true;
}

bool altre_etichette_vicine(std::span<const testo::RigaTesto> righe, std::size_t i,
                            std::span<const testo::TokenParola> token, std::size_t j) {
    for (std::size_t k = 0; k < token.size(); ++k) {
        // The label under test and its window must not count as their own neighbours.
        if (k >= inizio_finestra(j) && k <= j) continue;
        if (etichetta_modulo_o_due_punti(token[k].testo)) return true;
    }
    if (i >= righe.size()) return false;
    const auto& riga = righe[i];
    const double h = testo::altezza(testo::riquadro_riga(riga));
    const auto pagina = testo::pagina_riga(riga);
    for (std::size_t m = 0; m < righe.size(); ++m) {
        if (m == i || testo::pagina_riga(righe[m]) != pagina) continue;
        // The distance runs between line centres, in heights of line i: with h = 10, a line up to
        // 50 away still counts.
        if (std::abs(righe[m].centro_y - riga.centro_y) > 5.0 * h) continue;
        const auto altri = testo::token_parole(righe[m].parole);
        if (std::ranges::any_of(altri, [](const testo::TokenParola& t) {
                return etichetta_modulo_o_due_punti(t.testo);
            }))
            return true;
    }
    return false;
}

}  // namespace velocarta::nomi
