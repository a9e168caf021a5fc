#pragma once
// The value of a name field once its label is known (Name: Meier Hans, Cognome e nome: ...):
// where it starts and ends on its line, whether it ends cleanly, which line lies right below a
// label, and whether figures stand under a line as under the header row of a table.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "nomi/candidati_nome.hpp"
#include "nomi/estensione_nome.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::nomi {

// The value from token `primo` (the first after the label) within tokens [0, n): rule
// dopo_etichetta for a capitalised value, dopo_etichetta_minuscolo for a lower-case one.
std::optional<CandidatoNome> particelle_nome(Parole parole, Token token, std::size_t n,
                                             std::size_t primo);
// The span [b, e) ends cleanly: the next token is set apart or a separator, the span does not
// end with an abbreviation, and no hyphen part is a form label.
bool valore_campo_chiuso(Parole parole, Token token, std::size_t b, std::size_t e);
// The nearest line of the same page from 0.6 to f line heights below line i that overlaps the
// extent [x0, x1]; the earlier line on equal distance.
std::optional<std::size_t> riga_sotto_entro(std::span<const testo::RigaTesto> righe, std::size_t i,
                                            double x0, double x1, double f);
// Figures stand under [c0, c1] below line c, and no form label under [d0, d1] below line b.
bool cifre_sotto_riga(std::span<const testo::RigaTesto> righe, std::size_t b, std::size_t c,
                      double d0, double d1, double c0, double c1);
// The value `candidato` on line `riga_valore` of a label without its colon (token j of line
// `riga_etichetta`) holds: it ends cleanly, both have a box, and no figures stand under it as
// under the header row of a table.
bool valore_dopo_etichetta_nuda(std::span<const testo::RigaTesto> righe, std::size_t riga_etichetta,
                                Token token_etichetta, std::size_t j, std::size_t riga_valore,
                                Token token_valore, const CandidatoNome& candidato);
// The edge-trimmed, folded token is in ETICHETTE_MODULO.
bool parola_etichetta_modulo(std::string_view token);
// The edge-trimmed, folded token is "nom", "nome" or "name".
bool parola_nome_nuda(std::string_view token);

}  // namespace velocarta::nomi
