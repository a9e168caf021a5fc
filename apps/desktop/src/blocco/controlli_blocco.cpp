/*
 * Keeps row states in line with the saved selection and the open documents, and frees the batch
 * after a failed job. Rows change only under the batch mutex, and both checks leave them alone
 * while in_corso is set. The comparison with the documents collects ready rows, computes
 * fingerprints with the batch mutex free, then locks again to apply the result.
 */
#include "blocco/controlli_blocco.hpp"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "blocco/azzeramento.hpp"
#include "blocco/impronte.hpp"

namespace velocarta::blocco {
namespace {

// What the comparison needs from one ready row, copied so that the batch mutex can be released.
struct RigaDaControllare {
    testo::Uuid documento;
    std::uint32_t riga = 0;
    std::string impronta;
};

// A row by its id and the document it was checked against: a batch replaced meanwhile may
// number its rows alike.
using RigaDocumento = std::pair<std::uint32_t, testo::Uuid>;

bool contiene(const std::vector<RigaDocumento>& elenco, const RigaBlocco& riga) {
    return riga.id_documento &&
           std::find(elenco.begin(), elenco.end(), RigaDocumento{riga.id, *riga.id_documento}) !=
               elenco.end();
}

}  // namespace

state::ErroreComando job_failure_error(std::string_view category, state::CodiceErrore code,
                                       std::string messaggio) {
    return state::ErroreComando{std::move(messaggio), category, code, {}};
}

void recover_batch_after_failure(Blocco& blocco) {
    const std::lock_guard lock(blocco.mutex);
    blocco.dati.in_corso = false;
    for (auto& riga : blocco.dati.righe) {
        // Only the two in-progress states change. An export that broke off with rows esportato,
        // in_esportazione and pronto leaves them esportato, errore and pronto.
        if (riga.stato == StatoRiga::in_preparazione) {
            riga.stato = StatoRiga::non_elaborato;
        } else if (riga.stato == StatoRiga::in_esportazione) {
            riga.stato = StatoRiga::errore;
            riga.errore = state::CodiceErrore("export_io");
        }
    }
}

std::expected<void, ErroreBlocco> check_frozen_selection(Blocco& blocco, state::AppState& stato,
                                                         const state::Selezione& salvata) {
    const std::lock_guard lock(blocco.mutex);
    auto& dati = blocco.dati;
    // Checked before the comparison, so that the reset below cannot take rows away from a running
    // job.
    if (dati.in_corso) return std::unexpected(ErroreBlocco::occupato);
    if (!dati.selezione_congelata) return {};
    if (selezione_diversa(*dati.selezione_congelata, salvata)) {
        reset_for_new_selection(stato, dati);
        return std::unexpected(ErroreBlocco::selezione_cambiata);
    }
    return {};
}

void recheck_ready_rows(Blocco& blocco, state::AppState& stato) {
    std::vector<RigaDaControllare> da_controllare;
    {
        const std::lock_guard lock(blocco.mutex);
        if (blocco.dati.in_corso) return;
        for (const auto& riga : blocco.dati.righe) {
            // A row lacking a document or a stored fingerprint has nothing to compare and is
            // passed over.
            if (riga.stato == StatoRiga::pronto && riga.id_documento && riga.impronta_revisione) {
                da_controllare.push_back({*riga.id_documento, riga.id, *riga.impronta_revisione});
            }
        }
    }

    std::vector<RigaDocumento> cambiate;
    std::vector<RigaDocumento> sparite;
    for (const auto& voce : da_controllare) {
        std::optional<std::string> impronta;
        {
            // Locked anew for each row, so the sessions are held for one fingerprint at a time.
            auto sezione = state::lock_sessions_foreground(stato);
            if (const auto* sessione = sezione.data().find(voce.documento)) {
                impronta = review_fingerprint(*sessione);
            }
        }
        // No fingerprint means that the document has no session any more, which is kept apart from
        // a changed review.
        if (!impronta) {
            sparite.emplace_back(voce.riga, voce.documento);
        } else if (*impronta != voce.impronta) {
            cambiate.emplace_back(voce.riga, voce.documento);
        }
    }
    if (cambiate.empty() && sparite.empty()) return;

    const std::lock_guard lock(blocco.mutex);
    for (auto& riga : blocco.dati.righe) {
        // A job may have taken the row meanwhile; only rows still ready change.
        if (riga.stato != StatoRiga::pronto) continue;
        // The match needs both id and document: if row 3 now holds another document than the one
        // compared, it is in neither list and stays ready.
        if (contiene(cambiate, riga)) {
            riga.stato = StatoRiga::fermo;
            riga.motivi.insert(MotivoRiga::modificato);
        } else if (contiene(sparite, riga)) {
            reset_row(riga);
        }
    }
}

}  // namespace velocarta::blocco
