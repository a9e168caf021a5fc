/*
 * Loads a tokenizer from its JSON text and turns text into ids. Loading reads the normaliser, the
 * pre-tokeniser and the model first and the added tokens last, because these are checked against
 * the vocabulary and may be rewritten by the normaliser. Encoding splits the raw text on one group
 * of added tokens, normalises what lies between, splits that on the other group, and sends the
 * remaining pieces through the pre-tokeniser to the model. Ids are appended to one vector in text
 * order, and a failure returns an error without partial ids.
 */
#include "tokenizer/tokenizer.hpp"

#include "tokenizer/campi_json.hpp"
#include "tokenizer/metaspace.hpp"
#include "tokenizer/modello_unigram.hpp"
#include "tokenizer/normalizzatore.hpp"
#include "tokenizer/token_aggiunti.hpp"
#include "tokenizer/utf8.hpp"

#include <fmt/format.h>

#include <set>
#include <unordered_map>

namespace velocarta::tokenizer {

// The two `cercati` vectors hold positions in `token`, not ids, so `token` must not be reordered
// or shrunk once they are filled. Member order matters to the aggregate initialiser in
// carica_tokenizer.
struct StatoTokenizer {
    Normalizzatore normalizzatore;
    std::optional<Metaspace> metaspace;
    ModelloUnigram modello;
    std::vector<TokenAggiunto> token;
    std::vector<std::size_t> cercati_nel_grezzo;        // tokens with normalized = false
    std::vector<std::size_t> cercati_nel_normalizzato;  // tokens with normalized = true
    // Keyed by the content as the file writes it, not by its normalised form.
    std::unordered_map<std::string, std::int64_t> id_per_contenuto;
};

namespace {

ErroreTokenizer non_valido(std::string dettaglio) {
    return ErroreTokenizer{CodiceTokenizer::campo_non_valido, std::move(dettaglio)};
}

// The parts of the file that change no id of a text encoded without special tokens: read and
// ignored. Truncation would cut the ids, so only a null one is accepted.
std::expected<void, ErroreTokenizer> controlla_campi_ignorati(const Json& radice) {
    if (const auto troncamento = radice.find("truncation");
        troncamento != radice.end() && !troncamento->is_null())
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::componente_non_supportato, "truncation non nullo"});
    return {};
}

// Stops at the first field that cannot be read. `cercato` is left empty, since filling it may take
// the normaliser; leggi_token_aggiunti does that.
std::expected<TokenAggiunto, ErroreTokenizer> leggi_token(const Json& nodo,
                                                          const std::string& dove) {
    auto id = campo_intero(nodo, dove, "id");
    if (!id) return std::unexpected(id.error());
    auto contenuto = campo_testo(nodo, dove, "content");
    if (!contenuto) return std::unexpected(contenuto.error());
    auto singola = campo_booleano(nodo, dove, "single_word");
    if (!singola) return std::unexpected(singola.error());
    auto sinistra = campo_booleano(nodo, dove, "lstrip");
    if (!sinistra) return std::unexpected(sinistra.error());
    auto destra = campo_booleano(nodo, dove, "rstrip");
    if (!destra) return std::unexpected(destra.error());
    auto normalizzato = campo_booleano(nodo, dove, "normalized");
    if (!normalizzato) return std::unexpected(normalizzato.error());
    if (!utf8_valido(*contenuto))
        return std::unexpected(non_valido(fmt::format("{}.content non UTF-8", dove)));
    return TokenAggiunto{std::move(*contenuto), {}, *id, *singola, *sinistra, *destra,
                         *normalizzato};
}

// Fills the token members of `stato`, whose normaliser and model must already be in place. A
// missing or null list means no added tokens.
std::expected<void, ErroreTokenizer> leggi_token_aggiunti(const Json& radice,
                                                          StatoTokenizer& stato) {
    const auto elenco = radice.find("added_tokens");
    if (elenco == radice.end() || elenco->is_null()) return {};
    if (!elenco->is_array()) return std::unexpected(non_valido("added_tokens non è un elenco"));
    std::set<std::int64_t> id_visti;
    for (std::size_t i = 0; i < elenco->size(); ++i) {
        const std::string dove = fmt::format("added_tokens[{}]", i);
        auto token = leggi_token((*elenco)[i], dove);
        if (!token) return std::unexpected(token.error());
        // An empty added token is never matched by the file's library either.
        if (token->contenuto.empty()) continue;
        // The id is the vocabulary's when the content is a piece, otherwise one past the
        // vocabulary; a file that says otherwise was not written by the library whose ids the model
        // expects.
        const auto id_nel_vocabolario = stato.modello.id_pezzo(token->contenuto);
        // With a vocabulary of 100, content that is piece 5 must carry id 5, while content that is
        // no piece is refused with id 99 and accepted with id 100.
        if (id_nel_vocabolario ? *id_nel_vocabolario != token->id
                               : token->id < static_cast<std::int64_t>(stato.modello.dimensione()))
            return std::unexpected(non_valido(
                fmt::format("{}: id {} non coerente con il vocabolario", dove, token->id)));
        // Ids and contents must both be unique. Two tokens may still share a normalised form;
        // dividi_su_token then picks the one listed first.
        if (!id_visti.insert(token->id).second || stato.id_per_contenuto.contains(token->contenuto))
            return std::unexpected(non_valido(fmt::format("{}: token ripetuto", dove)));
        if (token->normalizzato) {
            // encode looks for these tokens in normalised text, so the content goes through the
            // same steps; a token that the normaliser alters could not be found otherwise.
            auto forma = normalizza(stato.normalizzatore, token->contenuto);
            if (!forma) return std::unexpected(forma.error());
            if (forma->empty())
                return std::unexpected(
                    non_valido(fmt::format("{}: vuoto dopo la normalizzazione", dove)));
            token->cercato = std::move(*forma);
            // The current size is the index the token receives from the push_back at the end of
            // the loop body.
            stato.cercati_nel_normalizzato.push_back(stato.token.size());
        } else {
            token->cercato = token->contenuto;
            stato.cercati_nel_grezzo.push_back(stato.token.size());
        }
        // Has to come before the move below, which takes the content away.
        stato.id_per_contenuto.emplace(token->contenuto, token->id);
        stato.token.push_back(std::move(*token));
    }
    return {};
}

// Makes a missing field look like an explicit null. The static value outlives the call, so the
// returned reference stays valid; a field that was found lives as long as `radice`.
const Json& campo_o_nullo(const Json& radice, std::string_view nome) {
    static const Json nullo;
    const auto trovato = radice.find(nome);
    return trovato == radice.end() ? nullo : *trovato;
}

}  // namespace

// These members are defined here, where StatoTokenizer is complete, because destroying it through
// the unique_ptr needs the full type.
Tokenizer::Tokenizer(std::unique_ptr<const StatoTokenizer> stato) : stato_(std::move(stato)) {}
Tokenizer::Tokenizer(Tokenizer&&) noexcept = default;
Tokenizer& Tokenizer::operator=(Tokenizer&&) noexcept = default;
Tokenizer::~Tokenizer() = default;

std::expected<Tokenizer, ErroreTokenizer> carica_tokenizer(std::string_view json) {
    // The last argument turns exceptions off: a syntax error comes back as a discarded value.
    const Json radice = Json::parse(json, nullptr, false);
    if (radice.is_discarded())
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::json_non_valido, "sintassi non valida"});
    if (!radice.is_object())
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::json_non_valido, "la radice non è un oggetto"});
    auto ignorati = controlla_campi_ignorati(radice);
    if (!ignorati) return std::unexpected(ignorati.error());

    auto normalizzatore = leggi_normalizzatore(campo_o_nullo(radice, "normalizer"));
    if (!normalizzatore) return std::unexpected(normalizzatore.error());
    auto metaspace = leggi_pre_tokenizer(campo_o_nullo(radice, "pre_tokenizer"));
    if (!metaspace) return std::unexpected(metaspace.error());
    auto nodo_modello = campo(radice, "", "model");
    if (!nodo_modello) return std::unexpected(nodo_modello.error());
    auto modello = ModelloUnigram::leggi(**nodo_modello);
    if (!modello) return std::unexpected(modello.error());

    // The token members start empty and are completed in place by the next call, which needs the
    // normaliser and model already moved in.
    auto stato = std::make_unique<StatoTokenizer>(StatoTokenizer{
        std::move(*normalizzatore), std::move(*metaspace), std::move(*modello), {}, {}, {}, {}});
    auto aggiunti = leggi_token_aggiunti(radice, *stato);
    if (!aggiunti) return std::unexpected(aggiunti.error());
    return Tokenizer(std::move(stato));
}

// With a raw token [X] of id 100, "ab[X]cd" gives the ids for "ab", then 100, then those for "cd";
// the token's own text is neither normalised nor passed to the model.
std::expected<std::vector<std::int64_t>, ErroreTokenizer> Tokenizer::encode(
    std::string_view testo) const {
    if (!utf8_valido(testo))
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::testo_non_valido, "UTF-8 non valido"});
    const StatoTokenizer& stato = *stato_;
    std::vector<std::int64_t> id;
    std::string scratch;
    std::optional<ErroreTokenizer> errore;

    for (const Tratto& grezzo : dividi_su_token(testo, stato.token, stato.cercati_nel_grezzo)) {
        if (grezzo.token >= 0) {
            id.push_back(stato.token[static_cast<std::size_t>(grezzo.token)].id);
            continue;
        }
        // Each stretch is normalised separately, so a replacement cannot match across a raw token.
        // The positions in `tratto` below refer to this normalised text, not to `testo`.
        auto normalizzato = normalizza(stato.normalizzatore,
                                       testo.substr(grezzo.inizio, grezzo.fine - grezzo.inizio));
        if (!normalizzato) return std::unexpected(normalizzato.error());
        for (const Tratto& tratto :
             dividi_su_token(*normalizzato, stato.token, stato.cercati_nel_normalizzato)) {
            if (tratto.token >= 0) {
                id.push_back(stato.token[static_cast<std::size_t>(tratto.token)].id);
                continue;
            }
            const std::string_view pezzo =
                std::string_view(*normalizzato).substr(tratto.inizio, tratto.fine - tratto.inizio);
            // A piece starts the text when nothing stood before it, neither in the raw text nor,
            // after normalisation, inside its stretch.
            const bool all_inizio = grezzo.inizio == 0 && tratto.inizio == 0;
            pre_tokenizza(stato.metaspace, pezzo, all_inizio, scratch,
                          [&](std::string_view parola) {
                              // The callback has no way to end the enumeration, so after a first
                              // error the remaining words are ignored and the error is returned
                              // once pre_tokenizza is done.
                              if (errore) return;
                              auto fatto = stato.modello.codifica(parola, id);
                              if (!fatto) errore = fatto.error();
                          });
            if (errore) return std::unexpected(*errore);
        }
    }
    return id;
}

// Finds added tokens only: a vocabulary piece that the file does not also list as one gives
// nullopt.
std::optional<std::int64_t> Tokenizer::id_token_aggiunto(std::string_view contenuto) const {
    const auto trovato = stato_->id_per_contenuto.find(std::string(contenuto));
    if (trovato == stato_->id_per_contenuto.end()) return std::nullopt;
    return trovato->second;
}

// Comes from the model alone. Added tokens outside the vocabulary have ids from this value
// upwards, so it is no upper bound for what encode returns.
std::size_t Tokenizer::dimensione_vocabolario() const {
    return stato_->modello.dimensione();
}

}  // namespace velocarta::tokenizer
