/*
 * Decides the stem an output file is written under: the name's own, a cleaned one or a numbered
 * generic one. Both export_output_name overloads run the same template, so a plain term list and
 * ready-made patterns go through the same decisions in the same order.
 */
#include "blocco/nome_uscita.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "blocco/nomi_file.hpp"
#include "blocco/pulizia_nome_file.hpp"

namespace velocarta::blocco {
namespace {

// Indexed by the result of indice_lingua, so the order here must match the numbers returned there.
constexpr std::array<std::string_view, 4> PAROLA_DOCUMENTO{"Documento", "Dokument", "Document",
                                                           "Document"};

template <typename Termini>
NomeUscita nome_di_uscita(std::string_view nome, const Termini& termini, bool clean, bool fallback,
                          std::uint64_t numero, std::uint8_t lingua) {
    const auto base = split_extension(nome).stem;
    if (!clean) return {sanitize_output_stem(base), false};
    // Tested before any cleaning: without the terms, a cleaned name could still show personal
    // data.
    if (fallback) return {nome_generico(numero, lingua), true};
    const auto pulito = anonymise_file_name(base, termini, lingua);
    if (pulito.only_data) return {nome_generico(numero, lingua), true};
    // Sanitising comes last, so the terms are matched before forbidden characters turn into "_".
    // `changed` comes from the cleaning alone: a name altered only by sanitising does not count.
    return {sanitize_output_stem(pulito.nome), pulito.changed};
}

}  // namespace

std::uint8_t indice_lingua(std::string_view lingua) {
    if (lingua == "it") return 0;
    if (lingua == "de") return 1;
    if (lingua == "fr") return 2;
    return 3;
}

std::string nome_generico(std::uint64_t numero, std::uint8_t lingua) {
    // An index above 3 falls back to the last word instead of reading past the array.
    const auto parola =
        PAROLA_DOCUMENTO[std::min<std::size_t>(lingua, PAROLA_DOCUMENTO.size() - 1)];
    return fmt::format("{} {:03}", parola, numero);
}

NomeUscita export_output_name(std::string_view nome,
                              const std::vector<review::TermineNome>& termini, bool clean,
                              bool fallback, std::uint64_t numero, std::uint8_t lingua) {
    return nome_di_uscita(nome, termini, clean, fallback, numero, lingua);
}

NomeUscita export_output_name(std::string_view nome, const ModelliTermini& modelli, bool clean,
                              bool fallback, std::uint64_t numero, std::uint8_t lingua) {
    return nome_di_uscita(nome, modelli, clean, fallback, numero, lingua);
}

}  // namespace velocarta::blocco
