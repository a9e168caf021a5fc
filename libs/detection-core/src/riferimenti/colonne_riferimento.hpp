#pragma once
// Reference columns: property lists and rent rolls give object numbers in a column under a
// header (Objekt-Nr., Referenznummer) with no label before each number. A header record makes
// the numbers found below it, in its column, land-parcel references.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "riferimenti/entita_riferimento.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::riferimenti {

// `intestazione_oggetti`: the normalised header texts.
inline constexpr std::array<std::string_view, 9> INTESTAZIONE_OGGETTI{
    "obj-nr",       "obj.-nr",       "objektnr",       "objekt-nr",       "referenz-",
    "objektnummer", "mietobjekt-nr", "referenznummer", "referenz-nummer",
};

// The lines of line `s`'s table row: those of its page whose centre lies within half its
// height of its centre (s included), in index order.
std::vector<std::size_t> righe_allineate(std::span<const testo::RigaTesto> righe, std::size_t s);

// Stable ascending sort of line indices by the lines' centro_y; an index outside the list sorts
// as if its centre were 0.
void ordina_righe_per_altezza(std::span<const testo::RigaTesto> righe,
                              std::vector<std::size_t>& indici);

// When record `indice_record` of line `riga` is an object-number header, the numbers of its
// column below become entities.
void colonna_riferimenti(const PaginaRiferimenti& pagina, std::size_t riga,
                         std::size_t indice_record);

}  // namespace velocarta::riferimenti
