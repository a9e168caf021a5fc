#pragma once
// The work the page starts and the back end carries on, which may outlive the page's web
// process: a file dialog with the intake after it, the batch's folder dialog, a batch
// preparation or export, the intake of dropped files. Its answer goes to the page that asked.
// When that page died first, the answer is kept instead, and the page loaded anew takes the work
// up: it shows the work while it runs and goes on with its answer as the page that asked would
// have. A page counts as gone from the moment the shell reports its process's end; work started
// before then answers a page that no longer exists. The report comes a moment after the process
// died, and an answer sent in that moment was lost with it: an answer sent to the living page is
// kept until the page says it has it (`ricevuta`), and handed over when the page is lost first.
// The page loaded anew takes it up without harm when the dead page had it after all (it shows
// what the dead page showed already).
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
    std::uint64_t numero = 0;  // tells two pieces of work of one command apart
    std::string comando;       // the command that runs it, or LAVORO_TRASCINATO
    bool in_corso = true;
    // Once ended: its answer (null for a dialog that was cancelled), or its error.
    std::optional<RispostaLavoro> risposta;
};

class LavoriPagina {
  public:
    // How long an answer sent to the living page is kept at most when the page never says it has
    // it: far longer than a page takes to say so.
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

        // The answer, kept when the page that asked has gone meanwhile (true then); the work
        // ends. An answer to the living page is kept until it says it has it.
        bool finisci(const RispostaLavoro& risposta);

      private:
        friend class LavoriPagina;
        Lavoro(LavoriPagina& lavori, std::uint64_t numero) : lavori_(&lavori), numero_(numero) {}
        LavoriPagina* lavori_;
        std::uint64_t numero_;
    };

    // Work that answers the page shown now.
    [[nodiscard]] Lavoro inizia(std::string_view comando);

    // The page shown now has the answer of its oldest ended work of `comando`.
    void ricevuta(std::string_view comando);

    // The page's web process ended: every piece of work started so far answers a page gone.
    void pagina_persa();

    // The work of pages that are gone, in the order it started: what still runs, and what ended
    // since the last call, whose answer is handed over this once.
    std::vector<LavoroRipreso> da_riprendere();

  private:
    using Orologio = std::chrono::steady_clock;
    struct Voce {
        std::uint64_t numero = 0;
        std::string comando;
        std::uint64_t pagina = 0;  // pagine_perse_ when it started
        std::optional<RispostaLavoro> risposta;
        // Answered to the page that asked, while it still counted as living; it has not said yet
        // that it has the answer.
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

// [{numero, comando, in_corso, risposta, errore}, ...]: `risposta` the answer of an ended work
// (null while it runs, and for a cancelled dialog), `errore` its error record or null.
nlohmann::ordered_json serialize_resumed_work(const std::vector<LavoroRipreso>& lavori);

}  // namespace velocarta::ingresso
