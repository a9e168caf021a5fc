// The street on the line above a postcode line, found by position: a line with a word and a
// house number is the street; a short capitalised line without a number there is a street or
// place without number, doubtful unless the line above it is a name.
#include "indirizzi/pagina_indirizzi.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "indirizzi/contesto_indirizzo.hpp"
#include "indirizzi/forme_parola.hpp"
#include "indirizzi/parole_indirizzo.hpp"
#include "indirizzi/regole_indirizzo.hpp"
#include "indirizzi/righe_indirizzo.hpp"
#include "indirizzi/vie.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/normalizza.hpp"

namespace velocarta::indirizzi {

namespace {

constexpr std::size_t token_senza_civico_massimi = 4;

// First words of a place or street written without a street word: "Le Crêt", "Im Grund",
// "chez Muster", "Zone industrielle".
constexpr std::array<std::string_view, 14> INIZI_LUOGO{
    "le", "la", "au", "en", "im", "am", "ob", "chez", "zone", "les", "aux", "auf", "zum", "zur",
};

// The line above the street line is a person's name, or a name or address already found there.
bool nome_sopra(const PaginaIndirizzi& pagina, std::size_t k) {
    const auto& riga = pagina.righe[k];
    if (riga_con_nome(riga.parole)) return true;
    if (riga.parole.empty()) return false;
    const auto unione = testo::riquadro_riga(riga);
    const std::uint32_t numero = testo::pagina_riga(riga);
    return std::ranges::any_of(pagina.entita, [&](const testo::Entita& e) {
        const bool tipo =
            e.kind.valore == testo::Tipo::indirizzo || e.kind.valore == testo::Tipo::nome_persona;
        return tipo && e.page == numero && std::ranges::any_of(e.rects, [&](const auto& r) {
                   return testo::sovrapposti(r, unione);
               });
    });
}

bool via_senza_civico(Token token) {
    if (token.empty() || token.size() > token_senza_civico_massimi || ha_civico(token))
        return false;
    if (!inizia_maiuscola(testo::pulisci_bordi(token[0].testo))) return false;
    for (const auto& t : token) {
        // An e-mail address, a digit or a label colon (U+0030 to U+003A).
        if (t.testo.find('@') != std::string_view::npos) return false;
        if (std::ranges::any_of(t.testo, [](char c) { return c >= '0' && c <= ':'; })) return false;
        if (!parola_nome_via(t.testo)) return false;
    }
    return in_elenco(INIZI_LUOGO, testo::pulisci_bordi_stretto(token[0].testo)) ||
           parola_via_nel_tratto(token, 0, token.size());
}

// Where the street with its number starts: after a prefix closed by a comma that names no person
// ("Comune di Lugano, Piazza Riforma 1").
std::size_t inizio_via_sopra(Token token) {
    const auto prefisso = parole_escluse_indirizzo(token);
    if (!prefisso || *prefisso == 0) return 0;
    std::string testo_prefisso;
    for (std::size_t k = 0; k < std::min(*prefisso, token.size()); ++k) {
        if (k > 0) testo_prefisso.push_back(' ');
        testo_prefisso += token[k].testo;
    }
    return prefisso_impersonale(testo_prefisso) ? *prefisso : 0;
}

}  // namespace

void riga_sopra_npa(PaginaIndirizzi& pagina, const RigaIndirizzi& riga, double passo_righe) {
    const auto j = riga_sopra(pagina.righe, riga.indice, passo_righe);
    if (!j) return;
    const auto& sopra = pagina.righe[*j];
    const auto& token = pagina.token[*j];
    if (!pagina.ancore[*j].empty()) return;

    if (ha_civico(token)) {
        const std::size_t inizio = inizio_via_sopra(token);
        emetti(VIA_SOPRA_NPA, sopra.parole, token, inizio, token.size(), Dubbio::no, pagina.emessi);
        if (inizio == 0) return;
        // The locality of the postcode line repeated in the prefix: "Lugano, Via Motta 1".
        const auto localita = parole_dopo_npa(pagina.righe[riga.indice].testo);
        for (const auto w : parole_maiuscole(sopra.testo, inizio, localita))
            emetti(LOCALITA_RIPETUTA, sopra.parole, token, w, w + 1, Dubbio::no, pagina.emessi);
        return;
    }
    const auto k = pagina.geometria.colonna(*j, testo::Direzione::sopra);
    if (!k || !via_senza_civico(token)) return;
    const auto dubbio = nome_sopra(pagina, *k) ? Dubbio::no : Dubbio::si;
    emetti(VIA_SOPRA_NPA_SENZA_CIVICO, sopra.parole, token, 0, token.size(), dubbio, pagina.emessi);
}

}  // namespace velocarta::indirizzi
