#pragma once
// The line rules of the name finder: the tokens of one text line turned into candidate person
// names, each tagged with its rule. A name after a title or form of address, "Cognome, Nome",
// runs of capitalised words holding a listed first name, dotted initials beside a capitalised
// word, and, on the lines the caller marks, authors of a publication list and authors cited in
// a doctrine note. Candidates may overlap: ordering and choosing among them is the caller's.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "nomi/candidati_nome.hpp"
#include "nomi/estensione_nome.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::nomi {

enum class ListaPubblicazioni { no, si };
enum class NotaDottrina { no, si };

std::vector<CandidatoNome> titoli_nome(Parole parole, Token token, ListaPubblicazioni lista,
                                       NotaDottrina dottrina);
// The same with the tokens' parola_maiuscola_nome already known.
std::vector<CandidatoNome> titoli_nome(Parole parole, Token token, const MaiuscoleNome& maiuscole,
                                       ListaPubblicazioni lista, NotaDottrina dottrina);

// The first later line whose centre lies 0.6 to 2 line heights below line i and which overlaps
// it horizontally.
std::optional<std::size_t> riga_sotto(std::span<const testo::RigaTesto> righe, std::size_t i);
// Without its elided article the word has at least two letters and none in lower case.
bool parola_tutta_maiuscola(std::string_view parola);
// A listed first name not written in capitals.
bool nome_battesimo_non_maiuscolo(std::string_view parola);
// An initial, or Chr. / Ph. / Th. / Ch. once trailing ; and , are removed.
bool iniziale_o_abbreviazione(std::string_view parola);
// 19xx or 20xx once ( ) , ; . are removed from both ends.
bool anno_quattro_cifre(std::string_view parola);

}  // namespace velocarta::nomi
