/*
 * Compares selections and undoes preparation results. For a whole batch, each row not yet exported
 * has its session removed before the reset erases the id that names it; what the batch holds in
 * common is cleared last.
 */
#include "blocco/azzeramento.hpp"

#include <algorithm>

namespace velocarta::blocco {

// The size test must come first, since std::equal reads as many elements of `b` as `a` has. Sets
// iterate in sorted order, so insertion order does not matter.
bool same_code_set(const std::set<std::string>& a, const std::set<std::string>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool selezione_diversa(const state::Selezione& congelata, const state::Selezione& altra) {
    return congelata.privacy_massima != altra.privacy_massima ||
           !same_code_set(congelata.caselle_disattivate, altra.caselle_disattivate);
}

// Intake data such as `percorso` and export results such as `uscita` and `verifica` stay as they
// were.
void reset_row(RigaBlocco& riga) {
    riga.stato = StatoRiga::in_attesa;
    riga.motivi.clear();
    riga.errore.reset();
    riga.id_documento.reset();
    riga.impronta_file.reset();
    riga.impronta_revisione.reset();
    riga.termini_nome.clear();
    riga.firmato = false;
    riga.nome_cambiato = false;
    riga.pagine = 0;
}

void reset_for_new_selection(state::AppState& stato, DatiBlocco& dati) {
    for (auto& riga : dati.righe) {
        if (riga.stato == StatoRiga::esportato || riga.stato == StatoRiga::esportato_a_mano)
            continue;
        if (riga.id_documento) state::remove_document_session(stato, *riga.id_documento);
        reset_row(riga);
    }
    dati.selezione_congelata.reset();
    dati.sottocartella.reset();
    dati.export_fermato.reset();
    dati.rapporto.reset();
}

}  // namespace velocarta::blocco
