#pragma once
// The matching form of a file name. Names are compared without their separators, in lower case
// and with the accents of German, French and Italian folded away, so "Hans_Mueller" and
// "hans müller" meet; every folded character remembers the name character it came from, so a
// match maps back to the characters it replaces.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::blocco {

// A name as characters, with the byte where each begins (one more entry: the name's length), so
// the characters left alone are copied back byte for byte.
struct NomeDecodificato {
    std::u32string caratteri;
    std::vector<std::uint32_t> byte_inizio;
};

NomeDecodificato decodifica_nome(std::string_view nome);

// ä ö ü as a o u, or as ae oe ue: file names spell umlauts both ways.
enum class Dieresi : std::uint8_t { semplice, doppia };

struct NomePiegato {
    std::u32string caratteri;
    std::vector<std::uint32_t> origine;  // for each folded character, its name character
    bool dieresi = false;                // an umlaut was folded: the other spelling differs
};

// White space and ( ) + , - . / : ; [ \ ] _
inline constexpr testo::InsiemeBordi SEPARATORI_NOME(U"()+,-./:;[\\]_");
inline bool separatore_nome(char32_t c) {
    return SEPARATORI_NOME.contiene(c) || testo::e_spazio_bianco(c);
}

NomePiegato piega_nome(std::u32string_view caratteri, Dieresi dieresi);
// The folded characters alone, appended: the patterns of the terms looked for. True when an
// umlaut was folded.
bool aggiungi_piegato(std::u32string& destinazione, std::u32string_view caratteri, Dieresi dieresi);

// A word ends between the two characters: either is no letter or digit, a letter meets a digit,
// or a lower-case letter is followed by a capital ("MuellerHans").
bool confine_parola(char32_t prima, char32_t dopo);

// A range of name characters [inizio, fine) and the class of the data it holds.
struct IntervalloNome {
    std::uint32_t inizio = 0;
    std::uint32_t fine = 0;
    std::uint8_t classe = 0;
    friend bool operator==(const IntervalloNome&, const IntervalloNome&) = default;
};

// The name characters of the folded characters [inizio, fine).
IntervalloNome intervallo_nel_nome(const NomePiegato& piegato, std::size_t inizio, std::size_t fine,
                                   std::uint8_t classe);

}  // namespace velocarta::blocco
