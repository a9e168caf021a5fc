#pragma once
// Piece merging. PDF producers often draw one word in several pieces: a syllable at a time, a
// punctuation mark or an apostrophe on its own, or a capital initial drawn once by itself and
// again as the first letter of the full word. unisci_pezzi repairs a page's words, in the order
// the extraction delivered them, before lines are built: it drops the doubled initial, then
// joins the runs of pieces that continue one word. Only neighbours in that order are compared.
#include <span>
#include <vector>

#include "testo/parola_pagina.hpp"

namespace velocarta::nomi {

// The repaired words of a page: the caller's own list when nothing needed repair (nothing is
// copied then), otherwise a new list held here.
class ParoleRiparate {
  public:
    static ParoleRiparate stesse(const std::vector<testo::ParolaPagina>& invariate) {
        ParoleRiparate r;
        r.invariate_ = &invariate;
        return r;
    }
    static ParoleRiparate nuove(std::vector<testo::ParolaPagina> parole) {
        ParoleRiparate r;
        r.nuove_ = std::move(parole);
        return r;
    }

    const std::vector<testo::ParolaPagina>& parole() const {
        return invariate_ ? *invariate_ : nuove_;
    }
    // True when parole() is the caller's list itself.
    bool invariata() const { return invariate_ != nullptr; }

  private:
    ParoleRiparate() = default;
    const std::vector<testo::ParolaPagina>* invariate_ = nullptr;
    std::vector<testo::ParolaPagina> nuove_;
};

// The given list must outlive the result, which may refer to it; a temporary list is refused at
// compile time, since the result would point at words already gone.
ParoleRiparate unisci_pezzi(const std::vector<testo::ParolaPagina>& parole);
ParoleRiparate unisci_pezzi(std::vector<testo::ParolaPagina>&& parole) = delete;

// A ends in a lone capital that B, starting with a blank right after it, repeats as the first
// letter of a word of at least three letters.
bool pezzi_contigui(const testo::ParolaPagina& a, const testo::ParolaPagina& b);
// B continues the word that A ends with.
bool prosegue_parola(const testo::ParolaPagina& a, const testo::ParolaPagina& b);

}  // namespace velocarta::nomi
