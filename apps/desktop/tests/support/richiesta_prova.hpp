#pragma once
// Requests for the runtime tests: a payload and a responder whose answer a test waits for.
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "runtime/request.hpp"

namespace velocarta::prova {

struct RichiestaProva {
    runtime::Request request;
    std::future<runtime::Answer> answer;
};

inline RichiestaProva richiesta(std::string command, runtime::Payload payload,
                                runtime::AppHandle app = {}) {
    auto promessa = std::make_shared<std::promise<runtime::Answer>>();
    auto futuro = promessa->get_future();
    runtime::Responder responder(
        [promessa](runtime::Answer answer) { promessa->set_value(std::move(answer)); });
    return RichiestaProva{runtime::Request{std::move(command), std::move(payload), std::move(app),
                                           std::move(responder)},
                          std::move(futuro)};
}

inline runtime::Payload json(std::string_view testo) {
    return nlohmann::json::parse(testo);
}

// The answer within a generous deadline; a frame failure saying so when none came.
inline runtime::Answer attendi(std::future<runtime::Answer>& answer) {
    if (answer.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        return runtime::FrameFailure{"nessuna risposta"};
    }
    return answer.get();
}

// The text of a frame failure, or a note naming the kind of answer it was instead.
inline std::string testo_fallimento(const runtime::Answer& answer) {
    if (const auto* failure = std::get_if<runtime::FrameFailure>(&answer)) return failure->text;
    return "(non un fallimento del frame: " + runtime::answer_json(answer).value_or("byte") + ")";
}

}  // namespace velocarta::prova
