// Phase "NOMI": the person-name model must load from its folder, be the very files of the
// version the installation ships, and find the sample name itself (not the rules).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "modello_nomi/stato_ner.hpp"
#include "nomi_modello/esito_nomi_modello.hpp"
#include "piattaforma/percorsi.hpp"
#include "verifica/fase_comune.hpp"
#include "verifica/fasi.hpp"

namespace velocarta::verifica {
namespace {

// VELOCARTA_NER_DIR when set, taken as it is; else "modelli/gliner" in the first of the
// program's library folders where it is a directory.
std::expected<std::filesystem::path, std::string> cartella_modello_nomi() {
    // The variable's folder is not checked here; an unusable one shows up later as a model that
    // did not load.
    if (const char* valore = std::getenv("VELOCARTA_NER_DIR")) return std::filesystem::path(valore);
    if (const auto eseguibile = piattaforma::cartella_eseguibile()) {
        // The order of the folders decides: the first one holding the model directory wins. A
        // folder that cannot be examined counts as not having it, and the search goes on.
        for (const auto& cartella : piattaforma::cartelle_librerie(*eseguibile)) {
            auto modello = cartella / "modelli" / "gliner";
            std::error_code errore;
            if (std::filesystem::is_directory(modello, errore)) return modello;
        }
    }
    return std::unexpected(std::string("modello nomi: nessun percorso risolvibile"));
}

struct NomiSessione {
    std::size_t dal_modello = 0;       // the model's person names holding the expected name
    std::vector<std::string> testi{};  // every person name's text
    modello_nomi::StatoPagina stato_modello = modello_nomi::StatoPagina::letto;
};

// Takes what the phase needs from the session while holding the lock, and returns copies, so the
// result can be used after the lock is released.
std::expected<NomiSessione, std::string> nomi_sessione(state::AppState& stato,
                                                       const testo::Uuid& id) {
    auto richiesta = state::lock_sessions_foreground(stato);
    const state::DocumentSession* sessione = richiesta.data().find(id);
    if (sessione == nullptr) return std::unexpected(std::string("sessione: documento non aperto"));
    NomiSessione nomi{.stato_modello = sessione->ner_state};
    for (const auto& entita : sessione->entities) {
        if (entita.kind.valore != testo::Tipo::nome_persona) continue;
        // Both conditions matter: the rule code excludes names found by the rules, and the
        // substring search accepts a longer name that contains the expected one.
        if (entita.rule_code == nomi_modello::CODICE_REGOLA_MODELLO &&
            entita.text.find(NOME_ATTESO) != std::string::npos)
            ++nomi.dal_modello;
        // Names from the rules are kept as well, so the failure message can show what was found
        // instead.
        nomi.testi.push_back(entita.text);
    }
    return nomi;
}

// Checks run from cause to effect: model loaded, page read, right files, name found. A model that
// did not load is thus reported as such, not as a fingerprint mismatch or a missing name.
EsitoCorpo corpo_nomi(std::string_view documento, std::span<const ImprontaAttesa> attese,
                      const Scrittura& scrivi) {
    const auto modello = cartella_modello_nomi();
    if (!modello) return std::unexpected(modello.error());
    const std::string mostrata = pdf::displayed_path(*modello);
    scrivi("cartella modello nomi: " + mostrata);

    const auto terreno = prepara_fase("velocarta-verifica-nomi-", "nomi.pdf", documento);
    if (!terreno) return std::unexpected(terreno.error());
    state::AppState& stato = (*terreno)->stato;
    // The model is loaded by the analysis, at its first page with text.
    auto ner = std::make_shared<modello_nomi::StatoNer>();
    ner->numero_thread = modello_nomi::numero_thread_modello();
    ner->cartella_modello = *modello;
    ner->abilitato = true;
    stato.ner = ner;

    const auto id = apri_in_fase(stato, (*terreno)->documento, "apertura");
    if (!id) return std::unexpected(id.error());
    if (auto analisi =
            analysis::analyze_document(stato, *id, analysis::ProgressSlot::document_screen);
        !analisi)
        return std::unexpected(messaggio_rilevazione(analisi.error()));

    const auto nomi = nomi_sessione(stato, *id);
    if (!nomi) return std::unexpected(nomi.error());
    // The analysis can succeed although the model was unavailable, so its outcome has to be read
    // from the session.
    if (nomi->stato_modello == modello_nomi::StatoPagina::non_disponibile)
        return std::unexpected(fmt::format(
            "il modello dei nomi non si carica da {} (cartella mancante, file assenti o alterati)",
            mostrata));
    if (nomi->stato_modello == modello_nomi::StatoPagina::fallito)
        return std::unexpected(std::string("il modello dei nomi non ha letto la pagina"));

    std::vector<modello_nomi::ImprontaFile> lette;
    bool pagine_lette = false;
    {
        // Results are copied out under the lock, and the lines are written after it is released.
        const std::lock_guard blocco(ner->blocco);
        // Fingerprints are read from a loaded model; in other slot states the list stays empty and
        // `modello` is not dereferenced.
        if (ner->slot == modello_nomi::SlotModello::caricato) lette = ner->modello->impronte();
        pagine_lette = !ner->durate_pagine_ms.empty();
    }
    // Written before the comparison, so that on a mismatch the output shows which files were
    // actually read.
    for (const auto& impronta : lette)
        scrivi(fmt::format("impronta {} {} ({} byte)", impronta.nome_file, impronta.sha256,
                           impronta.dimensione));
    if (!impronte_uguali(lette, attese))
        return std::unexpected(
            fmt::format("le impronte del modello letto non sono quelle di v2 ({} attese, {} lette)",
                        attese.size(), lette.size()));
    // A recorded page duration is the evidence that the model ran on a page, beyond having been
    // loaded.
    if (!pagine_lette)
        return std::unexpected(std::string("il modello non ha letto nessuna pagina"));
    if (nomi->dal_modello == 0)
        return std::unexpected(fmt::format("il modello non ha trovato \"{}\" (nomi trovati: {})",
                                           NOME_ATTESO, elenco_tra_virgolette(nomi->testi)));

    return fmt::format(
        "nomi: modello v2 letto da {}, {} nome \"{}\" dal modello (non dalle regole), impronte "
        "uguali a checksums/gliner-split-v2.sha256",
        mostrata, nomi->dal_modello, NOME_ATTESO);
}

// A character as the list writes it inside its quotes.
void aggiungi_carattere(std::string& fuori, char c) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the `< 0x20` test
    // below, breaking accented letters.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
        case '"':
            fuori += "\\\"";
            return;
        case '\\':
            fuori += "\\\\";
            return;
        case '\n':
            fuori += "\\n";
            return;
        case '\r':
            fuori += "\\r";
            return;
        case '\t':
            fuori += "\\t";
            return;
        case '\0':
            fuori += "\\0";
            return;
        default:
            break;
    }
    if (byte < 0x20 || byte == 0x7F) {
        fuori += fmt::format("\\u{{{:x}}}", byte);
    } else {
        fuori += c;
    }
}

}  // namespace

// An empty vector gives [], and the two texts A and B"C give ["A", "B\"C"].
std::string elenco_tra_virgolette(const std::vector<std::string>& testi) {
    std::string elenco = "[";
    for (std::size_t i = 0; i < testi.size(); ++i) {
        if (i > 0) elenco += ", ";
        elenco += '"';
        for (const char c : testi[i]) aggiungi_carattere(elenco, c);
        elenco += '"';
    }
    return elenco + "]";
}

bool fase_nomi(std::string_view documento, std::span<const ImprontaAttesa> attese,
               const Scrittura& scrivi) {
    return concludi_fase(
        "NOMI", [&] { return corpo_nomi(documento, attese, scrivi); }, scrivi);
}

}  // namespace velocarta::verifica
