#pragma once
// EsitoNomiModello: what the document pass over the name model's spans hands back to the
// analysis: the person names it made, the shapes worth looking for again, and one counter for
// every way a span ended, so a document's outcome can be explained span by span.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "testo/entita.hpp"
#include "testo/intervalli_token.hpp"

namespace velocarta::nomi_modello {

inline constexpr std::string_view CODICE_REGOLA_MODELLO = "gliner_multi_pii-v1";
inline constexpr std::string_view CODICE_REGOLA_RIPETUTO = "ch_nome_ripetuto";

// A name the model found together with the words around it (a role before a surname, say),
// searched for again across the document: words [a, b) are the name itself.
struct CandidatoModello {
    std::vector<std::string> parole;  // lower case, edge punctuation trimmed
    std::size_t a = 0;
    std::size_t b = 0;
    float punteggio = 0;

    friend bool operator==(const CandidatoModello&, const CandidatoModello&) = default;
};

void PrintTo(const CandidatoModello& candidato, std::ostream* os);

struct EsitoNomiModello {
    std::vector<testo::Entita> entita;  // in emission order
    std::vector<CandidatoModello> candidati;
    // For each name accepted only for its shape: the size of `entita` before it was appended.
    std::vector<std::size_t> non_confermati;

    // Pages whose text is still the one the model read, pages whose text changed, spans read.
    std::uint64_t pagine_abbinate = 0;
    std::uint64_t pagine_testo_diverso = 0;
    std::uint64_t span_totali = 0;
    // How each span or part of a span ended.
    std::uint64_t span_considerati = 0;
    std::uint64_t span_fuori_testo = 0;
    std::uint64_t vuoti = 0;
    std::uint64_t senza_maiuscola = 0;
    std::uint64_t non_confermati_scartati = 0;
    std::uint64_t solo_etichette = 0;
    std::uint64_t solo_forma_societaria = 0;
    std::uint64_t senza_token = 0;
    std::uint64_t gia_nomi = 0;
    std::uint64_t emessi = 0;
    // Further occurrences found, and names removed as running headers.
    std::uint64_t ripetuti = 0;
    std::uint64_t rimossi_intestazione = 0;
};

// A person name from the model over one range of a page: the model's reason (with the hidden
// layer note when no word is visible), confidence min(score, 1), and always to be confirmed.
testo::Entita nome_da_modello(std::uint32_t pagina, testo::TestoRiquadri intervallo,
                              std::string_view codice_regola, float punteggio);

}  // namespace velocarta::nomi_modello
