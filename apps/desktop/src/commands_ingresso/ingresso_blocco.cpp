/*
 * Puts the documents of a finished walk into the batch, by replacement or by addition, in one
 * section under the batch mutex. Both ways test the row limit before they change the batch's data,
 * so a refusal leaves that data untouched. Ownership of the work folder follows the result: on
 * success the batch lists it among its own, on failure it is removed once the mutex is released.
 * The view for the page is built after that section.
 */
#include "commands_ingresso/ingresso_blocco.hpp"

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "blocco/errore_blocco.hpp"
#include "blocco/vista_blocco.hpp"
#include "ingresso/percorsi.hpp"

namespace velocarta::commands_ingresso {
namespace {

using blocco::DatiBlocco;
using blocco::MAX_RIGHE;
using ingresso::LavoroIngresso;
using ingresso::ModoIngresso;

// A new batch of the job's documents, ids from 0, in walk order.
std::optional<state::ErroreComando> sostituisci(state::AppState& stato, DatiBlocco& dati,
                                                const LavoroIngresso& lavoro, ModoIngresso modo) {
    // The limit comes before any change, since the old rows could not be brought back later. With
    // 230 documents the error reports 230 chosen and 230 in total against a maximum of 200.
    const std::uint64_t trovati = lavoro.documenti.size();
    if (trovati > MAX_RIGHE) {
        const std::uint64_t totale =
            modo == ModoIngresso::blocco_aggiunta ? trovati + dati.righe.size() : trovati;
        return error_troppi_documenti(trovati, totale);
    }
    // The id is taken out of the row before its session is removed, so no row is left naming a
    // session that is gone.
    for (auto& riga : dati.righe) {
        if (auto id = std::exchange(riga.id_documento, std::nullopt)) {
            state::remove_document_session(stato, *id);
        }
    }
    // These folders belong to the batch being replaced. The job's own folder enters the list only
    // at the end, so this loop cannot delete the new documents.
    for (const auto& cartella : dati.cartelle_lavoro) ingresso::remove_path(cartella);
    dati.cartelle_lavoro.clear();
    dati.righe.clear();
    dati.righe.reserve(lavoro.documenti.size());
    // Ids equal positions here: three documents get 0, 1 and 2. The limit above keeps the index
    // small enough for the cast.
    for (std::size_t i = 0; i < lavoro.documenti.size(); ++i) {
        dati.righe.push_back(
            blocco::new_batch_row(lavoro.documenti[i], static_cast<std::uint32_t>(i)));
    }
    // Selection, folders, stopped export and report all describe the rows just dropped and must
    // not carry over to the new ones.
    dati.selezione_congelata.reset();
    dati.cartella.reset();
    dati.sottocartella.reset();
    dati.export_fermato.reset();
    dati.rapporto.reset();
    dati.non_trattati = lavoro.non_trattati;
    dati.residui = lavoro.residui;
    dati.cartelle_lavoro = {lavoro.cartella_lavoro};
    return std::nullopt;
}

// The job's documents after the rows, those with the content of a row refused as duplicates.
std::optional<state::ErroreComando> aggiungi(DatiBlocco& dati, const LavoroIngresso& lavoro) {
    // The views point into the rows' own strings, so the map may be used only until rows are
    // appended below. When two rows share a key the first one's origin is kept; a row without a
    // key matches nothing.
    std::unordered_map<std::string_view, std::string_view> origini_righe;
    std::uint32_t id_massimo = 0;
    for (const auto& riga : dati.righe) {
        if (riga.chiave_doppione) origini_righe.try_emplace(*riga.chiave_doppione, riga.origine);
        // New ids continue from the highest in use, not from the row count: rows 0, 3 and 7 are
        // followed by 8, whereas the count would give 3 again.
        id_massimo = std::max(id_massimo, riga.id);
    }
    std::vector<const ingresso::DocumentoIngresso*> tenuti;
    std::vector<ingresso::VoceNonTrattata> doppioni;
    for (const auto& documento : lavoro.documenti) {
        const auto riga = origini_righe.find(documento.chiave_doppione);
        if (riga == origini_righe.end()) {
            tenuti.push_back(&documento);
            continue;
        }
        // The origin of the matching row is copied into the entry, so it outlives the map's views.
        doppioni.push_back(ingresso::VoceNonTrattata{
            documento.origine, ingresso::MotivoNonTrattato::doppione, std::string(riga->second)});
        // Only a copy the job made goes; the user's own file is never touched.
        if (documento.percorso.parent_path() == lavoro.cartella_lavoro) {
            ::unlink(documento.percorso.c_str());
        }
    }
    // Only kept documents count towards the limit, while the error reports all those found. With
    // 195 rows and 10 documents, 5 duplicates leave exactly 200 and pass; 4 make 201, and the
    // error says 10 chosen, 205 in total. Copies unlinked above lay in the work folder, which the
    // caller removes on refusal anyway.
    const std::uint64_t righe = dati.righe.size();
    if (tenuti.size() + righe > MAX_RIGHE) {
        return error_troppi_documenti(lavoro.documenti.size(), lavoro.documenti.size() + righe);
    }
    for (const auto* documento : tenuti) {
        dati.righe.push_back(blocco::new_batch_row(*documento, ++id_massimo));
    }
    dati.non_trattati.insert(dati.non_trattati.end(), lavoro.non_trattati.begin(),
                             lavoro.non_trattati.end());
    dati.non_trattati.insert(dati.non_trattati.end(), std::make_move_iterator(doppioni.begin()),
                             std::make_move_iterator(doppioni.end()));
    dati.residui += lavoro.residui;
    // The folder is listed even when every document was a duplicate, so that a later replacement
    // of the batch removes it.
    dati.cartelle_lavoro.push_back(lavoro.cartella_lavoro);
    // A saved report does not cover the rows just added, so it is marked to be saved again; a
    // report in another state keeps it.
    if (dati.rapporto && dati.rapporto->stato == blocco::StatoRapporto::salvato) {
        dati.rapporto->stato = blocco::StatoRapporto::da_risalvare;
    }
    return std::nullopt;
}

}  // namespace

EsitoLavoro intake_into_batch(blocco::Blocco& blocco, state::AppState& stato,
                              ingresso::LavoroIngresso& lavoro, ModoIngresso modo) {
    std::optional<state::ErroreComando> errore;
    bool sostituito = false;
    {
        const std::lock_guard lock(blocco.mutex);
        auto& dati = blocco.dati;
        // The busy check shares the locked section with the change, so both see the same batch. An
        // addition to a batch without rows takes the replacement path, and its ids start from 0.
        if (dati.in_corso) {
            errore = blocco::batch_error_message(blocco::ErroreBlocco::occupato);
        } else if (dati.righe.empty() || modo != ModoIngresso::blocco_aggiunta) {
            errore = sostituisci(stato, dati, lavoro, modo);
            sostituito = !errore;
        } else {
            errore = aggiungi(dati, lavoro);
        }
    }
    // Deleting files waits until the mutex is free. It serves all refusals alike: a busy batch and
    // too many documents.
    if (errore) {
        ingresso::remove_path(lavoro.cartella_lavoro);
        return std::unexpected(std::move(*errore));
    }
    // A stop asked of the batch that was replaced is not one for the new batch.
    if (sostituito) blocco.richiesta_ferma.store(false, std::memory_order_release);
    // Both paths read the job as const, so the counts are still those of the walk.
    return EsitoIngresso{.esito = TipoEsito::blocco,
                         .documento = std::nullopt,
                         .blocco = blocco::build_batch_view(blocco),
                         .non_trattati = {},
                         .residui = lavoro.residui,
                         .documenti = lavoro.documenti.size(),
                         .byte_estratti = lavoro.byte_estratti};
}

}  // namespace velocarta::commands_ingresso
