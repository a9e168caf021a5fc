#pragma once
// Every address rule describes what it found as one RilevamentoIndirizzo over the tokens of one
// line and hands it to emetti_indirizzo, which makes it a postal-address entity of the page or
// folds it into an address entity of the same page that already covers the same place. So the
// rules may fire on overlapping ranges without producing duplicates.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "indirizzi/salto_token.hpp"
#include "testo/entita.hpp"
#include "testo/indice_riquadri.hpp"

namespace velocarta::indirizzi {

struct RilevamentoIndirizzo {
    std::string_view codice;  // rule code, becomes the entity's rule code
    std::string_view motivo;  // reason text of MOTIVI
    std::size_t inizio = 0;   // first token
    std::size_t fine = 0;     // end token, exclusive
    bool forte = false;       // confidence 0.6, else 0.45
    bool da_confermare = false;
};

// Rebuilds the entity at `indice` with the given boxes (and so a new id), in its place; an index
// past the end changes nothing.
void unisci_in_entita(std::vector<testo::Entita>& entita, std::size_t indice,
                      std::vector<testo::DocumentRect> riquadri);

struct Coincidenza {
    enum class Esito : std::uint8_t { nessuna, coperta, allargata };
    Esito esito = Esito::nessuna;
    std::size_t indice = 0;                     // the matched entity
    std::vector<testo::DocumentRect> riquadri;  // allargata: its boxes with the new ones merged
};

// The address entity of `pagina` whose boxes hold the new boxes (within 0.5 pt), or whose boxes
// they stick out of only above or below: the first that holds them, else the first they stick
// out of.
Coincidenza riquadri_coincidenti(std::span<const testo::Entita> entita, std::uint32_t pagina,
                                 std::span<const testo::DocumentRect> riquadri);

// A page's entity list as the address rules add to it, with an index of the boxes its address
// entities have had: every finding is matched against the address entities already there, and
// a walk over all of them for each finding made a page of many addresses cost their square.
// Entities appended to the list by others are indexed before the next question; entities are
// changed through it only.
class IndirizziEmessi {
  public:
    explicit IndirizziEmessi(std::vector<testo::Entita>& entita);
    std::vector<testo::Entita>& entita() { return entita_; }

    // riquadri_coincidenti of the list.
    Coincidenza coincidenti(std::uint32_t pagina, std::span<const testo::DocumentRect> riquadri);
    void aggiungi(testo::Entita entita);
    // unisci_in_entita of the list.
    void unisci(std::size_t indice, std::vector<testo::DocumentRect> riquadri);

  private:
    void indicizza(std::size_t indice);
    void aggiorna();

    std::vector<testo::Entita>& entita_;
    std::size_t indicizzate_ = 0;
    testo::IndiceRiquadriCrescente riquadri_;  // boxes numbered by entity
    std::map<std::uint32_t, std::size_t> prima_per_pagina_;
};

// A new entity, or the finding folded into the address entity that holds it.
void emetti_indirizzo(Parole parole, Token token, const RilevamentoIndirizzo& rilevamento,
                      IndirizziEmessi& emessi);
// The same for a list without its index.
void emetti_indirizzo(Parole parole, Token token, const RilevamentoIndirizzo& rilevamento,
                      std::vector<testo::Entita>& entita);

// How many tokens the range [inizio, fine) leaves out of the words it touches, counted only for
// words without one piece box per token (those cannot be boxed in part).
std::size_t parti_fuori_intervallo(Token token, Parole parole, std::size_t inizio,
                                   std::size_t fine);

}  // namespace velocarta::indirizzi
