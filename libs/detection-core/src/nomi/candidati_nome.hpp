#pragma once
// CandidatoNome: a candidate person-name span over the tokens of one line, tagged with the rule
// that found it. The rule fixes the whole outcome of the entity made from it: rule code, reason,
// confidence and doubt, kept in one table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>

namespace velocarta::nomi {

enum class RegolaNome : std::uint8_t {
    dopo_titolo,
    dopo_etichetta,
    dopo_etichetta_minuscolo,
    cognome_virgola_nome,
    di_battesimo,
    con_iniziale,
    autore_iniziale,
    autore_citato,
    dopo_ruolo,
};

struct CandidatoNome {
    std::size_t inizio = 0;
    std::size_t fine = 0;  // exclusive
    RegolaNome regola = RegolaNome::dopo_titolo;
    friend bool operator==(const CandidatoNome&, const CandidatoNome&) = default;
};

struct EsitoRegolaNome {
    RegolaNome regola;
    std::string_view codice_regola;
    std::string_view codice_motivo;  // a code of MOTIVI
    float confidenza;
    bool dubbio;
};

inline constexpr std::array<EsitoRegolaNome, 9> REGOLE_NOME{{
    {RegolaNome::dopo_titolo, "ch_nome_dopo_titolo", "nome_titolo", 0.75F, false},
    {RegolaNome::dopo_etichetta, "ch_nome_dopo_etichetta", "modulo_nome", 0.75F, false},
    {RegolaNome::dopo_etichetta_minuscolo, "ch_nome_dopo_etichetta_minuscolo", "modulo_nome", 0.5F,
     true},
    {RegolaNome::cognome_virgola_nome, "ch_nome_cognome_virgola_nome", "nome_cognome_virgola", 0.6F,
     false},
    {RegolaNome::di_battesimo, "ch_nome_di_battesimo", "nome_battesimo", 0.5F, true},
    {RegolaNome::con_iniziale, "ch_nome_con_iniziale", "nome_iniziale", 0.45F, true},
    {RegolaNome::autore_iniziale, "ch_nome_autore_iniziale", "nome_autore", 0.4F, true},
    {RegolaNome::autore_citato, "ch_nome_autore_citato", "nome_citazione", 0.4F, true},
    {RegolaNome::dopo_ruolo, "ch_nome_dopo_ruolo", "nome_ruolo", 0.6F, true},
}};

constexpr const EsitoRegolaNome& esito_regola(RegolaNome regola) {
    return REGOLE_NOME[static_cast<std::size_t>(regola)];
}

inline void PrintTo(RegolaNome regola, std::ostream* os) {
    *os << esito_regola(regola).codice_regola;
}
inline void PrintTo(const CandidatoNome& c, std::ostream* os) {
    *os << "[" << c.inizio << ", " << c.fine << ") ";
    PrintTo(c.regola, os);
}

}  // namespace velocarta::nomi
