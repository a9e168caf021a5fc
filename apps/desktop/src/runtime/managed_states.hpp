#pragma once
// The managed states: each created once at start-up and reached by commands through its key.
#include <memory>
#include <string_view>

#include "runtime/coda_apertura.hpp"
#include "state/state.hpp"

namespace velocarta::runtime {

enum class StateKey : std::uint8_t { state, blocco, ingresso, coda };

// "state", "blocco", "ingresso", "coda".
std::string_view state_key_text(StateKey key);

// A state not yet put under management is null. The batch ("blocco") and the intake
// ("ingresso") states join this record with the areas that define them; until then a command
// declaring them is refused by the frame.
struct ManagedStates {
    std::shared_ptr<state::AppState> state;
    std::shared_ptr<CodaApertura> coda;
};

bool is_managed(const ManagedStates& states, StateKey key);

}  // namespace velocarta::runtime
