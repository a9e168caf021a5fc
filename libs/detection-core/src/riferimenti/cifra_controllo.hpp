#pragma once
// References with a check digit, as payment slips print them: the 27-digit QR reference
// (modulo 10 recursive) and the ISO 11649 creditor reference "RF" (mod 97). Both are usually
// printed in groups, so the check runs over a run of tokens of one line.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>

namespace velocarta::riferimenti {

enum class Controllo : std::uint8_t {
    errato = 0,   // a reference whose check digit is wrong
    valido = 1,   // a reference whose check digit is right
    nessuno = 2,  // no reference starts here
};

struct EsitoRiferimento {
    std::uint64_t quanti = 0;  // tokens from the start that form the reference
    Controllo valido = Controllo::nessuno;
    // Tokens were taken after the last point at which the reference was valid.
    bool coda = false;
    friend bool operator==(const EsitoRiferimento&, const EsitoRiferimento&) = default;
};

// The digits of a QR reference.
inline constexpr std::size_t CIFRE_QR = 27;

// Without a label only a reference whose check holds counts; after a label a well-formed one
// with a wrong check digit is reported too.
enum class Rigore { tollerante, rigoroso };

// At least two digits, the last the modulo-10 recursive check digit of the others.
bool mod10_ricorsivo(std::string_view testo);
// A valid creditor reference written without blanks, in either case.
bool rf_valido(std::string_view testo);

// The reference starting at token `inizio` of the token texts of one line.
EsitoRiferimento riferimento_con_controllo(std::span<const std::string_view> testi,
                                           std::size_t inizio, Rigore rigoroso);

void PrintTo(const EsitoRiferimento& esito, std::ostream* os);

}  // namespace velocarta::riferimenti
