#pragma once
// An environment variable set (or unset) for the life of a test's guard, so a test can point the
// engine at a missing or stand-in program and leave the process as it found it.
#include <optional>
#include <string>

namespace velocarta::fixture {

class VariabileAmbiente {
  public:
    VariabileAmbiente(std::string nome, std::optional<std::string> valore);
    ~VariabileAmbiente();
    VariabileAmbiente(const VariabileAmbiente&) = delete;
    VariabileAmbiente& operator=(const VariabileAmbiente&) = delete;

  private:
    std::string nome_;
    std::optional<std::string> precedente_;
};

}  // namespace velocarta::fixture
