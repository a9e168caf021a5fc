/*
 * Turns the JSON description of the normaliser into a flat list of steps and runs that list over a
 * text. Reading is recursive: a Sequence adds its children's steps to one shared vector in order,
 * so nothing of the nesting is left when a text is processed. Base64 decoding and regex
 * compilation happen while reading, so a malformed map or pattern is reported at load time. At run
 * time the output of one step is the input of the next, and the first failing step ends the chain
 * with its error.
 */
#include "tokenizer/normalizzatore.hpp"

#include "testo/spazi.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <memory>

namespace velocarta::tokenizer {

namespace {

// Decodes in OpenSSL's three stages, init, update and final; a negative result from either of the
// last two becomes the error prefixed by `dove`.
std::expected<std::string, ErroreTokenizer> decodifica_base64(std::string_view testo,
                                                              std::string_view dove) {
    const auto errore = [&] {
        return std::unexpected(ErroreTokenizer{CodiceTokenizer::mappa_non_valida,
                                               fmt::format("{}: base64 non valido", dove)});
    };
    std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> contesto(EVP_ENCODE_CTX_new(),
                                                                             &EVP_ENCODE_CTX_free);
    // EVP_DecodeUpdate takes its length as an int, so a longer text has to be refused before the
    // cast below.
    if (!contesto || testo.size() > static_cast<std::size_t>(INT32_MAX)) return errore();
    // Four base64 characters give three bytes; the extra 3 make up for the remainder the division
    // drops, so 7 characters reserve 7 / 4 * 3 + 3 = 6 bytes.
    std::string uscita(testo.size() / 4 * 3 + 3, '\0');
    EVP_DecodeInit(contesto.get());
    int scritti = 0;
    if (EVP_DecodeUpdate(contesto.get(), reinterpret_cast<unsigned char*>(uscita.data()), &scritti,
                         reinterpret_cast<const unsigned char*>(testo.data()),
                         static_cast<int>(testo.size())) < 0)
        return errore();
    int finali = 0;
    // Writes after the bytes already produced, and fails when the input stopped inside a group of
    // four.
    if (EVP_DecodeFinal(contesto.get(), reinterpret_cast<unsigned char*>(uscita.data()) + scritti,
                        &finali) < 0)
        return errore();
    // Padding leaves the result shorter than the buffer: "QQ==" reserves 6 bytes and keeps 1.
    uscita.resize(static_cast<std::size_t>(scritti + finali));
    return uscita;
}

// Real files nest one Sequence at most; the bound keeps a hostile file from exhausting the stack.
constexpr int PROFONDITA_MASSIMA = 16;

// Appends to `passi` the steps that `nodo` stands for, calling itself for the children of a
// Sequence. `dove` is the node's path and grows with the recursion, as in
// "normalizer.normalizers[0]", so an error names the exact component. After a failure the steps
// already appended stay in `passi`; leggi_normalizzatore then drops the whole list.
std::expected<void, ErroreTokenizer> aggiungi_passi(const Json& nodo, const std::string& dove,
                                                    int profondita,
                                                    std::vector<PassoNormalizzazione>& passi) {
    // The root has depth 0, so a node at depth 16 is still read and one at depth 17 is refused
    // before its type is looked at.
    if (profondita > PROFONDITA_MASSIMA)
        return std::unexpected(ErroreTokenizer{
            CodiceTokenizer::campo_non_valido,
            fmt::format("{}: Sequence annidate oltre {} livelli", dove, PROFONDITA_MASSIMA)});
    auto tipo = tipo_componente(nodo, dove);
    if (!tipo) return std::unexpected(tipo.error());

    if (*tipo == "Sequence") {
        auto elenco = campo(nodo, dove, "normalizers");
        if (!elenco) return std::unexpected(elenco.error());
        if (!(*elenco)->is_array())
            return std::unexpected(
                ErroreTokenizer{CodiceTokenizer::campo_non_valido,
                                fmt::format("{}.normalizers non è un elenco", dove)});
        // File order has to be kept, since a step sees the text as the previous ones left it. An
        // empty list adds no step.
        for (std::size_t i = 0; i < (*elenco)->size(); ++i) {
            auto fatto = aggiungi_passi((**elenco)[i], fmt::format("{}.normalizers[{}]", dove, i),
                                        profondita + 1, passi);
            if (!fatto) return fatto;
        }
        return {};
    }
    if (*tipo == "Strip") {
        auto sinistra = campo_booleano(nodo, dove, "strip_left");
        if (!sinistra) return std::unexpected(sinistra.error());
        auto destra = campo_booleano(nodo, dove, "strip_right");
        if (!destra) return std::unexpected(destra.error());
        passi.emplace_back(PassoStrip{*sinistra, *destra});
        return {};
    }
    if (*tipo == "Precompiled") {
        auto base64 = campo_testo(nodo, dove, "precompiled_charsmap");
        if (!base64) return std::unexpected(base64.error());
        auto byte = decodifica_base64(*base64, dove);
        if (!byte) return std::unexpected(byte.error());
        auto mappa = MappaPrecompilata::leggi(*byte);
        if (!mappa)
            return std::unexpected(ErroreTokenizer{CodiceTokenizer::mappa_non_valida,
                                                   fmt::format("{}: {}", dove, mappa.error())});
        passi.emplace_back(PassoPrecompilato{std::move(*mappa)});
        return {};
    }
    if (*tipo == "Replace") {
        auto contenuto = campo_testo(nodo, dove, "content");
        if (!contenuto) return std::unexpected(contenuto.error());
        auto modello = campo(nodo, dove, "pattern");
        if (!modello) return std::unexpected(modello.error());
        const std::string dove_modello = dove + ".pattern";
        // One of `regex` and `letterale` is filled below; sostituisci tests `regex` first and
        // takes its absence to mean a literal pattern.
        PassoSostituzione passo{std::nullopt, {}, std::move(*contenuto)};
        // The size test refuses an object holding both keys, which would leave the choice of
        // pattern open.
        if ((*modello)->is_object() && (*modello)->size() == 1 && (*modello)->contains("String")) {
            auto letterale = campo_testo(**modello, dove_modello, "String");
            if (!letterale) return std::unexpected(letterale.error());
            passo.letterale = std::move(*letterale);
        } else if ((*modello)->is_object() && (*modello)->size() == 1 &&
                   (*modello)->contains("Regex")) {
            auto sorgente = campo_testo(**modello, dove_modello, "Regex");
            if (!sorgente) return std::unexpected(sorgente.error());
            auto regex = EspressioneRegolare::compila(*sorgente);
            if (!regex)
                return std::unexpected(ErroreTokenizer{
                    CodiceTokenizer::regex_non_valida,
                    fmt::format("{} \"{}\": {}", dove_modello, *sorgente, regex.error())});
            passo.regex.emplace(std::move(*regex));
        } else {
            return std::unexpected(ErroreTokenizer{
                CodiceTokenizer::campo_non_valido,
                fmt::format("{} non è {{\"String\"}} né {{\"Regex\"}}", dove_modello)});
        }
        passi.emplace_back(std::move(passo));
        return {};
    }
    return std::unexpected(ErroreTokenizer{CodiceTokenizer::componente_non_supportato,
                                           fmt::format("{} di tipo \"{}\"", dove, *tipo)});
}

// Narrows a view into `testo`, then cuts the string to match. With both flags set, "  ab " is
// first narrowed to "  ab", then to "ab" at offset 2; the string is cut at 2 + 2 = 4 and loses its
// first 2 bytes.
void togli_spazi(std::string& testo, const PassoStrip& passo) {
    std::string_view tenuto = testo;
    if (passo.destra) tenuto = testo::senza_spazi_finali(tenuto);
    // What senza_spazi keeps begins right after the leading white space.
    if (passo.sinistra)
        tenuto = tenuto.substr(
            static_cast<std::size_t>(testo::senza_spazi(tenuto).data() - tenuto.data()));
    // The offset is taken before either erase, because `tenuto` points into the string being
    // changed. The tail goes first: removing the head would shift the text and make `inizio +
    // tenuto.size()` wrong.
    const auto inizio = static_cast<std::size_t>(tenuto.data() - testo.data());
    testo.erase(inizio + tenuto.size());
    testo.erase(0, inizio);
}

// Copies in turn the text between matches and the replacement. With "aa" replaced by "b", "aaa"
// matches at 0, `copiato` moves to 2, nothing more is found and the result is "ba". The
// replacement is not searched again, so content that contains the pattern cannot cause a loop.
std::expected<std::string, ErroreTokenizer> sostituisci(const std::string& testo,
                                                        const PassoSostituzione& passo) {
    std::string uscita;
    uscita.reserve(testo.size());
    std::size_t copiato = 0;
    if (passo.regex) {
        const bool completa =
            per_ogni_corrispondenza(*passo.regex, testo, [&](Corrispondenza trovata) {
                uscita.append(testo, copiato, trovata.inizio - copiato);
                uscita += passo.contenuto;
                copiato = trovata.fine;
            });
        // A search that stopped early has replaced only some of the matches, so its output is
        // dropped.
        if (!completa)
            return std::unexpected(
                ErroreTokenizer{CodiceTokenizer::regex_fallita,
                                fmt::format("Replace su un testo di {} byte", testo.size())});
    } else if (!passo.letterale.empty()) {
        // An empty literal must not get here: find would return the same position each time and
        // the loop would not end. Such a step leaves the text unchanged.
        for (std::size_t trovato = testo.find(passo.letterale); trovato != std::string::npos;
             trovato = testo.find(passo.letterale, copiato)) {
            uscita.append(testo, copiato, trovato - copiato);
            uscita += passo.contenuto;
            copiato = trovato + passo.letterale.size();
        }
    }
    uscita.append(testo, copiato, std::string::npos);
    return uscita;
}

}  // namespace

std::expected<Normalizzatore, ErroreTokenizer> leggi_normalizzatore(const Json& normalizer) {
    Normalizzatore normalizzatore;
    // Null gives an empty list of steps, with which normalizza returns its input unchanged.
    if (normalizer.is_null()) return normalizzatore;
    auto fatto = aggiungi_passi(normalizer, "normalizer", 0, normalizzatore.passi);
    if (!fatto) return std::unexpected(fatto.error());
    return normalizzatore;
}

std::expected<std::string, ErroreTokenizer> normalizza(const Normalizzatore& normalizzatore,
                                                       std::string_view testo) {
    std::string corrente(testo);
    for (const auto& passo : normalizzatore.passi) {
        if (const auto* strip = std::get_if<PassoStrip>(&passo)) {
            togli_spazi(corrente, *strip);
        } else if (const auto* precompilato = std::get_if<PassoPrecompilato>(&passo)) {
            std::string uscita;
            uscita.reserve(corrente.size());
            // The map reads `corrente` while filling `uscita`, so the two must be separate
            // strings.
            if (!precompilato->mappa.normalizza(corrente, uscita))
                return std::unexpected(
                    ErroreTokenizer{CodiceTokenizer::mappa_non_valida,
                                    "una voce rimanda fuori dalle sostituzioni"});
            corrente = std::move(uscita);
        } else if (const auto* sostituzione = std::get_if<PassoSostituzione>(&passo)) {
            auto uscita = sostituisci(corrente, *sostituzione);
            if (!uscita) return std::unexpected(uscita.error());
            corrente = std::move(*uscita);
        }
    }
    return corrente;
}

}  // namespace velocarta::tokenizer
