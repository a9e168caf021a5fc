/*
 * Accepts an address by shape and returns it with a lower-case domain. The text is split at its
 * only at sign, each side is checked by its own rules, and the copy is made only after both pass.
 */
#include "validators/email.hpp"

#include <algorithm>

#include "testo/classi_ascii.hpp"

namespace velocarta::validators {

namespace {

constexpr std::size_t LOCALE_MASSIMO = 64;
constexpr std::size_t DOMINIO_MASSIMO = 255;
constexpr std::size_t ETICHETTA_MASSIMA = 63;
// The dot is listed as a symbol because parte_locale has already refused it at either end or
// doubled.
constexpr std::string_view SIMBOLI_LOCALI = "!#$%&'*+-/=?^_{|}~`.";

bool parte_locale(std::string_view locale) {
    if (locale.empty() || locale.size() > LOCALE_MASSIMO) return false;
    if (locale.starts_with('.') || locale.ends_with('.') ||
        locale.find("..") != std::string_view::npos)
        return false;
    // Non-ASCII bytes fail here too: they are neither letters, digits nor symbols.
    return std::ranges::all_of(locale, [](char c) {
        return testo::alfanumerico(c) || SIMBOLI_LOCALI.find(c) != std::string_view::npos;
    });
}

bool etichetta(std::string_view e) {
    return !e.empty() && e.size() <= ETICHETTA_MASSIMA && !e.starts_with('-') &&
           !e.ends_with('-') &&
           std::ranges::all_of(e, [](char c) { return testo::alfanumerico(c) || c == '-'; });
}

// Labels between the dots, empty ones included; at least two, the last of two letters or more.
bool dominio(std::string_view testo) {
    if (testo.empty() || testo.size() > DOMINIO_MASSIMO) return false;
    std::size_t etichette = 0;
    std::string_view ultima;
    // Each round checks one label and keeps it as the last seen. "a.example.org" gives three
    // labels ending in "org"; a final dot leaves an empty label, which is refused.
    for (std::size_t inizio = 0;;) {
        const auto punto = testo.find('.', inizio);
        ultima = testo.substr(
            inizio, punto == std::string_view::npos ? std::string_view::npos : punto - inizio);
        if (!etichetta(ultima)) return false;
        ++etichette;
        if (punto == std::string_view::npos) break;
        inizio = punto + 1;
    }
    return etichette >= 2 && ultima.size() >= 2 && std::ranges::all_of(ultima, testo::lettera);
}

}  // namespace

std::optional<std::string> email_forma(std::string_view testo) {
    const auto chiocciola = testo.find('@');
    // A second at sign refuses the text, so the split below is unambiguous.
    if (chiocciola == std::string_view::npos ||
        testo.find('@', chiocciola + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    const auto locale = testo.substr(0, chiocciola);
    const auto resto = testo.substr(chiocciola + 1);
    if (!parte_locale(locale) || !dominio(resto)) return std::nullopt;
    std::string valore(testo);
    // The domain is plain ASCII by now, so lowering it byte by byte cannot damage a longer
    // character.
    for (std::size_t i = chiocciola + 1; i < valore.size(); ++i)
        valore[i] = testo::in_minuscolo(valore[i]);
    return valore;
}

}  // namespace velocarta::validators
