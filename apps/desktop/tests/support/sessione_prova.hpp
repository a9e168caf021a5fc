#pragma once
// Sessions for the desktop tests: a PDF written by the fixture builder, opened with the real
// PDFium and registered in an AppState.
#include <string>
#include <string_view>

#include "state/state.hpp"
#include "support/pdf_fixture.hpp"
#include "testo/uuid.hpp"

namespace velocarta::prova {

// Writes `pdf` as `nome` into the folder, opens and registers it; a gtest failure (and a zero
// id) when that fails.
testo::Uuid registra_pdf(state::AppState& stato, const fixture::CartellaTemporanea& cartella,
                         std::string_view nome, const std::string& pdf);

// The number of open sessions.
std::size_t sessioni_aperte(state::AppState& stato);

}  // namespace velocarta::prova
