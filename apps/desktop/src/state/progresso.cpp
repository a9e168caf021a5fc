/*
 * Turns a progress report into an event payload and passes reports to the installed sink.
 * Reporting calls through a cloned reference, so a sink can be replaced while a report is running.
 */
#include "state/progresso.hpp"

#include <utility>

namespace velocarta::state {

nlohmann::ordered_json serialize_progress(const Progresso& progresso) {
    nlohmann::ordered_json json;
    json["id_documento"] = testo::testo_uuid(progresso.id_documento);
    json["fase"] = progresso.fase;
    json["pagina"] = progresso.pagina;
    json["pagine"] = progresso.pagine;
    return json;
}

void SinkSlot::install(ProgressSink sink) {
    ProgressSink precedente;
    {
        const std::lock_guard blocco(mutex_);
        precedente = std::exchange(sink_, std::move(sink));
    }
    // The earlier sink is released outside the lock: its captured state may be large.
}

ProgressSink SinkSlot::clone() const {
    const std::lock_guard blocco(mutex_);
    // A caller that cloned before a replacement may still call the earlier sink.
    return sink_;
}

std::expected<void, std::string> emit_progress(const EventEmitter& emitter,
                                               const Progresso& progresso) {
    if (!emitter) return std::unexpected(std::string("nessun destinatario di eventi"));
    return emitter(EVENTO_AVANZAMENTO, serialize_progress(progresso));
}

void report_progress(const SinkSlot& slot, const Progresso& progresso) {
    const ProgressSink sink = slot.clone();
    // Tests the pointer, then the function behind it: calling an empty std::function would throw.
    if (sink && *sink) (*sink)(progresso);
}

}  // namespace velocarta::state
