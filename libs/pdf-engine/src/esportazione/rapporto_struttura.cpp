/*
 * Turns structure reports and inspection errors into text. The report functions walk
 * VOCI_STRUTTURA and read each flag through its member pointer, so a row added there reaches the
 * check, the findings and the listing at once. Errors pass through std::visit, with one overload
 * per alternative.
 */
#include "esportazione/rapporto_struttura.hpp"

#include <fmt/format.h>

#include "esportazione/errore_io.hpp"

namespace velocarta::esportazione {

bool ha_struttura_vietata(const StructureReport& report) {
    for (const auto& voce : VOCI_STRUTTURA) {
        if (report.*voce.flag) return true;
    }
    return false;
}

// Empty exactly when ha_struttura_vietata answers false, since both test the same flags;
// page_count counts in neither.
std::vector<std::string> rilievi_verifica(const StructureReport& report) {
    std::vector<std::string> rilievi;
    for (const auto& voce : VOCI_STRUTTURA) {
        if (report.*voce.flag) rilievi.emplace_back(voce.rilievo);
    }
    return rilievi;
}

namespace {
struct TestoIspezione {
    std::string operator()(const InspectError::TooManyPages&) const {
        return "il PDF contiene troppe pagine per essere rappresentate";
    }
    std::string operator()(const InspectError::NotFullyInspectable& e) const {
        return fmt::format("il PDF non e' interamente ispezionabile: {}", e.text);
    }
    std::string operator()(const InspectError::Unreadable& e) const {
        return fmt::format("impossibile leggere il PDF {}: {}", percorso_visibile(e.path), e.error);
    }
};
}  // namespace

// An alternative added to the variant without an overload in TestoIspezione stops the build here.
std::string messaggio(const InspectError& errore) {
    return std::visit(TestoIspezione{}, errore.variante);
}

void PrintTo(const StructureReport& report, std::ostream* os) {
    *os << "{page_count " << report.page_count;
    for (const auto& voce : VOCI_STRUTTURA) {
        if (report.*voce.flag) *os << ", " << voce.nome;
    }
    *os << "}";
}

void PrintTo(const InspectError& errore, std::ostream* os) {
    *os << messaggio(errore);
}

}  // namespace velocarta::esportazione
