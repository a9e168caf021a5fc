#include "validators/npa.hpp"

#include <algorithm>
#include <charconv>

#include "localita/tabelle.hpp"

namespace velocarta::validators {

namespace {

bool solo_cifre_ascii(std::string_view testo) {
    return std::ranges::all_of(testo, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool npa_nominale(std::string_view testo) {
    if (testo.size() >= 3 && testo.starts_with("CH-")) testo.remove_prefix(3);
    if (testo.empty() || !solo_cifre_ascii(testo)) return false;
    std::uint32_t valore = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    if (errore != std::errc() || fine != testo.data() + testo.size()) return false;
    return valore >= NPA_MINIMO && valore <= NPA_MASSIMO;
}

std::optional<std::uint16_t> numero_npa(std::string_view testo) {
    if (testo.starts_with('+')) testo.remove_prefix(1);
    if (testo.empty() || !solo_cifre_ascii(testo)) return std::nullopt;
    std::uint16_t valore = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    if (errore != std::errc() || fine != testo.data() + testo.size()) return std::nullopt;
    return valore;
}

bool npa_in_registro(std::uint16_t npa) {
    return std::ranges::binary_search(localita::REGISTRO_NPA, npa);
}

}  // namespace velocarta::validators
