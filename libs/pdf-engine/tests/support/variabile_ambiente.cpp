/*
 * The constructor records the variable's current value before changing it and the destructor
 * writes it back, so guards on one name must end in reverse order.
 */
#include "support/variabile_ambiente.hpp"

#include <cstdlib>
#include <utility>

namespace velocarta::fixture {

VariabileAmbiente::VariabileAmbiente(std::string nome, std::optional<std::string> valore)
    : nome_(std::move(nome)) {
    // Copied at once, since setenv or unsetenv may invalidate getenv's pointer; empty means the
    // variable was unset.
    if (const char* attuale = std::getenv(nome_.c_str())) precedente_ = attuale;
    if (valore) {
        setenv(nome_.c_str(), valore->c_str(), 1);
    } else {
        unsetenv(nome_.c_str());
    }
}

VariabileAmbiente::~VariabileAmbiente() {
    if (precedente_) {
        setenv(nome_.c_str(), precedente_->c_str(), 1);
    } else {
        unsetenv(nome_.c_str());
    }
}

}  // namespace velocarta::fixture
