#pragma once
// Jobs done side by side on a few worker threads, their results taken in the order the jobs were
// given. The page loops use it to keep several pages in flight: the caller gives each page's
// expensive step as a job, in page order, and takes the results back in that same order, so
// whatever the caller does with them (progress, counts, the first error) happens as in a plain
// loop. With one worker there is no thread at all: each job runs on the caller's thread as it
// is given, which is exactly the plain loop.
//
// A job may carry a weight (the memory its inputs hold, say): the weights of the unfinished jobs
// are summed, so the caller can give a further job only while that sum leaves room for it.
//
// A job's exception is kept with its result and thrown where that result is taken. When the
// object goes (an early return, an exception), jobs not started are dropped and the running ones
// are waited for: no thread outlives it.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "sistema/nuclei.hpp"

namespace velocarta::sistema {

// Pages in flight, or workers, when nothing else is said: one for each core the process can run
// on. The callers never ask for more than they have pages.
inline std::size_t lavoratori_predefiniti() {
    return nuclei_in_linea();
}

// The jobs given that have not finished (waiting for a worker or running) and their weights.
struct Carico {
    std::size_t lavori = 0;
    std::uint64_t peso = 0;
};

template <typename Risultato>
class LavoriInOrdine {
  public:
    // 0 counts as 1.
    explicit LavoriInOrdine(std::size_t lavoratori)
        : lavoratori_(std::max<std::size_t>(lavoratori, 1)) {
        if (lavoratori_ == 1) return;
        fili_.reserve(lavoratori_);
        for (std::size_t i = 0; i < lavoratori_; ++i) fili_.emplace_back([this] { lavora(); });
    }
    ~LavoriInOrdine() {
        {
            const std::scoped_lock blocco(mutex_);
            fine_ = true;
        }
        cv_lavori_.notify_all();
        fili_.clear();  // joins
    }
    LavoriInOrdine(const LavoriInOrdine&) = delete;
    LavoriInOrdine& operator=(const LavoriInOrdine&) = delete;

    std::size_t lavoratori() const { return lavoratori_; }

    // Whether a further job may be given, seen from what is unfinished; the default admits any.
    using Ammissione = std::function<bool(const Carico&)>;

    // Gives a job of `peso`, counted until it has finished; with one worker it has run when
    // this returns.
    void aggiungi(std::move_only_function<Risultato()> lavoro, std::uint64_t peso = 0) {
        if (lavoratori_ == 1) {
            Voce voce;
            esegui(voce, lavoro);
            voci_.push_back(std::move(voce));
            return;
        }
        {
            const std::scoped_lock blocco(mutex_);
            Voce& voce = voci_.emplace_back();
            voce.lavoro = std::move(lavoro);
            voce.peso = peso;
            ++non_finiti_;
            peso_non_finito_ += peso;
        }
        cv_lavori_.notify_one();
    }

    // Jobs given whose results have not been taken.
    std::size_t in_attesa() const {
        const std::scoped_lock blocco(mutex_);
        return voci_.size();
    }
    // Jobs given that have not finished (waiting for a worker or running).
    std::size_t non_finiti() const {
        const std::scoped_lock blocco(mutex_);
        return non_finiti_;
    }
    // Those jobs and their summed weight.
    Carico carico() const {
        const std::scoped_lock blocco(mutex_);
        return {non_finiti_, peso_non_finito_};
    }
    // True when the oldest result not taken is ready.
    bool primo_pronto() const {
        const std::scoped_lock blocco(mutex_);
        return !voci_.empty() && voci_.front().stato == Stato::finito;
    }
    // True when a job may be given without more than `lavoratori()` jobs unfinished or twice as
    // many results waiting to be taken, and `ammette` agrees: what is held for the jobs stays
    // bounded.
    bool posto_libero(const Ammissione& ammette = {}) const {
        const std::scoped_lock blocco(mutex_);
        return libero(ammette);
    }
    // Waits until the oldest result not taken is ready or, when `anche_un_posto`, until a job may
    // be given (`ammette` as for posto_libero); at once when no result is waiting.
    void aspetta(bool anche_un_posto, const Ammissione& ammette = {}) {
        std::unique_lock blocco(mutex_);
        cv_finiti_.wait(blocco, [&] {
            return voci_.empty() || voci_.front().stato == Stato::finito ||
                   (anche_un_posto && libero(ammette));
        });
    }
    // The oldest result not taken, waiting for it; its job's exception is thrown here. There
    // must be one.
    Risultato prendi() {
        std::unique_lock blocco(mutex_);
        cv_finiti_.wait(blocco, [&] { return voci_.front().stato == Stato::finito; });
        Voce voce = std::move(voci_.front());
        voci_.pop_front();
        blocco.unlock();
        if (voce.eccezione) std::rethrow_exception(voce.eccezione);
        return std::move(*voce.risultato);
    }

  private:
    enum class Stato { in_coda, in_corso, finito };
    struct Voce {
        std::move_only_function<Risultato()> lavoro;
        Stato stato = Stato::in_coda;
        std::uint64_t peso = 0;
        std::optional<Risultato> risultato;
        std::exception_ptr eccezione;
    };

    bool libero(const Ammissione& ammette) const {
        return non_finiti_ < lavoratori_ && voci_.size() < 2 * lavoratori_ &&
               (!ammette || ammette(Carico{non_finiti_, peso_non_finito_}));
    }

    static void esegui(Voce& voce, std::move_only_function<Risultato()>& lavoro) {
        try {
            voce.risultato.emplace(lavoro());
        } catch (...) {
            // Carried to the caller, which throws it where it takes this result.
            voce.eccezione = std::current_exception();
        }
        voce.stato = Stato::finito;
    }

    void lavora() {
        std::unique_lock blocco(mutex_);
        for (;;) {
            // The deque keeps its elements in place when others are added or taken at its ends,
            // and a running job's entry is never taken, so the reference stays good unlocked.
            Voce* voce = nullptr;
            cv_lavori_.wait(blocco, [&] {
                if (fine_) return true;
                for (auto& v : voci_) {
                    if (v.stato == Stato::in_coda) {
                        voce = &v;
                        return true;
                    }
                }
                return false;
            });
            if (fine_) return;
            voce->stato = Stato::in_corso;
            auto lavoro = std::move(voce->lavoro);
            blocco.unlock();
            Voce esito;
            esegui(esito, lavoro);
            lavoro = nullptr;  // what the job holds goes before the next one starts
            blocco.lock();
            voce->risultato = std::move(esito.risultato);
            voce->eccezione = std::move(esito.eccezione);
            voce->stato = Stato::finito;
            --non_finiti_;
            peso_non_finito_ -= voce->peso;
            cv_finiti_.notify_all();
        }
    }

    const std::size_t lavoratori_;
    mutable std::mutex mutex_;  // guards voci_, non_finiti_, peso_non_finito_ and fine_
    std::condition_variable cv_lavori_;
    std::condition_variable cv_finiti_;
    std::deque<Voce> voci_;
    std::size_t non_finiti_ = 0;
    std::uint64_t peso_non_finito_ = 0;
    bool fine_ = false;
    std::vector<std::jthread> fili_;  // last: joined before the rest goes
};

}  // namespace velocarta::sistema
