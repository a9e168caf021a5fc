#pragma once
// One request of the web page: a command name, its arguments and a responder that answers the
// page's call exactly once. The shell builds requests from what the page sends; tests build
// them by hand.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/managed_states.hpp"
#include "shell/shell.hpp"
#include "state/errore_comando.hpp"

namespace velocarta::runtime {

// The arguments: a JSON object keyed by camelCase names, or the raw bytes a call may carry
// instead (no command accepts them).
using Payload = std::variant<nlohmann::json, std::vector<std::uint8_t>>;

// The running application, as the shell lends it to a request and as background jobs copy it:
// the shell's services (main thread, events, window, dialogs) and the managed states.
struct AppHandle {
    std::shared_ptr<shell::Shell> shell;  // null where no shell runs (most tests)
    ManagedStates states;
};

// The answer kinds. The first two resolve the page's call, the last two reject it.
struct JsonAnswer {
    std::string json;  // JSON text
};
struct BytesAnswer {
    std::vector<std::uint8_t> bytes;
};
struct ErrorAnswer {  // a command's failure
    state::ErroreComando error;
};
struct FrameFailure {  // the frame's own failure: a state missing, an argument unreadable
    std::string text;
};
using Answer = std::variant<JsonAnswer, BytesAnswer, ErrorAnswer, FrameFailure>;

bool rejects(const Answer& answer);

// The JSON text the page receives: the success value, the error record's object or the frame
// failure as a JSON string; none for bytes.
std::optional<std::string> answer_json(const Answer& answer);

// A success value as JSON text. Text that is not UTF-8 (from a damaged file name, say) reaches
// the page with replacement characters instead of failing the command.
JsonAnswer json_answer(const nlohmann::ordered_json& value);

// Hands the answer to the shell once; a second answer is dropped. It moves, never copies, so
// one request has one responder.
class Responder {
  public:
    using Send = std::move_only_function<void(Answer)>;
    explicit Responder(Send send) : send_(std::move(send)) {}
    Responder(Responder&&) noexcept = default;
    Responder& operator=(Responder&&) noexcept = default;

    void respond(Answer answer);
    bool answered() const { return !send_; }

  private:
    Send send_;
};

struct Request {
    std::string command;
    Payload payload;
    AppHandle app;
    Responder responder;
};

}  // namespace velocarta::runtime
