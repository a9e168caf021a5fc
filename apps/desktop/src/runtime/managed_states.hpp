#pragma once
// The managed states: each created once at start-up and reached by commands through its key.
#include <memory>
#include <string_view>

#include "runtime/coda_apertura.hpp"
#include "state/state.hpp"

// Defined by the batch and intake areas, which sit above this one; a state is only held here.
namespace velocarta::blocco {
struct Blocco;
}
namespace velocarta::ingresso {
struct StatoIngresso;
}

namespace velocarta::runtime {

enum class StateKey : std::uint8_t { state, blocco, ingresso, coda };

// "state", "blocco", "ingresso", "coda".
std::string_view state_key_text(StateKey key);

// A state not yet put under management is null, and a command declaring it is refused by the
// frame.
struct ManagedStates {
    std::shared_ptr<state::AppState> state;
    std::shared_ptr<blocco::Blocco> blocco;
    std::shared_ptr<ingresso::StatoIngresso> ingresso;
    std::shared_ptr<CodaApertura> coda;
};

bool is_managed(const ManagedStates& states, StateKey key);

}  // namespace velocarta::runtime
