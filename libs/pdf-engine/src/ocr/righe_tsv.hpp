#pragma once
// The row conventions of Tesseract's TSV output, shared by the reader and the two second passes
// that write rows of their own into it: line and column splitting, checked number reading, the
// line position of a word row and the synthetic word row.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velocarta::ocr {

// Lines end at "\n"; a "\r" just before it is dropped; a final "\n" opens no further line.
std::vector<std::string_view> dividi_righe(std::string_view testo);

// Every field between tabs.
std::vector<std::string_view> dividi_campi(std::string_view riga);

// At most twelve columns: the twelfth keeps the rest of the row, tabs included.
struct ColonneTsv {
    std::array<std::string_view, 12> colonna{};
    std::size_t numero = 0;
};
ColonneTsv dividi_colonne(std::string_view riga);

// A decimal number after removing surrounding white space. Infinite values, NaN and values out
// of range are refused like any text that is no number.
std::optional<double> leggi_numero(std::string_view campo);

// Shortest decimal form: integral values without a decimal point.
std::string numero_breve(double valore);

// block_num, par_num and line_num unchanged, for a row whose first field is exactly "5".
struct PosizioneTsv {
    std::string_view blocco;
    std::string_view paragrafo;
    std::string_view riga;
    friend bool operator==(const PosizioneTsv&, const PosizioneTsv&) = default;
};
std::optional<PosizioneTsv> posizione_tsv(std::string_view riga);

// One word row of a read word, as the second passes take them: twelve columns, level "5",
// numeric box (and confidence when asked), positive size, non-empty trimmed text.
struct RigaParola {
    std::size_t indice_riga = 0;  // position among all lines, the header being 0
    double sinistra = 0;
    double alto = 0;
    double larghezza = 0;
    double altezza = 0;
    double confidenza = 0;
    std::string_view testo;
};
enum class Confidenza { ignorata, richiesta };
std::optional<RigaParola> leggi_riga_parola(std::string_view riga, std::size_t indice_riga,
                                            Confidenza confidenza);

// The synthetic word row: level 5, page 1, the position and word number given, the box and
// confidence rounded (size at least 1), the trimmed text.
struct RigaSintetica {
    std::string blocco;
    std::string paragrafo;
    std::string riga;
    std::string parola;
    double sinistra = 0;
    double alto = 0;
    double larghezza = 0;
    double altezza = 0;
    double confidenza = 0;
    std::string_view testo;
};
std::string tsv_word_line(const RigaSintetica& riga);

// Halves away from zero.
double arrotonda(double valore);

}  // namespace velocarta::ocr
