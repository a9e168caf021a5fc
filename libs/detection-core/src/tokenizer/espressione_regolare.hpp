#pragma once
// One compiled Oniguruma pattern (UTF-8, Ruby syntax: the engine and syntax that tokenizer files
// are written for). Patterns compile once and are then only searched, which Oniguruma allows from
// several threads at once. Every search carries retry limits, because a pattern read from a file
// could otherwise backtrack for minutes on a long line.
#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace velocarta::tokenizer {

inline constexpr unsigned long LIMITE_TENTATIVI_CORRISPONDENZA = 1'000'000;
inline constexpr unsigned long LIMITE_TENTATIVI_RICERCA = 10'000'000;

struct Corrispondenza {
    std::size_t inizio, fine;  // bytes
};

enum class EsitoRicerca { trovata, nessuna, interrotta };

// The match region and the retry limits of a run of searches, made once per run rather than once
// per search.
class ContestoRicerca {
  public:
    ContestoRicerca();
    ~ContestoRicerca();
    ContestoRicerca(const ContestoRicerca&) = delete;
    ContestoRicerca& operator=(const ContestoRicerca&) = delete;

  private:
    friend class EspressioneRegolare;
    void* regione_;    // OnigRegion*
    void* parametri_;  // OnigMatchParam*
};

class EspressioneRegolare {
  public:
    // Compiles `modello`; the error text is Oniguruma's own description.
    static std::expected<EspressioneRegolare, std::string> compila(std::string_view modello);

    EspressioneRegolare(EspressioneRegolare&&) noexcept;
    EspressioneRegolare& operator=(EspressioneRegolare&&) noexcept;
    ~EspressioneRegolare();

    // The leftmost match that starts at or after byte `da`; the text before `da` still counts for
    // look-behind and anchors, as a search through the whole text would see it.
    EsitoRicerca cerca(std::string_view testo, std::size_t da, ContestoRicerca& contesto,
                       Corrispondenza& trovata) const;

  private:
    struct Stato;
    explicit EspressioneRegolare(std::unique_ptr<Stato> stato);
    std::unique_ptr<Stato> stato_;
};

// Every match from the start of the text, without overlap. An empty match right where the previous
// match ended is skipped by moving one character on, so a pattern that can match nothing still
// terminates. `visita(Corrispondenza)` sees each match in order. Returns false when a search was
// interrupted by the retry limits.
template <typename Visita>
bool per_ogni_corrispondenza(const EspressioneRegolare& regex, std::string_view testo,
                             Visita&& visita) {
    ContestoRicerca contesto;
    std::size_t da = 0;
    std::size_t fine_precedente = static_cast<std::size_t>(-1);
    while (da <= testo.size()) {
        Corrispondenza trovata{};
        const EsitoRicerca esito = regex.cerca(testo, da, contesto, trovata);
        if (esito == EsitoRicerca::interrotta) return false;
        if (esito == EsitoRicerca::nessuna) return true;
        if (trovata.inizio == trovata.fine && trovata.fine == fine_precedente) {
            std::size_t passo = 1;
            while (da + passo < testo.size() &&
                   (static_cast<unsigned char>(testo[da + passo]) & 0xC0) == 0x80)
                ++passo;
            da += passo;
            continue;
        }
        visita(trovata);
        da = trovata.fine;
        fine_precedente = trovata.fine;
    }
    return true;
}

}  // namespace velocarta::tokenizer
