/*
 * Builds a glob pattern from an extension one character at a time, so "7z" becomes "*.7[zZ]".
 */
#include "gtk/dialog_filters.hpp"

namespace velocarta::gtk {

std::string extension_pattern(std::string_view extension) {
    std::string pattern = "*.";
    for (const char c : extension) {
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        if (lower || upper) {
            const char other = static_cast<char>(lower ? c - 'a' + 'A' : c - 'A' + 'a');
            pattern += '[';
            pattern += c;
            pattern += other;
            pattern += ']';
        } else if (c == '*' || c == '?' || c == '[') {
            // Inside brackets a wildcard stands for itself: "a*" gives "*.[aA][*]". A lone ']' is
            // already literal outside a bracket.
            pattern += '[';
            pattern += c;
            pattern += ']';
        } else {
            pattern += c;
        }
    }
    return pattern;
}

}  // namespace velocarta::gtk
