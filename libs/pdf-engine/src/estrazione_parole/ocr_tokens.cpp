/*
 * Cuts page words into boxed tokens, walks over them without the blank ones, and builds one page
 * word back from chosen tokens. The walk cuts one word at a time through word_token_boxes and
 * keeps its place between calls, so a caller that stops early leaves the rest uncut.
 */
#include "estrazione_parole/ocr_tokens.hpp"

#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"

namespace velocarta::estrazione_parole {

void PrintTo(const TokenBox& token, std::ostream* os) {
    *os << "TokenBox{\"" << token.text << "\" ";
    testo::PrintTo(token.box, os);
    if (!token.visible) *os << " invisible";
    *os << "}";
}

std::vector<TokenBox> word_token_boxes(const testo::ParolaPagina& word) {
    const auto tokens = testo::dividi_parole(word.testo);
    std::vector<TokenBox> items;
    // Boxes pair with tokens by position alone, so three tokens with two boxes cannot be matched
    // and the word stays whole.
    if (!word.riquadri_pezzi.empty() && word.riquadri_pezzi.size() == tokens.size()) {
        items.reserve(tokens.size());
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            items.push_back({std::string(tokens[i]), word.riquadri_pezzi[i], word.visibile});
        }
        return items;
    }
    items.push_back({word.testo, word.riquadro, word.visibile});
    return items;
}

std::optional<std::pair<std::size_t, TokenBox>> next_nonempty_word(NonemptyWordWalk& walk) {
    for (;;) {
        while (walk.next_pending_ < walk.pending_.size()) {
            auto& item = walk.pending_[walk.next_pending_++];
            // next_word_ already stands one past the word being cut, hence the minus one below.
            // Moving the item out is harmless, as next_pending_ has passed it.
            if (!testo::senza_spazi(item.text).empty())
                return std::pair{walk.next_word_ - 1, std::move(item)};
        }
        if (walk.next_word_ >= walk.words_.size()) return std::nullopt;
        walk.pending_ = word_token_boxes(walk.words_[walk.next_word_++]);
        walk.next_pending_ = 0;
    }
}

std::optional<testo::ParolaPagina> join_word_texts(
    std::span<const std::reference_wrapper<const TokenBox>> tokens, std::uint32_t page,
    bool verticale) {
    if (tokens.empty()) return std::nullopt;
    testo::ParolaPagina word;
    std::vector<testo::DocumentRect> boxes;
    boxes.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const TokenBox& token = tokens[i];
        if (i > 0) word.testo.push_back(' ');
        word.testo += token.text;
        // The first box is taken as it is, so the new word's default box never enters the union.
        word.riquadro = i == 0 ? token.box : testo::unione(word.riquadro, token.box);
        boxes.push_back(token.box);
    }
    word.pagina = page;
    word.visibile = true;
    word = testo::nuova_parola(std::move(word), std::move(boxes));
    // Read only after nuova_parola, which settles whether the boxes stay: a single token "12 34"
    // brings one box for two tokens.
    word.pezzi_ocr = !word.riquadri_pezzi.empty();
    word.verticale = verticale;
    return word;
}

}  // namespace velocarta::estrazione_parole
