#pragma once
// The page text is read by the model in windows of whole lines: at most 300 words, and at most
// 2,048 token ids counting the prompt and the closing id. The second bound keeps a page of
// pathologically long "words" from making the encoder's attention allocate gigabytes; ordinary
// pages never reach it. A line too long for one window is cut at word boundaries into windows of
// its own.
#include <cstddef>
#include <span>
#include <vector>

namespace velocarta::modello_nomi {

inline constexpr std::size_t MAX_PAROLE_FINESTRA = 300;
inline constexpr std::size_t MAX_ID_FINESTRA = 2048;

// Words [inizio_parola, fine_parola) of the page's word list, in text order.
struct Finestra {
    std::size_t inizio_parola = 0;
    std::size_t fine_parola = 0;
    // A single word whose ids alone pass the id bound: the model does not run on it.
    bool oltre_limite = false;

    friend bool operator==(const Finestra&, const Finestra&) = default;
};

// parole_per_riga: the number of words of each line, in order; id_per_parola: the number of token
// ids of each word of the page; id_fissi: the ids every window carries besides its words (prompt
// and closing id). Windows without words are not made.
std::vector<Finestra> finestre_pagina(std::span<const std::size_t> parole_per_riga,
                                      std::span<const std::size_t> id_per_parola,
                                      std::size_t id_fissi);

}  // namespace velocarta::modello_nomi
