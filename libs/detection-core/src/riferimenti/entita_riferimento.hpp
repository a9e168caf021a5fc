#pragma once
// The last step of every reference rule: a range of reference records found to be a number of
// some sub-kind becomes one entity per line it touches. Amounts (a currency word beside the
// number), numbers another identifier rule owns (IBAN, AVS, UID, EGRID, phone), positions an
// earlier reference of the page took and text inside a known birth date are refused silently.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "riferimenti/token_riferimento.hpp"
#include "testo/entita.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::riferimenti {

inline constexpr std::string_view CODICE_REGOLA = "ch_riferimenti";

struct CandidatoRiferimento {
    std::string_view motivo;  // the reason text of rif_checksum, rif_etichetta or rif_forma
    float confidenza = 0.0F;
    std::uint8_t tipo = 0;  // sub-kind 0-3
    // The shape alone does not make the finding certain.
    bool da_controllare = false;
};

struct HashPosizione {
    std::size_t operator()(const std::pair<std::size_t, std::size_t>& posizione) const {
        return std::hash<std::size_t>{}(posizione.first * 1'000'003U + posizione.second);
    }
};
// (line, first page token) of every line run already claimed by a reference of the page.
using InsiemeVisti = std::unordered_set<std::pair<std::size_t, std::size_t>, HashPosizione>;

// What the reference rules of one page share: its lines with their page tokens and reference
// records, the positions already claimed and the entity list they append to.
struct PaginaRiferimenti {
    std::span<const testo::RigaTesto> righe;
    std::span<const std::vector<testo::TokenParola>> token;
    std::span<const std::vector<const TokenRiferimento*>> record;
    InsiemeVisti* visti = nullptr;
    std::vector<testo::Entita>* entita = nullptr;
};

// "$", "fr", "chf", "sfr", "eur", "usd", "€" (normalised texts).
bool parola_valuta(std::string_view normalizzato);

// Records [primo, fine) of `record` (one line's records, possibly followed by its continuation
// line's) as reference entities, one per line run.
void emetti_riferimento(const PaginaRiferimenti& pagina,
                        std::span<const TokenRiferimento* const> record, std::size_t primo,
                        std::size_t fine, const CandidatoRiferimento& candidato);

}  // namespace velocarta::riferimenti
