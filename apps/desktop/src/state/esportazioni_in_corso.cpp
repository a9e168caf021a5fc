/*
 * Counts the running exports under one mutex and gives each a token of the same stop source, so
 * one request reaches those running and those registered later.
 */
#include "state/esportazioni_in_corso.hpp"

namespace velocarta::state {

EsportazioniInCorso::Esportazione::Esportazione(EsportazioniInCorso& registro)
    : registro_(registro) {
    const std::lock_guard lock(registro_.mutex_);
    ++registro_.in_corso_;
    fermata_ = registro_.fonte_.get_token();
}

EsportazioniInCorso::Esportazione::~Esportazione() {
    {
        const std::lock_guard lock(registro_.mutex_);
        --registro_.in_corso_;
    }
    registro_.finite_.notify_all();
}

bool EsportazioniInCorso::in_corso() const {
    const std::lock_guard lock(mutex_);
    return in_corso_ > 0;
}

bool EsportazioniInCorso::termina(std::chrono::milliseconds limite) {
    std::unique_lock lock(mutex_);
    fonte_.request_stop();
    // The wait releases the mutex, which lets ending exports lower the count.
    return finite_.wait_for(lock, limite, [&] { return in_corso_ == 0; });
}

}  // namespace velocarta::state
