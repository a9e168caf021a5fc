#pragma once
// One line of a test page with its words and tokens, for the readers that work on one line.
#include <string_view>
#include <vector>

#include "indirizzi/salto_token.hpp"
#include "support/pagina_prova.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::indirizzi {

// The page's words in one line in the order placed (the line builder is not asked, so a wide
// gap stays inside the line). Not copied or moved: the line points into the page.
class LineaProva {
  public:
    explicit LineaProva(std::vector<prova::Parola> parole) {
        pagina_.riga(std::move(parole));
        costruisci();
    }
    explicit LineaProva(std::string_view testo) {
        pagina_.riga(testo);
        costruisci();
    }
    LineaProva(const LineaProva&) = delete;
    LineaProva& operator=(const LineaProva&) = delete;

    Parole parole() const { return riga_.parole; }
    Token token() const { return token_; }

  private:
    void costruisci() {
        std::vector<const testo::ParolaPagina*> parole;
        for (const auto& parola : pagina_.parole()) parole.push_back(&parola);
        riga_ = testo::nuova_riga(std::move(parole));
        token_ = testo::token_parole(riga_.parole);
    }

    prova::PaginaProva pagina_;
    testo::RigaTesto riga_;
    std::vector<testo::TokenParola> token_;
};

}  // namespace velocarta::indirizzi
