#include "testo/unicode.hpp"

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <memory>

#include "testo/classi_ascii.hpp"

namespace velocarta::testo {

char32_t prossimo_carattere_multibyte(std::string_view testo, std::size_t& pos) {
    const auto* byte = reinterpret_cast<const std::uint8_t*>(testo.data());
    const auto lunghezza = static_cast<std::int32_t>(testo.size());
    auto i = static_cast<std::int32_t>(pos);
    UChar32 c = 0;
    U8_NEXT(byte, i, lunghezza, c);
    pos = static_cast<std::size_t>(i);
    return c < 0 ? carattere_sostitutivo : static_cast<char32_t>(c);
}

void aggiungi_utf8(std::string& destinazione, char32_t carattere) {
    if (carattere > 0x10FFFF || (carattere >= 0xD800 && carattere <= 0xDFFF)) {
        carattere = carattere_sostitutivo;
    }
    std::array<std::uint8_t, 4> byte{};
    std::int32_t n = 0;
    U8_APPEND_UNSAFE(byte.data(), n, static_cast<UChar32>(carattere));
    destinazione.append(reinterpret_cast<const char*>(byte.data()), static_cast<std::size_t>(n));
}

bool e_spazio_bianco_multibyte(char32_t carattere) {
    return u_hasBinaryProperty(static_cast<UChar32>(carattere), UCHAR_WHITE_SPACE) != 0;
}
bool e_alfabetico(char32_t carattere) {
    // Nearly every character the detectors test is ASCII: answer those without ICU.
    if (carattere < 0x80)
        return (carattere >= 'a' && carattere <= 'z') || (carattere >= 'A' && carattere <= 'Z');
    return u_isUAlphabetic(static_cast<UChar32>(carattere)) != 0;
}
bool e_maiuscola(char32_t carattere) {
    if (carattere < 0x80) return carattere >= 'A' && carattere <= 'Z';
    return u_isUUppercase(static_cast<UChar32>(carattere)) != 0;
}
bool e_minuscola(char32_t carattere) {
    if (carattere < 0x80) return carattere >= 'a' && carattere <= 'z';
    return u_isULowercase(static_cast<UChar32>(carattere)) != 0;
}
bool e_numerico(char32_t carattere) {
    if (carattere < 0x80) return carattere >= '0' && carattere <= '9';
    const auto categoria = u_charType(static_cast<UChar32>(carattere));
    return categoria == U_DECIMAL_DIGIT_NUMBER || categoria == U_LETTER_NUMBER ||
           categoria == U_OTHER_NUMBER;
}

bool e_alfanumerico(char32_t carattere) {
    if (carattere < 0x80) {
        return (carattere >= '0' && carattere <= '9') || (carattere >= 'a' && carattere <= 'z') ||
               (carattere >= 'A' && carattere <= 'Z');
    }
    return e_alfabetico(carattere) || e_numerico(carattere);
}

std::string chiave_alfanumerica(std::string_view testo) {
    std::string chiave;
    chiave.reserve(testo.size());
    for (std::size_t pos = 0; pos < testo.size();) {
        const char32_t c = prossimo_carattere(testo, pos);
        if (e_alfanumerico(c)) aggiungi_minuscolo(chiave, c);
    }
    return chiave;
}

void aggiungi_minuscolo(std::string& destinazione, char32_t carattere) {
    if (carattere < 0x80) {
        destinazione.push_back(static_cast<char>(in_minuscolo(carattere)));
        return;
    }
    // The Latin-1 capitals lower by 0x20 (but U+00D7, the multiplication sign); the rest of
    // U+0080-U+00FF is its own lower case.
    if (carattere <= 0xFF) {
        const bool maiuscola = carattere >= 0xC0 && carattere <= 0xDE && carattere != 0xD7;
        aggiungi_utf8(destinazione, maiuscola ? carattere + 0x20 : carattere);
        return;
    }
    std::array<UChar, 2> sorgente{};
    std::int32_t n = 0;
    U16_APPEND_UNSAFE(sorgente.data(), n, static_cast<UChar32>(carattere));
    std::array<UChar, 8> risultato{};
    UErrorCode errore = U_ZERO_ERROR;
    const auto scritti = u_strToLower(risultato.data(), static_cast<std::int32_t>(risultato.size()),
                                      sorgente.data(), n, "", &errore);
    if (U_FAILURE(errore)) {
        aggiungi_utf8(destinazione, carattere);
        return;
    }
    for (std::int32_t i = 0; i < scritti;) {
        UChar32 c = 0;
        U16_NEXT(risultato.data(), i, scritti, c);
        aggiungi_utf8(destinazione, static_cast<char32_t>(c));
    }
}

void aggiungi_minuscolo(std::u32string& destinazione, char32_t carattere) {
    if (carattere < 0x80) {
        destinazione.push_back(in_minuscolo(carattere));
        return;
    }
    // At most three characters of four bytes: the short-string buffer holds them.
    std::string utf8;
    aggiungi_minuscolo(utf8, carattere);
    for (std::size_t pos = 0; pos < utf8.size();)
        destinazione.push_back(prossimo_carattere(utf8, pos));
}

namespace {

struct ChiudiCaseMap {
    void operator()(UCaseMap* mappa) const { ucasemap_close(mappa); }
};

using FunzioneCaso = std::int32_t (*)(const UCaseMap*, char*, std::int32_t, const char*,
                                      std::int32_t, UErrorCode*);

// One case map for the whole process: opening one per call took twice as long as lowering a word.
// Lower- and upper-casing take it const, which ICU allows from several threads at once (only
// titlecasing, with its break iterator, needs a map of its own).
const UCaseMap* mappa_radice() {
    static const std::unique_ptr<UCaseMap, ChiudiCaseMap> mappa = [] {
        UErrorCode errore = U_ZERO_ERROR;
        // The root locale: no language-specific rules, so results do not depend on the machine.
        std::unique_ptr<UCaseMap, ChiudiCaseMap> aperta(ucasemap_open("", 0, &errore));
        if (U_FAILURE(errore)) aperta.reset();
        return aperta;
    }();
    return mappa.get();
}

std::string cambia_caso(std::string_view testo, FunzioneCaso funzione) {
    const UCaseMap* mappa = mappa_radice();
    if (mappa == nullptr) return std::string(testo);
    UErrorCode errore = U_ZERO_ERROR;
    std::string risultato(testo.size() + 8, '\0');
    for (int tentativo = 0; tentativo < 2; ++tentativo) {
        errore = U_ZERO_ERROR;
        const auto n =
            funzione(mappa, risultato.data(), static_cast<std::int32_t>(risultato.size()),
                     testo.data(), static_cast<std::int32_t>(testo.size()), &errore);
        if (errore == U_BUFFER_OVERFLOW_ERROR) {
            risultato.assign(static_cast<std::size_t>(n), '\0');
            continue;
        }
        if (U_FAILURE(errore)) return std::string(testo);
        risultato.resize(static_cast<std::size_t>(n));
        return risultato;
    }
    return std::string(testo);
}

}  // namespace

std::string minuscolo(std::string_view testo) {
    // ASCII and the Latin-1 letters of German, French and Italian words have no context rules
    // and lower within their byte length (A-Z by 0x20, U+00C0-U+00DE but U+00D7 by 0x20 in the
    // second byte of C3 xx; the rest of U+0080-U+00FF stays), so most words need no case map:
    // they are lowered in one pass, and the case map takes over at the first other character.
    std::string risultato(testo.size(), '\0');
    for (std::size_t i = 0; i < testo.size(); ++i) {
        const auto c = static_cast<unsigned char>(testo[i]);
        if (c < 0x80) {
            risultato[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
            continue;
        }
        const auto seguito = i + 1 < testo.size() ? static_cast<unsigned char>(testo[i + 1]) : 0;
        if ((c != 0xC2 && c != 0xC3) || (seguito & 0xC0) != 0x80)
            return cambia_caso(testo, ucasemap_utf8ToLower);
        const bool maiuscola = c == 0xC3 && seguito <= 0x9E && seguito != 0x97;
        risultato[i] = static_cast<char>(c);
        risultato[i + 1] = static_cast<char>(maiuscola ? seguito + 0x20 : seguito);
        ++i;
    }
    return risultato;
}
std::string maiuscolo(std::string_view testo) {
    return cambia_caso(testo, ucasemap_utf8ToUpper);
}

std::size_t conta_caratteri(std::string_view testo) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < testo.size(); ++n) prossimo_carattere(testo, pos);
    return n;
}

namespace {

template <typename Prova>
bool qualche_carattere(std::string_view testo, Prova prova) {
    for (std::size_t pos = 0; pos < testo.size();) {
        if (prova(prossimo_carattere(testo, pos))) return true;
    }
    return false;
}

template <typename Prova>
bool primo_che(std::string_view testo, Prova prova) {
    std::size_t pos = 0;
    return !testo.empty() && prova(prossimo_carattere(testo, pos));
}

}  // namespace

bool ha_lettera(std::string_view testo) {
    return qualche_carattere(testo, e_alfabetico);
}
bool ha_alfanumerico(std::string_view testo) {
    return qualche_carattere(testo, e_alfanumerico);
}
bool ha_numerico(std::string_view testo) {
    return qualche_carattere(testo, e_numerico);
}
bool ha_minuscola(std::string_view testo) {
    return qualche_carattere(testo, e_minuscola);
}

std::size_t conta_lettere(std::string_view testo) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < testo.size();) {
        if (e_alfabetico(prossimo_carattere(testo, pos))) ++n;
    }
    return n;
}

bool inizia_maiuscola(std::string_view testo) {
    return primo_che(testo, e_maiuscola);
}
bool inizia_minuscola(std::string_view testo) {
    return primo_che(testo, e_minuscola);
}

std::string utf8_ben_formato(std::string_view byte) {
    std::string testo;
    testo.reserve(byte.size());
    for (std::size_t pos = 0; pos < byte.size();)
        aggiungi_utf8(testo, prossimo_carattere(byte, pos));
    return testo;
}

}  // namespace velocarta::testo
