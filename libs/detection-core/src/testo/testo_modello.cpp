/*
 * Joins the tokens of all lines into one text and records each token's line, index and half-open
 * character span, all taken from one running count that moves with every append.
 */
#include "testo/testo_modello.hpp"

#include "testo/unicode.hpp"

namespace velocarta::testo {

TestoRighe unisci_testi_righe(std::span<const std::vector<TokenParola>> righe) {
    TestoRighe risultato;
    std::size_t caratteri = 0;
    bool prima_riga = true;
    for (std::size_t r = 0; r < righe.size(); ++r) {
        const auto& token = righe[r];
        if (token.empty()) continue;
        if (!prima_riga) {
            risultato.testo.push_back('\n');
            ++caratteri;
        }
        // Set only once a line has tokens, so empty lines at the start add no newline.
        prima_riga = false;
        for (std::size_t t = 0; t < token.size(); ++t) {
            if (t > 0) {
                risultato.testo.push_back(' ');
                ++caratteri;
            }
            const std::size_t inizio = caratteri;
            // Characters, not bytes: a line of "Zoé" and "Rossi" gives [0, 3) and [4, 9), though
            // its text takes 10 bytes.
            caratteri += conta_caratteri(token[t].testo);
            risultato.testo.append(token[t].testo);
            risultato.posizioni.push_back({r, t, inizio, caratteri});
        }
    }
    return risultato;
}

void PrintTo(const PosizioneToken& posizione, std::ostream* os) {
    *os << "PosizioneToken{riga " << posizione.indice_riga << " token " << posizione.indice_token
        << " [" << posizione.inizio << ", " << posizione.fine << ")}";
}

}  // namespace velocarta::testo
