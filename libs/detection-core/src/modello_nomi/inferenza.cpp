/*
 * Turns page text into scored person spans in page characters. The text is split into lines, words
 * and token ids once, and windows are cut from those counts. Each window then goes through the
 * encoder, the word and label embeddings, the span head and the choice of spans, and the chosen
 * word positions are mapped back to page offsets. Tensor types and shapes are checked before their
 * data is read, and the first error ends the whole call. The windows share the model's member
 * buffers, so calls on one object must not overlap.
 */
#include "modello_nomi/modello_gliner.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <initializer_list>

#include "modello_nomi/finestre.hpp"
#include "testo/unicode.hpp"

namespace velocarta::modello_nomi {
namespace {

// The page's words, their character offsets in the page text and their ids, all in text order;
// word k has the ids [confini[k], confini[k + 1]).
struct ParolePagina {
    std::vector<std::size_t> parole_per_riga;
    std::vector<std::size_t> inizio_carattere;
    std::vector<std::size_t> fine_carattere;
    std::vector<std::size_t> id_per_parola;
    std::vector<std::int64_t> id;
    // Starts with 0 so that it holds one entry more than there are words; word k can then read
    // confini[k + 1] even when it is the last.
    std::vector<std::size_t> confini{0};
};

// Tokenizes each word on its own, so every id belongs to exactly one word and windows can be cut
// between words without encoding again. The first word the tokenizer refuses fails the whole page.
std::expected<ParolePagina, ErroreModello> parole_pagina(std::string_view testo,
                                                         const tokenizer::Tokenizer& tokenizer) {
    ParolePagina pagina;
    std::size_t inizio_riga = 0;
    std::size_t carattere_riga = 0;
    for (;;) {
        const std::size_t fine_riga = testo.find('\n', inizio_riga);
        const std::string_view riga = testo.substr(inizio_riga, fine_riga == std::string_view::npos
                                                                    ? std::string_view::npos
                                                                    : fine_riga - inizio_riga);
        const auto parole = tokenizer::parole_modello(riga);
        pagina.parole_per_riga.push_back(parole.size());
        for (const auto& parola : parole) {
            // Byte offsets cut the word out of the line, while character offsets go into the
            // result; the two differ as soon as the text has a non-ASCII letter.
            const auto testo_parola =
                riga.substr(parola.inizio_byte, parola.fine_byte - parola.inizio_byte);
            auto id = tokenizer.encode(testo_parola);
            if (!id) {
                return std::unexpected(
                    ErroreModello{.codice = CodiceModello::tokenizzazione_fallita,
                                  .contesto = std::string(testo_parola),
                                  .dettaglio = tokenizer::messaggio(id.error())});
            }
            pagina.inizio_carattere.push_back(carattere_riga + parola.inizio_carattere);
            pagina.fine_carattere.push_back(carattere_riga + parola.fine_carattere);
            pagina.id_per_parola.push_back(id->size());
            pagina.id.insert(pagina.id.end(), id->begin(), id->end());
            pagina.confini.push_back(pagina.id.size());
        }
        // Tested after the line is handled, so a last line without a newline is still read and an
        // empty text counts as one line of no words.
        if (fine_riga == std::string_view::npos) break;
        // The extra 1 is the newline itself: in "Ab\nCd" the second line starts at character 3.
        carattere_riga += testo::conta_caratteri(riga) + 1;
        inizio_riga = fine_riga + 1;
    }
    return pagina;
}

// A steady clock, so setting the system time cannot distort the totals.
double secondi_da(std::chrono::steady_clock::time_point inizio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
}

// Compares length, order and values, so an added dimension of 1 is already a different shape.
bool forma_uguale(std::span<const std::int64_t> forma, std::initializer_list<std::int64_t> attesa) {
    return std::ranges::equal(forma, attesa);
}

// The encoder gives one row of 512 values per id: [1, T, 512] and nothing else, which also fixes
// the count. The same number of values under another shape (flat, transposed) would be read as
// meaningless rows.
bool forma_encoder_valida(std::span<const std::int64_t> forma, std::size_t numero_id) {
    // For 40 ids only [1, 40, 512] passes.
    return forma_uguale(forma, {1, static_cast<std::int64_t>(numero_id),
                                static_cast<std::int64_t>(DIMENSIONE_EMBEDDING)});
}

// The head's 12 x N logits come as [1, 12 x N], [1, N, 12] or [1, N, 12, 1] (one label): each
// lays them out span by span, the logit of (s, w) at 12 x s + (w - 1). Any other shape, a
// transposed [1, 12, N] among them, would be read as the wrong spans.
bool forma_testa_valida(std::span<const std::int64_t> forma, std::size_t numero_parole) {
    const auto n = static_cast<std::int64_t>(numero_parole);
    const auto w = static_cast<std::int64_t>(MAX_LARGHEZZA_SPAN);
    // For 5 words these are [1, 60], [1, 5, 12] and [1, 5, 12, 1], all 60 values.
    return forma_uguale(forma, {1, w * n}) || forma_uguale(forma, {1, n, w}) ||
           forma_uguale(forma, {1, n, w, 1});
}

ErroreModello esecuzione_fallita(std::string_view grafo, std::string dettaglio) {
    return ErroreModello{.codice = CodiceModello::esecuzione_fallita,
                         .contesto = std::string(grafo),
                         .dettaglio = std::move(dettaglio)};
}

}  // namespace

void PrintTo(const SpanModello& span, std::ostream* os) {
    *os << "[" << span.inizio << ", " << span.fine << ") " << span.punteggio;
}

ModelloGliner::ModelloGliner(tokenizer::Tokenizer tokenizer, std::vector<std::int64_t> id_prompt,
                             std::vector<ImprontaFile> elenco_impronte, GrafoOrt piano_encoder,
                             GrafoOrt piano_testa)
    : tokenizer_(std::move(tokenizer)),
      id_prompt_(std::move(id_prompt)),
      elenco_impronte_(std::move(elenco_impronte)),
      piano_encoder_(std::move(piano_encoder)),
      piano_testa_(std::move(piano_testa)) {}

// Spans are collected window by window and returned only if every window succeeds. A page without
// words makes no windows, so it gives an empty list without running either graph.
std::expected<std::vector<SpanModello>, ErroreModello> ModelloGliner::riconosci_persone(
    std::string_view testo) {
    auto pagina = parole_pagina(testo, tokenizer_);
    if (!pagina) return std::unexpected(pagina.error());
    // The 1 is the closing id, which each window carries besides the prompt.
    const auto finestre =
        finestre_pagina(pagina->parole_per_riga, pagina->id_per_parola, id_prompt_.size() + 1);

    std::vector<SpanModello> risultato;
    std::vector<std::size_t> confini;
    std::vector<SpanScelto> scelti;
    for (const auto& finestra : finestre) {
        // A word longer than the encoder's window is no name; it is not read.
        if (finestra.oltre_limite) continue;
        const std::size_t primo_id = pagina->confini[finestra.inizio_parola];
        confini.clear();
        // Runs up to and including fine_parola, because the last word needs its end bound. Bounds
        // are rebased to the window: with page bounds 0, 2, 3, 6 and a window of words [1, 3),
        // primo_id is 2 and confini becomes 0, 1, 4.
        for (std::size_t k = finestra.inizio_parola; k <= finestra.fine_parola; ++k) {
            confini.push_back(pagina->confini[k] - primo_id);
        }
        const std::span<const std::int64_t> id_parole(pagina->id.data() + primo_id, confini.back());
        if (auto esito = esegui_finestra(id_parole, confini, scelti); !esito) {
            return std::unexpected(esito.error());
        }
        for (const auto& span : scelti) {
            // Span positions count from the window's first word. In a window starting at word 300,
            // a span at 4 of width 2 covers words 304 and 305: it takes the start of 304 and the
            // end of 305.
            const std::size_t prima = finestra.inizio_parola + span.inizio_parola;
            risultato.push_back({pagina->inizio_carattere[prima],
                                 pagina->fine_carattere[prima + span.larghezza - 1],
                                 span.punteggio});
        }
    }
    return risultato;
}

// Runs both graphs on one window. confini is relative to id_parole and has one entry more than the
// words; on failure the caller must not use scelti.
std::expected<void, ErroreModello> ModelloGliner::esegui_finestra(
    std::span<const std::int64_t> id_parole, std::span<const std::size_t> confini,
    std::vector<SpanScelto>& scelti) {
    constexpr std::size_t D = DIMENSIONE_EMBEDDING;
    const std::size_t numero_parole = confini.size() - 1;
    costruisci_id(id_prompt_, id_parole, confini, id_finestra_);
    const std::size_t t = id_finestra_.id.size();
    // All ones, since a window runs alone in its batch and has no padding to hide.
    maschera_.assign(t, 1);

    const std::array<std::int64_t, 2> forma_id = {1, static_cast<std::int64_t>(t)};
    // The tensors point at member buffers and give their size in bytes, so the buffers must not be
    // resized until the run returns.
    const std::array<IngressoTensore, 2> ingressi_encoder = {{
        {TipoElementoOrt::int64, id_finestra_.id.data(), t * sizeof(std::int64_t), forma_id},
        {TipoElementoOrt::int64, maschera_.data(), t * sizeof(std::int64_t), forma_id},
    }};
    auto inizio = std::chrono::steady_clock::now();
    auto encoder = esegui(piano_encoder_, ingressi_encoder);
    if (!encoder) return std::unexpected(esecuzione_fallita("encoder", encoder.error()));
    // Added only after a successful run; a failed one leaves the total as it was.
    secondi_encoder_ += secondi_da(inizio);
    // Two layers: the outer result is the run itself, the inner one is empty when the run gave no
    // output.
    if (!*encoder)
        return std::unexpected(ErroreModello{.codice = CodiceModello::uscita_encoder_assente});
    const auto& righe = **encoder;
    if (righe.tipo_elemento != static_cast<int>(TipoElementoOrt::float32)) {
        return std::unexpected(ErroreModello{.codice = CodiceModello::uscita_encoder_non_f32});
    }
    if (!forma_encoder_valida(righe.forma, t)) {
        return std::unexpected(ErroreModello{.codice = CodiceModello::uscita_encoder_dimensione,
                                             .contesto = testo_forma(righe.forma),
                                             .atteso = t * D,
                                             .trovato = righe.numero_elementi});
    }
    // The cast relies on the type check above, and the row count on the shape check. The view
    // points into the encoder's result, which has to stay alive while the embeddings are taken.
    const std::span<const float> valori(static_cast<const float*>(righe.dati),
                                        righe.numero_elementi);
    if (auto esito = embedding_parole(valori, id_finestra_.numeri_parola, numero_parole, parole_,
                                      etichetta_);
        !esito) {
        return std::unexpected(esito.error());
    }
    coppie_span(numero_parole, coppie_);

    const auto n = static_cast<std::int64_t>(numero_parole);
    const auto d = static_cast<std::int64_t>(D);
    const auto larghezza = static_cast<std::int64_t>(MAX_LARGHEZZA_SPAN);
    const std::array<std::int64_t, 3> forma_parole = {1, n, d};
    const std::array<std::int64_t, 3> forma_etichetta = {1, 1, d};
    // Twelve pairs for each word, matching the logits expected back: 5 words give [1, 60, 2].
    const std::array<std::int64_t, 3> forma_coppie = {1, larghezza * n, 2};
    const std::array<IngressoTensore, 3> ingressi_testa = {{
        {TipoElementoOrt::float32, parole_.data(), parole_.size() * sizeof(float), forma_parole},
        {TipoElementoOrt::float32, etichetta_.data(), etichetta_.size() * sizeof(float),
         forma_etichetta},
        {TipoElementoOrt::int64, coppie_.data(), coppie_.size() * sizeof(std::int64_t),
         forma_coppie},
    }};
    inizio = std::chrono::steady_clock::now();
    auto testa = esegui(piano_testa_, ingressi_testa);
    if (!testa) return std::unexpected(esecuzione_fallita("testa", testa.error()));
    secondi_testa_ += secondi_da(inizio);
    if (!*testa)
        return std::unexpected(ErroreModello{.codice = CodiceModello::uscita_testa_assente});
    const auto& logit = **testa;
    if (logit.tipo_elemento != static_cast<int>(TipoElementoOrt::float32)) {
        return std::unexpected(ErroreModello{.codice = CodiceModello::uscita_testa_non_f32});
    }
    const std::size_t attesi = MAX_LARGHEZZA_SPAN * numero_parole;
    if (!forma_testa_valida(logit.forma, numero_parole)) {
        return std::unexpected(ErroreModello{.codice = CodiceModello::uscita_testa_dimensione,
                                             .contesto = testo_forma(logit.forma),
                                             .atteso = attesi,
                                             .trovato = logit.numero_elementi});
    }
    // Replaces the previous window's spans, so the caller has to consume them before the next run.
    scelti =
        scegli_span({static_cast<const float*>(logit.dati), logit.numero_elementi}, numero_parole);
    return {};
}

}  // namespace velocarta::modello_nomi
