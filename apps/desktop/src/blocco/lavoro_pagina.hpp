#pragma once
// A command whose work may outlive the page that asked for it (a dialog, an intake, a batch
// preparation or export) runs its body as work of the page: a page loaded anew after a crash
// sees it running, and gets its answer when the page that asked was gone by then.
#include <utility>

#include "ingresso/lavori_pagina.hpp"
#include "ingresso/stato_ingresso.hpp"
#include "runtime/command.hpp"

namespace velocarta::blocco {

// `corpo()` answers a RispostaLavoro; the command answers the same. The command declares the
// intake state.
template <typename Corpo>
runtime::BodyResult run_as_page_work(const runtime::CommandContext& context, Corpo&& corpo) {
    auto lavoro = context.states.ingresso->lavori.inizia(context.command);
    const ingresso::RispostaLavoro risposta = std::forward<Corpo>(corpo)();
    lavoro.finisci(risposta);
    if (!risposta) return std::unexpected(risposta.error());
    return runtime::json_answer(*risposta);
}

}  // namespace velocarta::blocco
