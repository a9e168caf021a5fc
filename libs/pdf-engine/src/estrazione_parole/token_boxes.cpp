/*
 * Gets the words of a rectangle twice, once by splitting its text and once by grouping its
 * characters, and returns the boxes of the second only when both agree in number, order and
 * spelling. Each failure gives the same empty result, so a caller can test for that alone.
 */
#include "estrazione_parole/token_boxes.hpp"

#include <optional>
#include <string>

#include "estrazione_parole/char_codes.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::estrazione_parole {

namespace {

// The tokens of the text without the control characters PDFium leaves in; none when a token
// was nothing but such characters.
std::optional<std::vector<std::string>> expected_tokens(std::string_view text) {
    std::vector<std::string> tokens;
    for (const auto part : testo::dividi_parole(text)) {
        std::string token;
        for (std::size_t pos = 0; pos < part.size();) {
            const auto start = pos;
            const auto c = testo::prossimo_carattere(part, pos);
            if (!is_control_code(c)) token.append(part.substr(start, pos - start));
        }
        if (token.empty()) return std::nullopt;
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Asked before is_control_code in the loop below, so a code of 0 or NO_CODE ends a word instead of
// widening it.
bool is_separator(std::uint32_t code) {
    return code == NO_CODE || code == 0 || testo::e_spazio_bianco(static_cast<char32_t>(code));
}

struct OpenWord {
    std::string text;
    UserSpaceBox box;
};

}  // namespace

std::vector<UserSpaceBox> rect_token_boxes(std::span<const PageChar> chars, std::string_view text) {
    const auto tokens = expected_tokens(text);
    if (!tokens) return {};

    std::vector<OpenWord> words;
    // A separator only clears this flag, so leading or repeated separators make no empty words.
    bool open = false;
    const auto add_to_word = [&](const UserSpaceBox& box) {
        if (!open) {
            words.push_back({{}, box});
            open = true;
        } else {
            add_box(words.back().box, box);
        }
    };
    for (const auto& c : chars) {
        if (is_separator(c.code)) {
            open = false;
        } else if (is_control_code(c.code)) {
            // A control character widens the box but adds no text, since expected_tokens drops it
            // too. A word made only of these stays empty and matches no token.
            if (c.loose_ok) add_to_word(c.loose_box);
        } else {
            // A letter without a box cannot be placed, so no token of the rectangle can be.
            if (!c.loose_ok) return {};
            add_to_word(c.loose_box);
            testo::aggiungi_utf8(words.back().text, static_cast<char32_t>(c.code));
        }
    }

    // The text "AB CD" needs two words; if no separator stands among its characters they form the
    // single word "ABCD", and no boxes are given.
    if (words.empty() || words.size() != tokens->size()) return {};
    std::vector<UserSpaceBox> boxes;
    boxes.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].text != (*tokens)[i]) return {};
        boxes.push_back(words[i].box);
    }
    return boxes;
}

}  // namespace velocarta::estrazione_parole
