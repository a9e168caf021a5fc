/*
 * Cleans the names shown for rows and for items not taken in. The terms of all rows are gathered
 * into one list, turned into patterns, and each name is then split at its archive and folder
 * separators, cleaned piece by piece and joined again.
 */
#include "blocco/nomi_visualizzati.hpp"

#include <algorithm>

#include "blocco/nome_uscita.hpp"
#include "blocco/nomi_file.hpp"
#include "blocco/pulizia_nome_file.hpp"
#include "review/kind_boxes.hpp"

namespace velocarta::blocco {
namespace {

// The escape is U+203A, three bytes in UTF-8; dividi searches bytes and skips the separator's full
// length, blanks included.
constexpr std::string_view SEPARATORE_ARCHIVIO = " \u203a ";
constexpr std::string_view SEPARATORE_CARTELLA = "/";

// The pieces of `testo` between the separators; as many pieces as separators plus one.
std::vector<std::string_view> dividi(std::string_view testo, std::string_view separatore) {
    // The pieces are views into the caller's text, which must outlive them. Empty pieces are kept,
    // so "a//b" gives "a", "" and "b" and joins back with both slashes.
    std::vector<std::string_view> pezzi;
    for (;;) {
        const auto posizione = testo.find(separatore);
        if (posizione == std::string_view::npos) break;
        pezzi.push_back(testo.substr(0, posizione));
        testo.remove_prefix(posizione + separatore.size());
    }
    pezzi.push_back(testo);
    return pezzi;
}

struct ComponentePulita {
    std::string testo;
    bool only_data = false;
};

ComponentePulita pulisci_componente(std::string_view componente, const ModelliTermini& modelli,
                                    std::uint8_t lingua) {
    const auto diviso = split_extension(componente);
    auto pulito = anonymise_file_name(diviso.stem, modelli, lingua);
    // The extension is put back uncleaned. A tail such as ".2024" is no extension for
    // split_extension, so it stays in the stem and is cleaned with it.
    return {std::move(pulito.nome) + diviso.estensione, pulito.only_data};
}

}  // namespace

PuliziaNomi pulizia_nomi(const std::optional<state::Selezione>& congelata) {
    const bool spenta =
        congelata && congelata->caselle_disattivate.contains(std::string(review::CODICE_NOMI_FILE));
    return spenta ? PuliziaNomi::spenta : PuliziaNomi::attiva;
}

bool nome_di_ripiego(const RigaBlocco& riga) {
    if (riga.motivi.contains(MotivoRiga::rilevazione)) return true;
    // All four conditions must hold: a row with an error that still has a document id or pages
    // keeps its own name.
    return riga.errore && !riga.id_documento && riga.pagine == 0 && riga.stato == StatoRiga::errore;
}

std::vector<review::TermineNome> collect_name_terms(const std::vector<RigaBlocco>& righe) {
    std::vector<review::TermineNome> termini;
    for (const auto& riga : righe) {
        termini.insert(termini.end(), riga.termini_nome.begin(), riga.termini_nome.end());
    }
    // std::unique drops only neighbouring repeats, so the sort has to come first.
    std::sort(termini.begin(), termini.end());
    termini.erase(std::unique(termini.begin(), termini.end()), termini.end());
    return termini;
}

std::string clean_display_name(std::string_view nome, const ModelliTermini& modelli,
                               PuliziaNomi pulizia, NomeIntero intero, std::uint64_t numero,
                               std::uint8_t lingua) {
    // Tested before `generico`: with cleaning off, even a name that cannot be judged is returned
    // as it is.
    if (pulizia == PuliziaNomi::spenta) return std::string(nome);
    if (intero == NomeIntero::generico) return nome_generico(numero, lingua);
    std::string pulito;
    bool ultima_solo_dati = false;
    const auto parti = dividi(nome, SEPARATORE_ARCHIVIO);
    for (std::size_t p = 0; p < parti.size(); ++p) {
        if (p > 0) pulito += SEPARATORE_ARCHIVIO;
        const auto componenti = dividi(parti[p], SEPARATORE_CARTELLA);
        for (std::size_t c = 0; c < componenti.size(); ++c) {
            if (c > 0) pulito += SEPARATORE_CARTELLA;
            auto componente = pulisci_componente(componenti[c], modelli, lingua);
            pulito += componente.testo;
            // Overwritten at each component, so after the loops it speaks for the last one only.
            // "a.zip › b/c.pdf" gives "a.zip", "b" and "c.pdf", and the flag of "c.pdf" decides.
            ultima_solo_dati = componente.only_data;
        }
    }
    if (ultima_solo_dati) return nome_generico(numero, lingua);
    return pulito;
}

std::string clean_display_name(std::string_view nome,
                               const std::vector<review::TermineNome>& termini, PuliziaNomi pulizia,
                               NomeIntero intero, std::uint64_t numero, std::uint8_t lingua) {
    // The patterns are built for this one call and then dropped; for many names, build
    // ModelliTermini once and use the other overload.
    return clean_display_name(nome, ModelliTermini(termini), pulizia, intero, numero, lingua);
}

ingresso::VoceNonTrattata clean_unprocessed_item(const ingresso::VoceNonTrattata& voce,
                                                 const ModelliTermini& modelli, PuliziaNomi pulizia,
                                                 std::uint8_t lingua) {
    auto pulita = voce;
    // The number is 0 for every item, so several origins can come out as the same "Documento 000";
    // a cleaned origin does not identify its item.
    pulita.origine =
        clean_display_name(voce.origine, modelli, pulizia, NomeIntero::per_parti, 0, lingua);
    if (voce.motivo == ingresso::MotivoNonTrattato::doppione && voce.dettaglio) {
        pulita.dettaglio =
            clean_display_name(*voce.dettaglio, modelli, pulizia, NomeIntero::per_parti, 0, lingua);
    }
    return pulita;
}

}  // namespace velocarta::blocco
