#include "prova_esportazione.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>

#include "analysis/analyze_document.hpp"
#include "blocco/impronte.hpp"
#include "blocco/preparazione.hpp"
#include "blocco/selezione_salvata.hpp"
#include "ingresso/documento_ingresso.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "review/review_decisions.hpp"
#include "support/comando.hpp"
#include "support/documenti_analisi.hpp"
#include "support/richiesta_prova.hpp"
#include "support/sessione_prova.hpp"

namespace velocarta::blocco::prova {
namespace {

using velocarta::prova::Riga;

// Lines from the top of an A4 page, 16 points apart, at the left margin.
std::vector<Riga> righe(std::initializer_list<const char*> testi) {
    std::vector<Riga> r;
    double y = 762;
    for (const char* t : testi) {
        r.push_back({72, y, t});
        y -= 16;
    }
    return r;
}

fixture::PaginaFixture pagina(const std::vector<Riga>& testo) {
    return {.contenuto = velocarta::prova::contenuto(testo)};
}

}  // namespace

std::string documento_di_testo(int pagine) {
    std::vector<fixture::PaginaFixture> elenco;
    for (int p = 0; p < pagine; ++p) {
        elenco.push_back(
            pagina(righe({"Bezirksgericht Zürich", "", "Der Kläger Herr Hans Muster ist erreichbar",
                          "per E-Mail an hans.muster@example.ch.",
                          "Zahlungen gehen auf das Konto IBAN CH93 0076 2011 6238 5295 7.",
                          "Der Gerichtsschreiber"})));
    }
    return fixture::pdf_semplice(elenco);
}

std::string documento_con_timbro() {
    auto costruttore = velocarta::prova::costruttore_documento();
    auto seconda = velocarta::prova::pagina_con_timbro(
        costruttore,
        righe({"Die Eingabe ist fristgerecht eingegangen und wird",
               "der Gegenpartei zur Kenntnis zugestellt.", "", "Herr Bernasconi erhält eine Kopie.",
               "", "Der Präsident"}),
        {{8, 46, "EINGANG 15.03.2024", 16}, {8, 26, "FE230045-L", 16}, {8, 6, "Bernasconi", 16}},
        300, 700, 200, 70);
    return fixture::pdf_semplice(
        {pagina(righe({"Verfügung", "Geschäfts-Nr. FE230045-L", "",
                       "Herr Marco Bernasconi, Langstrasse 40, 8004 Zürich,",
                       "ersucht um Fristerstreckung bis zum 30. April 2024."})),
         seconda},
        "", std::move(costruttore));
}

std::string leggi(const fs::path& percorso) {
    std::ifstream file(percorso, std::ios::binary);
    std::ostringstream testo;
    testo << file.rdbuf();
    return testo.str();
}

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
        if (!(campi >> pagina_n) || pagina_n == 0) continue;
        if (lettura.immagini.size() < pagina_n) lettura.immagini.resize(pagina_n, 0);
        ++lettura.immagini[pagina_n - 1];
    }
    return lettura;
}

void atteso_solo_immagini(const fs::path& pdf, std::uint32_t pagine) {
    SCOPED_TRACE(pdf.string());
    const auto lettura = leggi_con_poppler(pdf);
    ASSERT_TRUE(lettura.letto);
    // pdftotext ends every page with a form feed; there must be nothing else.
    EXPECT_EQ(lettura.testo.find_first_not_of(" \n\f"), std::string::npos) << lettura.testo;
    EXPECT_EQ(lettura.immagini, std::vector<std::uint32_t>(pagine, 1));
}

ProvaEsportazione::ProvaEsportazione()
    : app_{shell_,
           runtime::ManagedStates{stato_, blocco_,
                                  std::make_shared<ingresso::StatoIngresso>(std::string("nessuna")),
                                  std::make_shared<runtime::CodaApertura>()}},
      dispatcher_(app_.states, lib::command_table()) {
    fs::create_directories(destinazione());
    fs::create_directories(sorgenti());
    blocco_->dati.cartella = destinazione();
    congela({});
}

void ProvaEsportazione::congela(const state::Selezione& selezione) {
    blocco_->dati.selezione_congelata =
        state::Selezione{selezione.caselle_disattivate, selezione.privacy_massima, std::nullopt};
    const auto percorso = selection_file_path();
    ASSERT_TRUE(percorso.has_value());
    ASSERT_TRUE(write_selection_file(*percorso, selezione).has_value());
}

std::uint32_t ProvaEsportazione::riga_preparata(const std::string& nome, const std::string& pdf) {
    const auto percorso = sorgenti() / nome;
    fixture::scrivi_file(percorso, pdf);
    const auto id_riga = static_cast<std::uint32_t>(blocco_->dati.righe.size());
    auto nuova = new_batch_row(ingresso::DocumentoIngresso{.percorso = percorso,
                                                           .origine = "pratiche/" + nome,
                                                           .nome = nome,
                                                           .chiave_doppione = {},
                                                           .cartella_origine = {},
                                                           .usa_cartella_origine = false,
                                                           .da_foto = false},
                               id_riga);

    auto aperto = pdf::open_pdf_file(percorso);
    EXPECT_TRUE(aperto.has_value());
    if (!aperto) return id_riga;
    auto id = state::register_document_session(*stato_, std::move(*aperto), percorso);
    EXPECT_TRUE(id.has_value());
    if (!id) return id_riga;
    EXPECT_TRUE(analysis::analyze_document(*stato_, *id, true).has_value()) << nome;

    const auto congelata = *blocco_->dati.selezione_congelata;
    {
        auto sezione = state::lock_sessions_foreground(*stato_);
        auto& sessione = *sezione.data().find(*id);
        review::apply_batch_selection(sessione, congelata);
        nuova.motivi = row_reasons(sessione);
        nuova.termini_nome =
            review::file_name_kinds(sessione.entities, congelata.caselle_disattivate);
        nuova.pagine = pdf::pdf_page_count(sessione.pdf);
        nuova.impronta_revisione = review_fingerprint(sessione);
    }
    nuova.impronta_file = file_fingerprint(percorso);
    nuova.id_documento = *id;
    nuova.stato = nuova.motivi.empty() ? StatoRiga::pronto : StatoRiga::fermo;
    blocco_->dati.righe.push_back(std::move(nuova));
    return id_riga;
}

RigaBlocco& ProvaEsportazione::riga(std::uint32_t id) {
    return blocco_->dati.righe.at(id);
}

runtime::Answer ProvaEsportazione::invoca(std::string_view comando, std::string_view argomenti) {
    auto prova =
        velocarta::prova::richiesta(std::string(comando), velocarta::prova::json(argomenti), app_);
    EXPECT_TRUE(lib::invoke_handler(dispatcher_, prova.request));
    if (prova.answer.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
        ADD_FAILURE() << comando << ": nessuna risposta";
        return runtime::FrameFailure{"nessuna risposta"};
    }
    return prova.answer.get();
}

nlohmann::ordered_json ProvaEsportazione::vista(const runtime::Answer& risposta) {
    const auto* json = std::get_if<runtime::JsonAnswer>(&risposta);
    if (json == nullptr) {
        ADD_FAILURE() << runtime::answer_json(risposta).value_or("byte");
        return nullptr;
    }
    return nlohmann::ordered_json::parse(json->json);
}

std::string ProvaEsportazione::codice(const runtime::Answer& risposta) {
    const auto* errore = std::get_if<runtime::ErrorAnswer>(&risposta);
    if (errore == nullptr) {
        ADD_FAILURE() << runtime::answer_json(risposta).value_or("byte");
        return {};
    }
    return std::string(errore->error.code);
}

std::vector<nlohmann::ordered_json> ProvaEsportazione::eventi_riga() const {
    std::vector<nlohmann::ordered_json> eventi;
    for (const auto& evento : shell_->events()) {
        if (evento.event == "blocco-riga") {
            eventi.push_back(nlohmann::ordered_json::parse(evento.payload_json));
        }
    }
    return eventi;
}

std::vector<std::string> voci(const fs::path& cartella) {
    std::vector<std::string> nomi;
    std::error_code errore;
    for (const auto& voce : fs::directory_iterator(cartella, errore)) {
        nomi.push_back(voce.path().filename().string());
    }
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

}  // namespace velocarta::blocco::prova
