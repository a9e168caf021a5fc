// Phase "INSTALLAZIONE": the text page is opened, analysed and exported as a user's document
// would be, and the export is then checked three ways that do not trust the export's own
// verification: its structure read again, its text extracted again, its pixels measured.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "esportazione/ispezione_struttura.hpp"
#include "pdfium/library.hpp"
#include "piattaforma/percorsi.hpp"
#include "verifica/fase_comune.hpp"
#include "verifica/fasi.hpp"

namespace velocarta::verifica {
namespace {

// VELOCARTA_PDFIUM_LIB when set (as the loader reads it), else the first library file beside
// the executable.
std::expected<std::filesystem::path, std::string> percorso_libreria_pdfium() {
    // A set variable wins without a search, even if its path does not exist; the body checks the
    // file afterwards.
    if (const char* valore = std::getenv("VELOCARTA_PDFIUM_LIB"))
        return std::filesystem::path(valore);
    if (const auto eseguibile = piattaforma::cartella_eseguibile()) {
        if (auto trovata = piattaforma::trova_libreria(*eseguibile, pdf::PDFIUM_LIBRARY_FILE))
            return std::move(*trovata);
    }
    return std::unexpected(std::string("libreria pdfium: nessun percorso risolvibile"));
}

// The steps build on each other: the text and areas taken from the original are the reference
// against which the export is judged. The first failed step returns its reason, and the folder and
// state are released on the way out.
EsitoCorpo corpo_installazione(std::string_view documento, const Scrittura& scrivi) {
    const auto libreria = percorso_libreria_pdfium();
    if (!libreria) return std::unexpected(libreria.error());
    const std::string mostrata = pdf::displayed_path(*libreria);
    // Written at once, so the path is in the output even if a later step fails.
    scrivi("libreria PDFium: " + mostrata);
    // Only found here; the library itself is loaded by the first opening.
    std::error_code errore;
    // With the error_code overload, a path that cannot be examined gives false instead of
    // throwing, and is reported like a missing library.
    if (!std::filesystem::is_regular_file(*libreria, errore))
        return std::unexpected("pdfium assente dal pacchetto: nessuna libreria in " + mostrata);

    const auto terreno = prepara_fase("velocarta-verifica-", "verifica.pdf", documento);
    if (!terreno) return std::unexpected(terreno.error());
    // This reference points into `terreno`, which has to outlive each use of the state below.
    state::AppState& stato = (*terreno)->stato;

    const auto id = apri_in_fase(stato, (*terreno)->documento, "apertura");
    if (!id) return std::unexpected(id.error());
    const auto testo = testo_sessione(stato, *id);
    if (!testo) return std::unexpected(testo.error());
    // Proves the marker can be extracted before the export. Without this, its absence from the
    // export further down would prove nothing.
    if (testo->find(MARCATORE_AVS_TESTO) == std::string::npos)
        return std::unexpected(
            std::string("il PDF di verifica non contiene il testo atteso prima dell'oscuramento"));

    if (auto analisi =
            analysis::analyze_document(stato, *id, analysis::ProgressSlot::document_screen);
        !analisi)
        return std::unexpected(messaggio_rilevazione(analisi.error()));
    const auto avs = conta_avs_sessione(stato, *id);
    if (!avs) return std::unexpected(avs.error());
    // Stops here when nothing was recognised, so a detection failure is not reported later as a
    // covering failure.
    if (*avs == 0)
        return std::unexpected(
            std::string("rilevazione: il numero AVS di verifica non e' stato riconosciuto"));
    // The areas come from the original, where the AVS text is still readable. The line outside the
    // AVS is needed too: without it, a page painted entirely black would pass the AVS measurement.
    const auto controllo = controllo_da_testo(stato, *id);
    if (!controllo) return std::unexpected(controllo.error());
    if (!controllo->controllo)
        return std::unexpected(std::string("il PDF di verifica non ha una riga di controllo"));

    // The output goes into the phase's own folder, so it is deleted together with the test
    // document.
    const auto esito = esporta_sessione(stato, *id, DPI_VERIFICA,
                                        (*terreno)->cartella.percorso() / "verifica-redatto.pdf");
    if (!esito) return std::unexpected(esito.error());
    // An export can succeed without painting anything, hence the separate check on the count.
    if (esito->redactions_painted == 0)
        return std::unexpected(std::string("export: nessuna redazione dipinta"));

    const auto struttura = esportazione::inspect_pdf_structure(esito->path);
    if (!struttura)
        return std::unexpected("riverifica della struttura: " +
                               esportazione::messaggio(struttura.error()));
    if (esportazione::ha_struttura_vietata(*struttura))
        return std::unexpected(std::string("riverifica: l'export contiene struttura vietata"));

    // The export becomes a second session in the same state, with its own id. From here `riaperto`
    // names the export and `id` the original.
    const auto riaperto = apri_in_fase(stato, esito->path, "riapertura dell'export");
    if (!riaperto) return std::unexpected(riaperto.error());
    const auto testo_export = testo_sessione(stato, *riaperto);
    if (!testo_export) return std::unexpected(testo_export.error());
    // The same marker that had to be present in the original must now be absent from the export.
    if (testo_export->find(MARCATORE_AVS_TESTO) != std::string::npos)
        return std::unexpected(
            std::string("riverifica: il numero AVS e' ancora estraibile dall'export"));

    // Areas located on the original are measured on the reopened export, at the resolution it was
    // exported with. Using another resolution for one of the two would make the comparison less
    // direct.
    const auto quote =
        riverifica_pixel(stato, *riaperto, controllo->avs, DPI_VERIFICA, *controllo->controllo);
    if (!quote) return std::unexpected(quote.error());
    if (auto giudizio = giudizio_pixel_installazione(*quote)) return std::unexpected(*giudizio);

    return fmt::format(
        "{} AVS rilevato, {} redazioni dipinte, pixel dell'AVS coperti (quota {}, controllo {}), "
        "export riverificato",
        *avs, esito->redactions_painted, due_decimali(quote->avs), due_decimali(quote->controllo));
}

}  // namespace

// With an AVS share of 0.95 and a control share of 0.10 there is no verdict. At 0.95 and 0.70 the
// second message is returned, since 0.70 exceeds the 0.6 limit.
std::optional<std::string> giudizio_pixel_installazione(const QuotePixel& quote) {
    return giudizio_pixel(
        quote, "riverifica sui pixel: l'area dell'AVS non e' coperta",
        "riverifica sui pixel: l'area di controllo fuori dall'AVS risulta coperta");
}

bool fase_installazione(std::string_view documento, const Scrittura& scrivi) {
    // Capturing by reference works because `concludi_fase` runs the body before it returns.
    return concludi_fase(
        "INSTALLAZIONE", [&] { return corpo_installazione(documento, scrivi); }, scrivi);
}

}  // namespace velocarta::verifica
