/*
 * Reads the pre_tokenizer entry of a tokenizer file into an optional Metaspace, the settings that
 * pre_tokenizza applies to text. leggi_pre_tokenizer decides by component type and leaves the
 * fields to leggi_metaspace; a bare Metaspace and a Sequence of one give the same result. The
 * first error ends the reading, and unknown types or schemes are refused rather than ignored,
 * since skipping one would change the tokens.
 */
#include "tokenizer/metaspace.hpp"

#include "testo/unicode.hpp"

#include <fmt/format.h>

namespace velocarta::tokenizer {

namespace {

// "dove" is the path of the node and prefixes the error texts, so inside a Sequence a bad field is
// named as pre_tokenizer.pretokenizers[0].replacement.
std::expected<Metaspace, ErroreTokenizer> leggi_metaspace(const Json& nodo,
                                                          const std::string& dove) {
    auto sostituto = campo_testo(nodo, dove, "replacement");
    if (!sostituto) return std::unexpected(sostituto.error());
    // One character, not one byte: "▁" takes three bytes in UTF-8.
    if (sostituto->empty() || testo::conta_caratteri(*sostituto) != 1)
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::campo_non_valido,
                            fmt::format("{}.replacement non è un carattere", dove)});
    Prefisso prefisso = Prefisso::sempre;
    // When prepend_scheme is present it decides alone and add_prefix_space is not read, even if
    // the two disagree. Without it, add_prefix_space is asked for with no default, unlike split.
    if (nodo.contains("prepend_scheme")) {
        auto schema = campo_testo(nodo, dove, "prepend_scheme");
        if (!schema) return std::unexpected(schema.error());
        if (*schema == "always") {
            prefisso = Prefisso::sempre;
        } else if (*schema == "first") {
            prefisso = Prefisso::primo_pezzo;
        } else if (*schema == "never") {
            prefisso = Prefisso::mai;
        } else {
            return std::unexpected(
                ErroreTokenizer{CodiceTokenizer::componente_non_supportato,
                                fmt::format("{}.prepend_scheme \"{}\"", dove, *schema)});
        }
    } else {
        auto aggiungi = campo_booleano(nodo, dove, "add_prefix_space");
        if (!aggiungi) return std::unexpected(aggiungi.error());
        prefisso = *aggiungi ? Prefisso::sempre : Prefisso::mai;
    }
    auto dividi = campo_booleano_o(nodo, dove, "split", true);
    if (!dividi) return std::unexpected(dividi.error());
    return Metaspace{std::move(*sostituto), prefisso, *dividi};
}

}  // namespace

std::expected<std::optional<Metaspace>, ErroreTokenizer> leggi_pre_tokenizer(
    const Json& pre_tokenizer) {
    // An empty optional is a success: pre_tokenizza then visits the whole text as one piece.
    if (pre_tokenizer.is_null()) return std::optional<Metaspace>{};
    const std::string dove = "pre_tokenizer";
    auto tipo = tipo_componente(pre_tokenizer, dove);
    if (!tipo) return std::unexpected(tipo.error());
    if (*tipo == "Metaspace") {
        auto metaspace = leggi_metaspace(pre_tokenizer, dove);
        if (!metaspace) return std::unexpected(metaspace.error());
        return std::optional<Metaspace>(std::move(*metaspace));
    }
    if (*tipo == "Sequence") {
        auto elenco = campo(pre_tokenizer, dove, "pretokenizers");
        if (!elenco) return std::unexpected(elenco.error());
        // A list of two or more would need its steps chained, which a single Metaspace cannot
        // express; an empty list is refused as well.
        if ((*elenco)->is_array() && (*elenco)->size() == 1) {
            const std::string dove_elemento = dove + ".pretokenizers[0]";
            auto tipo_elemento = tipo_componente((**elenco)[0], dove_elemento);
            if (!tipo_elemento) return std::unexpected(tipo_elemento.error());
            if (*tipo_elemento == "Metaspace") {
                auto metaspace = leggi_metaspace((**elenco)[0], dove_elemento);
                if (!metaspace) return std::unexpected(metaspace.error());
                return std::optional<Metaspace>(std::move(*metaspace));
            }
            return std::unexpected(
                ErroreTokenizer{CodiceTokenizer::componente_non_supportato,
                                fmt::format("{} di tipo \"{}\"", dove_elemento, *tipo_elemento)});
        }
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::componente_non_supportato,
                            "pre_tokenizer Sequence diversa da un solo Metaspace"});
    }
    return std::unexpected(ErroreTokenizer{CodiceTokenizer::componente_non_supportato,
                                           fmt::format("pre_tokenizer di tipo \"{}\"", *tipo)});
}

}  // namespace velocarta::tokenizer
