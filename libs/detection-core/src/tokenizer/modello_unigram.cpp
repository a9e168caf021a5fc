/*
 * Builds a sentencepiece Unigram model from the JSON vocabulary and encodes pieces with it. leggi
 * checks the options and each entry, serialises them by hand as a ModelProto in memory, and has
 * sentencepiece load that buffer. The order of writing matters, because a piece's position in the
 * vocabulary becomes its id. codifica and id_pezzo then query the loaded processor.
 */
#include "tokenizer/modello_unigram.hpp"

#include "tokenizer/utf8.hpp"

#include <fmt/format.h>
#include <sentencepiece_processor.h>

#include <bit>
#include <cmath>
#include <limits>

namespace velocarta::tokenizer {

namespace {

// The few fields of sentencepiece's ModelProto that a Unigram model needs, in protocol-buffer wire
// format: ModelProto { 1: repeated SentencePiece pieces, 2: TrainerSpec, 3: NormalizerSpec },
// SentencePiece { 1: piece, 2: float score, 3: type }, TrainerSpec { 3: model_type, 40: unk_id,
// 45: unk_piece },
// NormalizerSpec { 1: name, 3: add_dummy_prefix, 4: remove_extra_whitespaces, 5: escape_whitespaces
// }.
constexpr std::uint32_t TIPO_VARINT = 0;
// Wire types fill the low three bits of a field's key and tell the reader how the value is laid
// out.
constexpr std::uint32_t TIPO_LUNGHEZZA = 2;
constexpr std::uint32_t TIPO_32_BIT = 5;
constexpr std::uint64_t PEZZO_NORMALE = 1;
constexpr std::uint64_t PEZZO_SCONOSCIUTO = 2;
constexpr std::uint64_t MODELLO_UNIGRAM = 1;

// Seven bits per byte, lowest group first, with the top bit set on all but the last: 300 becomes
// AC 02.
void scrivi_varint(std::string& uscita, std::uint64_t valore) {
    while (valore >= 0x80) {
        uscita += static_cast<char>((valore & 0x7F) | 0x80);
        valore >>= 7;
    }
    uscita += static_cast<char>(valore);
}

// Field 1 of type 2 gives the single byte 0A; field 40 of type 0 gives 320, which takes two bytes,
// C0 02.
void scrivi_chiave(std::string& uscita, std::uint32_t numero, std::uint32_t tipo) {
    scrivi_varint(uscita, (static_cast<std::uint64_t>(numero) << 3) | tipo);
}

// Strings and nested messages share this form, length before content.
void scrivi_byte(std::string& uscita, std::uint32_t numero, std::string_view byte) {
    scrivi_chiave(uscita, numero, TIPO_LUNGHEZZA);
    scrivi_varint(uscita, byte.size());
    uscita += byte;
}

void scrivi_intero(std::string& uscita, std::uint32_t numero, std::uint64_t valore) {
    scrivi_chiave(uscita, numero, TIPO_VARINT);
    scrivi_varint(uscita, valore);
}

// The bits go out lowest byte first on any host: 1.0 is 0x3F800000 and becomes 00 00 80 3F.
void scrivi_float(std::string& uscita, std::uint32_t numero, float valore) {
    scrivi_chiave(uscita, numero, TIPO_32_BIT);
    const auto bit = std::bit_cast<std::uint32_t>(valore);
    for (int i = 0; i < 4; ++i) uscita += static_cast<char>((bit >> (8 * i)) & 0xFF);
}

// A nested message needs its length first, so the piece is built in "scratch" and then copied into
// "modello". The two must be different strings; scratch is reused to spare allocations from piece
// to piece.
void scrivi_pezzo(std::string& modello, std::string& scratch, std::string_view pezzo,
                  float punteggio, std::uint64_t tipo) {
    scratch.clear();
    scrivi_byte(scratch, 1, pezzo);
    scrivi_float(scratch, 2, punteggio);
    scrivi_intero(scratch, 3, tipo);
    scrivi_byte(modello, 1, scratch);
}

ErroreTokenizer errore_vocabolario(std::string dettaglio) {
    return ErroreTokenizer{CodiceTokenizer::campo_non_valido,
                           fmt::format("model.vocab: {}", dettaglio)};
}

}  // namespace

struct ModelloUnigram::Stato {
    sentencepiece::SentencePieceProcessor processore;
    std::size_t dimensione = 0;
};

ModelloUnigram::ModelloUnigram(std::unique_ptr<Stato> stato) : stato_(std::move(stato)) {}
ModelloUnigram::ModelloUnigram(ModelloUnigram&&) noexcept = default;
ModelloUnigram& ModelloUnigram::operator=(ModelloUnigram&&) noexcept = default;
ModelloUnigram::~ModelloUnigram() = default;

std::expected<ModelloUnigram, ErroreTokenizer> ModelloUnigram::leggi(const Json& model) {
    auto tipo = tipo_componente(model, "model");
    if (!tipo) return std::unexpected(tipo.error());
    if (*tipo != "Unigram")
        return std::unexpected(ErroreTokenizer{CodiceTokenizer::componente_non_supportato,
                                               fmt::format("model di tipo \"{}\"", *tipo)});
    auto ricaduta = campo_booleano_o(model, "model", "byte_fallback", false);
    if (!ricaduta) return std::unexpected(ricaduta.error());
    if (*ricaduta)
        return std::unexpected(ErroreTokenizer{CodiceTokenizer::componente_non_supportato,
                                               "model.byte_fallback attivo"});
    // Looked at before campo_intero so that a null is reported as an unsupported model, not as a
    // bad field.
    auto campo_sconosciuto = campo(model, "model", "unk_id");
    if (!campo_sconosciuto) return std::unexpected(campo_sconosciuto.error());
    if ((*campo_sconosciuto)->is_null())
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::componente_non_supportato, "model.unk_id nullo"});
    auto sconosciuto = campo_intero(model, "model", "unk_id");
    if (!sconosciuto) return std::unexpected(sconosciuto.error());
    auto vocabolario = campo(model, "model", "vocab");
    if (!vocabolario) return std::unexpected(vocabolario.error());
    const Json& voci = **vocabolario;
    if (!voci.is_array() || voci.empty())
        return std::unexpected(errore_vocabolario("non è un elenco di pezzi"));
    // The sign is tested first, since a negative value cast to size_t would wrap. An id equal to
    // the size is already outside.
    if (*sconosciuto < 0 || static_cast<std::size_t>(*sconosciuto) >= voci.size())
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::campo_non_valido,
                            fmt::format("model.unk_id {} fuori dal vocabolario", *sconosciuto)});
    if (voci.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return std::unexpected(errore_vocabolario("troppi pezzi"));

    std::string proto;
    // An estimate that just saves reallocations: a short piece costs 11 bytes of framing, which
    // leaves 13 for its text.
    proto.reserve(voci.size() * 24);
    std::string scratch;
    // The file's search gives unknown characters the lowest score of all pieces minus 10, counting
    // the unknown piece; sentencepiece leaves that piece out of the minimum. They agree unless the
    // unknown piece scores lowest of all, which no trained model does; such a file is refused.
    double minimo_altri = std::numeric_limits<double>::infinity();
    double punteggio_sconosciuto = 0;
    std::string pezzo_sconosciuto;
    for (std::size_t i = 0; i < voci.size(); ++i) {
        const Json& voce = voci[i];
        if (!voce.is_array() || voce.size() != 2 || !voce[0].is_string() || !voce[1].is_number())
            return std::unexpected(
                errore_vocabolario(fmt::format("voce {} non è [pezzo, punteggio]", i)));
        const auto& pezzo = voce[0].get_ref<const std::string&>();
        const double punteggio = voce[1].get<double>();
        if (pezzo.empty())
            return std::unexpected(errore_vocabolario(fmt::format("pezzo {} vuoto", i)));
        if (!utf8_valido(pezzo))
            return std::unexpected(errore_vocabolario(fmt::format("pezzo {} non UTF-8", i)));
        // NaN and infinities stop here, before the comparisons and the minimum that rely on
        // ordinary numbers.
        if (!std::isfinite(punteggio))
            return std::unexpected(errore_vocabolario(fmt::format("punteggio {} non finito", i)));
        // sentencepiece keeps 32-bit scores; the file's scores come from such a model and are exact
        // in 32 bits, so a score that is not is refused rather than rounded.
        if (static_cast<double>(static_cast<float>(punteggio)) != punteggio)
            return std::unexpected(
                errore_vocabolario(fmt::format("punteggio {} non rappresentabile in 32 bit", i)));
        const bool e_sconosciuto = i == static_cast<std::size_t>(*sconosciuto);
        if (e_sconosciuto) {
            punteggio_sconosciuto = punteggio;
            pezzo_sconosciuto = pezzo;
        } else {
            minimo_altri = std::min(minimo_altri, punteggio);
        }
        scrivi_pezzo(proto, scratch, pezzo, static_cast<float>(punteggio),
                     e_sconosciuto ? PEZZO_SCONOSCIUTO : PEZZO_NORMALE);
    }
    // With the others' lowest at -12, an unknown piece at -15 would give -25 in the file's search
    // and -22 in sentencepiece; at -12 or above both give -22. A lone entry leaves minimo_altri
    // infinite and would always be refused, hence the size test.
    if (voci.size() > 1 && punteggio_sconosciuto < minimo_altri)
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::componente_non_supportato,
                            "il pezzo sconosciuto ha il punteggio più basso del vocabolario"});

    // The TrainerSpec names the unknown piece by both id and text, as it stands in the file.
    scratch.clear();
    scrivi_intero(scratch, 3, MODELLO_UNIGRAM);
    scrivi_intero(scratch, 40, static_cast<std::uint64_t>(*sconosciuto));
    scrivi_byte(scratch, 45, pezzo_sconosciuto);
    scrivi_byte(proto, 2, scratch);
    // The three flags default to true in sentencepiece, so each zero is written out. Otherwise it
    // would add a prefix, squeeze blanks and escape them in pieces meant to be encoded as they
    // are.
    scratch.clear();
    scrivi_byte(scratch, 1, "identity");
    scrivi_intero(scratch, 3, 0);
    scrivi_intero(scratch, 4, 0);
    scrivi_intero(scratch, 5, 0);
    scrivi_byte(proto, 3, scratch);

    auto stato = std::make_unique<Stato>();
    // The loop above does not look for repeated pieces; whatever sentencepiece refuses comes back
    // with its own message.
    const auto esito = stato->processore.LoadFromSerializedProto(proto);
    if (!esito.ok())
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::modello_non_valido, esito.ToString()});
    stato->dimensione = voci.size();
    return ModelloUnigram(std::move(stato));
}

// Ids are appended, so a caller can gather several pieces in one vector; when sentencepiece
// reports an error, "id" is left as it was.
std::expected<void, ErroreTokenizer> ModelloUnigram::codifica(std::string_view pezzo,
                                                              std::vector<std::int64_t>& id) const {
    if (pezzo.empty()) return {};
    std::vector<int> trovati;
    const auto esito = stato_->processore.Encode(pezzo, &trovati);
    if (!esito.ok())
        return std::unexpected(
            ErroreTokenizer{CodiceTokenizer::codifica_fallita, esito.ToString()});
    id.insert(id.end(), trovati.begin(), trovati.end());
    return {};
}

// If id 0 is "<unk>", asking for "<unk>" gives 0, while an unlisted text also gets 0 from
// PieceToId but fails the spelling check and yields nullopt.
std::optional<std::int64_t> ModelloUnigram::id_pezzo(std::string_view pezzo) const {
    const int trovato = stato_->processore.PieceToId(pezzo);
    // PieceToId answers the unknown id for a text that is no piece.
    if (trovato == stato_->processore.unk_id() && stato_->processore.IdToPiece(trovato) != pezzo)
        return std::nullopt;
    return trovato;
}

// Counts the vocabulary entries, the unknown piece included, so valid ids run from 0 to one less.
std::size_t ModelloUnigram::dimensione() const {
    return stato_->dimensione;
}

}  // namespace velocarta::tokenizer
