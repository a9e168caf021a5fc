#pragma once
// The exports writing files now, and the program's request that they end. A file under way is
// a hidden temporary file beside its destination; ending the process in the middle of it would
// leave that behind and the user with no file. So the program's end asks every export to stop
// (each ends at its next page and removes its temporary file, a batch writes the report of the
// files it finished) and waits for them before the process goes.
//
// An export registers before it touches any file and ends its registration after its last file
// is written; one registered after the request finds its stop already asked and writes nothing.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stop_token>

namespace velocarta::state {

class EsportazioniInCorso {
  public:
    // One export from its registration to its end.
    class Esportazione {
      public:
        explicit Esportazione(EsportazioniInCorso& registro);
        ~Esportazione();
        Esportazione(const Esportazione&) = delete;
        Esportazione& operator=(const Esportazione&) = delete;

        // Asked to stop once the program ends.
        std::stop_token fermata() const { return fermata_; }

      private:
        EsportazioniInCorso& registro_;
        std::stop_token fermata_;
    };

    // Whether an export is writing now.
    bool in_corso() const;

    // Asks every export to end, then waits until none runs or `limite` has passed; true when
    // none runs. Exports registered later stop at once.
    bool termina(std::chrono::milliseconds limite);

  private:
    mutable std::mutex mutex_;
    std::condition_variable finite_;
    std::size_t in_corso_ = 0;  // under mutex_
    std::stop_source fonte_;
};

}  // namespace velocarta::state
