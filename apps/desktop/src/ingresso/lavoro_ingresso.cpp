/*
 * Keeps the job's record of content keys, documents and refusals; a key enters the first-origins
 * map and the key list together, and leaves both together.
 */
#include "ingresso/lavoro_ingresso.hpp"

#include <algorithm>

namespace velocarta::ingresso {

std::optional<std::string> check_duplicate(LavoroIngresso& lavoro, std::string_view chiave,
                                           std::string_view origine) {
    // One lookup both tests and stores: try_emplace leaves an existing origin untouched, so later
    // duplicates still get the first one.
    const auto [posto, nuova] =
        lavoro.prime_origini.try_emplace(std::string(chiave), std::string(origine));
    if (!nuova) return posto->second;
    lavoro.chiavi_contenuto.emplace_back(chiave);
    return std::nullopt;
}

void forget_content_key(LavoroIngresso& lavoro, std::string_view chiave) {
    lavoro.prime_origini.erase(std::string(chiave));
    auto& chiavi = lavoro.chiavi_contenuto;
    // Searched from the end, where a key just added sits; next(...).base() turns the reverse
    // position into a forward iterator to that same element.
    const auto ultima = std::find(chiavi.rbegin(), chiavi.rend(), chiave);
    if (ultima != chiavi.rend()) chiavi.erase(std::next(ultima).base());
}

void add_document(LavoroIngresso& lavoro, DocumentoIngresso documento) {
    lavoro.documenti.push_back(std::move(documento));
}

void record_not_handled(LavoroIngresso& lavoro, std::string_view origine, MotivoNonTrattato motivo,
                        std::optional<std::string> dettaglio) {
    lavoro.non_trattati.push_back(VoceNonTrattata{
        .origine = std::string(origine), .motivo = motivo, .dettaglio = std::move(dettaglio)});
}

}  // namespace velocarta::ingresso
