/*
 * Turns a model error into one line of Italian text. The code selects the wording and with it the
 * fields that are read: contesto, dettaglio, atteso and trovato matter only to the cases that
 * print them, so whoever creates an error must fill those its case uses.
 */
#include "modello_nomi/errore_modello.hpp"

#include <fmt/format.h>

namespace velocarta::modello_nomi {

std::string messaggio(const ErroreModello& e) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a code added without a message.
    switch (e.codice) {
        case CodiceModello::runtime_non_disponibile:
            return fmt::format("runtime ONNX non disponibile: {}", e.dettaglio);
        case CodiceModello::file_illeggibile:
            return fmt::format("{}: lettura fallita: {}", e.contesto, e.dettaglio);
        case CodiceModello::grafo_non_valido:
            return fmt::format("{}: grafo non valido: {}", e.contesto, e.dettaglio);
        case CodiceModello::ingresso_rifiutato:
            return fmt::format("{}: ingresso rifiutato: {}", e.contesto, e.dettaglio);
        // The file name is fixed in the text, so load_ner_model leaves contesto empty for this
        // code.
        case CodiceModello::tokenizer_non_valido:
            return fmt::format("tokenizer.json: {}", e.dettaglio);
        case CodiceModello::tokenizzazione_fallita:
            return fmt::format("tokenizzazione di \"{}\" fallita: {}", e.contesto, e.dettaglio);
        case CodiceModello::marcatore_non_aggiunto:
            return fmt::format("tokenizer.json: \"{}\" non si codifica come un token aggiunto",
                               e.contesto);
        case CodiceModello::esecuzione_fallita:
            return fmt::format("{}: esecuzione fallita: {}", e.contesto, e.dettaglio);
        case CodiceModello::uscita_encoder_assente:
            return "uscita dell'encoder assente";
        case CodiceModello::uscita_encoder_non_f32:
            return "uscita dell'encoder non in float a 32 bit";
        case CodiceModello::uscita_encoder_dimensione:
            return fmt::format("encoder {}: attesi {} valori, trovati {}", e.contesto, e.atteso,
                               e.trovato);
        case CodiceModello::prompt_fuori_encoder:
            return "prompt fuori dall'encoder";
        // Found comes before expected here, unlike in the dimension messages: atteso 10 and
        // trovato 8 read "parole trovate 8 su 10".
        case CodiceModello::parole_senza_riga:
            return fmt::format("parole trovate {} su {}", e.trovato, e.atteso);
        case CodiceModello::uscita_testa_assente:
            return "uscita `logits` assente";
        case CodiceModello::uscita_testa_non_f32:
            return "uscita `logits` non in float a 32 bit";
        case CodiceModello::uscita_testa_dimensione:
            return fmt::format("{}: attesi {} valori, trovati {}", e.contesto, e.atteso, e.trovato);
    }
    // Reached only by a value that matches no case above, such as an integer cast to the enum.
    return "errore sconosciuto del modello";
}

// Lets GoogleTest show the message in a failed assertion instead of the object's raw bytes.
void PrintTo(const ErroreModello& errore, std::ostream* os) {
    *os << messaggio(errore);
}

}  // namespace velocarta::modello_nomi
