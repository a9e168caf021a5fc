/*
 * Writes a fixture PDF to disk, opens it through the engine and hands the open document to the
 * application state, whose sessions it can also count.
 */
#include "support/sessione_prova.hpp"

#include <gtest/gtest.h>

#include "pdfium/document.hpp"

namespace velocarta::prova {

testo::Uuid registra_pdf(state::AppState& stato, const fixture::CartellaTemporanea& cartella,
                         std::string_view nome, const std::string& pdf) {
    const auto percorso = cartella / nome;
    fixture::scrivi_file(percorso, pdf);
    auto documento = pdf::open_pdf_file(percorso);
    EXPECT_TRUE(documento.has_value()) << pdf::messaggio(documento.error());
    // EXPECT_TRUE records the failure but does not stop the function, so this return keeps the
    // missing document from being dereferenced below.
    if (!documento) return {};
    auto id = state::register_document_session(stato, std::move(*documento), percorso);
    EXPECT_TRUE(id.has_value()) << pdf::messaggio(id.error());
    return id.value_or(testo::Uuid{});
}

std::size_t sessioni_aperte(state::AppState& stato) {
    state::SessionLock blocco(stato);
    return blocco.data().documents.size();
}

}  // namespace velocarta::prova
