#pragma once
// What the batch preparation judges a document by: the reasons an analysed document needs a
// human look before it may be exported. The export asks the same question again just before it
// writes a row's file.
#include <set>

#include "blocco/blocco.hpp"
#include "state/session.hpp"

namespace velocarta::blocco {

// The reasons an analysed document needs a look, read from its session: the analysis did not
// conclude or left pages out, pages dense with one kind, pages without text, read by OCR or read
// only in part, filled form fields, data read from drawn parts, drawn parts not read. Call it
// with the session mutex held.
std::set<MotivoRiga> row_reasons(const state::DocumentSession& sessione);

}  // namespace velocarta::blocco
