/*
 * Forwards each analysis report to the page and ties new documents to their batch row. A report
 * goes out first as it came; when its document id differs from the previous report's, the first
 * row in preparation is copied as a view under the batch mutex, given the id and emitted after the
 * lock is released. The lock on the last id is released before the batch's is taken, so the two
 * are never nested.
 */
#include "blocco/avanzamento_blocco.hpp"

#include <functional>
#include <mutex>
#include <optional>

#include "blocco/vista_blocco.hpp"
#include "runtime/emit_event.hpp"

namespace velocarta::blocco {
namespace {

class AvanzamentoBlocco {
  public:
    AvanzamentoBlocco(std::weak_ptr<shell::Shell> finestra, std::weak_ptr<Blocco> blocco)
        : emettitore_(runtime::shell_event_emitter(finestra)),
          finestra_(std::move(finestra)),
          blocco_(std::move(blocco)) {}

    // batch_progress: one call per page report.
    void operator()(const state::Progresso& progresso) {
        (void)state::emit_progress(emettitore_, progresso);
        if (!nuovo_documento(progresso.id_documento)) return;

        const auto blocco = blocco_.lock();
        if (!blocco) return;
        std::optional<VistaRiga> vista;
        {
            const std::lock_guard lock(blocco->mutex);
            for (const auto& riga : blocco->dati.righe) {
                if (riga.stato == StatoRiga::in_preparazione) {
                    vista = batch_row_view(riga);
                    break;
                }
            }
        }
        // The id is already recorded by now, so later reports of the same document do not look for
        // a row again.
        if (!vista) return;
        // Only the event carries the id: the row learns it when its preparation ends.
        vista->id_documento = progresso.id_documento;
        emit_batch_row(runtime::AppHandle{finestra_.lock(), {}}, *vista);
    }

  private:
    // Compares with the previous id only: reports for A, A, B, A give true, false, true, true.
    bool nuovo_documento(const testo::Uuid& id) {
        const std::lock_guard lock(mutex_);
        const bool nuovo = !ultimo_ || *ultimo_ != id;
        ultimo_ = id;
        return nuovo;
    }

    // Declared before `finestra_` so that it is initialised from the constructor's pointer before
    // that pointer is moved away.
    state::EventEmitter emettitore_;
    std::weak_ptr<shell::Shell> finestra_;
    std::weak_ptr<Blocco> blocco_;
    std::mutex mutex_;
    std::optional<testo::Uuid> ultimo_;  // the seen flag and the last document's id
};

}  // namespace

state::ProgressSink batch_progress_sink(const runtime::AppHandle& app,
                                        const std::shared_ptr<Blocco>& blocco) {
    // std::function needs a copyable target and the mutex makes this class non-copyable, so the
    // lambda shares it by pointer.
    auto avanzamento = std::make_shared<AvanzamentoBlocco>(app.shell, blocco);
    return std::make_shared<const std::function<void(const state::Progresso&)>>(
        [avanzamento](const state::Progresso& progresso) { (*avanzamento)(progresso); });
}

}  // namespace velocarta::blocco
