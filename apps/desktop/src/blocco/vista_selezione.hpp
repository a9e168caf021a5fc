#pragma once
// The selection view: the batch view, the saved selection as the file holds it now, and the
// boxes the batch screen offers. `blocco_salva_selezione` and `blocco_stato` answer with it.
#include <nlohmann/json.hpp>

#include "blocco/blocco.hpp"
#include "blocco/vista_blocco.hpp"
#include "state/selezione.hpp"

namespace velocarta::blocco {

struct VistaSelezione {
    VistaBlocco blocco;
    state::Selezione selezione;  // with its `avviso`
};

// Reads the saved selection again and builds the batch view (which takes the batch mutex: the
// caller must not hold it).
VistaSelezione build_selection_view(Blocco& blocco);

// {blocco, selezione, caselle: [{codice, etichetta}, ...]}.
nlohmann::ordered_json serialize_selection_view(const VistaSelezione& vista);

}  // namespace velocarta::blocco
