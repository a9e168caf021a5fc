#pragma once
// The documents of an intake job becoming rows of the batch: they replace the batch (a new
// batch, or one without rows) or are added to it, never past 200 rows, duplicates of rows
// already there refused. Every failure leaves the batch as it was and removes the work folder.
#include "blocco/blocco.hpp"
#include "commands_ingresso/intake_job.hpp"
#include "ingresso/lavoro_ingresso.hpp"
#include "ingresso/modo_ingresso.hpp"
#include "state/state.hpp"

namespace velocarta::commands_ingresso {

// The job's documents (at least one, or only duplicates) into the batch, then the batch view.
// The batch mutex is held for the whole change; sessions of replaced rows are removed inside it.
EsitoLavoro intake_into_batch(blocco::Blocco& blocco, state::AppState& stato,
                              ingresso::LavoroIngresso& lavoro, ingresso::ModoIngresso modo);

}  // namespace velocarta::commands_ingresso
