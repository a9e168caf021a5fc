/*
 * Builds the name model from a folder, stopping at the first failure with an error that says which
 * stage broke. The ONNX runtime and its environment come first, since both graphs are created in
 * that environment; then the encoder, the head and the tokenizer are read, and the fixed prompt is
 * encoded once. The finished parts are moved into a ModelloGliner, so a caller gets either a
 * complete model or an error, never a half-loaded one.
 */
#include "modello_nomi/modello_gliner.hpp"
#include "modello_nomi/modello_nomi.hpp"

#include <array>

namespace velocarta::modello_nomi {
namespace {

// L leaves a dimension open. In the lists below it stands for T, N or 12 x N, and the declarations
// do not tie these together: with N = 10 words the head takes 120 span pairs, which the caller has
// to keep consistent.
constexpr auto L = DIMENSIONE_LIBERA;
constexpr auto D = static_cast<std::int64_t>(DIMENSIONE_EMBEDDING);

// The inputs by position: token ids and attention mask [1, T] for the encoder; word embeddings
// [1, N, 512], label embedding [1, 1, 512] and span pairs [1, 12 x N, 2] for the head.
const std::array<DichiarazioneIngresso, 2> INGRESSI_ENCODER = {{
    {TipoElementoOrt::int64, {1, L}},
    {TipoElementoOrt::int64, {1, L}},
}};
// The order is part of the contract, as inputs are matched by position: words, label, spans.
const std::array<DichiarazioneIngresso, 3> INGRESSI_TESTA = {{
    {TipoElementoOrt::float32, {1, L, D}},
    {TipoElementoOrt::float32, {1, 1, D}},
    {TipoElementoOrt::int64, {1, L, 2}},
}};

// The order here is the order of the ids in the prompt, and the two marker constants below refer
// to positions 0 and 2; a change to the list must keep them in step.
constexpr std::array<std::string_view, 3> TESTI_PROMPT = {"<<ENT>>", "person", "<<SEP>>"};
constexpr std::string_view MARCATORE_ENTITA = TESTI_PROMPT[0];
constexpr std::string_view MARCATORE_SEPARATORE = TESTI_PROMPT[2];

// The markers must each be one added token: split into ordinary pieces, the label row would be
// some other token's and every page would read as if it held no name.
bool marcatore_aggiunto(const tokenizer::Tokenizer& tokenizer, std::string_view testo,
                        std::span<const std::int64_t> id) {
    // Three conditions: the tokenizer knows the text as an added token, encoding gives exactly one
    // id, and that id is the added token's own. The size test also guards the read of id[0].
    const auto atteso = tokenizer.id_token_aggiunto(testo);
    return atteso && id.size() == 1 && id[0] == *atteso;
}

// ONNX Runtime already gives shape-derived integers 64 bits, so the encoder's GatherElements
// compute with 64-bit indices as they are and the graph needs no rewrite.
std::expected<GrafoOrt, ErroreModello> leggi_onnx(
    const std::filesystem::path& cartella, std::string_view nome,
    std::vector<ImprontaFile>& impronte, const std::shared_ptr<const AmbienteOrt>& ambiente,
    std::span<const DichiarazioneIngresso> ingressi) {
    auto byte = leggi_file_modello(cartella, nome, impronte);
    if (!byte) return std::unexpected(byte.error());
    auto grafo = crea_grafo(ambiente, *byte, ingressi);
    if (!grafo) {
        // A graph whose inputs are refused gets its own code; every other graph error is reported
        // as an invalid graph. The file name goes into contesto, which messaggio prints in front.
        const auto codice = grafo.error().tipo == ErroreGrafo::Tipo::ingresso_rifiutato
                                ? CodiceModello::ingresso_rifiutato
                                : CodiceModello::grafo_non_valido;
        return std::unexpected(ErroreModello{
            .codice = codice, .contesto = std::string(nome), .dettaglio = grafo.error().dettaglio});
    }
    return std::move(*grafo);
}

}  // namespace

std::expected<std::unique_ptr<ModelloNomi>, ErroreModello> load_ner_model(
    const std::filesystem::path& cartella, unsigned numero_thread) {
    auto api = api_ort();
    if (!api) {
        return std::unexpected(ErroreModello{.codice = CodiceModello::runtime_non_disponibile,
                                             .dettaglio = api.error()});
    }
    auto ambiente = crea_ambiente(**api, numero_thread);
    if (!ambiente) {
        return std::unexpected(ErroreModello{.codice = CodiceModello::runtime_non_disponibile,
                                             .dettaglio = ambiente.error()});
    }

    // One list is handed to all three file reads, in the order encoder, head, tokenizer, and ends
    // up in the model.
    std::vector<ImprontaFile> impronte;
    auto encoder = leggi_onnx(cartella, FILE_ENCODER, impronte, *ambiente, INGRESSI_ENCODER);
    if (!encoder) return std::unexpected(encoder.error());
    auto testa = leggi_onnx(cartella, FILE_TESTA, impronte, *ambiente, INGRESSI_TESTA);
    if (!testa) return std::unexpected(testa.error());

    auto json = leggi_file_modello(cartella, FILE_TOKENIZER, impronte);
    if (!json) return std::unexpected(json.error());
    auto tokenizer = tokenizer::carica_tokenizer(*json);
    if (!tokenizer) {
        return std::unexpected(ErroreModello{.codice = CodiceModello::tokenizer_non_valido,
                                             .dettaglio = tokenizer::messaggio(tokenizer.error())});
    }

    // The prompt is ID_INIZIO followed by the ids of the three texts; if "person" encodes to one
    // id, that makes four entries. No closing id is added here.
    std::vector<std::int64_t> id_prompt{ID_INIZIO};
    for (const auto testo : TESTI_PROMPT) {
        // Each text is encoded by itself, so that a marker's ids can be checked apart from its
        // neighbours'.
        auto id = tokenizer->encode(testo);
        if (!id) {
            return std::unexpected(ErroreModello{.codice = CodiceModello::tokenizzazione_fallita,
                                                 .contesto = std::string(testo),
                                                 .dettaglio = tokenizer::messaggio(id.error())});
        }
        // "person" is left out of the check: it is an ordinary word and may be split into several
        // pieces.
        if ((testo == MARCATORE_ENTITA || testo == MARCATORE_SEPARATORE) &&
            !marcatore_aggiunto(*tokenizer, testo, *id)) {
            return std::unexpected(ErroreModello{.codice = CodiceModello::marcatore_non_aggiunto,
                                                 .contesto = std::string(testo)});
        }
        id_prompt.insert(id_prompt.end(), id->begin(), id->end());
    }
    // Everything is moved from at this point, so the locals must not be read after this statement.
    return std::make_unique<ModelloGliner>(std::move(*tokenizer), std::move(id_prompt),
                                           std::move(impronte), std::move(*encoder),
                                           std::move(*testa));
}

}  // namespace velocarta::modello_nomi
