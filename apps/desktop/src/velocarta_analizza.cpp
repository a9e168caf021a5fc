// velocarta-analizza FILE.pdf [--json]: analyses one document as the document screen does and
// prints what was found, so detection can be checked on a real document from the shell. Each
// page's phase and time (from its progress report to the next one: with several pages in flight,
// the pace at which pages are taken up rather than one page's own time) come first, then the
// review state's findings as a table, or with --json the review state exactly as the interface
// gets it.
#include <fmt/format.h>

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
#include "testo/tipo_entita.hpp"

namespace {

using namespace velocarta;
using Orologio = std::chrono::steady_clock;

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

// The review state's findings with the rule code each came from, which the review state itself
// does not carry: read from the session, whose order the review state keeps.
void stampa_tabella(state::AppState& stato, const testo::Uuid& id) {
    fmt::print("\npagina\ttipo\tregola\ttesto\tconfidenza\tdubbio\n");
    state::SessionLock blocco(stato);
    const state::DocumentSession* sessione = blocco.data().find(id);
    if (sessione == nullptr) return;
    for (const auto& e : sessione->entities) {
        fmt::print("{}\t{}\t{}\t{}\t{:.2f}\t{}\n", e.page + 1, testo::codice(e.kind), e.rule_code,
                   in_una_cella(e.text), e.confidence, e.needs_confirmation ? "dubbio" : "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> argomenti(argv + 1, argv + argc);
    const bool json = std::erase(argomenti, "--json") > 0;
    if (argomenti.size() != 1) {
        std::fputs("uso: velocarta-analizza FILE.pdf [--json]\n", stderr);
        return 2;
    }
    const std::filesystem::path percorso(argomenti[0]);

    state::AppState stato;
    stato.ner = stato_ner();
    auto documento = pdf::open_pdf_file(percorso);
    if (!documento) {
        fmt::print(stderr, "apertura: {}\n", pdf::pdf_engine_error_display(documento.error()));
        return 1;
    }
    const auto id = state::register_document_session(stato, std::move(*documento), percorso);
    if (!id) {
        fmt::print(stderr, "apertura: {}\n", pdf::pdf_engine_error_display(id.error()));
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
    const auto esito = analysis::analyze_document(stato, *id, false);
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
        stampa_fasi(resoconti, inizio, fine);
        stampa_tabella(stato, *id);
    }
    return 0;
}
