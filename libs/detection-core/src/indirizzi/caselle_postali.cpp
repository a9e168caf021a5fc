// P.O. boxes: a box word with its number, taken only inside or beside an address block (the
// box's line or a neighbouring line carries a postcode), where it identifies its holder.
#include "indirizzi/pagina_indirizzi.hpp"

#include <algorithm>
#include <vector>

#include "indirizzi/contesto_indirizzo.hpp"
#include "indirizzi/forme_parola.hpp"
#include "indirizzi/regole_indirizzo.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::indirizzi {

namespace {

constexpr std::size_t cifre_casella_massime = 6;

bool numero_casella(std::string_view token) {
    const auto w = testo::pulisci_bordi(token);
    return !w.empty() && w.size() <= cifre_casella_massime &&
           std::ranges::all_of(w, [](char c) { return c >= '0' && c <= '9'; });
}

// The line or one of its neighbours (below, above, beside, to the left) holds a postcode anchor.
bool blocco_indirizzo(const PaginaIndirizzi& pagina, const RigaIndirizzi& riga) {
    if (!riga.ancore.empty()) return true;
    const auto& geometria = pagina.geometria;
    const std::optional<std::size_t> vicine[] = {
        geometria.colonna(riga.indice, testo::Direzione::sotto),
        geometria.colonna(riga.indice, testo::Direzione::sopra),
        geometria.stessa_altezza(riga.indice),
        geometria.a_sinistra(riga.indice),
    };
    for (const auto& vicina : vicine) {
        if (vicina && !pagina.ancore[*vicina].empty()) return true;
    }
    return false;
}

}  // namespace

void caselle_postali(PaginaIndirizzi& pagina, const RigaIndirizzi& riga) {
    const Token token = riga.token;
    std::vector<std::pair<std::size_t, std::size_t>> caselle;
    for (std::size_t t = 0; t < token.size();) {
        const std::string forma = testo::pulisci_bordi_stretto(token[t].testo);
        std::size_t numero = 0;
        bool sigla = false;
        if (forma == "postfach") {
            numero = t + 1;
        } else if ((forma == "casella" || forma == "case") && t + 1 < token.size() &&
                   testo::pulisci_bordi_stretto(token[t + 1].testo) == "postale") {
            numero = t + 2;
        } else if ((forma == "cp" || forma == "c.p.") &&
                   testo::maiuscolo(testo::pulisci_bordi(token[t].testo)) ==
                       testo::pulisci_bordi(token[t].testo)) {
            // Only in capitals: a lower-case "cp" is anything but a box.
            numero = t + 1;
            sigla = true;
        } else {
            ++t;
            continue;
        }
        if (numero < token.size() && numero_casella(token[numero].testo)) {
            caselle.emplace_back(t, numero + 1);
            t = numero + 1;
            continue;
        }
        // The box words alone, unless they end in a colon: a label whose value stands elsewhere.
        if (!sigla && !token[numero - 1].testo.ends_with(':')) caselle.emplace_back(t, numero);
        t = numero;
    }
    if (caselle.empty() || !blocco_indirizzo(pagina, riga)) return;
    for (const auto& [inizio, fine] : caselle)
        emetti(CASELLA_POSTALE, riga.parole, token, inizio, fine, Dubbio::no, pagina.emessi);
}

}  // namespace velocarta::indirizzi
