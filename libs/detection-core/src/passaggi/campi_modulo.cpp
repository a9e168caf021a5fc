/*
 * Turns filled form fields into name or address findings by reading the name of each field. The
 * name is first folded to plain lower-case letters, kept both as separate runs and as one joined
 * string, and the class is then chosen from word lists matched against these two forms. Each page
 * word with a classified field name and a non-empty value yields its own finding, and no state is
 * kept between words.
 */
#include "passaggi/campi_modulo.hpp"

#include <algorithm>
#include <array>

#include "testo/motivi.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::passaggi {

namespace {

constexpr std::array<std::string_view, 4> SOTTOTESTI_NOME{"name", "nome", "cognom", "prenom"};
// Searched in the joined letters, so they also match inside compounds: "wohnadresse" contains
// "adress". Entries must be written in folded form, without accents or capitals.
constexpr std::array<std::string_view, 12> SOTTOTESTI_INDIRIZZO{
    "adress",  "indirizz", "strasse", "wohnort", "ortschaft", "domizil",
    "domicil", "localit",  "citta",   "city",    "ville",     "postleitzahl",
};
// Too short for a substring search: "ort" also occurs in "import" and "cap" in "capitale". They
// count only when they equal a whole run of letters.
constexpr std::array<std::string_view, 9> SEGMENTI_INDIRIZZO{
    "luogo", "via", "rue", "str", "plz", "npa", "ort", "cap", "zip",
};

constexpr float confidenza_campo = 0.7F;

// Base letters of U+00DF..U+00FC, indexed from U+00DF; empty drops the character (æ ð ÷ ø).
constexpr std::array<std::string_view, 30> BASI_ACCENTATE{
    "ss", "a", "a", "a", "a", "a", "a", "",  "c", "e", "e", "e", "e", "i", "i",
    "i",  "i", "",  "n", "o", "o", "o", "o", "o", "",  "",  "u", "u", "u", "u",
};

// The field name lower-cased and reduced to plain letters; `segmenti` are the runs of letters
// between the dropped characters.
struct NomePiegato {
    std::string piegato;
    std::vector<std::string> segmenti;
};

// "Straße_2 PLZ" gives the runs "strasse" and "plz", and `piegato` becomes "strasseplz". Capitals
// do not start a new run, because lower-casing comes first.
NomePiegato piega_nome_campo(std::string_view nome) {
    NomePiegato risultato;
    std::string segmento;
    const auto chiudi = [&] {
        if (!segmento.empty()) risultato.segmenti.push_back(std::move(segmento));
        // A moved-from string has an unspecified value, so it is cleared before the next run.
        segmento.clear();
    };
    const std::string minuscole = testo::minuscolo(nome);
    for (std::size_t pos = 0; pos < minuscole.size();) {
        const char32_t c = testo::prossimo_carattere(minuscole, pos);
        std::string_view base;
        if (c >= U'a' && c <= U'z') {
            segmento.push_back(static_cast<char>(c));
            continue;
        }
        // The bounds keep the index within the table: 0xFC - 0xDF is 29, its last entry.
        if (c >= 0xDF && c <= 0xFC) base = BASI_ACCENTATE[c - 0xDF];
        if (base.empty()) {
            chiudi();
            continue;
        }
        segmento += base;
    }
    chiudi();
    // Joining the runs lets a substring match across a separator, as in "post-leitzahl".
    for (const auto& s : risultato.segmenti) risultato.piegato += s;
    return risultato;
}

template <std::size_t N>
bool contiene_uno(std::string_view testo, const std::array<std::string_view, N>& sottotesti) {
    return std::ranges::any_of(
        sottotesti, [&](std::string_view s) { return testo.find(s) != std::string_view::npos; });
}

template <std::size_t N>
bool segmento_tra(const std::vector<std::string>& segmenti,
                  const std::array<std::string_view, N>& elenco) {
    return std::ranges::any_of(segmenti, [&](const std::string& s) {
        return std::ranges::find(elenco, s) != elenco.end();
    });
}

}  // namespace

ClasseCampo classe_campo(std::string_view nome_campo) {
    const auto nome = piega_nome_campo(nome_campo);
    if (nome.piegato.empty()) return ClasseCampo::nessuna;
    // "nom" must be a whole run, since "economia" contains it too. A name such as "city_name"
    // matches both classes and ends here as a name.
    if (contiene_uno(nome.piegato, SOTTOTESTI_NOME) ||
        std::ranges::find(nome.segmenti, "nom") != nome.segmenti.end())
        return ClasseCampo::nome;
    if (contiene_uno(nome.piegato, SOTTOTESTI_INDIRIZZO) ||
        segmento_tra(nome.segmenti, SEGMENTI_INDIRIZZO))
        return ClasseCampo::indirizzo;
    return ClasseCampo::nessuna;
}

std::vector<testo::Entita> detect_form_fields(std::span<const testo::ParolaPagina> parole) {
    std::vector<testo::Entita> trovati;
    for (const auto& parola : parole) {
        if (!parola.nome_campo) continue;
        const auto classe = classe_campo(*parola.nome_campo);
        if (classe == ClasseCampo::nessuna) continue;
        const auto valore = testo::senza_spazi(parola.testo);
        if (valore.empty()) continue;  // an empty field gives no finding
        const bool nome = classe == ClasseCampo::nome;
        std::string motivo(testo::testo_motivo(nome ? "modulo_nome" : "modulo_recapito"));
        // A hidden field is still reported, with the extra reason appended and its visibility
        // passed on.
        if (!parola.visibile) motivo += testo::testo_motivo("invisibile");
        trovati.push_back(testo::nuova_entita(
            nome ? testo::Tipo::nome_persona : testo::Tipo::indirizzo, parola.pagina,
            {parola.riquadro}, std::string(valore), std::string(valore), "campo_modulo",
            std::move(motivo), confidenza_campo, parola.visibile));
    }
    return trovati;
}

}  // namespace velocarta::passaggi
