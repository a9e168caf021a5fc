// velocarta-analizza FILE.pdf [--json]: analyses one document as the document screen does and
// prints what was found, so detection can be checked on a real document from the shell. A header
// says whether the name model was loaded; each page's phase and time (from its progress report
// to the next one: with several pages in flight, the pace at which pages are taken up rather than
// one page's own time) follow, then the review state's findings as a table in reading order, or
// with --json the review state exactly as the interface gets it.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analyze_document.hpp"
#include "modello_nomi/stato_ner.hpp"
#include "pdfium/document.hpp"
#include "piattaforma/percorsi.hpp"
#include "review/review_state.hpp"
#include "state/errore_comando.hpp"
#include "state/progresso.hpp"
#include "state/state.hpp"
#include "testo/ordine_totale.hpp"
#include "testo/tipo_entita.hpp"

namespace {

using namespace velocarta;
using Orologio = std::chrono::steady_clock;

constexpr std::string_view USO =
    "uso: velocarta-analizza FILE.pdf [--json]\n"
    "Analizza FILE.pdf come la schermata del documento e stampa se il modello dei nomi e' stato\n"
    "caricato, la fase e il tempo di ogni pagina e i dati trovati, in ordine di pagina e di\n"
    "lettura; con --json stampa invece lo stato di revisione come lo riceve l'interfaccia.\n"
    "La cartella del modello e' VELOCARTA_NER_DIR, altrimenti modelli/gliner tra le risorse.\n";

struct Resoconto {
    Orologio::time_point quando;
    state::Progresso progresso;
};

// The model holder the application starts with: enabled, with the model folder named by
// VELOCARTA_NER_DIR or the one among the program's resources.
std::shared_ptr<modello_nomi::StatoNer> stato_ner() {
    auto ner = std::make_shared<modello_nomi::StatoNer>();
    ner->numero_thread = modello_nomi::numero_thread_modello();
    ner->abilitato = true;
    const char* cartella = std::getenv("VELOCARTA_NER_DIR");
    if (cartella != nullptr && *cartella != '\0') {
        ner->cartella_modello = std::filesystem::path(cartella);
    } else if (const auto eseguibile = piattaforma::cartella_eseguibile()) {
        ner->cartella_modello = piattaforma::cartella_risorse(*eseguibile) / "modelli" / "gliner";
    }
    return ner;
}

double secondi(Orologio::duration durata) {
    return std::chrono::duration<double>(durata).count();
}

void stampa_fasi(const std::vector<Resoconto>& resoconti, Orologio::time_point inizio,
                 Orologio::time_point fine) {
    for (std::size_t i = 0; i < resoconti.size(); ++i) {
        const auto dopo = i + 1 < resoconti.size() ? resoconti[i + 1].quando : fine;
        const auto& p = resoconti[i].progresso;
        fmt::print("pagina {}/{}\t{}\t{:.2f} s\n", p.pagina + 1, p.pagine, p.fase,
                   secondi(dopo - resoconti[i].quando));
    }
    fmt::print("totale\t{:.2f} s\n", secondi(fine - inizio));
}

// A text as one cell of the tab-separated table: a multi-line form-field value or a tab would
// otherwise cut its row in two, so control characters are written as escapes.
std::string in_una_cella(std::string_view testo) {
    std::string cella;
    cella.reserve(testo.size());
    for (const char c : testo) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            cella += "\\n";
        } else if (c == '\t') {
            cella += "\\t";
        } else if (c == '\r') {
            cella += "\\r";
        } else if (c == '\\') {
            cella += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            cella += fmt::format("\\x{:02x}", byte);
        } else {
            cella += c;
        }
    }
    return cella;
}

// What became of the name model, which the review state tells only through ner_error.
void stampa_modello(state::AppState& stato, const testo::Uuid& id) {
    auto stato_pagine = modello_nomi::StatoPagina::letto;
    {
        state::SessionLock blocco(stato);
        const state::DocumentSession* sessione = blocco.data().find(id);
        if (sessione != nullptr) stato_pagine = sessione->ner_state;
    }
    std::string cartella = "nessuna cartella";
    bool caricato = false;
    {
        const std::lock_guard blocco(stato.ner->blocco);
        if (stato.ner->cartella_modello) cartella = stato.ner->cartella_modello->string();
        caricato = stato.ner->slot == modello_nomi::SlotModello::caricato;
    }
    switch (stato_pagine) {
        case modello_nomi::StatoPagina::non_disponibile:
            fmt::print(
                "modello dei nomi\tnon caricato ({}): mancano i nomi che trova il modello "
                "(ner_error \"caricamento\")\n",
                cartella);
            return;
        case modello_nomi::StatoPagina::fallito:
            fmt::print("modello dei nomi\tfallito su qualche pagina (ner_error \"lettura\")\n");
            return;
        case modello_nomi::StatoPagina::letto:
            break;
    }
    if (caricato) {
        fmt::print("modello dei nomi\tcaricato ({})\n", cartella);
    } else {
        fmt::print("modello dei nomi\tnon usato: nessun testo da leggere\n");
    }
}

// The findings in reading order: by page, then line by line from the top (a box whose middle
// lies within the first box of a line is on that line), and along a line from the left, each
// placed by its first box; findings without a box end their page. The session keeps them in the
// order they were found, and the document-wide passes append theirs after the last page.
std::vector<const testo::Entita*> in_ordine_di_lettura(const std::vector<testo::Entita>& entita) {
    std::vector<const testo::Entita*> ordinate;
    for (const auto& e : entita) ordinate.push_back(&e);
    const auto dall_alto = [](const testo::Entita* e) {
        if (e->rects.empty()) return std::tuple(e->page, true, std::int64_t{0}, std::int64_t{0});
        const auto& r = e->rects.front();
        return std::tuple(e->page, false, testo::chiave_totale(r.y0), testo::chiave_totale(r.x0));
    };
    std::ranges::stable_sort(ordinate, {}, dall_alto);
    for (std::size_t inizio = 0; inizio < ordinate.size();) {
        const testo::Entita* prima = ordinate[inizio];
        std::size_t fine = inizio + 1;
        if (!prima->rects.empty()) {
            const auto& riga = prima->rects.front();
            while (fine < ordinate.size() && ordinate[fine]->page == prima->page &&
                   !ordinate[fine]->rects.empty() &&
                   testo::centro_y(ordinate[fine]->rects.front()) <= riga.y1)
                ++fine;
            std::stable_sort(ordinate.begin() + static_cast<std::ptrdiff_t>(inizio),
                             ordinate.begin() + static_cast<std::ptrdiff_t>(fine),
                             [](const testo::Entita* a, const testo::Entita* b) {
                                 return testo::chiave_totale(a->rects.front().x0) <
                                        testo::chiave_totale(b->rects.front().x0);
                             });
        }
        inizio = fine;
    }
    return ordinate;
}

// The review state's findings with the rule code each came from, which the review state itself
// does not carry: read from the session, in reading order.
void stampa_tabella(state::AppState& stato, const testo::Uuid& id) {
    fmt::print("\npagina\ttipo\tregola\ttesto\tconfidenza\tdubbio\n");
    state::SessionLock blocco(stato);
    const state::DocumentSession* sessione = blocco.data().find(id);
    if (sessione == nullptr) return;
    const auto ordinate = in_ordine_di_lettura(sessione->entities);
    for (const testo::Entita* e : ordinate) {
        fmt::print("{}\t{}\t{}\t{}\t{:.2f}\t{}\n", e->page + 1, testo::codice(e->kind),
                   e->rule_code, in_una_cella(e->text), e->confidence,
                   e->needs_confirmation ? "dubbio" : "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> argomenti(argv + 1, argv + argc);
    if (std::ranges::any_of(argomenti,
                            [](std::string_view a) { return a == "--help" || a == "-h"; })) {
        fmt::print("{}", USO);
        return 0;
    }
    const bool json = std::erase(argomenti, "--json") > 0;
    // A file whose name begins with "-" is named ./-name, as with other tools.
    for (const auto argomento : argomenti) {
        if (argomento.starts_with('-')) {
            fmt::print(stderr, "opzione sconosciuta: {}\n{}", argomento, USO);
            return 2;
        }
    }
    if (argomenti.size() != 1) {
        fmt::print(stderr, "{}", USO);
        return 2;
    }
    const std::filesystem::path percorso(argomenti[0]);

    state::AppState stato;
    stato.ner = stato_ner();
    auto documento = pdf::open_pdf_file(percorso);
    if (!documento) {
        fmt::print(stderr, "apertura: {}\n", pdf::messaggio(documento.error()));
        return 1;
    }
    const auto id = state::register_document_session(stato, std::move(*documento), percorso);
    if (!id) {
        fmt::print(stderr, "apertura: {}\n", pdf::messaggio(id.error()));
        return 1;
    }

    std::mutex mutex;
    std::vector<Resoconto> resoconti;
    stato.document_sink.install(
        std::make_shared<const std::function<void(const state::Progresso&)>>(
            [&](const state::Progresso& progresso) {
                const std::lock_guard blocco(mutex);
                resoconti.push_back({Orologio::now(), progresso});
            }));
    const auto inizio = Orologio::now();
    const auto esito =
        analysis::analyze_document(stato, *id, analysis::ProgressSlot::document_screen);
    const auto fine = Orologio::now();
    if (!esito) {
        fmt::print(stderr, "rilevazione: {}\n", analysis::messaggio(esito.error()));
        return 1;
    }
    if (json) {
        const auto revisione = review::build_review_state(stato, *id);
        if (!revisione) {
            fmt::print(stderr, "revisione: {}\n", revisione.error().message);
            return 1;
        }
        fmt::print("{}\n", review::serialize_review_state(*revisione).dump());
    } else {
        stampa_modello(stato, *id);
        stampa_fasi(resoconti, inizio, fine);
        stampa_tabella(stato, *id);
    }
    return 0;
}
