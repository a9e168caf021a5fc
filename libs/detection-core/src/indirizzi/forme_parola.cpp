#include "indirizzi/forme_parola.hpp"

#include <algorithm>

#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::indirizzi {

namespace {

template <typename Prova>
bool qualche_carattere(std::string_view testo, Prova prova) {
    for (std::size_t pos = 0; pos < testo.size();) {
        if (prova(testo::prossimo_carattere(testo, pos))) return true;
    }
    return false;
}

}  // namespace

bool inizia_maiuscola(std::string_view testo) {
    const auto c = testo::primo_carattere(testo);
    return c && testo::e_maiuscola(*c);
}

bool inizia_minuscola(std::string_view testo) {
    const auto c = testo::primo_carattere(testo);
    return c && testo::e_minuscola(*c);
}

bool finisce_con_virgola(std::string_view token) {
    return token.ends_with(',') || token.ends_with(';');
}

bool ha_parentesi(std::string_view token) {
    return token.find_first_of("()") != std::string_view::npos;
}

bool ha_lettera(std::string_view testo) {
    return qualche_carattere(testo, testo::e_alfabetico);
}

bool ha_lettera_o_cifra(std::string_view testo) {
    return qualche_carattere(
        testo, [](char32_t c) { return testo::e_alfabetico(c) || testo::e_numerico(c); });
}

bool ha_cifra_ascii(std::string_view testo) {
    return std::ranges::any_of(testo, [](char c) { return c >= '0' && c <= '9'; });
}

std::size_t conta_lettere(std::string_view testo) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < testo.size();) {
        if (testo::e_alfabetico(testo::prossimo_carattere(testo, pos))) ++n;
    }
    return n;
}

std::string_view senza_finali(std::string_view testo, std::string_view finali) {
    while (!testo.empty() && finali.find(testo.back()) != std::string_view::npos)
        testo.remove_suffix(1);
    return testo;
}

bool civico_senza_parentesi(std::string_view token) {
    return !ha_parentesi(token) && testo::numero_civico(token);
}

}  // namespace velocarta::indirizzi
