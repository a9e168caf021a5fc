#pragma once
// Progress of an analysis: one report per page, handed to whichever sink is installed (the
// document screen's or the batch's). The analysis does not know who listens; the sinks end in
// the event "avanzamento", which the shell delivers to the web view.
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "testo/uuid.hpp"

namespace velocarta::state {

inline constexpr std::string_view EVENTO_AVANZAMENTO = "avanzamento";
inline constexpr std::string_view FASE_OCR = "ocr";          // the page is read whole by OCR
inline constexpr std::string_view FASE_LETTURA = "lettura";  // a text page, or a failed one

struct Progresso {
    testo::Uuid id_documento;
    std::string_view fase;     // FASE_OCR or FASE_LETTURA
    std::uint32_t pagina = 0;  // counted from 0
    std::uint32_t pagine = 0;
    friend bool operator==(const Progresso&, const Progresso&) = default;
};

// {"id_documento", "fase", "pagina", "pagine"} in this order.
nlohmann::ordered_json serialize_progress(const Progresso& progresso);

// Shared by the slot and every caller that cloned it; called from the analysis thread.
using ProgressSink = std::shared_ptr<const std::function<void(const Progresso&)>>;

// One sink slot: its mutex is held only to read or replace the reference, never during a call.
class SinkSlot {
  public:
    // Replaces (and releases) any earlier sink; an empty sink empties the slot.
    void install(ProgressSink sink);
    // A new reference to the installed sink, or null.
    ProgressSink clone() const;

  private:
    mutable std::mutex mutex_;
    ProgressSink sink_;
};

// The shell's event delivery: an event name and its JSON payload to every window and listener of
// the application. Answers the shell's error text when the event cannot be delivered.
using EventEmitter = std::function<std::expected<void, std::string>(std::string_view,
                                                                    const nlohmann::ordered_json&)>;

// Sends "avanzamento" with the report.
std::expected<void, std::string> emit_progress(const EventEmitter& emitter,
                                               const Progresso& progresso);

// Calls the slot's sink, if one is installed, with no lock held; without a sink nothing happens.
void report_progress(const SinkSlot& slot, const Progresso& progresso);

}  // namespace velocarta::state
