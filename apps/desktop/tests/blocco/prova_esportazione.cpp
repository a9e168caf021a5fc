/*
 * Prepares batch rows for the export and report tests and reads exported PDFs back through
 * poppler's command line tools. The constructor makes the folders and freezes an empty selection;
 * riga_preparata then takes a PDF through disk, session, analysis and selection into
 * blocco_->dati.righe. The frozen selection has to exist before a row is prepared, because it is
 * dereferenced there. Sessions live in stato_ and rows in blocco_, joined by id_documento.
 */
#include "prova_esportazione.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "analysis/analyze_document.hpp"
#include "blocco/impronte.hpp"
#include "blocco/preparazione.hpp"
#include "blocco/selezione_salvata.hpp"
#include "ingresso/documento_ingresso.hpp"
#include "review/review_decisions.hpp"
#include "support/comando.hpp"
#include "support/documenti_analisi.hpp"
#include "support/sessione_prova.hpp"

namespace velocarta::blocco::prova {
using velocarta::prova::pagina_di_righe;
using velocarta::prova::righe_di_testo;

std::string documento_di_testo(int pagine) {
    std::vector<fixture::PaginaFixture> elenco;
    for (int p = 0; p < pagine; ++p) {
        elenco.push_back(pagina_di_righe(righe_di_testo(
            {"Bezirksgericht Zürich", "", "Der Kläger Herr Hans Muster ist erreichbar",
             "per E-Mail an hans.muster@example.ch.",
             "Zahlungen gehen auf das Konto IBAN CH93 0076 2011 6238 5295 7.",
             "Der Gerichtsschreiber"})));
    }
    return fixture::pdf_semplice(elenco);
}

// The "-" argument sends the text to standard output, where esegui picks it up. Output is kept
// even when a program fails, so callers must look at `letto` before trusting the other two fields.
LetturaPoppler leggi_con_poppler(const fs::path& pdf) {
    LetturaPoppler lettura;
    const auto testo = esportazione::prova::esegui({"pdftotext", pdf.string(), "-"});
    const auto immagini = esportazione::prova::esegui({"pdfimages", "-list", pdf.string()});
    lettura.letto = testo.uscita == 0 && immagini.uscita == 0;
    lettura.testo = testo.output;
    std::istringstream righe_lista(immagini.output);
    std::string riga_lista;
    std::getline(righe_lista, riga_lista);  // column names
    std::getline(righe_lista, riga_lista);  // rule
    while (std::getline(righe_lista, riga_lista)) {
        std::istringstream campi(riga_lista);
        std::uint32_t pagina_n = 0;
        // Page numbers start at 1. A line without a leading number is skipped, and so is a 0,
        // which would wrap around in the index below.
        if (!(campi >> pagina_n) || pagina_n == 0) continue;
        // The list grows to the highest page seen: images on pages 1 and 3 give {1, 0, 1}. Pages
        // without images after the last listed one get no entry.
        if (lettura.immagini.size() < pagina_n) lettura.immagini.resize(pagina_n, 0);
        ++lettura.immagini[pagina_n - 1];
    }
    return lettura;
}

void atteso_solo_immagini(const fs::path& pdf, std::uint32_t pagine) {
    SCOPED_TRACE(pdf.string());
    const auto lettura = leggi_con_poppler(pdf);
    // Stops here because a failed pdftotext may leave empty text, which the next check would
    // accept.
    ASSERT_TRUE(lettura.letto);
    // pdftotext ends every page with a form feed; there must be nothing else.
    EXPECT_EQ(lettura.testo.find_first_not_of(" \n\f"), std::string::npos) << lettura.testo;
    // Comparing whole vectors catches a page with two images, a page with none and an image on a
    // page beyond `pagine`.
    EXPECT_EQ(lettura.immagini, std::vector<std::uint32_t>(pagine, 1));
}

ProvaEsportazione::ProvaEsportazione() {
    fs::create_directories(destinazione());
    fs::create_directories(sorgenti());
    blocco_->dati.cartella = destinazione();
    congela({});
}

void ProvaEsportazione::congela(const state::Selezione& selezione) {
    // The frozen copy drops the third member of the selection, while the file written below
    // receives the selection as it was passed.
    blocco_->dati.selezione_congelata =
        state::Selezione{selezione.caselle_disattivate, selezione.privacy_massima, std::nullopt};
    const auto percorso = selection_file_path();
    ASSERT_TRUE(percorso.has_value());
    ASSERT_TRUE(write_selection_file(*percorso, selezione).has_value());
}

// A PDF that cannot be opened or registered fails the test and returns early without adding a row,
// so riga() with that id then throws.
std::uint32_t ProvaEsportazione::riga_preparata(const std::string& nome, const std::string& pdf) {
    const auto percorso = sorgenti() / nome;
    fixture::scrivi_file(percorso, pdf);
    // The id is the index the row will have after the push_back at the end; riga() relies on the
    // two being equal.
    const auto id_riga = static_cast<std::uint32_t>(blocco_->dati.righe.size());
    // The file the intake read, as its walk keeps it.
    struct stat letto {};
    // Taken after the file is written, since this identity is also handed to file_fingerprint
    // below.
    EXPECT_EQ(::stat(percorso.c_str(), &letto), 0);
    auto nuova = new_batch_row(ingresso::DocumentoIngresso{.percorso = percorso,
                                                           .origine = "pratiche/" + nome,
                                                           .nome = nome,
                                                           .chiave_doppione = {},
                                                           .cartella_origine = {},
                                                           .usa_cartella_origine = false,
                                                           .da_foto = false,
                                                           .identita = sistema::identita_di(letto)},
                               id_riga);

    auto aperto = pdf::open_pdf_file(percorso);
    EXPECT_TRUE(aperto.has_value());
    if (!aperto) return id_riga;
    auto id = state::register_document_session(*stato_, std::move(*aperto), percorso);
    EXPECT_TRUE(id.has_value());
    if (!id) return id_riga;
    EXPECT_TRUE(analysis::analyze_document(*stato_, *id, analysis::ProgressSlot::batch).has_value())
        << nome;

    const auto congelata = *blocco_->dati.selezione_congelata;
    {
        // The session is used only inside this block, while the lock is held. The selection goes
        // first, because the reasons and the review fingerprint are read from the session and must
        // describe it with the selection applied.
        auto sezione = state::lock_sessions_foreground(*stato_);
        auto& sessione = *sezione.data().find(*id);
        review::apply_batch_selection(sessione, congelata);
        nuova.motivi = row_reasons(sessione);
        nuova.termini_nome =
            review::file_name_kinds(sessione.entities, congelata.caselle_disattivate);
        nuova.pagine = pdf::pdf_page_count(sessione.pdf);
        nuova.impronta_revisione = review_fingerprint(sessione);
    }
    nuova.impronta_file = file_fingerprint(percorso, nuova.identita);
    nuova.id_documento = *id;
    nuova.stato = nuova.motivi.empty() ? StatoRiga::pronto : StatoRiga::fermo;
    blocco_->dati.righe.push_back(std::move(nuova));
    return id_riga;
}

RigaBlocco& ProvaEsportazione::riga(std::uint32_t id) {
    return blocco_->dati.righe.at(id);
}

// ADD_FAILURE does not stop the test: the caller gets an empty code, and its own comparison fails
// as well.
std::string ProvaEsportazione::codice(const runtime::Answer& risposta) {
    const auto* errore = std::get_if<runtime::ErrorAnswer>(&risposta);
    if (errore == nullptr) {
        ADD_FAILURE() << runtime::answer_json(risposta).value_or("byte");
        return {};
    }
    return std::string(errore->error.code);
}

std::vector<std::string> voci(const fs::path& cartella) {
    std::vector<std::string> nomi;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. A missing folder and an empty one therefore look alike to the caller.
    std::error_code errore;
    for (const auto& voce : fs::directory_iterator(cartella, errore)) {
        nomi.push_back(voce.path().filename().string());
    }
    // Directory iteration has no defined order, so sorting is what makes comparisons with a fixed
    // list possible.
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

}  // namespace velocarta::blocco::prova
