#pragma once
// A table column whose rows mostly hold names already found: its other rows are names too.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "nomi/nomi_ripetuti.hpp"
#include "testo/entita.hpp"
#include "testo/intervalli_token.hpp"

namespace velocarta::nomi {

// One candidate row of a column.
struct RigaColonna {
    // Tokens [first, end) from the first to the last candidate token no known name covers.
    std::optional<std::pair<std::size_t, std::size_t>> non_coperti;
    // The smallest position, in the page's names, of a name owning one of the row's boxes.
    std::optional<std::size_t> nome_noto;
    std::size_t indice_riga = 0;
    double bordo_sinistro = 0.0;
    bool ha_nome = false;
};

// The person names of the page among `entita`, in list order.
std::vector<const testo::Entita*> nomi_di_pagina(std::uint32_t pagina,
                                                 std::span<const testo::Entita* const> entita);
// The name of the page that owns the box: the first covering more than half of it, else the one
// covering most (the later on a tie); none when all of them together cover less than 90 %.
std::optional<std::size_t> nome_che_copre(const testo::RiquadroToken& riquadro,
                                          std::span<const testo::Entita* const> nomi);
// The next index of [inizio, fine), from `da` on, whose box the page's names cover less than
// 90 %; none at the end of the range.
std::optional<std::size_t> prossimo_non_coperto(std::span<const testo::RiquadroToken> riquadri,
                                                std::size_t da, std::size_t fine,
                                                std::span<const testo::DocumentRect> noti);

// New entities of kind nome_persona (rule code "ch_nome_colonna") for the uncovered rows of the
// columns of at least six rows of which at least 70 % hold a known name.
std::vector<testo::Entita> nomi_colonna(Pagine pagine, std::span<const testo::Entita* const> noti);

}  // namespace velocarta::nomi
