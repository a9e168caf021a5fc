// Streets without a street word (a square, a hamlet, a farm name) taken when they are anchored:
// followed in the same cell by a postcode of the line, or preceded by a strong domicile trigger.
#include "indirizzi/pagina_indirizzi.hpp"

#include <array>
#include <string>
#include <vector>

#include "indirizzi/contesto_indirizzo.hpp"
#include "indirizzi/forme_parola.hpp"
#include "indirizzi/parole_indirizzo.hpp"
#include "indirizzi/regole_indirizzo.hpp"
#include "indirizzi/righe_indirizzo.hpp"
#include "testo/normalizza.hpp"

namespace velocarta::indirizzi {

namespace {

constexpr std::size_t parole_nome_massime = 4;

constexpr std::array<std::string_view, 28> PARTICELLE_NOME{
    "de",  "du",  "la",  "le",  "au",    "en",    "di",    "da",    "al",  "an",
    "am",  "im",  "in",  "des", "les",   "aux",   "sur",   "del",   "dei", "sul",
    "zum", "zur", "auf", "bei", "della", "dello", "degli", "delle",
};
constexpr std::array<std::string_view, 6> INNESCHI_FORTI{
    "wohnhaft", "baugesuch", "domicilié", "domiciliée", "domiciliato", "domiciliata",
};

// A place preposition between the number and the postcode, or between the trigger and the name.
bool connettore(std::string_view token) {
    return in_elenco(PREPOSIZIONI_LUOGO, testo::pulisci_bordi_stretto(token));
}

bool innesco_forte(std::string_view token) {
    return in_elenco(INNESCHI_FORTI, testo::pulisci_bordi_stretto(token));
}

}  // namespace

void vie_ancorate(PaginaIndirizzi& pagina, const RigaIndirizzi& riga) {
    const Parole parole = riga.parole;
    const Token token = riga.token;
    if (token.size() < 2) return;
    const auto stessa_cella = [&](std::size_t a, std::size_t b) {
        return !salto_tra_token(parole, token, a, b);
    };
    std::vector<std::pair<std::size_t, std::size_t>> vie;
    for (std::size_t n = 1; n < token.size(); ++n) {
        if (!civico_senza_parentesi(token[n].testo)) continue;
        // The name reaches back at most four tokens, each in the cell of the next.
        std::size_t inizio = n;
        while (inizio > 0 && n - inizio < parole_nome_massime) {
            const std::size_t k = inizio - 1;
            const auto t = token[k].testo;
            if (finisce_con_virgola(t) || t.ends_with(':') || !stessa_cella(k, k + 1)) break;
            if (testo::numero_civico(t) || !parola_piena(t) || ha_parentesi(t)) break;
            if (!inizia_maiuscola(testo::pulisci_bordi(t)) &&
                !in_elenco(PARTICELLE_NOME, testo::pulisci_bordi_stretto(t)))
                break;
            inizio = k;
        }
        // The name starts at its first capitalised word.
        while (inizio < n && !inizia_maiuscola(testo::pulisci_bordi(token[inizio].testo))) ++inizio;
        if (inizio == n) continue;
        const std::size_t fine = lettera_dopo_civico(parole, token, n) ? n + 2 : n + 1;

        // The postcode right after the number, or after a connector ("5 in 8001"), in its cell.
        std::size_t npa = fine;
        if (npa + 1 < token.size() && connettore(token[npa].testo) && stessa_cella(npa, npa + 1))
            ++npa;
        bool ancorata =
            npa < token.size() && stessa_cella(fine - 1, fine) &&
            (riga.ancora_su(npa) || (npa + 1 == token.size() && riga.localita_fine_riga));
        if (!ancorata && inizio > 0) {
            const auto prima = token[inizio - 1].testo;
            ancorata = innesco_forte(prima) ||
                       (inizio > 1 && connettore(prima) && innesco_forte(token[inizio - 2].testo));
        }
        if (ancorata) vie.emplace_back(inizio, fine);
    }
    for (const auto& [inizio, fine] : vie)
        emetti(VIA_ANCORATA, parole, token, inizio, fine, Dubbio::no, pagina.emessi);
}

}  // namespace velocarta::indirizzi
