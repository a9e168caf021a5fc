/*
 * Turns a state key into its text and into a check that the matching managed pointer is set, each
 * through a switch over the enumerators.
 */
#include "runtime/managed_states.hpp"

namespace velocarta::runtime {

std::string_view state_key_text(StateKey key) {
    switch (key) {
        case StateKey::state:
            return "state";
        case StateKey::blocco:
            return "blocco";
        case StateKey::ingresso:
            return "ingresso";
        case StateKey::coda:
            return "coda";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "state";
}

bool is_managed(const ManagedStates& states, StateKey key) {
    switch (key) {
        case StateKey::state:
            return states.state != nullptr;
        case StateKey::coda:
            return states.coda != nullptr;
        case StateKey::blocco:
            return states.blocco != nullptr;
        case StateKey::ingresso:
            return states.ingresso != nullptr;
    }
    return false;
}

}  // namespace velocarta::runtime
