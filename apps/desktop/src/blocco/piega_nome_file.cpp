#include "blocco/piega_nome_file.hpp"

#include <algorithm>
#include <array>

#include "testo/classi_ascii.hpp"

namespace velocarta::blocco {
namespace {

// Sink for the folded characters: with or without the position map.
struct ConMappa {
    NomePiegato& piegato;
    void operator()(char32_t c, std::uint32_t origine) const {
        piegato.caratteri.push_back(c);
        piegato.origine.push_back(origine);
    }
};
struct SenzaMappa {
    std::u32string& caratteri;
    void operator()(char32_t c, std::uint32_t) const { caratteri.push_back(c); }
};

// A lower-case letter of German, French or Italian and its folded spellings: with ä ö ü as a o u
// and as ae oe ue; every other letter has one spelling. No other character changes.
// Unlike the word and locality folds (testo/normalizza.cpp, localita/normalizza_localita.cpp),
// a file name's terms are matched in both umlaut spellings, so ß, æ and œ become two letters.
struct Piegatura {
    char32_t lettera;
    std::u32string_view semplice;
    std::u32string_view doppia;
};

constexpr std::array<Piegatura, 33> PIEGATURE{{
    {U'ß', U"ss", U"ss"}, {U'à', U"a", U"a"},  {U'á', U"a", U"a"},  {U'â', U"a", U"a"},
    {U'ã', U"a", U"a"},   {U'ä', U"a", U"ae"}, {U'å', U"a", U"a"},  {U'æ', U"ae", U"ae"},
    {U'ç', U"c", U"c"},   {U'è', U"e", U"e"},  {U'é', U"e", U"e"},  {U'ê', U"e", U"e"},
    {U'ë', U"e", U"e"},   {U'ì', U"i", U"i"},  {U'í', U"i", U"i"},  {U'î', U"i", U"i"},
    {U'ï', U"i", U"i"},   {U'ñ', U"n", U"n"},  {U'ò', U"o", U"o"},  {U'ó', U"o", U"o"},
    {U'ô', U"o", U"o"},   {U'õ', U"o", U"o"},  {U'ö', U"o", U"oe"}, {U'ø', U"o", U"o"},
    {U'ù', U"u", U"u"},   {U'ú', U"u", U"u"},  {U'û', U"u", U"u"},  {U'ü', U"u", U"ue"},
    {U'ý', U"y", U"y"},   {U'ÿ', U"y", U"y"},  {U'ā', U"a", U"a"},  {U'ē', U"e", U"e"},
    {U'œ', U"oe", U"oe"},
}};

// True for an umlaut, whose two spellings differ.
template <typename Destinazione>
bool piega_minuscola(char32_t c, Dieresi dieresi, std::uint32_t origine, Destinazione& dest) {
    // Every letter of the table lies at or above ß.
    const auto riga =
        c < U'ß' ? PIEGATURE.end() : std::ranges::find(PIEGATURE, c, &Piegatura::lettera);
    if (riga == PIEGATURE.end()) {
        dest(c, origine);
        return false;
    }
    for (const char32_t p : dieresi == Dieresi::doppia ? riga->doppia : riga->semplice)
        dest(p, origine);
    return riga->doppia != riga->semplice;
}

// True when an umlaut was folded.
template <typename Destinazione>
bool piega(std::u32string_view caratteri, Dieresi dieresi, Destinazione dest) {
    bool dieresi_vista = false;
    std::u32string minuscole;
    for (std::size_t i = 0; i < caratteri.size(); ++i) {
        const char32_t c = caratteri[i];
        if (separatore_nome(c)) continue;
        const auto origine = static_cast<std::uint32_t>(i);
        if (c < 0x80) {
            piega_minuscola(testo::in_minuscolo(c), dieresi, origine, dest);
            continue;
        }
        minuscole.clear();
        testo::aggiungi_minuscolo(minuscole, c);
        for (const char32_t m : minuscole)
            dieresi_vista = piega_minuscola(m, dieresi, origine, dest) || dieresi_vista;
    }
    return dieresi_vista;
}

}  // namespace

NomeDecodificato decodifica_nome(std::string_view nome) {
    NomeDecodificato decodificato;
    decodificato.caratteri.reserve(nome.size());
    decodificato.byte_inizio.reserve(nome.size() + 1);
    for (std::size_t pos = 0; pos < nome.size();) {
        decodificato.byte_inizio.push_back(static_cast<std::uint32_t>(pos));
        decodificato.caratteri.push_back(testo::prossimo_carattere(nome, pos));
    }
    decodificato.byte_inizio.push_back(static_cast<std::uint32_t>(nome.size()));
    return decodificato;
}

NomePiegato piega_nome(std::u32string_view caratteri, Dieresi dieresi) {
    NomePiegato piegato;
    piegato.caratteri.reserve(caratteri.size() + 4);
    piegato.origine.reserve(caratteri.size() + 4);
    piegato.dieresi = piega(caratteri, dieresi, ConMappa{piegato});
    return piegato;
}

bool aggiungi_piegato(std::u32string& destinazione, std::u32string_view caratteri,
                      Dieresi dieresi) {
    return piega(caratteri, dieresi, SenzaMappa{destinazione});
}

bool confine_parola(char32_t prima, char32_t dopo) {
    if (!testo::e_alfanumerico(prima) || !testo::e_alfanumerico(dopo)) return true;
    if (testo::e_alfabetico(prima) != testo::e_alfabetico(dopo)) return true;
    return testo::e_minuscola(prima) && testo::e_maiuscola(dopo);
}

IntervalloNome intervallo_nel_nome(const NomePiegato& piegato, std::size_t inizio, std::size_t fine,
                                   std::uint8_t classe) {
    return {piegato.origine[inizio], piegato.origine[fine - 1] + 1, classe};
}

}  // namespace velocarta::blocco
