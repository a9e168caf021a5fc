#pragma once
// TipoEntita: the kind of a finding. Its codes and labels are the vocabulary by which kinds are
// shown, switched on and off, and saved, so one table holds them all.
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "testo/uuid.hpp"

namespace velocarta::testo {

enum class Tipo : std::uint8_t {
    email,
    telefono,
    iban,
    iban_ch,
    avs,
    uid,
    targa_ch,
    npa_ch,
    egrid,
    nome_persona,
    carta_credito,
    url,
    ipv4,
    ipv6,
    data_nascita,
    indirizzo,
    numero_pratica,
    numero_fondo,
    riferimento_pagamento,
    conto_bancario,
    nome_azienda,
    codice_qr,
    cercato_da_te,
};
inline constexpr std::size_t numero_tipi = 23;

// A kind with the search id that kind cercato_da_te carries (zero for every other kind), so two
// search terms give two different kinds with the same code.
struct TipoEntita {
    Tipo valore = Tipo::email;
    Uuid search_id{};

    constexpr TipoEntita() = default;
    constexpr TipoEntita(Tipo v) : valore(v) {}  // NOLINT: a plain kind reads as a TipoEntita
    static constexpr TipoEntita cercato_da_te(const Uuid& id) {
        TipoEntita tipo(Tipo::cercato_da_te);
        tipo.search_id = id;
        return tipo;
    }
    friend bool operator==(const TipoEntita&, const TipoEntita&) = default;
};

struct RigaTipo {
    Tipo tipo;
    std::string_view codice;
    std::string_view etichetta;
};

inline constexpr std::array<RigaTipo, numero_tipi> TIPI_ENTITA{{
    {Tipo::email, "email", "Indirizzo email"},
    {Tipo::telefono, "telefono", "Telefono svizzero"},
    {Tipo::iban, "iban", "IBAN"},
    {Tipo::iban_ch, "iban_ch", "IBAN svizzero"},
    {Tipo::avs, "avs", "Numero AVS"},
    {Tipo::uid, "uid", "Numero UID d'impresa"},
    {Tipo::targa_ch, "targa_ch", "Targa svizzera"},
    {Tipo::npa_ch, "npa_ch", "NPA (codice postale)"},
    {Tipo::egrid, "egrid", "EGRID (identificativo fondo)"},
    {Tipo::nome_persona, "nome_persona", "Nome di persona"},
    {Tipo::carta_credito, "carta_credito", "Carta di credito"},
    {Tipo::url, "url", "Indirizzo web"},
    {Tipo::ipv4, "ipv4", "Indirizzo IPv4"},
    {Tipo::ipv6, "ipv6", "Indirizzo IPv6"},
    {Tipo::data_nascita, "data_nascita", "Data di nascita"},
    {Tipo::indirizzo, "indirizzo", "Indirizzo postale"},
    {Tipo::numero_pratica, "numero_pratica", "Numero di pratica o riferimento"},
    {Tipo::numero_fondo, "numero_fondo", "Numero di fondo (particella)"},
    {Tipo::riferimento_pagamento, "riferimento_pagamento", "Riferimento di pagamento"},
    {Tipo::conto_bancario, "conto_bancario", "Numero di conto"},
    {Tipo::nome_azienda, "nome_azienda", "Nome di azienda"},
    {Tipo::codice_qr, "codice_qr", "Codice QR"},
    {Tipo::cercato_da_te, "cercato_da_te", "Cercato da te"},
}};

constexpr std::string_view codice(Tipo tipo) {
    return TIPI_ENTITA[static_cast<std::size_t>(tipo)].codice;
}
constexpr std::string_view etichetta(Tipo tipo) {
    return TIPI_ENTITA[static_cast<std::size_t>(tipo)].etichetta;
}
constexpr std::string_view codice(const TipoEntita& tipo) {
    return codice(tipo.valore);
}
constexpr std::string_view etichetta(const TipoEntita& tipo) {
    return etichetta(tipo.valore);
}

// The kind as the review names it: kind 22 is "regola_utente" there, every other its code.
constexpr std::string_view nome_revisione(const TipoEntita& tipo) {
    return tipo.valore == Tipo::cercato_da_te ? std::string_view("regola_utente") : codice(tipo);
}

// Check boxes: the foreign and the Swiss IBAN share the box "iban", labelled "IBAN".
constexpr std::string_view chiave_casella(const TipoEntita& tipo) {
    return tipo.valore == Tipo::iban_ch ? codice(Tipo::iban) : codice(tipo);
}
constexpr std::string_view etichetta_casella(const TipoEntita& tipo) {
    return tipo.valore == Tipo::iban_ch ? etichetta(Tipo::iban) : etichetta(tipo);
}

constexpr std::optional<Tipo> tipo_da_codice(std::string_view testo) {
    for (const auto& riga : TIPI_ENTITA) {
        if (riga.codice == testo) return riga.tipo;
    }
    return std::nullopt;
}

constexpr std::optional<Tipo> tipo_da_valore(std::uint8_t valore) {
    if (valore >= numero_tipi) return std::nullopt;
    return static_cast<Tipo>(valore);
}

inline void PrintTo(const TipoEntita& tipo, std::ostream* os) {
    *os << codice(tipo);
}
inline void PrintTo(Tipo tipo, std::ostream* os) {
    *os << codice(tipo);
}

}  // namespace velocarta::testo
