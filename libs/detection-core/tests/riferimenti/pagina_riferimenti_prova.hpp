#pragma once
// A test page made ready for the reference rules that work below the page pass: its lines,
// tokens and reference records built as the pass builds them, an empty seen set and entity
// list. Also the whole pass over a test page, and a summary of its findings.
#include <cstddef>
#include <string>
#include <vector>

#include "riferimenti/entita_riferimento.hpp"
#include "riferimenti/rileva_riferimenti.hpp"
#include "riferimenti/token_riferimento.hpp"
#include "support/pagina_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::riferimenti {

class PaginaRiferimentiProva {
  public:
    explicit PaginaRiferimentiProva(const prova::PaginaProva& pagina)
        : righe_(pagina.righe()), token_(testo::token_righe(righe_)) {
        for (std::size_t l = 0; l < righe_.size(); ++l)
            record_.push_back(token_riferimento_riga(righe_[l], token_[l], l));
        for (const auto& riga : record_) {
            puntatori_.emplace_back();
            for (const auto& r : riga) puntatori_.back().push_back(&r);
        }
    }
    PaginaRiferimentiProva(const PaginaRiferimentiProva&) = delete;
    PaginaRiferimentiProva& operator=(const PaginaRiferimentiProva&) = delete;

    PaginaRiferimenti contesto() { return {righe_, token_, puntatori_, &visti, &entita}; }
    const std::vector<testo::RigaTesto>& righe() const { return righe_; }
    std::span<const TokenRiferimento* const> record(std::size_t riga) const {
        return puntatori_.at(riga);
    }

    InsiemeVisti visti;
    std::vector<testo::Entita> entita;

  private:
    std::vector<testo::RigaTesto> righe_;
    std::vector<std::vector<testo::TokenParola>> token_;
    std::vector<std::vector<TokenRiferimento>> record_;
    std::vector<std::vector<const TokenRiferimento*>> puntatori_;
};

// The entities the pass adds to `entita` for the page.
inline std::vector<testo::Entita> rileva(const prova::PaginaProva& pagina,
                                         std::vector<testo::Entita> entita = {}) {
    const auto righe = pagina.righe();
    const std::size_t prima = entita.size();
    rileva_riferimenti(righe, righe.size(), entita);
    entita.erase(entita.begin(), entita.begin() + static_cast<std::ptrdiff_t>(prima));
    return entita;
}

// One line per entity: kind, confidence, "dubbio" when it needs confirmation, text, and the
// reason as its codes (base+suffix+...), so a table of cases reads at a glance.
inline std::string sintesi(const std::vector<testo::Entita>& entita) {
    std::string testo;
    for (const auto& e : entita) {
        testo += std::string(testo::codice(e.kind)) + " ";
        testo += std::to_string(static_cast<int>(e.confidence * 100.0F + 0.5F)) + " ";
        if (e.needs_confirmation) testo += "dubbio ";
        testo += "\"" + e.text + "\" ";
        testo += std::string(testo::codice_motivo(e.reason).value_or("?"));
        for (const auto suffisso : testo::note_motivo(e.reason).suffissi)
            testo += "+" + std::string(suffisso);
        testo += "\n";
    }
    return testo;
}

}  // namespace velocarta::riferimenti
