#pragma once
// Reference labels: the words that announce a case, parcel or account number (Geschäfts-Nr.,
// N° du cas, numero di pratica, Grundstück-Nr., particella, Konto ...), the matcher that finds
// the longest label at a record, and the filler words that may stand between a label and its
// value (Nr., n°, numero ...).
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>

#include "riferimenti/token_riferimento.hpp"

namespace velocarta::riferimenti {

// Rule bits of a label: what its value must look like and how it is taken.
namespace regola {
// The value may be a list; it is not grouped across a dash; it needs no two digits.
inline constexpr std::uint16_t elenco = 0x0001;
// The value holds a letter, at least two digits and more than three characters.
inline constexpr std::uint16_t lettera_e_cifre = 0x0002;
// One token in postal-account shape (dd-d..d-d).
inline constexpr std::uint16_t conto_postale = 0x0004;
// A one-token value that is a year from 1900 to 2099 is refused.
inline constexpr std::uint16_t non_anno = 0x0008;
// More than four characters.
inline constexpr std::uint16_t oltre_quattro = 0x0010;
// One token without letters; it needs no two digits.
inline constexpr std::uint16_t senza_lettere = 0x0020;
// The first token is longer than two bytes or holds "." or "/", and begins with a digit if it
// holds a letter.
inline constexpr std::uint16_t primo_lungo = 0x0040;
// The entity begins at the label; the value needs no two digits.
inline constexpr std::uint16_t dalla_etichetta = 0x0080;
// The label's first token has no lower-case letter (DG, not Dg).
inline constexpr std::uint16_t maiuscola = 0x0100;
// As `maiuscola`; besides, an enumeration number (1., 12.) is no value.
inline constexpr std::uint16_t maiuscola_non_elenco = 0x0200;
}  // namespace regola

struct EtichettaRiferimento {
    std::string_view testo;  // lower case; the words of a label separated by one blank
    std::uint8_t tipo;       // reference sub-kind (sottotipi.hpp)
    std::uint16_t regole;
};

// Grouped by sub-kind: rows 1-106 case numbers, 107-145 parcels, 146-174 accounts. On labels
// of equal length the earlier row wins, so the order matters.
inline constexpr std::array<EtichettaRiferimento, 174> ETICHETTE_RIFERIMENTO{{
    {"geschäfts-nr", 0, 0x0000},
    {"geschäfts-nummer", 0, 0x0000},
    {"geschäftsnummer", 0, 0x0000},
    {"geschäftsnr", 0, 0x0000},
    {"verfahrens-nr", 0, 0x0000},
    {"verfahrensnummer", 0, 0x0000},
    {"fall-nr", 0, 0x0000},
    {"fallnummer", 0, 0x0000},
    {"steuerfall-nr", 0, 0x0000},
    {"aktenzeichen", 0, 0x0000},
    {"az", 0, 0x0002},
    {"dossier-nr", 0, 0x0000},
    {"dossiernummer", 0, 0x0000},
    {"referenz", 0, 0x0008},
    {"referenz-nummer", 0, 0x0000},
    {"referenznummer", 0, 0x0000},
    {"ref", 0, 0x0008},
    {"gl/ref", 0, 0x0000},
    {"unser zeichen", 0, 0x0000},
    {"ihr zeichen", 0, 0x0000},
    {"meldungsnummer", 0, 0x0000},
    {"tagesregister-nr", 0, 0x0000},
    {"reg.nr", 0, 0x0000},
    {"register-nr", 0, 0x0000},
    {"zpv-nr", 0, 0x0000},
    {"zpv-nummer", 0, 0x0000},
    {"person-id", 0, 0x0000},
    {"personen-id", 0, 0x0000},
    {"personen-nummer", 0, 0x0000},
    {"personen-nr", 0, 0x0000},
    {"kunden-nr", 0, 0x0000},
    {"kundennummer", 0, 0x0000},
    {"vertrags-nr", 0, 0x0000},
    {"vertragsnummer", 0, 0x0000},
    {"policen-nr", 0, 0x0000},
    {"policennummer", 0, 0x0000},
    {"zahlungsbefehl-nr", 0, 0x0000},
    {"zahlungsbefehlsnummer", 0, 0x0000},
    {"betreibungs-nr", 0, 0x0000},
    {"betreibungsnummer", 0, 0x0000},
    {"rechnungs-nr", 0, 0x0000},
    {"rechnungsnummer", 0, 0x0000},
    {"zugangscode", 0, 0x0000},
    {"verfahren", 0, 0x0002},
    {"entscheid", 0, 0x0002},
    {"nummer", 0, 0x0002},
    {"urteil", 0, 0x0002},
    {"urteils", 0, 0x0002},
    {"bger", 0, 0x0002},
    {"postulat", 0, 0x0040},
    {"motion", 0, 0x0041},
    {"interpellation", 0, 0x0040},
    {"initiative parlementaire", 0, 0x0040},
    {"n° du cas", 0, 0x0000},
    {"nº du cas", 0, 0x0000},
    {"numéro du cas", 0, 0x0000},
    {"numéro de dossier", 0, 0x0000},
    {"numéro du commandement de payer", 0, 0x0000},
    {"n° du commandement de payer", 0, 0x0000},
    {"n° de dossier", 0, 0x0000},
    {"référence", 0, 0x0008},
    {"réf", 0, 0x0008},
    {"numéro de publication", 0, 0x0000},
    {"registre journalier", 0, 0x0000},
    {"n° gcp", 0, 0x0000},
    {"numéro gcp", 0, 0x0000},
    {"n° de référence", 0, 0x0000},
    {"numéro de référence", 0, 0x0000},
    {"n° de client", 0, 0x0000},
    {"n° de contrat", 0, 0x0000},
    {"n° de police", 0, 0x0000},
    {"notre référence", 0, 0x0000},
    {"votre référence", 0, 0x0000},
    {"arrêt", 0, 0x0002},
    {"numero di pratica", 0, 0x0000},
    {"numero pratica", 0, 0x0000},
    {"numero di pubblicazione", 0, 0x0000},
    {"numero di incarto", 0, 0x0000},
    {"numero del precetto esecutivo", 0, 0x0000},
    {"numero precetto esecutivo", 0, 0x0000},
    {"numero incarto", 0, 0x0000},
    {"numero di riferimento", 0, 0x0000},
    {"numero di cliente", 0, 0x0000},
    {"numero di contratto", 0, 0x0000},
    {"registro giornaliero", 0, 0x0000},
    {"numero dell'estratto", 0, 0x0000},
    {"incarto", 0, 0x0000},
    {"dg", 0, 0x0180},
    {"id", 0, 0x0030},
    {"n incarto", 0, 0x0000},
    {"rif", 0, 0x0008},
    {"riferimento", 0, 0x0008},
    {"vostro riferimento", 0, 0x0000},
    {"nostro riferimento", 0, 0x0000},
    {"m.m", 0, 0x0181},
    {"m.m.n", 0, 0x0181},
    {"mm", 0, 0x0181},
    {"mmn", 0, 0x0181},
    {"mozione", 0, 0x0041},
    {"interpellanza", 0, 0x0041},
    {"postulato", 0, 0x0040},
    {"iniziativa parlamentare", 0, 0x0040},
    {"risoluzione governativa", 0, 0x0000},
    {"sentenza", 0, 0x0002},
    {"stf", 0, 0x0002},
    {"sta", 0, 0x0002},
    {"grundstück-nr", 1, 0x0001},
    {"grundstück nr", 1, 0x0001},
    {"grundstücknummer", 1, 0x0001},
    {"grundstück-nummer", 1, 0x0001},
    {"liegenschaft nr", 1, 0x0001},
    {"liegenschaft-nr", 1, 0x0001},
    {"liegenschaftsnr", 1, 0x0001},
    {"parzelle", 1, 0x0021},
    {"parzellen-nr", 1, 0x0001},
    {"parz", 1, 0x0021},
    {"parz.-nr", 1, 0x0001},
    {"kat.-nr", 1, 0x0001},
    {"kataster nr", 1, 0x0001},
    {"katasternummer", 1, 0x0001},
    {"z.l. nr", 1, 0x0001},
    {"z.l", 1, 0x0001},
    {"z.g. nr", 1, 0x0001},
    {"z.g", 1, 0x0001},
    {"z.g. + z.l. nr", 1, 0x0001},
    {"z.g + z.l", 1, 0x0001},
    {"z.g. + z.l", 1, 0x0001},
    {"grundbuchblatt", 1, 0x0001},
    {"grundbuch-nr", 1, 0x0001},
    {"gb-nr", 1, 0x0001},
    {"plan nr", 1, 0x0000},
    {"gebäude nr", 1, 0x0000},
    {"gebäude-nr", 1, 0x0000},
    {"parcelle", 1, 0x0021},
    {"bien-fonds", 1, 0x0021},
    {"fondo", 1, 0x0021},
    {"fondo base", 1, 0x0021},
    {"numero del fondo", 1, 0x0001},
    {"numero fondo", 1, 0x0001},
    {"numero piano", 1, 0x0000},
    {"particella", 1, 0x0021},
    {"part", 1, 0x0221},
    {"mappale", 1, 0x0021},
    {"nr di mappa", 1, 0x0001},
    {"no di mappa", 1, 0x0001},
    {"konto", 3, 0x0010},
    {"konto-nr", 3, 0x0010},
    {"kontonummer", 3, 0x0010},
    {"kontonr", 3, 0x0010},
    {"sparkonto", 3, 0x0010},
    {"lohnkonto", 3, 0x0010},
    {"privatkonto", 3, 0x0010},
    {"postkonto", 3, 0x0010},
    {"postcheckkonto", 3, 0x0010},
    {"compte", 3, 0x0010},
    {"compte postal", 3, 0x0010},
    {"compte de chèques postaux", 3, 0x0010},
    {"n° de compte", 3, 0x0010},
    {"numéro de compte", 3, 0x0010},
    {"conto", 3, 0x0010},
    {"conto postale", 3, 0x0010},
    {"numero di conto", 3, 0x0010},
    {"bekb", 3, 0x0030},
    {"zkb", 3, 0x0030},
    {"lukb", 3, 0x0030},
    {"bcv", 3, 0x0030},
    {"bcge", 3, 0x0030},
    {"sgkb", 3, 0x0030},
    {"ubs", 3, 0x0030},
    {"postfinance", 3, 0x0030},
    {"raiffeisen", 3, 0x0030},
    {"ccp", 3, 0x0004},
    {"pc", 3, 0x0004},
    {"cp", 3, 0x0004},
}};

inline constexpr std::uint8_t NESSUNA_ETICHETTA = 255;

struct EtichettaTrovata {
    std::size_t lunghezza = 0;  // records the label covers
    std::uint8_t tipo = NESSUNA_ETICHETTA;
    std::uint16_t regole = 0;
    friend bool operator==(const EtichettaTrovata&, const EtichettaTrovata&) = default;
};

// The longest label beginning at record `inizio` (the first row of that length), or the
// land-register form "Grundbuch <place> Nr." when it is longer.
EtichettaTrovata cerca_etichetta(std::span<const TokenRiferimento* const> token,
                                 std::size_t inizio);

// A filler word (normalised) that may stand between a label of sub-kind `tipo` and its value.
bool parola_riempitiva(std::uint8_t tipo, std::string_view testo);

void PrintTo(const EtichettaTrovata& etichetta, std::ostream* os);

}  // namespace velocarta::riferimenti
