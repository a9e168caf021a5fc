#pragma once
// The shared word cleaning of every detector: the lower-case accent fold, three edge trims with
// different character sets (each detector names the one it uses), the splitters, and the word
// shapes built on the trims.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velocarta::testo {

// Full Unicode lower-casing, then U+00E0-U+00FF folded to plain letters (æ ð ÷ ø þ stay).
std::string minuscolo_senza_accenti(std::string_view testo);

// A set of edge characters made once as a constant, its ASCII members also held as a bit mask:
// the trims run several times on every token of a page, and the mask answers an ASCII character
// without scanning the set.
class InsiemeBordi {
  public:
    constexpr explicit InsiemeBordi(std::u32string_view caratteri) : caratteri_(caratteri) {
        for (const char32_t c : caratteri) {
            if (c < 0x80) ascii_[c / 64] |= std::uint64_t{1} << (c % 64);
        }
    }
    constexpr bool contiene(char32_t c) const {
        if (c < 0x80) return ((ascii_[c / 64] >> (c % 64)) & 1) != 0;
        return caratteri_.find(c) != std::u32string_view::npos;
    }

  private:
    std::u32string_view caratteri_;
    std::array<std::uint64_t, 2> ascii_{};
};

// Removes the characters of `iniziali` from the start and those of `finali` from the end (any
// number of each); the other trims are this one with fixed sets.
std::string_view togli_ai_bordi(std::string_view testo, std::u32string_view iniziali,
                                std::u32string_view finali);
std::string_view togli_ai_bordi(std::string_view testo, const InsiemeBordi& iniziali,
                                const InsiemeBordi& finali);

// Removes , ; : . ! ? ( ) [ ] " ' ‘ ’ “ ” at both ends.
std::string_view pulisci_bordi(std::string_view testo);
// Removes , ; : ! ? ( ) [ ] " ' at both ends (the period and typographic quotes stay).
std::string_view pulisci_bordi_corto(std::string_view testo);
// Removes ( ) , : ; [ ] " ' at both ends, then lower-cases with the full Unicode rules.
std::string pulisci_bordi_stretto(std::string_view testo);
// The text without its trailing periods (sept. gives sept).
std::string_view senza_punti_finali(std::string_view parola);
// The text without the characters of `finali` at its end, any number of them.
std::string_view senza_finali(std::string_view testo, std::u32string_view finali);

// Parts between runs of Unicode white space, empty parts skipped.
std::vector<std::string_view> dividi_parole(std::string_view testo);
// Parts between occurrences of the separator, empty parts included.
std::vector<std::string_view> dividi_su_carattere(std::string_view testo, char32_t separatore);

std::vector<std::string> copia_testi(const std::vector<std::string>& testi);

// 1-4 digits and at most 3 letters, "-" or "/" after pulisci_bordi (12, 12a, 3-5, 12/A).
bool numero_civico(std::string_view parola);
// A French or Italian street-type word (Rue, Av., Rue-du-Lac).
bool parola_tipo_via(std::string_view parola);
// The last byte is "," or ";": the end of a clause or of a list item.
bool finisce_con_virgola(std::string_view parola);

}  // namespace velocarta::testo
