#include "blocco/nomi_file.hpp"

#include <algorithm>
#include <array>

#include "testo/classi_ascii.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::blocco {
namespace {

// The dot and what follows: ".pdf", ".jpeg", ".docx".
constexpr std::size_t ESTENSIONE_MASSIMA = 6;
constexpr std::size_t STEM_MASSIMO = 120;

// Characters that Windows, macOS or Linux refuse or read as something else in a name.
bool carattere_vietato(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    constexpr std::u32string_view riservati = U"\"*/:<>?\\|";
    return riservati.find(c) != std::u32string_view::npos;
}

// CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9 name devices on Windows, even with an extension.
bool nome_dispositivo(std::string_view stem) {
    const auto nome = testo::maiuscolo(testo::senza_spazi_finali(stem.substr(0, stem.find('.'))));
    constexpr std::array<std::string_view, 4> DISPOSITIVI{"CON", "PRN", "AUX", "NUL"};
    if (std::ranges::find(DISPOSITIVI, nome) != DISPOSITIVI.end()) return true;
    return nome.size() == 4 && (nome.starts_with("COM") || nome.starts_with("LPT")) &&
           testo::cifra(nome[3]) && nome[3] != '0';
}

// The first `massimo` characters, never splitting one.
std::string_view primi_caratteri(std::string_view testo, std::size_t massimo) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < massimo && pos < testo.size(); ++n)
        testo::prossimo_carattere(testo, pos);
    return testo.substr(0, pos);
}

// An empty stem becomes "documento", a device name gets a leading "_".
std::string stem_utilizzabile(std::string_view stem) {
    if (stem.empty()) return "documento";
    if (nome_dispositivo(stem)) return "_" + std::string(stem);
    return std::string(stem);
}

}  // namespace

NomeDiviso split_extension(std::string_view nome) {
    const auto punto = nome.rfind('.');
    if (punto != std::string_view::npos && punto > 0 && nome.size() - punto <= ESTENSIONE_MASSIMA) {
        const auto dopo = nome.substr(punto + 1);
        const bool ascii = std::ranges::all_of(dopo, testo::alfanumerico);
        if (!dopo.empty() && ascii && std::ranges::any_of(dopo, testo::lettera))
            return {std::string(nome.substr(0, punto)), std::string(nome.substr(punto))};
    }
    return {std::string(nome), {}};
}

std::string sanitize_output_stem(std::string_view stem) {
    std::string pulito;
    pulito.reserve(stem.size());
    for (std::size_t pos = 0; pos < stem.size();) {
        const std::size_t inizio = pos;
        const char32_t c = testo::prossimo_carattere(stem, pos);
        if (carattere_vietato(c)) {
            pulito.push_back('_');
        } else if (c == testo::carattere_sostitutivo) {
            testo::aggiungi_utf8(pulito, c);  // an ill-formed byte is no file-name character
        } else {
            pulito.append(stem.substr(inizio, pos - inizio));
        }
    }
    std::string_view ridotto = testo::senza_finali(pulito, U" .");
    ridotto.remove_prefix(std::min(ridotto.find_first_not_of(' '), ridotto.size()));
    auto risultato = stem_utilizzabile(ridotto);
    if (testo::conta_caratteri(risultato) <= STEM_MASSIMO) return risultato;
    // The cut can leave only dots and blanks, or a device name followed by blanks: the cut stem
    // passes the same two rules again.
    return stem_utilizzabile(testo::senza_finali(primi_caratteri(risultato, STEM_MASSIMO), U" ."));
}

}  // namespace velocarta::blocco
