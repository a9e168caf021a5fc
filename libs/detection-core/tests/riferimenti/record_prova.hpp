#pragma once
// Reference records made straight from texts, for the rules that read records and not pages:
// each text is one record of line 0, normalised as the glue passes would.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "riferimenti/token_riferimento.hpp"

namespace velocarta::riferimenti {

class RecordProva {
  public:
    RecordProva(std::initializer_list<std::string_view> testi) {
        std::size_t k = 0;
        for (const auto t : testi) {
            record_.push_back({std::string(t), normalizza_token(t), 0, k, k});
            ++k;
        }
        for (const auto& r : record_) puntatori_.push_back(&r);
    }
    RecordProva(const RecordProva&) = delete;
    RecordProva& operator=(const RecordProva&) = delete;

    // The records from `da` on, as the rules receive them.
    std::span<const TokenRiferimento* const> da(std::size_t inizio = 0) const {
        return std::span<const TokenRiferimento* const>(puntatori_).subspan(inizio);
    }

  private:
    std::vector<TokenRiferimento> record_;
    std::vector<const TokenRiferimento*> puntatori_;
};

}  // namespace velocarta::riferimenti
