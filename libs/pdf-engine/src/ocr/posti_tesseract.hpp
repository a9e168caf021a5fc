#pragma once
// The one bound on the Tesseract processes alive at once in the whole program. Every reading, of
// a whole page or of a re-read montage, by the analysis, the batch or the self-check, holds a
// slot from before its process starts until the process has been reaped. A Tesseract process
// holds its three languages' data and the image it reads, about 100 MiB for a dense page at 300
// dpi, and it runs on one thread: so the bound is one process a core, and memory stays bounded
// however many pages are in flight.
//
// A reading waits for a slot and never fails for want of one; a stop asked of the waiter ends
// its wait. Processes started ahead of their image take a slot only when one is free at once,
// and the page reading itself takes its slot before it starts any of them: so whoever waits
// holds nothing but processes that are reading, and every wait ends.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <stop_token>

namespace velocarta::ocr {

class PostiTesseract {
  public:
    // One slot held; given back when it goes.
    class Posto {
      public:
        Posto(Posto&& altro) noexcept;
        Posto& operator=(Posto&& altro) noexcept;
        Posto(const Posto&) = delete;
        Posto& operator=(const Posto&) = delete;
        ~Posto();

      private:
        friend class PostiTesseract;
        explicit Posto(PostiTesseract& posti) : posti_(&posti) {}
        PostiTesseract* posti_ = nullptr;
    };

    // 0 counts as 1.
    explicit PostiTesseract(std::size_t limite);
    PostiTesseract(const PostiTesseract&) = delete;
    PostiTesseract& operator=(const PostiTesseract&) = delete;

    // Waits until a slot is free; none when `arresto` asked to stop first.
    std::optional<Posto> prendi(std::stop_token arresto = {});
    // A slot when one is free at once, else none.
    std::optional<Posto> prendi_se_libero();

    // A new bound for the slots taken from now on; those held stay held. 0 counts as 1.
    void imposta_limite(std::size_t limite);
    std::size_t limite() const;
    // Slots held now, readings waiting for one now, and the most slots held at once since the
    // last reset.
    std::size_t in_uso() const;
    std::size_t in_attesa() const;
    std::size_t massimo_in_uso() const;
    void azzera_massimo();

  private:
    void prendi_uno();  // with mutex_ held and a slot free
    void lascia();

    mutable std::mutex mutex_;  // guards the counts
    std::condition_variable_any liberato_;
    std::size_t limite_;
    std::size_t in_uso_ = 0;
    std::size_t in_attesa_ = 0;
    std::size_t massimo_ = 0;
};

// The program's slots, one for each core it can run on.
PostiTesseract& posti_tesseract();

}  // namespace velocarta::ocr
