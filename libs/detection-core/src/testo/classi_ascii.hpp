#pragma once
// The ASCII character classes. Numbers, codes and labels are read byte by byte: a digit, a
// capital or a letter here is always the ASCII one, so "²" or "É" never count. The tests take a
// char32_t, so a byte and a decoded character both pass (a byte of a multi-byte character never
// does). Their Unicode counterparts are in testo/unicode.hpp (e_alfabetico, e_numerico,
// ha_lettera ...); a text test here that has one there carries `_ascii` in its name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velocarta::testo {

constexpr bool cifra(char32_t c) {
    return c >= '0' && c <= '9';
}
constexpr bool maiuscola(char32_t c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool minuscola(char32_t c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool lettera(char32_t c) {
    return maiuscola(c) || minuscola(c);
}
constexpr bool alfanumerico(char32_t c) {
    return cifra(c) || lettera(c);
}
// The ASCII case mappings; every other character is returned unchanged.
constexpr char in_maiuscolo(char c) {
    return minuscola(c) ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char32_t in_maiuscolo(char32_t c) {
    return minuscola(c) ? c - U'a' + U'A' : c;
}
constexpr char in_minuscolo(char c) {
    return maiuscola(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char32_t in_minuscolo(char32_t c) {
    return maiuscola(c) ? c - U'A' + U'a' : c;
}

// The value of a hexadecimal digit of either case, or -1 for any other character.
constexpr int valore_esadecimale(char32_t c) {
    if (cifra(c)) return static_cast<int>(c - U'0');
    const char32_t m = in_minuscolo(c);
    if (m >= U'a' && m <= U'f') return static_cast<int>(m - U'a') + 10;
    return -1;
}
constexpr bool cifra_esadecimale(char32_t c) {
    return valore_esadecimale(c) >= 0;
}

// Non-empty and made only of ASCII digits.
constexpr bool solo_cifre(std::string_view testo) {
    return !testo.empty() && std::ranges::all_of(testo, cifra);
}
constexpr bool ha_cifra_ascii(std::string_view testo) {
    return std::ranges::any_of(testo, cifra);
}
constexpr bool ha_lettera_ascii(std::string_view testo) {
    return std::ranges::any_of(testo, lettera);
}
// `testo` is `minuscolo` (lower case) once its ASCII capitals are lowered: "PDF", "Pdf", "pdf".
constexpr bool uguale_senza_maiuscole(std::string_view testo, std::string_view minuscolo) {
    return std::ranges::equal(testo, minuscolo,
                              [](char a, char b) { return in_minuscolo(a) == b; });
}
constexpr std::size_t conta_cifre(std::string_view testo) {
    return static_cast<std::size_t>(std::ranges::count_if(testo, cifra));
}

// The value of a text of at most nine digits (callers check the shape first).
constexpr std::uint32_t valore_cifre(std::string_view cifre) {
    std::uint32_t valore = 0;
    for (const char c : cifre) valore = 10 * valore + static_cast<std::uint32_t>(c - '0');
    return valore;
}
constexpr std::uint32_t valore_cifre(std::u32string_view cifre) {
    std::uint32_t valore = 0;
    for (const char32_t c : cifre) valore = 10 * valore + static_cast<std::uint32_t>(c - U'0');
    return valore;
}

// Exactly `n` digits whose value lies in [minimo, massimo].
constexpr bool numero_tra(std::string_view testo, std::size_t n, std::uint32_t minimo,
                          std::uint32_t massimo) {
    if (testo.size() != n || !solo_cifre(testo)) return false;
    const std::uint32_t valore = valore_cifre(testo);
    return valore >= minimo && valore <= massimo;
}

// A year of the twentieth or twenty-first century, as a four-digit text.
constexpr bool anno_moderno(std::string_view testo) {
    return numero_tra(testo, 4, 1900, 2099);
}

}  // namespace velocarta::testo
