/*
 * Runs the rule-based name passes over a page's lines and appends what they find to the entity
 * list. Lines are first classified, because the rules for a single line depend on whether it
 * belongs to a publication list and whether its page is a doctrine page. Each line then yields
 * candidates from titoli_nome and from name-field labels, which emetti_candidati receives
 * together. The passes share entita and noti, so their order affects the result. Lines, tokens and
 * capital flags are parallel: index i means the same line in each.
 */
#include "nomi/rileva_nomi_testo.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "nomi/elenchi_autori.hpp"
#include "nomi/emissione_nomi.hpp"
#include "nomi/etichette_campo.hpp"
#include "nomi/etichette_riga.hpp"
#include "nomi/nomi_due_righe.hpp"
#include "nomi/parole_nome.hpp"
#include "nomi/titoli_nome.hpp"
#include "nomi/valori_campo.hpp"
#include "nomi/vocabolari_nome.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::nomi {

namespace {

// Compared with the lower-cased token after only , and ; are removed, so the full stops here are
// needed: "Vol.," is found as "vol.".
constexpr std::array<std::string_view, 8> MARCATORI_PUBBLICAZIONE{
    "s.", "in:", "pp.", "ed.", "éd.", "vol.", "hrsg.", "[hrsg.]",
};
// Compared through nucleo_minuscolo, which cuts the ends but not the inside, hence "a.a.o" with
// inner stops and none at its end. Entries must be lower case.
constexpr std::array<std::string_view, 11> MARCATORI_DOTTRINA{
    "bge", "dtf", "vgl", "cfr", "bsk", "bger", "komm", "dike", "a.a.o", "consid", "kommentar",
};
// A single author entry makes a publication list only on a page with more such lines.
constexpr std::size_t righe_elenco_minime = 3;
// Counts marker words on the page, not lines, so one line with four of them is enough.
constexpr std::size_t marcatori_dottrina_minimi = 4;

struct ClassificazioneRiga {
    std::size_t voci = 0;
    std::size_t voci_separate = 0;  // kept only with publication evidence
    bool inizia_con_iniziale = false;
};

enum class Bordo : bool { inizio, fine };

bool virgola_o_punto_e_virgola(std::string_view t, Bordo bordo) {
    return bordo == Bordo::fine ? (t.ends_with(',') || t.ends_with(';'))
                                : (t.starts_with(',') || t.starts_with(';'));
}

// Counts the surname-with-initials entries of one line and those set off by a comma or semicolon.
// The separated ones count only with proof of a publication: a year, a marker word, or a second
// author.
ClassificazioneRiga classifica(Parole parole, Token token) {
    ClassificazioneRiga c;
    const auto voci = cognome_con_iniziali(parole, token);
    c.voci = voci.size();
    c.inizia_con_iniziale = !token.empty() && iniziale_o_abbreviazione(token[0].testo);
    std::size_t separate = 0;
    bool prova = false;
    for (const auto& [inizio, fine] : voci) {
        // The separator may cling to the entry's last token or open the next one. The range
        // [inizio, fine) is half open, so token[fine] is the first token after the entry and may
        // not exist.
        if (virgola_o_punto_e_virgola(token[fine - 1].testo, Bordo::fine) ||
            (fine < token.size() && virgola_o_punto_e_virgola(token[fine].testo, Bordo::inizio)))
            ++separate;
        // A year after the entry: Meier G. 2019, Keller P., 2020
        if (fine < token.size() && (anno_quattro_cifre(token[fine].testo) ||
                                    (token[fine].testo == "," && fine + 1 < token.size() &&
                                     anno_quattro_cifre(token[fine + 1].testo))))
            prova = true;
    }
    for (std::size_t k = 0; k < token.size() && !prova; ++k) {
        const auto t = testo::senza_finali(token[k].testo, U",;");
        prova = in_elenco(MARCATORI_PUBBLICAZIONE, testo::minuscolo(t));
    }
    // An entry that starts with another word than the first is a second author. "Meier G., Keller
    // P." is proof; the same surname repeated is not.
    for (std::size_t a = 1; a < voci.size() && !prova; ++a)
        prova = token[voci[a].first].testo != token[voci[0].first].testo;
    c.voci_separate = prova ? separate : 0;
    return c;
}

struct Classificazione {
    std::vector<ListaPubblicazioni> liste;
    std::set<std::uint32_t> pagine_dottrina;
};

// Works in two passes, since a line's verdict may depend on lines further down its page: the first
// fills the counts per page, the second decides. The result holds one entry in liste for each
// line, in line order.
Classificazione classifica_righe(std::span<const testo::RigaTesto> righe, TokenRighe token) {
    std::vector<ClassificazioneRiga> classi;
    classi.reserve(righe.size());
    std::map<std::uint32_t, std::size_t> righe_separate;
    std::map<std::uint32_t, std::size_t> marcatori;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        classi.push_back(classifica(righe[i].parole, token[i]));
        const auto pagina = testo::pagina_riga(righe[i]);
        if (classi.back().voci_separate != 0) ++righe_separate[pagina];
        for (const auto& t : token[i]) {
            if (in_elenco(MARCATORI_DOTTRINA, nucleo_minuscolo(t.testo))) ++marcatori[pagina];
        }
    }
    Classificazione risultato;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const auto& c = classi[i];
        const auto it = righe_separate.find(testo::pagina_riga(righe[i]));
        const std::size_t separate_pagina = it == righe_separate.end() ? 0 : it->second;
        // A line with its own separated entries is a list at once. One with a plain entry, such as
        // "Meier G." without a comma, needs three separated lines on its page and must not begin
        // with an initial.
        const bool lista = c.voci_separate != 0 || (c.voci >= 1 && !c.inizia_con_iniziale &&
                                                    separate_pagina >= righe_elenco_minime);
        risultato.liste.push_back(lista ? ListaPubblicazioni::si : ListaPubblicazioni::no);
    }
    for (const auto& [pagina, n] : marcatori) {
        if (n >= marcatori_dottrina_minimi) risultato.pagine_dottrina.insert(pagina);
    }
    return risultato;
}

// Values after the name-field labels inside the line.
void valori_di_etichette(std::span<const testo::RigaTesto> righe, std::size_t i, Token token,
                         std::vector<CandidatoNome>& candidati) {
    const auto& parole = righe[i].parole;
    const std::size_t n = token.size();
    const TokenDistanti distanti(parole, token);
    for (std::size_t j = 0; j < n; ++j) {
        // A label with its colon is settled here, whether or not a value was found, and does not
        // go on to the stricter test for bare labels.
        if (etichetta_nome_con_due_punti(token, j)) {
            if (auto c = particelle_nome(parole, token, n, j + 1)) candidati.push_back(*c);
            continue;
        }
        // A label without its colon takes a value only when the value stands apart from it.
        if (j + 1 >= n || !distanti(j, j + 1) ||
            !etichetta_nome_senza_due_punti(righe[i], token, j) ||
            (nome_isolato(token, j) && !altre_etichette_vicine(righe, i, token, j)))
            continue;
        const auto c = particelle_nome(parole, token, n, j + 1);
        // Label and candidate stand in the same line here, so i and token are passed twice.
        if (c && valore_dopo_etichetta_nuda(righe, i, token, j, i, token, *c))
            candidati.push_back(*c);
    }
}

}  // namespace

void rileva_nomi_testo(std::span<const testo::RigaTesto> righe,
                       std::vector<testo::Entita>& entita) {
    // The temporary tokens live until the inner call returns.
    rileva_nomi_testo(righe, testo::token_righe(righe), entita);
}

// token[i] must hold the tokens of righe[i]; the loops index both without checking their sizes.
void rileva_nomi_testo(std::span<const testo::RigaTesto> righe, testo::TokenRighe token,
                       std::vector<testo::Entita>& entita) {
    if (righe.empty()) return;
    // The line rules and the joined lines ask the same tokens whether they are name words.
    const auto maiuscole = maiuscole_righe(token);
    // Built from the entities present before the first pass, then handed on to each later one
    // together with entita.
    NomiNoti noti(entita);
    nomi_due_righe(righe, token, maiuscole, entita, noti);
    const auto classi = classifica_righe(righe, token);
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const auto& t = token[i];
        // Must come before the next test, and before classi.liste[i] is used, so that lines
        // without tokens are left alone.
        if (t.empty()) continue;
        // A line of one word is read only when it is a first name.
        if (t.size() == 1 && !parola_in_elenco(t[0].testo)) continue;
        const auto dottrina = classi.pagine_dottrina.contains(testo::pagina_riga(righe[i]))
                                  ? NotaDottrina::si
                                  : NotaDottrina::no;
        auto candidati = titoli_nome(righe[i].parole, t, maiuscole[i], classi.liste[i], dottrina);
        valori_di_etichette(righe, i, t, candidati);
        // Emits line by line, so the names of one line are in entita before the next is read.
        emetti_candidati(righe[i].parole, t, candidati, entita, noti);
    }
    // The label passes come last and read the whole page again, with the names from the line rules
    // already in entita.
    etichette_ruolo(righe, token, entita, noti);
    etichette_fine_riga(righe, token, entita, noti);
}

}  // namespace velocarta::nomi
