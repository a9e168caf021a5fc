/*
 * Turns the state of a batch into a semicolon-separated report in two steps. batch_report_rows
 * copies the rows and the files left out into plain report data, cleaning display names on the
 * way; batch_report_text then lays that data out as lines and cleans nothing more. The first step
 * takes no lock, although the preparation changes the same rows under the batch mutex. The
 * language picks the column headings and the placeholders in names, while the outcome words stay
 * the same in every language.
 */
#include "blocco/rapporto_blocco.hpp"

#include <numeric>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "blocco/modelli_termini.hpp"
#include "blocco/nome_uscita.hpp"
#include "blocco/nomi_visualizzati.hpp"

namespace velocarta::blocco {
namespace {

// The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding; without it
// accented names may show garbled.
constexpr std::string_view BOM = "\xEF\xBB\xBF";
constexpr std::string_view FINE_RIGA = "\r\n";

// By language index: it, de, fr, en.
constexpr std::array<std::array<std::string_view, COLONNE_RAPPORTO>, 4> INTESTAZIONI{{
    {"documento", "file_prodotto", "esito", "motivi", "tipo", "oscuramenti", "pagine", "verifica",
     "selezione", "note"},
    {"dokument", "ausgabedatei", "ergebnis", "gruende", "typ", "schwaerzungen", "seiten",
     "pruefung", "auswahl", "hinweise"},
    {"document", "fichier_produit", "resultat", "motifs", "type", "caviardages", "pages",
     "verification", "selection", "notes"},
    {"document", "output_file", "result", "reasons", "type", "redactions", "pages", "verification",
     "selection", "notes"},
}};

bool esportata(StatoRiga stato) {
    return stato == StatoRiga::esportato || stato == StatoRiga::esportato_a_mano;
}

// A first character that makes a spreadsheet read the cell as a formula.
bool apre_formula(char c) {
    return c == '+' || c == '-' || c == '=' || c == '@' || c == '\t' || c == '\r';
}

// The bar keeps a list inside one cell: a semicolon would force the cell into quotes. An empty
// list gives an empty cell.
std::string unisci(const std::vector<std::string_view>& parti) {
    return fmt::format("{}", fmt::join(parti, "|"));
}

// Column 6 of a main line: the painted count of an exported row, else for a row with a file
// the sum of its kinds (none outside the exported states, so "0"), else nothing.
std::string conteggio_principale(const RigaRapporto& riga) {
    if (riga.oscuramenti) return std::to_string(*riga.oscuramenti);
    if (!riga.file_prodotto) return {};
    // The type of the start value is the type of the running sum, so a plain 0 would add up in
    // int. Kinds counted 3 and 2 give "5".
    const auto somma =
        std::accumulate(riga.tipi_esportati.begin(), riga.tipi_esportati.end(), std::uint64_t{0},
                        [](std::uint64_t s, const auto& tipo) { return s + tipo.second; });
    return std::to_string(somma);
}

}  // namespace

// Only a ready row and an exported one get words of their own here; a warning shows only for the
// latter. A row exported by hand falls to the default and keeps its state code.
std::string_view parola_esito(const RigaBlocco& riga) {
    switch (riga.stato) {
        case StatoRiga::pronto:
            return "pronto_non_esportato";
        case StatoRiga::esportato:
            return riga.con_avviso ? "esportato_con_avviso" : "esportato";
        default:
            return codice_stato_riga(riga.stato);
    }
}

DatiRapporto batch_report_rows(const DatiBlocco& dati, std::string_view lingua) {
    DatiRapporto rapporto;
    rapporto.selezione_congelata = dati.selezione_congelata;
    const auto pulizia = pulizia_nomi(dati.selezione_congelata);
    const auto indice = indice_lingua(lingua);
    // Every row's terms are among all rows' terms, so one set of patterns serves every name.
    const ModelliTermini modelli(collect_name_terms(dati.righe));
    rapporto.non_trattati.reserve(dati.non_trattati.size());
    for (const auto& voce : dati.non_trattati) {
        rapporto.non_trattati.push_back(clean_unprocessed_item(voce, modelli, pulizia, indice));
    }
    rapporto.righe.reserve(dati.righe.size());
    for (const auto& riga : dati.righe) {
        RigaRapporto voce;
        // The number passed for a generic name is the id plus one, so row 0 counts as 1, the same
        // number the preparation passes for the output name.
        voce.documento =
            clean_display_name(riga.origine, modelli, pulizia,
                               nome_di_ripiego(riga) ? NomeIntero::generico : NomeIntero::per_parti,
                               std::uint64_t{riga.id} + 1, indice);
        voce.file_prodotto = riga.uscita;
        voce.esito = parola_esito(riga);
        for (const auto motivo : riga.motivi) voce.motivi.push_back(codice_motivo_riga(motivo));
        // Outside the exported states both fields stay empty, which also suppresses the lines per
        // kind in the text.
        if (esportata(riga.stato)) {
            voce.oscuramenti = riga.oscuramenti;
            voce.tipi_esportati = riga.tipi_esportati;
        }
        voce.pagine = riga.pagine;
        voce.verifica = riga.verifica;
        voce.selezione_usata = riga.selezione_usata;
        if (riga.firmato) voce.note.emplace_back("firmato");
        if (riga.errore) voce.note.emplace_back(riga.errore->testo());
        rapporto.righe.push_back(std::move(voce));
    }
    return rapporto;
}

// No selection reads like one with everything at its default: "privacy_massima=no
// caselle_disattivate=nessuna".
std::string testo_selezione(const std::optional<state::Selezione>& selezione) {
    const bool privacy = selezione && selezione->privacy_massima;
    std::string caselle;
    if (selezione) {
        // A std::set holds the codes in ascending byte order already.
        caselle = fmt::format("{}", fmt::join(selezione->caselle_disattivate, "|"));
    }
    return fmt::format("privacy_massima={} caselle_disattivate={}", privacy ? "si" : "no",
                       caselle.empty() ? "nessuna" : caselle);
}

// A line for one kind repeats the document, file, outcome, reasons and pages, so it can be read
// alone after sorting or filtering. Verification, selection and notes stay empty there.
CelleRapporto report_row_cells(const RigaRapporto& riga, std::string_view selezione,
                               std::string_view tipo, std::optional<std::uint64_t> conteggio,
                               bool principale) {
    CelleRapporto celle;
    celle[0] = riga.documento;
    celle[1] = riga.file_prodotto.value_or("");
    celle[2] = riga.esito;
    celle[3] = unisci(riga.motivi);
    celle[4] = tipo;
    if (conteggio) celle[5] = std::to_string(*conteggio);
    celle[6] = std::to_string(riga.pagine);
    if (principale) {
        celle[7] = riga.verifica;
        celle[8] = selezione;
        celle[9] = fmt::format("{}", fmt::join(riga.note, "|"));
    }
    return celle;
}

void write_csv_row(std::string& testo, std::span<const std::string> celle) {
    for (std::size_t i = 0; i < celle.size(); ++i) {
        if (i > 0) testo += ';';
        std::string cella;
        // The apostrophe makes a spreadsheet take the cell as text. It is added before the test
        // for quoting, so it ends up inside the quotes: =A;"B" is written as "'=A;""B""". The
        // check for an empty cell must come first, since front() needs a character.
        if (!celle[i].empty() && apre_formula(celle[i].front())) cella = "'";
        cella += celle[i];
        if (cella.find_first_of(";\"\r\n") == std::string::npos) {
            testo += cella;
            continue;
        }
        testo += '"';
        for (const char c : cella) {
            if (c == '"') testo += '"';
            testo += c;
        }
        testo += '"';
    }
    testo += FINE_RIGA;
}

std::string batch_report_text(const DatiRapporto& dati, std::string_view lingua) {
    std::string testo(BOM);
    // The index must lie within the four heading rows, as the access is unchecked.
    const auto& parole = INTESTAZIONI[indice_lingua(lingua)];
    CelleRapporto intestazione;
    for (std::size_t i = 0; i < COLONNE_RAPPORTO; ++i) intestazione[i] = parole[i];
    write_csv_row(testo, intestazione);

    for (const auto& riga : dati.righe) {
        // The selection recorded in the row wins; the frozen one of the batch stands in when the
        // row has none.
        const auto selezione =
            testo_selezione(riga.selezione_usata ? riga.selezione_usata : dati.selezione_congelata);
        CelleRapporto principale = report_row_cells(riga, selezione, "", std::nullopt, true);
        principale[5] = conteggio_principale(riga);
        write_csv_row(testo, principale);
        // An exported file with kinds counted 3 and 2 takes three lines: the main one with the
        // total, then one for each kind. Adding up the whole column would therefore count
        // redactions twice.
        if (!riga.file_prodotto) continue;
        for (const auto& [etichetta, numero] : riga.tipi_esportati) {
            write_csv_row(testo, report_row_cells(riga, selezione, etichetta, numero, false));
        }
    }

    // Files left out come last. The type column carries their detail instead, and the unset cells
    // are still written, so the line keeps its full number of columns.
    for (const auto& voce : dati.non_trattati) {
        CelleRapporto celle;
        celle[0] = voce.origine;
        celle[2] = "non_trattato";
        celle[3] = ingresso::codice_motivo_non_trattato(voce.motivo);
        celle[4] = voce.dettaglio.value_or("");
        write_csv_row(testo, celle);
    }
    return testo;
}

}  // namespace velocarta::blocco
