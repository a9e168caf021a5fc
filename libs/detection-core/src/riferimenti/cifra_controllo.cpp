#include "riferimenti/cifra_controllo.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "riferimenti/forme_numero.hpp"
#include "testo/classi_ascii.hpp"
#include "validators/iban.hpp"

namespace velocarta::riferimenti {

namespace {

// The published carry table of the modulo-10 recursive method.
constexpr std::array<std::uint32_t, 10> RIPORTI{0, 9, 4, 6, 8, 2, 7, 1, 3, 5};

constexpr std::size_t TOKEN_QR_MASSIMI = 8;
constexpr std::size_t RF_MINIMO = 5;
constexpr std::size_t RF_MASSIMO = 25;

// The text a check builds, in a fixed buffer so that no check allocates; every text it holds
// is bounded by the reference it spells.
template <std::size_t N>
class TestoBreve {
  public:
    std::string_view testo() const { return {byte_.data(), n_}; }
    std::size_t size() const { return n_; }
    bool entra(std::string_view pezzo) const { return n_ + pezzo.size() <= N; }
    // Callers check `entra` first.
    void aggiungi_maiuscolo(std::string_view pezzo) {
        for (const char c : pezzo) byte_[n_++] = testo::in_maiuscolo(c);
    }

  private:
    std::array<char, N> byte_{};
    std::size_t n_ = 0;
};

constexpr bool nucleo_di_cifre_qr(std::optional<std::string_view> nucleo) {
    return nucleo && nucleo->size() <= CIFRE_QR && testo::solo_cifre(*nucleo);
}

constexpr bool solo_alfanumerici(std::string_view testo) {
    return std::ranges::all_of(testo, testo::alfanumerico);
}

std::optional<std::string_view> nucleo_a(std::span<const std::string_view> testi, std::size_t i) {
    if (i >= testi.size()) return std::nullopt;
    return nucleo_riferimento(testi[i]);
}

// 27 digits over at most eight tokens, not followed by more digits.
std::optional<EsitoRiferimento> riferimento_qr(std::span<const std::string_view> testi,
                                               std::size_t inizio, Rigore rigore) {
    TestoBreve<CIFRE_QR> cifre;
    std::size_t presi = 0;
    while (cifre.size() < CIFRE_QR) {
        if (presi == TOKEN_QR_MASSIMI) return std::nullopt;
        const auto nucleo = nucleo_a(testi, inizio + presi);
        if (!nucleo_di_cifre_qr(nucleo) || !cifre.entra(*nucleo)) return std::nullopt;
        cifre.aggiungi_maiuscolo(*nucleo);
        ++presi;
    }
    // Digits that run on belong to a longer number, not to this reference.
    if (nucleo_di_cifre_qr(nucleo_a(testi, inizio + presi))) return std::nullopt;
    const bool valido = mod10_ricorsivo(cifre.testo());
    if (!valido && rigore == Rigore::rigoroso) return std::nullopt;
    return EsitoRiferimento{presi, valido ? Controllo::valido : Controllo::errato, false};
}

// "RF", two check digits and groups of letters and digits, written whole or in groups.
EsitoRiferimento riferimento_rf(std::span<const std::string_view> testi, std::size_t inizio,
                                std::string_view primo, Rigore rigore) {
    TestoBreve<RF_MASSIMO> testo;
    std::size_t usati = 0;
    const bool solo_rf = primo.size() == 2 && testo::in_maiuscolo(primo[0]) == 'R' &&
                         testo::in_maiuscolo(primo[1]) == 'F';
    const auto dopo = nucleo_a(testi, inizio + 1);
    if (solo_rf && dopo && dopo->size() == 2 && testo::solo_cifre(*dopo)) {
        testo.aggiungi_maiuscolo(primo);
        testo.aggiungi_maiuscolo(*dopo);
        usati = 2;
    } else if (primo.size() >= 4 && testo::in_maiuscolo(primo[0]) == 'R' &&
               testo::in_maiuscolo(primo[1]) == 'F' && testo::cifra(primo[2]) &&
               testo::cifra(primo[3]) && solo_alfanumerici(primo)) {
        // Longer than any creditor reference: nothing can make it valid.
        if (!testo.entra(primo)) return {};
        testo.aggiungi_maiuscolo(primo);
        usati = 1;
    } else {
        return {};
    }

    std::optional<std::size_t> ultimo_valido;
    if (rf_valido(testo.testo())) ultimo_valido = usati;
    while (inizio + usati < testi.size()) {
        const auto gruppo = nucleo_riferimento(testi[inizio + usati]);
        if (!gruppo || !solo_alfanumerici(*gruppo)) break;
        // Right after "RF" and its check digits the rest may come in one piece; later groups
        // are at most four characters, so a word after the reference is not taken in.
        const bool dopo_testa = testo.size() == 4 && usati <= 2;
        if (gruppo->size() >= (dopo_testa ? 22U : 5U) || !testo.entra(*gruppo)) break;
        testo.aggiungi_maiuscolo(*gruppo);
        ++usati;
        const bool lungo = gruppo->size() >= 4 || dopo_testa;
        if (rf_valido(testo.testo())) {
            ultimo_valido = usati;
            // A short group ends a reference.
            if (!lungo) return {usati, Controllo::valido, false};
        } else if (!lungo) {
            break;
        }
    }
    if (ultimo_valido) {
        const bool intero = *ultimo_valido == usati;
        return {usati, intero ? Controllo::valido : Controllo::errato, !intero};
    }
    if (usati >= 3 && rigore == Rigore::tollerante) return {usati, Controllo::errato, false};
    return {};
}

}  // namespace

bool mod10_ricorsivo(std::string_view testo) {
    if (testo.size() < 2 || !testo::solo_cifre(testo)) return false;
    std::uint32_t riporto = 0;
    for (const char c : testo.substr(0, testo.size() - 1))
        riporto = RIPORTI[(riporto + static_cast<std::uint32_t>(c - '0')) % 10];
    return (10 - riporto) % 10 == static_cast<std::uint32_t>(testo.back() - '0');
}

bool rf_valido(std::string_view testo) {
    if (testo.size() < RF_MINIMO || testo.size() > RF_MASSIMO) return false;
    TestoBreve<RF_MASSIMO> maiuscolo;
    maiuscolo.aggiungi_maiuscolo(testo);
    const std::string_view u = maiuscolo.testo();
    if (!u.starts_with("RF") || !testo::cifra(u[2]) || !testo::cifra(u[3]) ||
        !solo_alfanumerici(u.substr(4)))
        return false;
    // The characters from the fifth on, then "RF" and the check digits, as for an IBAN.
    const auto resto = validators::mod97_iban(u);
    return resto && *resto == 1;
}

EsitoRiferimento riferimento_con_controllo(std::span<const std::string_view> testi,
                                           std::size_t inizio, Rigore rigoroso) {
    const auto primo = nucleo_a(testi, inizio);
    if (!primo) return {};
    if (testo::solo_cifre(*primo)) {
        if (const auto qr = riferimento_qr(testi, inizio, rigoroso)) return *qr;
    }
    return riferimento_rf(testi, inizio, *primo, rigoroso);
}

void PrintTo(const EsitoRiferimento& esito, std::ostream* os) {
    *os << "EsitoRiferimento{quanti=" << esito.quanti
        << " valido=" << static_cast<int>(esito.valido) << (esito.coda ? " coda" : "") << "}";
}

}  // namespace velocarta::riferimenti
