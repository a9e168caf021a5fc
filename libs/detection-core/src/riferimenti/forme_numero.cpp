/*
 * Recognises numbers by their shape alone, without a label. nucleo_riferimento trims the
 * punctuation around a token and checks the characters left; forma_causa tries the case-number
 * shapes on that core, the federal one first because it has its own result. Most shapes are read
 * with Lettore, a cursor that moves forward as each part is found. caratteri_riferimento, e_data
 * and forma_ueb work on the text as given and do not take the core themselves.
 */
#include "riferimenti/forme_numero.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "localita/sigle_cantoni.hpp"
#include "testo/classi_ascii.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::riferimenti {

namespace {

constexpr std::u32string_view bordi_iniziali = U"\"#'([«“‘";
// Periods, commas, colons and semicolons are trimmed at the end but not at the start. Dashes and
// slashes are in neither set, so "123-" keeps its dash.
constexpr std::u32string_view bordi_finali = U")]»\"”'’,;:.";

constexpr bool separatore_data(char c) {
    return c == '-' || c == '.' || c == '/';
}

// Reads a text left to right: each step consumes a run of one class or a literal and says
// whether it was there, so a shape reads as the sequence of its parts.
class Lettore {
  public:
    explicit Lettore(std::string_view testo) : testo_(testo) {}

    // The longest run of the class from here, accepted when its length lies in [minimo, massimo].
    template <typename Classe>
    bool corsa(Classe classe, std::size_t minimo, std::size_t massimo,
               std::string_view* letta = nullptr) {
        // The whole run is measured before the limits apply, so five digits fail a maximum of four
        // instead of being read in part. On failure neither the position nor `letta` changes, and
        // another alternative can be tried from the same place.
        std::size_t fine = pos_;
        while (fine < testo_.size() && classe(testo_[fine])) ++fine;
        const std::size_t n = fine - pos_;
        if (n < minimo || n > massimo) return false;
        if (letta != nullptr) *letta = testo_.substr(pos_, n);
        pos_ = fine;
        return true;
    }
    bool carattere(char c) {
        if (pos_ >= testo_.size() || testo_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    bool uno_di(std::string_view caratteri) {
        if (pos_ >= testo_.size() || caratteri.find(testo_[pos_]) == std::string_view::npos)
            return false;
        ++pos_;
        return true;
    }
    bool fine() const { return pos_ == testo_.size(); }
    std::string_view resto() const { return testo_.substr(pos_); }

  private:
    std::string_view testo_;
    // Does not pass the end of the text, which keeps the substr calls in range.
    std::size_t pos_ = 0;
};

// 4A_123/2020, 5P.1234/2006.
bool forma_federale(std::string_view nucleo) {
    Lettore l(nucleo);
    // The closing fine() makes the shape cover the whole core: "4A_123/2020" fits, "4A_123/2020a"
    // does not. The last group may be any four digits.
    return l.corsa(testo::cifra, 1, 2) && l.corsa(testo::maiuscola, 1, 1) && l.uno_di("_.") &&
           l.corsa(testo::cifra, 1, 4) && l.carattere('/') && l.corsa(testo::cifra, 4, 4) &&
           l.fine();
}

// LB190012, UE190123-O, PS190045-O/U. Two capitals that are "CH" or a canton code begin other
// numbers (plates, UIDs), so they never read as a Zurich chamber.
bool forma_zurigo(std::string_view nucleo) {
    if (nucleo.size() < 2 || !testo::maiuscola(nucleo[0]) || !testo::maiuscola(nucleo[1]))
        return false;
    const std::string_view sigla = nucleo.substr(0, 2);
    // "ZH123456" stops here although its letters and digits would fit.
    if (sigla == "CH" || localita::sigla_cantone(sigla)) return false;
    Lettore l(nucleo.substr(2));
    if (!l.corsa(testo::cifra, 5, 6)) return false;
    // Without a suffix the core must be eight bytes, two letters and six digits: "LB190012" fits
    // and "LB19001" does not. Five digits are enough when a suffix follows, as in "LB19001-O".
    if (l.fine()) return nucleo.size() == 8;
    if (!(l.carattere('-') && l.corsa(testo::maiuscola, 1, 1))) return false;
    if (l.fine()) return true;
    return l.carattere('/') && l.corsa(testo::maiuscola, 1, 2) && l.fine();
}

// 12.2019.123.
bool forma_ticino(std::string_view nucleo) {
    Lettore l(nucleo);
    std::string_view anno;
    // The operands run left to right, so `anno` is filled before its century is tested.
    // "12.2019.123" fits, "12.1819.123" does not.
    return l.corsa(testo::cifra, 2, 2) && l.carattere('.') && l.corsa(testo::cifra, 4, 4, &anno) &&
           (anno.starts_with("19") || anno.starts_with("20")) && l.carattere('.') &&
           l.corsa(testo::cifra, 1, 4) && l.fine();
}

// C/12345/2019, ACJC/123/2020, P/1234/2019-XY.
bool forma_ginevra(std::string_view nucleo) {
    Lettore l(nucleo);
    std::string_view anno;
    // The year must pass anno_moderno, unlike the federal form, which takes any four digits.
    if (!(l.corsa(testo::maiuscola, 1, 5) && l.carattere('/') && l.corsa(testo::cifra, 1, 5) &&
          l.carattere('/') && l.corsa(testo::cifra, 4, 4, &anno) && testo::anno_moderno(anno)))
        return false;
    if (l.fine()) return true;
    return l.carattere('-') && l.corsa(testo::maiuscola, 1, 4) && l.fine();
}

// 8-4-4-4-12 hexadecimal groups holding at least one decimal digit.
bool forma_uuid(std::string_view nucleo) {
    constexpr std::array<std::size_t, 5> gruppi{8, 4, 4, 4, 12};
    // Counting the dashes first drops most texts before the split.
    if (std::ranges::count(nucleo, '-') != 4) return false;
    const auto parti = testo::dividi_su_carattere(nucleo, U'-');
    if (parti.size() != gruppi.size()) return false;
    for (std::size_t k = 0; k < gruppi.size(); ++k) {
        if (parti[k].size() != gruppi[k] ||
            !std::ranges::all_of(parti[k], testo::cifra_esadecimale))
            return false;
    }
    return testo::ha_cifra_ascii(nucleo);
}

// 123.456.78.9a.
bool forma_puntata(std::string_view nucleo) {
    if (std::ranges::count(nucleo, '.') != 3) return false;
    const auto parti = testo::dividi_su_carattere(nucleo, U'.');
    if (parti.size() != 4) return false;
    if (!testo::numero_tra(parti[0], 3, 0, 999) || !testo::numero_tra(parti[1], 3, 0, 999) ||
        !testo::numero_tra(parti[2], 2, 0, 99))
        return false;
    Lettore l(parti[3]);
    return l.corsa(testo::cifra, 1, 2) && l.corsa(testo::minuscola, 1, 1) && l.fine();
}

}  // namespace

// The result is a view into `testo`, so the text behind it must outlive the core. It is absent
// when trimming leaves nothing, as with "()", or when a character that is not allowed remains,
// such as an accented letter.
std::optional<std::string_view> nucleo_riferimento(std::string_view testo) {
    // Most tokens begin and end with a letter or a digit, which no edge set holds.
    const bool senza_bordi =
        !testo.empty() && testo::alfanumerico(testo.front()) && testo::alfanumerico(testo.back());
    const std::string_view nucleo =
        senza_bordi ? testo : testo::togli_ai_bordi(testo, bordi_iniziali, bordi_finali);
    if (nucleo.empty()) return std::nullopt;
    bool cifra_prima = false;
    for (std::size_t pos = 0; pos < nucleo.size();) {
        const char b = nucleo[pos];
        if (testo::alfanumerico(b) || b == '-' || b == '.' || b == '/' || b == '_') {
            cifra_prima = testo::cifra(b);
            ++pos;
            continue;
        }
        const char32_t c = testo::prossimo_carattere(nucleo, pos);
        // An apostrophe counts only as a thousands mark between two digits.
        const bool apostrofo = c == U'\'' || c == U'\u2019';
        // prossimo_carattere has already moved `pos` past the apostrophe, so nucleo[pos] is the
        // character behind it. "1'234" is kept whole; "l'123" has no core because a letter stands
        // before the mark.
        if (!(apostrofo && cifra_prima && pos < nucleo.size() && testo::cifra(nucleo[pos])))
            return std::nullopt;
        cifra_prima = false;
    }
    return nucleo;
}

bool caratteri_riferimento(std::string_view testo) {
    // Opening brackets and trailing periods are not trimmed here. "(12" is refused for its
    // bracket, while a final period is an accepted character.
    const std::string_view resto = testo::togli_ai_bordi(testo, U"", U"),:;");
    if (resto.empty()) return false;
    for (std::size_t pos = 0; pos < resto.size();) {
        const char32_t c = testo::prossimo_carattere(resto, pos);
        // The underscore is missing on purpose of this narrower set: "4A_123/2020" has a core but
        // fails here.
        if (c < 0x80 &&
            (testo::alfanumerico(static_cast<char>(c)) || c == '-' || c == '.' || c == '/'))
            continue;
        // U+00B2, superscript two, is the first numeric character beyond ASCII; the ASCII digits
        // were accepted above.
        if (testo::e_alfabetico(c) || (c >= 0xB2 && testo::e_numerico(c))) continue;
        return false;
    }
    return true;
}

bool e_data(std::string_view testo) {
    // Exactly two separators guarantee that both searches below succeed. They need not be the same
    // character, so "1-2/2020" is a date too.
    if (std::ranges::count_if(testo, separatore_data) != 2) return false;
    const std::size_t primo = testo.find_first_of("-./");
    const std::size_t secondo = testo.find_first_of("-./", primo + 1);
    const std::string_view giorno = testo.substr(0, primo);
    const std::string_view mese = testo.substr(primo + 1, secondo - primo - 1);
    const std::string_view anno = testo.substr(secondo + 1);
    // One or two digits from 1 up, so "5" and "05" pass and "00" fails. The day is not compared
    // with the month's length.
    const auto uno_o_due = [](std::string_view parte, std::uint32_t massimo) {
        return testo::numero_tra(parte, 1, 1, massimo) || testo::numero_tra(parte, 2, 1, massimo);
    };
    return uno_o_due(giorno, 31) && uno_o_due(mese, 12) && testo::numero_tra(anno, 4, 1000, 2999);
}

bool forma_ueb(std::string_view testo) {
    Lettore l(testo);
    if (!(l.corsa(testo::cifra, 1, 6) && l.corsa(testo::maiuscola, 1, 1) && l.carattere('.')))
        return false;
    // resto() consumes nothing, so the second alternative starts at the same place. "123A.UEB" and
    // "123A.2020" both fit.
    return l.resto() == "UEB" || (l.corsa(testo::cifra, 4, 4) && l.fine());
}

FormaCausa forma_causa(std::string_view testo) {
    const auto nucleo = nucleo_riferimento(testo);
    if (!nucleo) return FormaCausa::nessuna;
    if (forma_federale(*nucleo)) return FormaCausa::federale;
    // These shapes share one result, so their order does not affect the answer.
    if (forma_zurigo(*nucleo) || forma_ticino(*nucleo) || forma_ginevra(*nucleo) ||
        forma_uuid(*nucleo) || forma_ueb(*nucleo) || forma_puntata(*nucleo))
        return FormaCausa::altra;
    return FormaCausa::nessuna;
}

void PrintTo(FormaCausa forma, std::ostream* os) {
    // There is no default case: a new enumerator prints nothing until it gets its own.
    switch (forma) {
        case FormaCausa::altra:
            *os << "altra";
            return;
        case FormaCausa::federale:
            *os << "federale";
            return;
        case FormaCausa::nessuna:
            *os << "nessuna";
            return;
    }
}

}  // namespace velocarta::riferimenti
