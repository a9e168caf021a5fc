#pragma once
// Failures of the name model. None of them reaches the user as text: the page run keeps only the
// fact of failure. The wording exists so that tests and a developer can tell the cases apart.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

namespace velocarta::modello_nomi {

enum class CodiceModello : std::uint8_t {
    runtime_non_disponibile,  // libonnxruntime.so.1 missing or unusable
    file_illeggibile,         // contesto: file name; dettaglio: the system's description
    grafo_non_valido,         // contesto: file name; dettaglio: the runtime's message
    ingresso_rifiutato,       // contesto: file name; dettaglio: which input and why
    tokenizer_non_valido,     // dettaglio: the tokenizer's message
    tokenizzazione_fallita,   // contesto: the text; dettaglio: the tokenizer's message
    marcatore_non_aggiunto,   // contesto: "<<ENT>>" or "<<SEP>>"
    esecuzione_fallita,       // contesto: "encoder" or "testa"; dettaglio: the runtime's message
    uscita_encoder_assente,
    uscita_encoder_non_f32,
    uscita_encoder_dimensione,  // contesto: the output's shape
    prompt_fuori_encoder,
    parole_senza_riga,
    uscita_testa_assente,
    uscita_testa_non_f32,
    uscita_testa_dimensione,  // contesto: the output's shape
};

struct ErroreModello {
    CodiceModello codice;
    std::string contesto{};
    std::string dettaglio{};
    std::size_t atteso = 0;
    std::size_t trovato = 0;
};

std::string messaggio(const ErroreModello& errore);

void PrintTo(const ErroreModello& errore, std::ostream* os);

}  // namespace velocarta::modello_nomi
