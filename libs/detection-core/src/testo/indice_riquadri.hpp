#pragma once
// A static index over boxes, built once: the boxes are packed into leaves of neighbours (sorted
// into vertical slabs by their centres, then by height within a slab) and the leaves into nodes
// the same way, so a question about a region visits only the branches whose boxes reach it.
// Building costs n log n; a question costs about log n plus what it finds. It serves the
// questions a page asks of its own boxes (which words stand on a line, which characters a
// rectangle holds) that a walk over every box would make cost the square of the page.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "testo/rettangolo.hpp"

namespace velocarta::testo {

class IndiceRiquadri {
  public:
    IndiceRiquadri() = default;
    // Box i is item i; each box's corners are taken in order. A box with a coordinate that is
    // not finite is kept aside and offered to every question, so no item is ever missed.
    explicit IndiceRiquadri(std::span<const DocumentRect> riquadri);

    // Appends to `trovati` every item whose box meets `regione` (edges included), in no order;
    // items kept aside are appended whatever the region, and every item when the region has a
    // NaN side.
    void incontrati(const DocumentRect& regione, std::vector<std::uint32_t>& trovati) const;

  private:
    struct Nodo {
        DocumentRect riquadro;
        std::uint32_t primo = 0;  // first child node, or first entry of `elementi_` for a leaf
        std::uint32_t quanti = 0;
        bool foglia = false;
    };
    std::vector<Nodo> nodi_;  // the root last
    std::vector<std::uint32_t> elementi_;
    std::vector<DocumentRect> riquadri_elementi_;  // in `elementi_` order
    std::vector<std::uint32_t> a_parte_;
};

// An index that boxes are added to as a pass finds them: a few static indexes of sizes that are
// powers of two, two of one size merged into one of the next as boxes come (each box is packed
// again about log n times), so adding costs about log² n and a question log² n plus what it finds.
class IndiceRiquadriCrescente {
  public:
    // Box `riquadro` under the caller's number `numero` (several boxes may share one).
    void aggiungi(const DocumentRect& riquadro, std::uint32_t numero);
    // Appends the number of every box that meets `regione`, as IndiceRiquadri::incontrati; a
    // number comes once for each of its boxes found.
    void incontrati(const DocumentRect& regione, std::vector<std::uint32_t>& trovati) const;

  private:
    struct Gruppo {
        std::size_t primo = 0;  // its boxes are riquadri_[primo, primo + quanti)
        std::size_t quanti = 0;
        IndiceRiquadri indice;
    };
    std::vector<DocumentRect> riquadri_;
    std::vector<std::uint32_t> numeri_;
    std::vector<Gruppo> gruppi_;  // largest first
};

// Boxes kept in the order they came, with a growing index: the boxes that meet a region, in
// that order, as a walk over all of them would list them.
class RiquadriInOrdine {
  public:
    void aggiungi(const DocumentRect& riquadro);
    bool vuoto() const { return riquadri_.empty(); }
    std::vector<DocumentRect> incontrati(const DocumentRect& regione) const;

  private:
    std::vector<DocumentRect> riquadri_;
    IndiceRiquadriCrescente indice_;  // numbered as riquadri_
};

}  // namespace velocarta::testo
