/*
 * Carries the steps common to the phases, from setting up the ground to the closing lines.
 * `prepara_fase` supplies the folder and state, `apri_in_fase` opens documents in that state, and
 * the other helpers turn measurements and errors into messages. A phase's body returns its result
 * as a value, and `concludi_fase` turns that value into output and a pass or fail answer.
 */
#include "verifica/fase_comune.hpp"

#include <fmt/format.h>

#include "testo/uuid.hpp"

namespace velocarta::verifica {

std::expected<std::unique_ptr<TerrenoFase>, std::string> prepara_fase(std::string_view prefisso,
                                                                      std::string_view nome,
                                                                      std::string_view documento) {
    auto cartella = CartellaFase::crea(prefisso);
    if (!cartella) return std::unexpected(cartella.error());
    auto percorso = cartella->scrivi(nome, documento);
    // On this return the local `cartella` is destroyed, which removes the folder just made.
    if (!percorso) return std::unexpected(percorso.error());
    // The file's path was built before the folder object moves, and stays valid because the move
    // transfers ownership without touching the disk.
    return std::unique_ptr<TerrenoFase>(
        new TerrenoFase{std::move(*cartella), std::move(*percorso), {}});
}

std::expected<testo::Uuid, std::string> apri_in_fase(state::AppState& stato,
                                                     const std::filesystem::path& percorso,
                                                     std::string_view passo) {
    auto id = apri_file_verifica(stato, percorso);
    if (!id)
        return std::unexpected(fmt::format("{}: {} (pdfium)", passo, pdf::messaggio(id.error())));
    return *id;
}

std::optional<std::string> giudizio_pixel(const QuotePixel& quote, std::string_view avs_scoperto,
                                          std::string_view controllo_coperto) {
    // The unrounded share is compared, so 0.9 passes while 0.897 fails even though its message
    // shows 0.90.
    if (quote.avs < QUOTA_MINIMA_AVS)
        return fmt::format("{} (quota scura {}, serve almeno 0.9)", avs_scoperto,
                           due_decimali(quote.avs));
    if (quote.controllo > QUOTA_MASSIMA_CONTROLLO)
        return fmt::format("{} (quota scura {})", controllo_coperto, due_decimali(quote.controllo));
    return std::nullopt;
}

std::string messaggio_rilevazione(const analysis::ErroreAnalisi& errore) {
    // Any code other than Motore counts as a refusal, so a newly added code would get the "non
    // avviabile" wording.
    const bool rifiutata = errore.codice != analysis::CodiceErroreAnalisi::Motore;
    return (rifiutata ? "rilevazione non avviabile: " : "rilevazione: ") +
           analysis::messaggio(errore);
}

std::string due_decimali(double quota) {
    return fmt::format("{:.2f}", quota);
}

bool concludi_fase(std::string_view nome, const std::function<EsitoCorpo()>& corpo,
                   const Scrittura& scrivi) {
    EsitoCorpo esito;
    try {
        esito = corpo();
    } catch (const testo::EntropiaNonDisponibile& errore) {
        // Other exception types pass through to the caller, without a closing line being written.
        esito = std::unexpected(std::string(errore.what()));
    }
    if (!esito) {
        scrivi(fmt::format("VERIFICA_{}: FALLITA {}", nome, esito.error()));
        return false;
    }
    scrivi(*esito);
    scrivi(fmt::format("VERIFICA_{}: OK", nome));
    return true;
}

}  // namespace velocarta::verifica
