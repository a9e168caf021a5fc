#include "ingresso/nome_zip.hpp"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/ucnv.h>
#include <unicode/utf8.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <memory>

#include "ingresso/interi_zip.hpp"
#include "testo/unicode.hpp"

namespace velocarta::ingresso {
namespace {

constexpr std::uint16_t CAMPO_UNICODE = 0x7075;  // Info-ZIP Unicode path
constexpr std::uint8_t VERSIONE_UNICODE = 1;

std::uint32_t crc32_di(std::string_view byte) {
    // zlib's length is a uInt; a name is at most 65,535 bytes.
    return static_cast<std::uint32_t>(::crc32(::crc32(0, nullptr, 0),
                                              reinterpret_cast<const Bytef*>(byte.data()),
                                              static_cast<uInt>(byte.size())));
}

// Code page 850's upper half, from ICU's table. The lower half is ASCII as every ZIP reader
// takes it: ICU's IBM mapping moves three control codes (0x1A, 0x1C, 0x7F) that no writer means.
struct MetaAlta {
    std::array<char32_t, 128> caratteri{};
    MetaAlta() {
        UErrorCode errore = U_ZERO_ERROR;
        const std::unique_ptr<UConverter, decltype(&ucnv_close)> convertitore(
            ucnv_open("ibm-850", &errore), &ucnv_close);
        for (std::size_t i = 0; i < caratteri.size(); ++i) {
            const char byte = static_cast<char>(0x80 + i);
            UChar unita = 0;
            errore = U_ZERO_ERROR;
            const std::int32_t n =
                U_SUCCESS(errore) && convertitore
                    ? ucnv_toUChars(convertitore.get(), &unita, 1, &byte, 1, &errore)
                    : 0;
            caratteri[i] =
                U_SUCCESS(errore) && n == 1 ? char32_t{unita} : testo::carattere_sostitutivo;
        }
    }
};

std::string da_cp850(std::string_view grezzo) {
    static const MetaAlta alta;
    std::string testo;
    testo.reserve(grezzo.size() * 2);
    for (const char c : grezzo) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            testo.push_back(c);
        } else {
            testo::aggiungi_utf8(testo, alta.caratteri[byte - 0x80]);
        }
    }
    return testo;
}

// NFC; the text unchanged should ICU refuse it (it takes only valid UTF-8, which it is here).
std::string composto(std::string testo) {
    UErrorCode errore = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(errore);
    if (U_FAILURE(errore) || nfc == nullptr) return testo;
    if (nfc->isNormalizedUTF8(testo, errore) && U_SUCCESS(errore)) return testo;
    errore = U_ZERO_ERROR;
    std::string uscita;
    icu::StringByteSink<std::string> destinazione(&uscita, static_cast<int32_t>(testo.size()));
    nfc->normalizeUTF8(0, testo, destinazione, nullptr, errore);
    return U_SUCCESS(errore) ? uscita : testo;
}

// A NUL ends a name for C and for libzip; shown, it would hide what follows it.
std::string senza_nul(const std::string& nome) {
    std::string uscita;
    uscita.reserve(nome.size());
    for (const char c : nome) {
        if (c == '\0') {
            testo::aggiungi_utf8(uscita, testo::carattere_sostitutivo);
        } else {
            uscita.push_back(c);
        }
    }
    return uscita;
}

}  // namespace

bool utf8_valido(std::string_view byte) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(byte.data());
    if (byte.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    const auto lunghezza = static_cast<std::int32_t>(byte.size());
    std::int32_t i = 0;
    while (i < lunghezza) {
        UChar32 carattere = 0;
        U8_NEXT(s, i, lunghezza, carattere);
        if (carattere < 0) return false;
    }
    return true;
}

std::optional<std::string> nome_unicode(std::span<const std::uint8_t> extra,
                                        std::string_view grezzo) {
    std::size_t i = 0;
    while (i + 4 <= extra.size()) {
        const std::uint16_t id = u16(extra, i);
        const std::size_t lunghezza = u16(extra, i + 2);
        if (i + 4 + lunghezza > extra.size()) return std::nullopt;
        if (id == CAMPO_UNICODE) {
            const auto campo = extra.subspan(i + 4, lunghezza);
            if (campo.size() < 5 || campo[0] != VERSIONE_UNICODE) return std::nullopt;
            if (u32(campo, 1) != crc32_di(grezzo)) return std::nullopt;
            std::string nome(campo.begin() + 5, campo.end());
            if (!utf8_valido(nome)) return std::nullopt;
            return nome;
        }
        i += 4 + lunghezza;
    }
    return std::nullopt;
}

std::string testo_nome_voce(std::string_view grezzo, std::uint16_t flag,
                            const std::optional<std::string>& unicode) {
    const bool utf8 = utf8_valido(grezzo);
    std::string decodificato;
    if ((flag & BIT_NOME_UTF8) != 0 && utf8) {
        decodificato = grezzo;
    } else if (unicode) {
        decodificato = *unicode;
    } else if (utf8) {
        // A code page 850 name is hardly ever valid UTF-8: its accented letters (ü 0x81,
        // é 0x82, à 0x85) stand alone where UTF-8 would need a lead byte before them.
        decodificato = grezzo;
    } else {
        decodificato = da_cp850(grezzo);
    }
    return senza_nul(composto(std::move(decodificato)));
}

}  // namespace velocarta::ingresso
