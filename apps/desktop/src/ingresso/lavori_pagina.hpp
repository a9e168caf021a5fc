#pragma once
// The work the page starts and the back end carries on, which may outlive the page's web
// process: a file dialog with the intake after it, the batch's folder dialog, a batch
// preparation or export, the export of the open document, the intake of dropped files. Its
// answer goes to the page that asked. When that page died first, the answer is kept instead,
// and the page loaded anew takes the work up: it shows the work while it runs and goes on with
// its answer as the page that asked would have.
//
// A piece of work belongs to the page that sent it: it is registered where the request arrives,
// on the thread that also hears of the page's loss (the shell's main thread), so no loss can
// fall between the request and its registration. The report of the loss comes a moment after
// the process died, and an answer sent in that moment was lost with it: every answer, sent to
// the living page or handed to a page loaded anew, is kept until the page names the piece of
// work it has (`ricevuta`), and handed to the next page when its page is lost first. The page
// loaded anew takes it up without harm when the dead page had it after all (it shows what the
// dead page showed already).
#include <chrono>
#include <cstdint>
#include <expected>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "state/errore_comando.hpp"

namespace velocarta::ingresso {

// Names the work of dropped files, which no command of the page runs.
inline constexpr std::string_view LAVORO_TRASCINATO = "ingresso_trascinato";

// What a piece of work answers: the command's JSON answer, or its error record.
using RispostaLavoro = std::expected<nlohmann::ordered_json, state::ErroreComando>;

// One piece of work of a page that is gone, as the page loaded anew learns of it.
struct LavoroRipreso {
    std::uint64_t numero = 0;              // tells two pieces of work of one command apart
    std::string chiave;                    // how the page names it when it has its answer
    std::string comando;                   // the command that runs it, or LAVORO_TRASCINATO
    std::optional<std::string> documento;  // the document it works on, as the page named it
    bool in_corso = true;
    // Once ended: its answer (null for a dialog that was cancelled), or its error.
    std::optional<RispostaLavoro> risposta;
};

class LavoriPagina {
  public:
    // How long an answer is kept at most when the page never says it has it: far longer than a
    // page takes to say so.
    static constexpr std::chrono::milliseconds GRAZIA{60000};

    explicit LavoriPagina(std::chrono::milliseconds grazia = GRAZIA) : grazia_(grazia) {}

    // One piece of work from its start to its answer. Destroyed without an answer (the command
    // ended abnormally), it leaves nothing behind: its page is not left waiting for it.
    class Lavoro {
      public:
        Lavoro(Lavoro&& altro) noexcept;
        Lavoro& operator=(Lavoro&&) = delete;
        Lavoro(const Lavoro&) = delete;
        Lavoro& operator=(const Lavoro&) = delete;
        ~Lavoro();

        // The answer, kept until a page says it has it; true when the page that asked has gone
        // meanwhile, and a page loaded anew takes it up. The work ends.
        bool finisci(const RispostaLavoro& risposta);
        const std::string& chiave() const { return chiave_; }

      private:
        friend class LavoriPagina;
        Lavoro(LavoriPagina& lavori, std::uint64_t numero, std::string chiave)
            : lavori_(&lavori), numero_(numero), chiave_(std::move(chiave)) {}
        LavoriPagina* lavori_;
        std::uint64_t numero_;
        std::string chiave_;
    };

    // Work of the page shown now, named `chiave` by it (a key of its own is made without one, or
    // for one a piece of work still kept has), on the document `documento` when it has one.
    // Called where the page's requests arrive, on the thread that calls pagina_persa.
    [[nodiscard]] Lavoro inizia(std::string_view comando,
                                std::optional<std::string> chiave = std::nullopt,
                                std::optional<std::string> documento = std::nullopt);

    // A page has the answer of the work named `chiave`: it is kept no longer. A key of no ended
    // work changes nothing.
    void ricevuta(std::string_view chiave);

    // The page's web process ended: every piece of work started so far answers a page gone, and
    // the answers its page has not said it has go to the next page.
    void pagina_persa();

    // The work of pages that are gone, in the order it started: what still runs, and what ended,
    // with its answer, until the page shown now says it has it.
    std::vector<LavoroRipreso> da_riprendere();

  private:
    using Orologio = std::chrono::steady_clock;
    struct Voce {
        std::uint64_t numero = 0;
        std::string chiave;
        std::string comando;
        std::optional<std::string> documento;
        std::uint64_t pagina = 0;  // pagine_perse_ when it started
        std::optional<RispostaLavoro> risposta;
        // When its answer went to the page shown now (to the page that asked, or handed to a
        // page loaded anew), which has not said yet that it has it.
        std::optional<Orologio::time_point> consegnata;
    };

    bool termina(std::uint64_t numero, const RispostaLavoro* risposta);
    // Forgets the answers sent longer ago than the grace; the caller holds the mutex.
    void dimentica_consegnate(Orologio::time_point ora);

    std::chrono::milliseconds grazia_;
    std::mutex mutex_;
    std::uint64_t pagine_perse_ = 0;
    std::uint64_t prossimo_ = 1;
    std::vector<Voce> voci_;
};

// [{numero, lavoro, comando, documento, in_corso, risposta, errore}, ...]: `lavoro` the key the
// page names it by, `documento` the document it works on or null, `risposta` the answer of an
// ended work (null while it runs, and for a cancelled dialog), `errore` its error record or null.
nlohmann::ordered_json serialize_resumed_work(const std::vector<LavoroRipreso>& lavori);

}  // namespace velocarta::ingresso
