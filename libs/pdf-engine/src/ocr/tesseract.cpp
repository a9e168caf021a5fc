#include "ocr/tesseract.hpp"

#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "ocr/comando_tesseract.hpp"
#include "ocr/esito_tesseract.hpp"
#include "ocr/processo_figlio.hpp"
#include "testo/unicode.hpp"

namespace velocarta::ocr {

namespace {

constexpr auto intervallo_attesa = std::chrono::milliseconds(20);

std::string descrizione(int codice) {
    return std::system_category().message(codice);
}

// Writes the whole image and closes the pipe. A child that stops reading early makes the write
// fail with EPIPE; SIGPIPE is blocked in this thread only, and a pending one is taken back
// before the thread ends, so the application never dies of it.
void scrivi_immagine(Descrittore ingresso,
                     std::shared_ptr<const std::vector<std::uint8_t>> immagine) {
    sigset_t pipe_rotta;
    sigemptyset(&pipe_rotta);
    sigaddset(&pipe_rotta, SIGPIPE);
    sigset_t precedente;
    pthread_sigmask(SIG_BLOCK, &pipe_rotta, &precedente);

    const std::uint8_t* dati = immagine->data();
    std::size_t restanti = immagine->size();
    bool rotta = false;
    while (restanti > 0) {
        const ssize_t scritti = ::write(ingresso.fd(), dati, restanti);
        if (scritti < 0 && errno == EINTR) continue;
        if (scritti < 0 && errno == EPIPE) rotta = true;
        if (scritti <= 0) break;
        dati += scritti;
        restanti -= static_cast<std::size_t>(scritti);
    }
    ingresso.chiudi();

    if (rotta) {
        const timespec subito{0, 0};
        while (sigtimedwait(&pipe_rotta, nullptr, &subito) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &precedente, nullptr);
}

// What one reader thread collected, and whether the child wrote more than its limit.
struct Lettura {
    std::string testo;
    std::atomic<bool> traboccata{false};
};

// Reads to the end of the stream, or until more than `limite` bytes came: then the reading
// stops, the pipe closes and the waiting loop kills the child.
void leggi_tutto(Descrittore sorgente, std::size_t limite, Lettura& lettura) {
    std::string byte;
    char blocco[65536];
    for (;;) {
        const ssize_t letti = ::read(sorgente.fd(), blocco, sizeof blocco);
        if (letti < 0 && errno == EINTR) continue;
        if (letti <= 0) break;
        if (byte.size() + static_cast<std::size_t>(letti) > limite) {
            lettura.traboccata = true;
            return;
        }
        byte.append(blocco, static_cast<std::size_t>(letti));
    }
    lettura.testo = testo::utf8_ben_formato(byte);
}

std::optional<ErroreOcr> troppo_lunga(const Lettura& uscita, const Lettura& errore) {
    if (uscita.traboccata) {
        return ocr_fallito(
            fmt::format("uscita troppo grande (oltre {} MiB)", limite_uscita_tesseract >> 20));
    }
    if (errore.traboccata) {
        return ocr_fallito(
            fmt::format("errori troppo lunghi (oltre {} MiB)", limite_errori_tesseract >> 20));
    }
    return std::nullopt;
}

void uccidi(pid_t pid) {
    // The whole group: a wrapper script's own children must not keep the pipes open.
    if (::kill(-pid, SIGKILL) != 0) ::kill(pid, SIGKILL);
}

void attendi_bloccando(pid_t pid) {
    int stato = 0;
    while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
    }
}

void dormi(std::chrono::steady_clock::duration durata) {
    // sleep_for resumes after a signal for the time that remains.
    std::this_thread::sleep_for(durata);
}

}  // namespace

ErroreOcr lettura_interrotta() {
    return ocr_fallito("lettura interrotta");
}

TesseractAvviato::TesseractAvviato(std::uint32_t dpi, std::uint8_t psm, std::stop_token arresto)
    : arresto_(std::move(arresto)) {
    posto_ = posti_tesseract().prendi(arresto_);
    if (!posto_) {
        errore_avvio_ = lettura_interrotta();
        return;
    }
    avvia(dpi, psm);
}

TesseractAvviato::TesseractAvviato(std::uint32_t dpi, std::uint8_t psm, PostiTesseract::Posto posto,
                                   std::stop_token arresto)
    : arresto_(std::move(arresto)), posto_(std::move(posto)) {
    if (arresto_.stop_requested()) {
        posto_.reset();
        errore_avvio_ = lettura_interrotta();
        return;
    }
    avvia(dpi, psm);
}

void TesseractAvviato::avvia(std::uint32_t dpi, std::uint8_t psm) {
    const auto scelta = scegli_tesseract(ambiente_corrente());
    const auto argomenti = argomenti_tesseract(scelta, dpi, psm);
    const auto ambiente = ambiente_con("OMP_THREAD_LIMIT", "1");
    int errore_avvio = 0;
    figlio_ = avvia_processo(argomenti, ambiente, errore_avvio);
    if (figlio_) return;
    posto_.reset();  // no process, no slot
    if (errore_avvio == ENOENT) {
        errore_avvio_ =
            ocr_non_disponibile(fmt::format("eseguibile non trovato: {}", scelta.eseguibile));
    } else {
        errore_avvio_ = ocr_fallito(fmt::format("avvio: {}", descrizione(errore_avvio)));
    }
}

TesseractAvviato::~TesseractAvviato() {
    if (!figlio_) return;
    // Never given an image: it only loaded its language data.
    figlio_->ingresso.chiudi();
    figlio_->uscita.chiudi();
    figlio_->errore.chiudi();
    uccidi(figlio_->pid);
    attendi_bloccando(figlio_->pid);
}

std::expected<std::string, ErroreOcr> TesseractAvviato::leggi(
    std::span<const std::uint8_t> immagine, std::chrono::seconds tempo_massimo) {
    if (!figlio_) return std::unexpected(errore_avvio_.value_or(ocr_fallito("avvio: gia' letto")));
    // Given back on the way out, once the child has been reaped and the threads joined.
    const auto posto = std::exchange(posto_, std::nullopt);
    auto figlio = std::move(*figlio_);
    figlio_.reset();
    const pid_t pid = figlio.pid;

    // The detached threads of the failed-wait path may outlive the caller's buffer: they get
    // their own copies and their own outputs.
    auto copia =
        std::make_shared<const std::vector<std::uint8_t>>(immagine.begin(), immagine.end());
    auto uscita = std::make_shared<Lettura>();
    auto errore = std::make_shared<Lettura>();
    std::vector<std::thread> fili;
    try {
        fili.emplace_back(scrivi_immagine, std::move(figlio.ingresso), copia);
        fili.emplace_back([fd = std::move(figlio.uscita), uscita]() mutable {
            leggi_tutto(std::move(fd), limite_uscita_tesseract, *uscita);
        });
        fili.emplace_back([fd = std::move(figlio.errore), errore]() mutable {
            leggi_tutto(std::move(fd), limite_errori_tesseract, *errore);
        });
    } catch (const std::system_error& e) {
        // No thread, no reading: stop the child; the started threads end when its pipes close.
        figlio.ingresso.chiudi();
        figlio.uscita.chiudi();
        figlio.errore.chiudi();
        uccidi(pid);
        attendi_bloccando(pid);
        for (auto& filo : fili) filo.join();
        return std::unexpected(
            ocr_fallito(fmt::format("avvio: {}", descrizione(e.code().value()))));
    }

    // The time limit runs from the image on: a process started ahead may have waited for it.
    const auto inizio = std::chrono::steady_clock::now();
    int stato = 0;
    for (;;) {
        const pid_t risposta = ::waitpid(pid, &stato, WNOHANG);
        if (risposta == pid) break;
        if (risposta < 0 && errno != EINTR) {
            const int codice = errno;
            for (auto& filo : fili) filo.detach();
            return std::unexpected(ocr_fallito(fmt::format("attesa: {}", descrizione(codice))));
        }
        // An answer past its limit is no page: the child is stopped at once, not read on.
        if (const auto lunga = troppo_lunga(*uscita, *errore)) {
            uccidi(pid);
            attendi_bloccando(pid);
            for (auto& filo : fili) filo.join();
            return std::unexpected(*lunga);
        }
        if (arresto_.stop_requested()) {
            uccidi(pid);
            attendi_bloccando(pid);
            for (auto& filo : fili) filo.join();
            return std::unexpected(lettura_interrotta());
        }
        if (std::chrono::steady_clock::now() - inizio > tempo_massimo) {
            uccidi(pid);
            attendi_bloccando(pid);
            for (auto& filo : fili) filo.join();
            return std::unexpected(
                ocr_fallito(fmt::format("tempo massimo superato ({} s)", tempo_massimo.count())));
        }
        if (risposta == 0) dormi(intervallo_attesa);
    }

    for (auto& filo : fili) filo.join();
    if (const auto lunga = troppo_lunga(*uscita, *errore)) return std::unexpected(*lunga);
    const std::optional<int> codice =
        WIFEXITED(stato) ? std::optional<int>(WEXITSTATUS(stato)) : std::nullopt;
    return esito_tesseract(codice, std::move(uscita->testo), errore->testo);
}

std::expected<std::string, ErroreOcr> run_tesseract(std::span<const std::uint8_t> immagine,
                                                    std::uint32_t dpi, std::uint8_t psm) {
    return run_tesseract(immagine, dpi, psm, tempo_massimo_tesseract);
}

std::expected<std::string, ErroreOcr> run_tesseract(std::span<const std::uint8_t> immagine,
                                                    std::uint32_t dpi, std::uint8_t psm,
                                                    std::chrono::seconds tempo_massimo) {
    return TesseractAvviato(dpi, psm).leggi(immagine, tempo_massimo);
}

}  // namespace velocarta::ocr
