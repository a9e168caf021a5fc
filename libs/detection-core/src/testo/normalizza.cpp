#include "testo/normalizza.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "testo/parole_stradali.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::testo {

namespace {

// Indexed by code point minus U+00E0; 0 keeps the character. It differs from the locality fold
// (localita/normalizza_localita.cpp) on purpose: a folded word keeps every character, so ý and ÿ
// become y, while the locality tables hold a-z only and drop them.
constexpr std::array<char, 32> piega_accenti{
    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c',  // à á â ã ä å æ ç
    'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // è é ê ë ì í î ï
    0,   'n', 'o', 'o', 'o', 'o', 'o', 0,    // ð ñ ò ó ô õ ö ÷
    0,   'u', 'u', 'u', 'u', 'y', 0,   'y',  // ø ù ú û ü ý þ ÿ
};

constexpr InsiemeBordi bordi_ampi{U",;:.!?()[]\"'\u2018\u2019\u201C\u201D"};
constexpr InsiemeBordi bordi_corti{U",;:!?()[]\"'"};
constexpr InsiemeBordi bordi_stretti{U"(),:;[]\"'"};

// The trim with the two membership tests as parameters.
template <typename Iniziale, typename Finale>
std::string_view togli(std::string_view testo, Iniziale iniziale, Finale finale) {
    // An ASCII byte is a whole character at either end, so only other bytes are decoded.
    while (!testo.empty()) {
        std::size_t dopo = 1;
        char32_t c = static_cast<unsigned char>(testo.front());
        if (c >= 0x80) {
            dopo = 0;
            c = prossimo_carattere(testo, dopo);
        }
        if (!iniziale(c)) break;
        testo.remove_prefix(dopo);
    }
    // A damaged ending reads as U+FFFD, which no set holds, so the trim stops there.
    while (!testo.empty()) {
        std::size_t ultimo = testo.size() - 1;
        char32_t c = static_cast<unsigned char>(testo.back());
        if (c >= 0x80) {
            ultimo = inizio_ultimo_carattere(testo);
            std::size_t pos = ultimo;
            c = prossimo_carattere(testo, pos);
        }
        if (!finale(c)) break;
        testo = testo.substr(0, ultimo);
    }
    return testo;
}

std::string_view pulisci(std::string_view testo, const InsiemeBordi& insieme) {
    return togli_ai_bordi(testo, insieme, insieme);
}

bool e_parola_stradale(std::string_view parola) {
    return std::ranges::find(PAROLE_STRADALI_FR_IT, parola) != PAROLE_STRADALI_FR_IT.end();
}

}  // namespace

std::string_view senza_punti_finali(std::string_view parola) {
    while (parola.ends_with('.')) parola.remove_suffix(1);
    return parola;
}

std::string_view togli_ai_bordi(std::string_view testo, std::u32string_view iniziali,
                                std::u32string_view finali) {
    // Sets made for one call are searched as they are: building their masks costs as much.
    return togli(
        testo, [&](char32_t c) { return iniziali.find(c) != std::u32string_view::npos; },
        [&](char32_t c) { return finali.find(c) != std::u32string_view::npos; });
}

std::string_view togli_ai_bordi(std::string_view testo, const InsiemeBordi& iniziali,
                                const InsiemeBordi& finali) {
    return togli(
        testo, [&](char32_t c) { return iniziali.contiene(c); },
        [&](char32_t c) { return finali.contiene(c); });
}

std::string_view senza_finali(std::string_view testo, std::u32string_view finali) {
    return togli_ai_bordi(testo, {}, finali);
}

std::string minuscolo_senza_accenti(std::string_view testo) {
    // ASCII has no accents to fold: the case map alone, on its fast path.
    if (std::ranges::all_of(testo, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return minuscolo(testo);
    std::string minuscole;
    minuscole.reserve(testo.size());
    for (std::size_t pos = 0; pos < testo.size();)
        aggiungi_minuscolo(minuscole, prossimo_carattere(testo, pos));
    std::string risultato;
    risultato.reserve(minuscole.size());
    for (std::size_t pos = 0; pos < minuscole.size();) {
        const char32_t c = prossimo_carattere(minuscole, pos);
        if (c >= 0xE0 && c <= 0xFF && piega_accenti[c - 0xE0] != 0) {
            risultato.push_back(piega_accenti[c - 0xE0]);
        } else {
            aggiungi_utf8(risultato, c);
        }
    }
    return risultato;
}

std::string_view pulisci_bordi(std::string_view testo) {
    return pulisci(testo, bordi_ampi);
}
std::string_view pulisci_bordi_corto(std::string_view testo) {
    return pulisci(testo, bordi_corti);
}
std::string pulisci_bordi_stretto(std::string_view testo) {
    return minuscolo(pulisci(testo, bordi_stretti));
}

std::vector<std::string_view> dividi_parole(std::string_view testo) {
    std::vector<std::string_view> parti;
    per_ogni_token(testo, [&](std::string_view parte) { parti.push_back(parte); });
    return parti;
}

std::vector<std::string_view> dividi_su_carattere(std::string_view testo, char32_t separatore) {
    std::vector<std::string_view> parti;
    std::size_t inizio = 0;
    for (std::size_t pos = 0; pos < testo.size();) {
        const std::size_t qui = pos;
        if (prossimo_carattere(testo, pos) == separatore) {
            parti.push_back(testo.substr(inizio, qui - inizio));
            inizio = pos;
        }
    }
    parti.push_back(testo.substr(inizio));
    return parti;
}

std::vector<std::string> copia_testi(const std::vector<std::string>& testi) {
    return testi;
}

bool numero_civico(std::string_view parola) {
    const auto pulita = pulisci_bordi(parola);
    if (pulita.empty()) return false;
    int cifre = 0;
    int altri = 0;
    for (std::size_t pos = 0; pos < pulita.size();) {
        const char32_t c = prossimo_carattere(pulita, pos);
        if (c >= '0' && c <= '9') {
            ++cifre;
        } else if (c == '-' || c == '/' || e_alfabetico(c)) {
            ++altri;
        } else {
            return false;
        }
    }
    return cifre >= 1 && cifre <= 4 && altri <= 3;
}

bool parola_tipo_via(std::string_view parola) {
    const std::string w = pulisci_bordi_stretto(parola);
    if (e_parola_stradale(w)) return true;
    if (e_parola_stradale(senza_punti_finali(w))) return true;
    const auto trattino = w.find('-');
    if (trattino == std::string::npos) return false;
    // A compound is a street name only when capitalised: Rue-du-Lac, not rue-du-lac.
    if (!inizia_maiuscola(parola)) return false;
    return e_parola_stradale(senza_punti_finali(std::string_view(w).substr(0, trattino)));
}

bool finisce_con_virgola(std::string_view parola) {
    return parola.ends_with(',') || parola.ends_with(';');
}

}  // namespace velocarta::testo
