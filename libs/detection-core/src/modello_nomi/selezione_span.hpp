#pragma once
// The arithmetic around the two graphs, free of the runtime: the ids of one window with their word
// numbers, the word and label embeddings taken from the encoder's rows, the span pairs the head
// scores, and the greedy choice of non-overlapping spans above the threshold.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <ostream>
#include <span>
#include <vector>

#include "modello_nomi/errore_modello.hpp"

namespace velocarta::modello_nomi {

inline constexpr std::size_t DIMENSIONE_EMBEDDING = 512;
inline constexpr std::size_t MAX_LARGHEZZA_SPAN = 12;
inline constexpr float SOGLIA_PUNTEGGIO = 0.3F;
inline constexpr std::int64_t ID_INIZIO = 1;
inline constexpr std::int64_t ID_FINE = 2;

// The ids of one window and, for each id, the 1-based number of the word it opens (0 for the
// prompt, the closing id and every further piece of a word).
struct IdFinestra {
    std::vector<std::int64_t> id;
    std::vector<std::size_t> numeri_parola;
};

// id_parole holds the ids of the window's words one after the other; word k has the ids
// [confini[k], confini[k + 1]). A word without ids adds nothing and its number is skipped.
void costruisci_id(std::span<const std::int64_t> id_prompt, std::span<const std::int64_t> id_parole,
                   std::span<const std::size_t> confini, IdFinestra& uscita);

// Copies the encoder row of each word's first id into parole (N x 512) and row 1 into etichetta;
// righe holds numeri_parola.size() rows of 512 values.
std::expected<void, ErroreModello> embedding_parole(std::span<const float> righe,
                                                    std::span<const std::size_t> numeri_parola,
                                                    std::size_t numero_parole,
                                                    std::vector<float>& parole,
                                                    std::vector<float>& etichetta);

// (s, s + w) for s < N and w < 12, or (0, 0) where s + w reaches past the last word.
void coppie_span(std::size_t numero_parole, std::vector<std::int64_t>& coppie);

float punteggio_da_logit(float logit);

struct SpanScelto {
    std::size_t inizio_parola = 0;
    std::size_t larghezza = 0;
    float punteggio = 0;

    friend bool operator==(const SpanScelto&, const SpanScelto&) = default;
};

void PrintTo(const SpanScelto& span, std::ostream* os);

// logit: 12 x N values, the one of (s, w) at 12 x s + (w - 1). Candidates score strictly above
// 0.3; the best go first (equal scores keep the order of s, then w), a candidate touching a word
// already taken is dropped, and the kept spans come back ordered by first word.
std::vector<SpanScelto> scegli_span(std::span<const float> logit, std::size_t numero_parole);

}  // namespace velocarta::modello_nomi
