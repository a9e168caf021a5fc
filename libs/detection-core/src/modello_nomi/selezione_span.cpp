/*
 * Prepares the id sequence and span pairs for the model and turns its scores back into chosen word
 * spans, working on plain buffers alone. costruisci_id marks the id that opens each word, and
 * embedding_parole follows those marks to pick rows from the encoder's output. coppie_span and
 * scegli_span share one layout, twelve widths for each start word, so a score's position alone
 * tells which span it belongs to. No state is kept between calls, and the caller's output vectors
 * are overwritten.
 */
#include "modello_nomi/selezione_span.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velocarta::modello_nomi {

void costruisci_id(std::span<const std::int64_t> id_prompt, std::span<const std::int64_t> id_parole,
                   std::span<const std::size_t> confini, IdFinestra& uscita) {
    uscita.id.assign(id_prompt.begin(), id_prompt.end());
    uscita.numeri_parola.assign(id_prompt.size(), 0);
    // Writing k + 1 < size keeps an empty confini from wrapping around. With four prompt ids and
    // confini {0, 2, 2, 3} the numbers become 0 0 0 0 1 0 3 0: word 2 has no ids, so 2 does not
    // appear.
    for (std::size_t k = 0; k + 1 < confini.size(); ++k) {
        for (std::size_t i = confini[k]; i < confini[k + 1]; ++i) {
            uscita.id.push_back(id_parole[i]);
            uscita.numeri_parola.push_back(i == confini[k] ? k + 1 : 0);
        }
    }
    uscita.id.push_back(ID_FINE);
    uscita.numeri_parola.push_back(0);
}

std::expected<void, ErroreModello> embedding_parole(std::span<const float> righe,
                                                    std::span<const std::size_t> numeri_parola,
                                                    std::size_t numero_parole,
                                                    std::vector<float>& parole,
                                                    std::vector<float>& etichetta) {
    constexpr std::size_t D = DIMENSIONE_EMBEDDING;
    // The label is read from row 1, so two whole rows must exist before the copy.
    if (righe.size() < 2 * D)
        return std::unexpected(ErroreModello{.codice = CodiceModello::prompt_fuori_encoder});
    etichetta.assign(righe.begin() + D, righe.begin() + 2 * D);
    parole.assign(numero_parole * D, 0.0F);
    const std::size_t numero_righe = righe.size() / D;
    // A word the tokenizer turns into no id (a zero width space, a byte-order mark) keeps a zero
    // row, as the model was trained; failing the window would lose every name on the page for an
    // invisible character. Only a word whose ids found no row of the output fails the call.
    std::size_t attese = 0;
    std::size_t trovate = 0;
    for (std::size_t i = 0; i < numeri_parola.size(); ++i) {
        const std::size_t m = numeri_parola[i];
        // A number above numero_parole would write past the end of parole.
        if (m == 0 || m > numero_parole) continue;
        ++attese;
        // The word is already counted in attese, so skipping it here makes the totals differ and
        // the call fail below.
        if (i >= numero_righe) continue;
        // Word m fills row m - 1: word 3 starts at float 1024.
        std::memcpy(parole.data() + (m - 1) * D, righe.data() + i * D, D * sizeof(float));
        ++trovate;
    }
    if (trovate != attese) {
        return std::unexpected(ErroreModello{.codice = CodiceModello::parole_senza_riga,
                                             .atteso = numero_parole,
                                             .trovato = trovate});
    }
    return {};
}

void coppie_span(std::size_t numero_parole, std::vector<std::int64_t>& coppie) {
    coppie.clear();
    coppie.reserve(numero_parole * MAX_LARGHEZZA_SPAN * 2);
    for (std::size_t s = 0; s < numero_parole; ++s) {
        for (std::size_t w = 0; w < MAX_LARGHEZZA_SPAN; ++w) {
            // Spans past the end are still written, to keep twelve pairs per start. With 3 words,
            // start 2 gives (2, 2) and then eleven (0, 0).
            const bool dentro = s + w < numero_parole;
            coppie.push_back(dentro ? static_cast<std::int64_t>(s) : 0);
            coppie.push_back(dentro ? static_cast<std::int64_t>(s + w) : 0);
        }
    }
}

float punteggio_da_logit(float logit) {
    // The logistic function: logit 0 gives 0.5, and the 0.3 threshold lies near logit -0.85.
    return 1.0F / (1.0F + std::exp(-logit));
}

void PrintTo(const SpanScelto& span, std::ostream* os) {
    *os << "{parola " << span.inizio_parola << ", larghezza " << span.larghezza << ", "
        << span.punteggio << "}";
}

std::vector<SpanScelto> scegli_span(std::span<const float> logit, std::size_t numero_parole) {
    std::vector<SpanScelto> candidati;
    for (std::size_t s = 0; s < numero_parole; ++s) {
        // The bound on s + w leaves out the filler pairs of coppie_span, whose scores mean
        // nothing.
        for (std::size_t w = 1; w <= MAX_LARGHEZZA_SPAN && s + w <= numero_parole; ++w) {
            const std::size_t posizione = MAX_LARGHEZZA_SPAN * s + (w - 1);
            if (posizione >= logit.size()) continue;
            const float punteggio = punteggio_da_logit(logit[posizione]);
            if (punteggio > SOGLIA_PUNTEGGIO) candidati.push_back({s, w, punteggio});
        }
    }
    std::stable_sort(
        candidati.begin(), candidati.end(),
        [](const SpanScelto& a, const SpanScelto& b) { return a.punteggio > b.punteggio; });
    std::vector<bool> prese(numero_parole, false);
    std::vector<SpanScelto> scelti;
    for (const auto& candidato : candidati) {
        const auto inizio = prese.begin() + static_cast<std::ptrdiff_t>(candidato.inizio_parola);
        const auto fine = inizio + static_cast<std::ptrdiff_t>(candidato.larghezza);
        // With (0, 2) at 0.9, (1, 2) at 0.8 and (2, 1) at 0.5, the first takes words 0 and 1, the
        // second is dropped for word 1, and the third is kept.
        if (std::find(inizio, fine, true) != fine) continue;
        std::fill(inizio, fine, true);
        scelti.push_back(candidato);
    }
    // Kept spans share no word, so their first words differ and a stable sort is not needed.
    std::sort(scelti.begin(), scelti.end(), [](const SpanScelto& a, const SpanScelto& b) {
        return a.inizio_parola < b.inizio_parola;
    });
    return scelti;
}

}  // namespace velocarta::modello_nomi
