#pragma once
// How many tokens after a postcode, or after a locality word, belong to a locality: a run of
// locality words (Affoltern am Albis, St. Gallen, Biel / Bienne), a list of places joined by
// "and" or commas, words a postcode's register entry does not confirm, the continuation of a
// locality inside one page word, a canton code after it; and the page's list of localities found
// with a strong anchor, which the repetition rule reads at the end of the page.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "indirizzi/salto_token.hpp"

namespace velocarta::indirizzi {

// A locality connector written in lower case: am, la, della, sous ...
bool parola_collegamento(std::string_view token);

enum class EsitoTratto : std::uint8_t {
    trovato,
    dubbio,  // one word that is a common noun or a listed non-locality word, and no known place
    nessuno,
};

struct TrattoLocalita {
    std::size_t inizio = 0;
    std::size_t fine = 0;  // exclusive
    EsitoTratto esito = EsitoTratto::nessuno;
    friend bool operator==(const TrattoLocalita&, const TrattoLocalita&) = default;
};

// The run of up to three locality words (and two connectors) from `inizio`.
TrattoLocalita tratto_localita(Parole parole, Token token, std::size_t inizio);

// The further localities of a list that goes on at `posizione` ("e Bellinzona, Locarno"): at
// most four runs, each after a comma or a word for "and".
std::vector<TrattoLocalita> elenco_localita(Parole parole, Token token, std::size_t posizione);

// The end of the locality words from `inizio` that a registry postcode's own entry does not
// confirm (a variant, a hamlet), cut before a label or a listed non-locality word.
std::optional<std::size_t> localita_variante(Parole parole, Token token, std::size_t inizio);

// The first `n` tokens, joined by blanks, are a known locality.
bool localita_nei_token(Token token, std::size_t n);

// `testo` (the token at `posizione`) is a canton code in capitals in the same cell as the token
// before it.
bool cantone_adiacente(Parole parole, Token token, std::size_t posizione, std::string_view testo);

// How many tokens after `posizione` still belong to the locality that ends there, inside the
// same page word: connectors with a further locality name (Affoltern am Albis written as one
// word), and a district number written with it (Zürich 1).
std::size_t estensione_localita(Parole parole, Token token, std::size_t posizione);

// Further tokens after `posizione` that continue, inside the same page word, the locality
// ending there: a hyphen, slash or dash with another name, or a name in brackets (Bienne).
// Tokens of one page word never lie apart, so no word boxes are needed.
std::size_t collegamento_localita(Token token, std::size_t posizione);

// A locality taken with a strong anchor: its page and its lower-case words.
struct LocalitaForte {
    std::uint32_t pagina = 0;
    std::vector<std::string> parole;
    friend bool operator==(const LocalitaForte&, const LocalitaForte&) = default;
};

// Records tokens [da, a) of the line as a strong locality, without trailing signs and a trailing
// canton code, once per page and words.
void registra_localita(std::vector<LocalitaForte>& localita, Parole parole, Token token,
                       std::size_t da, std::size_t a);

}  // namespace velocarta::indirizzi
