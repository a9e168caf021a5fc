#include "shell/dialog_wait.hpp"

#include <future>
#include <memory>
#include <utility>

namespace velocarta::shell {
namespace {

// Sets the promise once: with the dialog's answer, or with "cancelled" when the call-back is
// destroyed unanswered (a shell that shuts down drops its pending call-backs).
class Risposta {
  public:
    explicit Risposta(std::promise<DialogAnswer> promessa) : promessa_(std::move(promessa)) {}
    Risposta(Risposta&&) = delete;
    Risposta& operator=(Risposta&&) = delete;
    Risposta(const Risposta&) = delete;
    Risposta& operator=(const Risposta&) = delete;
    ~Risposta() {
        if (attesa_) promessa_.set_value(std::nullopt);
    }
    void operator()(DialogAnswer answer) {
        if (!attesa_) return;
        attesa_ = false;
        promessa_.set_value(std::move(answer));
    }

  private:
    std::promise<DialogAnswer> promessa_;
    bool attesa_ = true;
};

}  // namespace

DialogAnswer ask_dialog(Shell& shell, std::function<void(Shell&, DialogCallback)> show) {
    std::promise<DialogAnswer> promessa;
    auto futuro = promessa.get_future();
    auto risposta = std::make_shared<Risposta>(std::move(promessa));
    const bool accettato = shell.run_on_main([&shell, show = std::move(show), risposta]() mutable {
        show(shell, [risposta](DialogAnswer answer) { (*risposta)(std::move(answer)); });
    });
    if (!accettato) (*risposta)(std::nullopt);
    risposta.reset();
    return futuro.get();
}

}  // namespace velocarta::shell
