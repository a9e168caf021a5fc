/*
 * Counts slots against a limit, with all counts under one mutex. Taking a slot yields a move-only
 * Posto whose destructor gives it back and wakes a waiter. A Posto points to its PostiTesseract,
 * which must therefore outlive it.
 */
#include "ocr/posti_tesseract.hpp"

#include <algorithm>
#include <utility>

#include "sistema/nuclei.hpp"

namespace velocarta::ocr {

PostiTesseract::Posto::Posto(Posto&& altro) noexcept
    : posti_(std::exchange(altro.posti_, nullptr)) {}

PostiTesseract::Posto& PostiTesseract::Posto::operator=(Posto&& altro) noexcept {
    if (this != &altro) {
        if (posti_ != nullptr) posti_->lascia();
        posti_ = std::exchange(altro.posti_, nullptr);
    }
    return *this;
}

PostiTesseract::Posto::~Posto() {
    if (posti_ != nullptr) posti_->lascia();
}

PostiTesseract::PostiTesseract(std::size_t limite) : limite_(std::max<std::size_t>(limite, 1)) {}

std::optional<PostiTesseract::Posto> PostiTesseract::prendi(std::stop_token arresto) {
    std::unique_lock blocco(mutex_);
    ++in_attesa_;
    // The wait releases the mutex, which lets others see the waiting count. It answers false only
    // when a stop was asked and no slot is free.
    const bool libero = liberato_.wait(blocco, arresto, [this] { return in_uso_ < limite_; });
    --in_attesa_;
    if (!libero) return std::nullopt;
    prendi_uno();
    return Posto(*this);
}

std::optional<PostiTesseract::Posto> PostiTesseract::prendi_se_libero() {
    const std::scoped_lock blocco(mutex_);
    // Those waiting come first: a process started ahead is only a gain when nobody waits.
    if (in_uso_ >= limite_ || in_attesa_ > 0) return std::nullopt;
    prendi_uno();
    return Posto(*this);
}

void PostiTesseract::prendi_uno() {
    ++in_uso_;
    massimo_ = std::max(massimo_, in_uso_);
}

void PostiTesseract::lascia() {
    {
        const std::scoped_lock blocco(mutex_);
        --in_uso_;
    }
    // One slot came free, so one waiter is enough.
    liberato_.notify_one();
}

void PostiTesseract::imposta_limite(std::size_t limite) {
    {
        const std::scoped_lock blocco(mutex_);
        limite_ = std::max<std::size_t>(limite, 1);
    }
    // A higher limit may free several slots. After lowering it to 4 with 8 held, the next is
    // granted once 3 remain.
    liberato_.notify_all();
}

std::size_t PostiTesseract::limite() const {
    const std::scoped_lock blocco(mutex_);
    return limite_;
}

std::size_t PostiTesseract::in_uso() const {
    const std::scoped_lock blocco(mutex_);
    return in_uso_;
}

std::size_t PostiTesseract::in_attesa() const {
    const std::scoped_lock blocco(mutex_);
    return in_attesa_;
}

std::size_t PostiTesseract::massimo_in_uso() const {
    const std::scoped_lock blocco(mutex_);
    return massimo_;
}

void PostiTesseract::azzera_massimo() {
    const std::scoped_lock blocco(mutex_);
    // Restarts from the slots held now, so the maximum is not below the current use.
    massimo_ = in_uso_;
}

PostiTesseract& posti_tesseract() {
    static PostiTesseract posti(sistema::nuclei_in_linea());
    return posti;
}

}  // namespace velocarta::ocr
