#pragma once
// Added tokens ("<<ENT>>", "[CLS]"...): found in the text before the normal pipeline, leftmost
// first and the longest of those starting at one place, without overlap. Tokens marked
// `normalized` are looked for in the normalised text, by their normalised content; the others in
// the raw text. `single_word` drops a match that touches a word character on either side (the
// search then goes on after it, it does not retry shorter tokens there); `lstrip` and `rstrip`
// make the match take the white space before or after it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velocarta::tokenizer {

struct TokenAggiunto {
    std::string contenuto;  // unchanged from the file
    std::string cercato;    // what is looked for: the content, normalised when `normalizzato`
    std::int64_t id;
    bool parola_singola, togli_sinistra, togli_destra, normalizzato;
};

// A stretch of the text: an added token's match (`token` its index) or text between matches.
struct Tratto {
    std::size_t inizio, fine;
    std::ptrdiff_t token;  // -1 for plain text
};

// The stretches of `testo` for the tokens listed in `candidati` (indices into `token`), covering
// the text in order. An empty text is one empty stretch of plain text.
std::vector<Tratto> dividi_su_token(std::string_view testo, const std::vector<TokenAggiunto>& token,
                                    const std::vector<std::size_t>& candidati);

}  // namespace velocarta::tokenizer
