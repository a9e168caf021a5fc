/*
 * Splits tab-separated rows into fields, reads the numeric ones with checks, and writes word rows
 * in the same twelve-column layout. Both row readers start from dividi_colonne and answer nullopt
 * for a row that does not fit. Lines, fields and word texts are views into the caller's string, so
 * that string has to outlive them.
 */
#include "ocr/righe_tsv.hpp"

#include "testo/spazi.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "ocr/caratteri.hpp"

namespace velocarta::ocr {

// Empty lines are kept, so a position in the result is also the line number: "a\n\nb" gives three
// lines. A last line without "\n" is taken as it stands, a closing "\r" included.
std::vector<std::string_view> dividi_righe(std::string_view testo) {
    std::vector<std::string_view> righe;
    std::size_t inizio = 0;
    while (inizio < testo.size()) {
        const std::size_t fine = testo.find('\n', inizio);
        if (fine == std::string_view::npos) {
            righe.push_back(testo.substr(inizio));
            break;
        }
        std::string_view riga = testo.substr(inizio, fine - inizio);
        if (!riga.empty() && riga.back() == '\r') riga.remove_suffix(1);
        righe.push_back(riga);
        inizio = fine + 1;
    }
    return righe;
}

// An empty row gives one empty field, so the result is never empty.
std::vector<std::string_view> dividi_campi(std::string_view riga) {
    std::vector<std::string_view> campi;
    std::size_t inizio = 0;
    for (;;) {
        const std::size_t fine = riga.find('\t', inizio);
        if (fine == std::string_view::npos) {
            campi.push_back(riga.substr(inizio));
            return campi;
        }
        campi.push_back(riga.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
}

ColonneTsv dividi_colonne(std::string_view riga) {
    ColonneTsv colonne;
    std::size_t inizio = 0;
    // Stops after eleven columns so that the remainder, whatever tabs it holds, goes to the
    // twelfth.
    while (colonne.numero < 11) {
        const std::size_t fine = riga.find('\t', inizio);
        if (fine == std::string_view::npos) break;
        colonne.colonna[colonne.numero++] = riga.substr(inizio, fine - inizio);
        inizio = fine + 1;
    }
    colonne.colonna[colonne.numero++] = riga.substr(inizio);
    return colonne;
}

std::optional<double> leggi_numero(std::string_view campo) {
    std::string_view testo = testo::senza_spazi(campo);
    // from_chars takes no leading plus sign, so one is removed here: "+12" reads as 12, "++12" is
    // refused.
    if (!testo.empty() && testo.front() == '+') testo.remove_prefix(1);
    if (testo.empty() || testo.front() == '+') return std::nullopt;
    double valore = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    // Comparing the end pointer refuses trailing text such as "12px"; the finite check is needed
    // because from_chars accepts "inf" and "nan".
    if (errore != std::errc{} || fine != testo.data() + testo.size() || !std::isfinite(valore)) {
        return std::nullopt;
    }
    return valore;
}

std::string numero_breve(double valore) {
    // Negative zero also equals 0 and would otherwise be written as "-0".
    if (valore == 0) return "0";
    return fmt::format("{}", valore);
}

std::optional<PosizioneTsv> posizione_tsv(std::string_view riga) {
    const auto colonne = dividi_colonne(riga);
    if (colonne.numero < 5 || colonne.colonna[0] != "5") return std::nullopt;
    return PosizioneTsv{colonne.colonna[2], colonne.colonna[3], colonne.colonna[4]};
}

std::optional<RigaParola> leggi_riga_parola(std::string_view riga, std::size_t indice_riga,
                                            Confidenza confidenza) {
    const auto colonne = dividi_colonne(riga);
    // Tabs inside the text do not push the count past twelve, since dividi_colonne leaves them in
    // the last column.
    if (colonne.numero != 12 || colonne.colonna[0] != "5") return std::nullopt;
    const auto sinistra = leggi_numero(colonne.colonna[6]);
    const auto alto = leggi_numero(colonne.colonna[7]);
    const auto larghezza = leggi_numero(colonne.colonna[8]);
    const auto altezza = leggi_numero(colonne.colonna[9]);
    if (!sinistra || !alto || !larghezza || !altezza) return std::nullopt;
    RigaParola parola{indice_riga,
                      *sinistra,
                      *alto,
                      *larghezza,
                      *altezza,
                      0,
                      testo::senza_spazi(colonne.colonna[11])};
    // When the confidence is not asked for, its column is not read at all and the field stays 0.
    if (confidenza == Confidenza::richiesta) {
        const auto valore = leggi_numero(colonne.colonna[10]);
        if (!valore) return std::nullopt;
        parola.confidenza = *valore;
    }
    if (parola.larghezza <= 0 || parola.altezza <= 0 || parola.testo.empty()) return std::nullopt;
    return parola;
}

double arrotonda(double valore) {
    return std::round(valore);
}

// A width of 0.3 would round to 0, and leggi_riga_parola refuses such a row; raising the size to 1
// keeps it readable.
std::string tsv_word_line(const RigaSintetica& riga) {
    return fmt::format("5\t1\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}", riga.blocco, riga.paragrafo,
                       riga.riga, riga.parola, numero_breve(arrotonda(riga.sinistra)),
                       numero_breve(arrotonda(riga.alto)),
                       numero_breve(std::max(1.0, arrotonda(riga.larghezza))),
                       numero_breve(std::max(1.0, arrotonda(riga.altezza))),
                       numero_breve(arrotonda(riga.confidenza)), testo::senza_spazi(riga.testo));
}

}  // namespace velocarta::ocr
