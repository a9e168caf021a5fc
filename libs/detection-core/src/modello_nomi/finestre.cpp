/*
 * Packs whole lines greedily into windows, in one pass over the per-line word counts with a
 * running word index into the id counts. An open window grows until the next line would break
 * either bound, then is closed and restarted where it ended. A line that cannot fit even an empty
 * window goes word by word through the same closing step.
 */
#include "modello_nomi/finestre.hpp"

namespace velocarta::modello_nomi {
namespace {

struct Accumulo {
    std::size_t inizio = 0;
    std::size_t parole = 0;
    std::size_t id = 0;
};

// Closing with no words adds no window, so callers may close unconditionally. The next window
// begins at the word after this one, with the fixed ids already counted.
void chiudi(std::vector<Finestra>& finestre, Accumulo& corrente, std::size_t id_fissi) {
    if (corrente.parole > 0) {
        finestre.push_back({corrente.inizio, corrente.inizio + corrente.parole, false});
    }
    corrente = Accumulo{corrente.inizio + corrente.parole, 0, id_fissi};
}

}  // namespace

std::vector<Finestra> finestre_pagina(std::span<const std::size_t> parole_per_riga,
                                      std::span<const std::size_t> id_per_parola,
                                      std::size_t id_fissi) {
    std::vector<Finestra> finestre;
    Accumulo corrente{0, 0, id_fissi};
    std::size_t parola = 0;
    for (const std::size_t numero : parole_per_riga) {
        std::size_t id_riga = 0;
        // Words without an entry in id_per_parola count as zero ids.
        for (std::size_t i = parola; i < parola + numero && i < id_per_parola.size(); ++i) {
            id_riga += id_per_parola[i];
        }
        // Measured against an empty window: a 301-word line fails here whatever is already open.
        const bool riga_intera =
            numero <= MAX_PAROLE_FINESTRA && id_fissi + id_riga <= MAX_ID_FINESTRA;
        if (riga_intera) {
            if (corrente.parole + numero > MAX_PAROLE_FINESTRA ||
                corrente.id + id_riga > MAX_ID_FINESTRA) {
                chiudi(finestre, corrente, id_fissi);
            }
            corrente.parole += numero;
            corrente.id += id_riga;
            parola += numero;
            continue;
        }
        // A line too long for one window: pieces of its own, never shared with other lines.
        chiudi(finestre, corrente, id_fissi);
        // A 700-word line of short words starting at word 0 becomes [0, 300), [300, 600) and [600,
        // 700).
        for (std::size_t i = parola; i < parola + numero; ++i) {
            const std::size_t id = i < id_per_parola.size() ? id_per_parola[i] : 0;
            if (corrente.parole > 0 &&
                (corrente.parole + 1 > MAX_PAROLE_FINESTRA || corrente.id + id > MAX_ID_FINESTRA)) {
                chiudi(finestre, corrente, id_fissi);
            }
            // Any open words were closed just above, so an oversized word always stands alone.
            if (corrente.parole == 0 && id_fissi + id > MAX_ID_FINESTRA) {
                finestre.push_back({i, i + 1, true});
                corrente = Accumulo{i + 1, 0, id_fissi};
                continue;
            }
            corrente.parole += 1;
            corrente.id += id;
        }
        chiudi(finestre, corrente, id_fissi);
        parola += numero;
    }
    chiudi(finestre, corrente, id_fissi);
    return finestre;
}

}  // namespace velocarta::modello_nomi
