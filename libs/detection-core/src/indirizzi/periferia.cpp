// The rules that need no postcode, run on every line of the walk, and the repeated localities
// after it.
#include "indirizzi/pagina_indirizzi.hpp"

namespace velocarta::indirizzi {

void localita_dopo_domicilio(PaginaIndirizzi&, const RigaIndirizzi&) {}
void vie_lessico(PaginaIndirizzi&, const RigaIndirizzi&) {}
void vie_ancorate(PaginaIndirizzi&, const RigaIndirizzi&) {}
void caselle_postali(PaginaIndirizzi&, const RigaIndirizzi&) {}
void localita_ripetute(PaginaIndirizzi&) {}

}  // namespace velocarta::indirizzi
