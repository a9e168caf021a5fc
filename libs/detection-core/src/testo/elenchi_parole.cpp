/*
 * Turns the embedded word texts into the sets and the one list that the detectors look words up
 * in. Three builders read a text, either word by word or line by line, and keep its entries as
 * written or folded to lower case without accents. Each accessor builds its structure at the first
 * call and then hands out the same constant object by reference. Some are derived from others, so
 * a change to one source text can reach several of them: the titles and professions, for example,
 * also feed titoli_cariche_senza_accenti.
 */
#include "testo/elenchi_parole.hpp"

#include "testo/nomi_battesimo_testo.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/testi_elenchi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::testo {

namespace {

// The source size is an upper bound, since two words that differ only in accents or case fold to
// one entry.
InsiemePiegato piegato_da(const InsiemeGrezzo& sorgente) {
    InsiemePiegato piegato;
    piegato.reserve(sorgente.size());
    for (const auto parola : sorgente) piegato.insert(minuscolo_senza_accenti(parola));
    return piegato;
}

}  // namespace

InsiemeGrezzo insieme_grezzo(std::string_view testo) {
    InsiemeGrezzo insieme;
    for (const auto parola : dividi_parole(testo)) insieme.insert(parola);
    return insieme;
}

// A word looked up in a folded set must be folded with minuscolo_senza_accenti first, or its
// accents and capitals will keep it from matching.
InsiemePiegato insieme_piegato(std::string_view testo) {
    InsiemePiegato insieme;
    for (const auto parola : dividi_parole(testo)) insieme.insert(minuscolo_senza_accenti(parola));
    return insieme;
}

// One entry a line, so an entry may hold spaces inside. Blank lines and those starting with '#'
// after trimming are skipped: "anna", "# note" and an empty line give one entry.
InsiemeGrezzo insieme_righe(std::string_view testo) {
    InsiemeGrezzo insieme;
    while (!testo.empty()) {
        const std::size_t a_capo = testo.find('\n');
        std::string_view riga = testo.substr(0, a_capo);
        // The last line may have no line break; npos + 1 would wrap to 0 and read the same text
        // again without end.
        testo = a_capo == std::string_view::npos ? std::string_view() : testo.substr(a_capo + 1);
        if (riga.ends_with('\r')) riga.remove_suffix(1);
        riga = senza_spazi(riga);
        if (riga.empty() || riga.starts_with('#')) continue;
        insieme.insert(riga);
    }
    return insieme;
}

// Function-local statics: the first caller builds, concurrent first callers wait for it, and
// later callers read without taking a lock. A derived structure asks for its sources first.

const InsiemeGrezzo& particelle_nome() {
    static const InsiemeGrezzo insieme = insieme_grezzo(testi_elenchi::testo_particelle_nome);
    return insieme;
}

const InsiemePiegato& etichette_nome() {
    static const InsiemePiegato insieme = insieme_piegato(testi_elenchi::testo_etichette_nome);
    return insieme;
}

// Read by lines, unlike the other lists, so the text may carry '#' notes and names of several
// words.
const InsiemeGrezzo& nomi_battesimo() {
    static const InsiemeGrezzo insieme = insieme_righe(testo_nomi_battesimo);
    return insieme;
}

const InsiemeGrezzo& titoli() {
    static const InsiemeGrezzo insieme = insieme_grezzo(testi_elenchi::testo_titoli);
    return insieme;
}

const InsiemeGrezzo& professioni() {
    static const InsiemeGrezzo insieme = insieme_grezzo(testi_elenchi::testo_professioni);
    return insieme;
}

const InsiemeGrezzo& parole_funzione_de() {
    static const InsiemeGrezzo insieme = insieme_grezzo(testi_elenchi::testo_parole_funzione_de);
    return insieme;
}

const InsiemePiegato& parole_funzione_de_senza_accenti() {
    static const InsiemePiegato insieme = piegato_da(parole_funzione_de());
    return insieme;
}

const std::vector<std::string>& professioni_lunghe() {
    static const std::vector<std::string> lista = [] {
        std::vector<std::string> lunghe;
        for (const auto parola : professioni()) {
            auto piegata = minuscolo_senza_accenti(parola);
            // Measured in characters after folding, so nine is the shortest length kept.
            if (conta_caratteri(piegata) > 8) lunghe.push_back(std::move(piegata));
        }
        return lunghe;
    }();
    return lista;
}

const InsiemePiegato& cariche_pubbliche() {
    static const InsiemePiegato insieme = insieme_piegato(testi_elenchi::testo_cariche_pubbliche);
    return insieme;
}

// Titles, professions and public offices in one folded set; a word found in several of them is
// there once.
const InsiemePiegato& titoli_cariche_senza_accenti() {
    static const InsiemePiegato insieme = [] {
        const auto& sorgente_titoli = titoli();
        const auto& sorgente_professioni = professioni();
        const auto& sorgente_cariche = cariche_pubbliche();
        InsiemePiegato unione;
        unione.reserve(sorgente_titoli.size() + sorgente_professioni.size() +
                       sorgente_cariche.size());
        for (const auto parola : sorgente_titoli) unione.insert(minuscolo_senza_accenti(parola));
        for (const auto parola : sorgente_professioni)
            unione.insert(minuscolo_senza_accenti(parola));
        // These entries were folded when their own set was built, so they go in as they are.
        for (const auto& parola : sorgente_cariche) unione.insert(parola);
        return unione;
    }();
    return insieme;
}

const InsiemePiegato& nomi_battesimo_senza_accenti() {
    static const InsiemePiegato insieme = piegato_da(nomi_battesimo());
    return insieme;
}

// Holds every name label besides the form labels, so a match here does not tell the two apart;
// etichette_nome does.
const InsiemePiegato& etichette_modulo() {
    static const InsiemePiegato insieme = [] {
        const auto& nome = etichette_nome();
        InsiemePiegato unione = insieme_piegato(testi_elenchi::testo_etichette_modulo);
        for (const auto& parola : nome) unione.insert(parola);
        return unione;
    }();
    return insieme;
}

const InsiemeGrezzo& ruoli_parte() {
    static const InsiemeGrezzo insieme = insieme_grezzo(testi_elenchi::testo_ruoli_parte);
    return insieme;
}

const InsiemeGrezzo& autorita() {
    static const InsiemeGrezzo insieme = insieme_grezzo(testi_elenchi::testo_autorita);
    return insieme;
}

}  // namespace velocarta::testo
