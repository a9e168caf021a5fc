#include "passaggi/conferma_npa.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "indirizzi/ancore_npa.hpp"
#include "indirizzi/contesto_indirizzo.hpp"
#include "indirizzi/forme_parola.hpp"
#include "localita/localita.hpp"
#include "testo/normalizza.hpp"
#include "validators/npa.hpp"

namespace velocarta::passaggi {

namespace {

// A locality after a postcode spans at most three tokens; the context test reads four.
constexpr std::size_t token_localita = 3;
constexpr std::size_t token_contesto = 4;

// Prepositions that may stand right before a postcode: "à 1950 Sion", "in 8001 Zürich".
constexpr std::array<std::string_view, 5> PREPOSIZIONI_NPA{"a", "à", "in", "en", "au"};

// Tokens from..from+n-1 joined by one blank.
std::string unite(std::span<const std::string_view> token, std::size_t da, std::size_t n) {
    std::string testo;
    for (std::size_t k = da; k < da + n; ++k) {
        if (k > da) testo += ' ';
        testo += token[k];
    }
    return testo;
}

// The locality test drops digits and signs, so "8001 Zürich" would read as a locality after
// another number; a token without a letter ends the locality.
bool localita_dopo(std::span<const std::string_view> token, std::size_t k) {
    for (std::size_t n = 1; n <= token_localita && k + n < token.size(); ++n) {
        if (!indirizzi::ha_lettera(token[k + n])) return false;
        if (localita::e_localita(unite(token, k + 1, n))) return true;
    }
    return false;
}

bool civico_senza_parentesi(std::string_view t) {
    return testo::numero_civico(t) && t.find_first_of("()") == std::string_view::npos;
}

// The address rules read the line with a postcode at token p whose locality words they took by
// their shape (a locality the register does not confirm).
bool ancora_del_registro(const testo::GeometriaRighe& geometria, std::size_t r, std::size_t p) {
    const auto& riga = geometria.righe()[r];
    const auto token = testo::token_parole(riga.parole);
    if (p > 0 && p - 1 < token.size()) {
        const auto w = token[p - 1].testo;
        const bool civico = civico_senza_parentesi(w);
        if (!civico && std::ranges::find(PREPOSIZIONI_NPA, testo::pulisci_bordi_stretto(w)) ==
                           PREPOSIZIONI_NPA.end())
            return false;
    } else if (!indirizzi::posizione_npa_riga(geometria, r)) {
        return false;
    }
    const auto ancore = indirizzi::npa_nel_registro(riga.parole, token);
    return std::ranges::any_of(
        ancore, [&](const indirizzi::AncoraNpa& a) { return a.token == p && a.variante; });
}

bool confermato(const testo::GeometriaRighe& geometria, std::size_t r,
                std::span<const std::string_view> token, std::size_t k,
                std::string_view candidato) {
    if (localita_dopo(token, k)) return true;

    std::string_view cifre = candidato;
    if (cifre.starts_with("CH-")) cifre.remove_prefix(3);  // upper case only: "ch-" stays
    const auto npa = validators::numero_npa(cifre);
    if (!npa) return false;

    const auto dopo = token.subspan(std::min(k + 1, token.size()));
    if (localita::localita_di_npa(*npa, dopo.first(std::min(token_localita, dopo.size())))
            .corrisponde)
        return true;
    if (ancora_del_registro(geometria, r, k)) return true;
    if (!dopo.empty()) return false;
    // The postcode closes its line: its locality may stand in the next cell or on the line below.
    const auto civico = k > 0 && testo::numero_civico(token[k - 1]) ? indirizzi::CivicoPrima::si
                                                                    : indirizzi::CivicoPrima::no;
    const auto virgola = token[k].ends_with(',') || token[k].ends_with(';')
                             ? indirizzi::VirgolaDopo::si
                             : indirizzi::VirgolaDopo::no;
    return indirizzi::localita_registro(geometria, r, *npa, civico, virgola).has_value();
}

}  // namespace

PaginaNpa::PaginaNpa(std::span<const testo::RigaTesto> righe) : geometria(righe) {
    for (std::size_t r = 0; r < righe.size(); ++r) {
        const auto& riga = righe[r];
        std::size_t scarto = 0;
        for (std::size_t w = 0; w < riga.parole.size(); ++w) {
            posizioni.try_emplace(riga.parole[w], Posizione{r, scarto});
            if (w < riga.pezzi_per_parola.size()) scarto += riga.pezzi_per_parola[w];
        }
    }
}

bool conferma_npa_in_parola(std::span<const testo::RigaTesto> righe,
                            const testo::ParolaPagina& parola, std::size_t primo,
                            std::size_t ultimo, std::string_view candidato) {
    return conferma_npa_in_parola(PaginaNpa(righe), parola, primo, ultimo, candidato);
}

bool conferma_npa_in_parola(const PaginaNpa& pagina, const testo::ParolaPagina& parola,
                            std::size_t primo, std::size_t ultimo, std::string_view candidato) {
    const auto trovata = pagina.posizioni.find(&parola);
    if (trovata == pagina.posizioni.end()) return false;
    const auto& dove = trovata->second;
    const auto token = testo::dividi_parole(pagina.geometria.righe()[dove.riga].testo);
    const std::size_t k = dove.scarto + ultimo;
    if (k >= token.size()) return false;
    if (!confermato(pagina.geometria, dove.riga, token, k, candidato)) return false;

    // A date, a year or running text around the number.
    const std::size_t inizio = dove.scarto + primo;
    const auto precedente =
        inizio > 0 ? std::optional<std::string_view>(token[inizio - 1]) : std::nullopt;
    // The line's tokens are its words' tokens in order: the window's first token is line token
    // `inizio`.
    const auto seguenti =
        std::span(token).subspan(k + 1, std::min(token_contesto, token.size() - k - 1));
    return !indirizzi::contesto_non_indirizzo(precedente, token[inizio], seguenti);
}

}  // namespace velocarta::passaggi
