#pragma once
// PaginaProva: a page of placed words for detection tests. Every box follows from readable
// arguments (line, left edge, font height, gap in heights), so each case shows the geometry
// its rule depends on instead of hiding it in coordinates.
//
// Geometry: a word is as high as its font height and 0.5 of that height wide per character
// (code point); lines start at the top margin and follow one another by the line pitch; the
// gap before a word is given in heights of the word (a normal blank is 0.3).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testo/parola_pagina.hpp"
#include "testo/rettangolo.hpp"
#include "testo/righe_testo.hpp"

namespace velocarta::prova {

// One word to place, its options set by name:
//   Parola("IBAN: CH93").con_pezzi(), Parola("Meier").a(300).nascosta(), Parola("AG").spazio(2)
struct Parola {
    Parola(std::string t) : testo(std::move(t)) {}  // NOLINT: a plain text reads as a word
    Parola(const char* t) : testo(t) {}             // NOLINT
    Parola(std::string_view t) : testo(t) {}        // NOLINT

    // Gap before the word in heights (the page's blank otherwise); ignored for a line's first
    // word and when `a` is set.
    Parola& spazio(double altezze) { return imposta(spazio_, std::optional<double>(altezze)); }
    // Absolute left edge in points (a table cell, a word placed by hand).
    Parola& a(double x0) { return imposta(x, std::optional<double>(x0)); }
    // Font height; the page's current one otherwise.
    Parola& alta(double h) { return imposta(altezza, std::optional<double>(h)); }
    // Shift down from the line's top in points (negative: up).
    Parola& giu(double punti) { return imposta(scarto_y, punti); }
    // In a hidden layer.
    Parola& nascosta() { return imposta(visibile, false); }
    // One piece box per blank-separated token, as the text extraction gives for a word that
    // holds several tokens, the pieces `spazio` heights apart (a normal blank is 0.3).
    Parola& con_pezzi(double spazio = 0.3) {
        spazio_pezzi = spazio;
        return imposta(pezzi, true);
    }
    // The value of the filled form field `nome`.
    Parola& campo(std::string nome) { return imposta(nome_campo, std::optional(std::move(nome))); }
    Parola& in_verticale() { return imposta(verticale, true); }

    std::string testo;
    std::optional<double> spazio_;
    std::optional<double> x;
    std::optional<double> altezza;
    double scarto_y = 0.0;
    bool visibile = true;
    bool pezzi = false;
    double spazio_pezzi = 0.3;
    std::optional<std::string> nome_campo;
    bool verticale = false;

  private:
    template <typename T, typename V>
    Parola& imposta(T& campo, V valore) {
        campo = std::move(valore);
        return *this;
    }
};

class PaginaProva {
  public:
    static constexpr double margine = 72.0;

    explicit PaginaProva(std::uint32_t pagina = 0, double altezza = 10.0, double passo = 14.0);

    // A new line one pitch below the previous one (the first at the top margin), its first
    // word at `x`: the text's blank-separated words with normal gaps, one page word each.
    PaginaProva& riga(std::string_view testo, double x = margine);
    // A new line of the given words.
    PaginaProva& riga(std::vector<Parola> parole, double x = margine);
    // More words on the current line after its last word, the first `spazio` heights away.
    PaginaProva& poi(std::string_view testo, double spazio = 0.3);
    PaginaProva& poi(Parola parola);
    // More words on the current line, the first at the absolute left edge `x` (a table cell).
    PaginaProva& cella(std::string_view testo, double x);
    // Leaves `righe` empty lines (fractions move by part of a pitch).
    PaginaProva& salta(double righe = 1.0);
    // Font height, line pitch and the blank between words (in heights) for what follows.
    PaginaProva& altezza(double altezza);
    PaginaProva& passo(double passo);
    PaginaProva& spazio(double altezze);

    // The top of the current line.
    double y() const { return y_; }
    std::uint32_t pagina() const { return pagina_; }
    const std::vector<testo::ParolaPagina>& parole() const { return parole_; }
    // The page's lines (costruisci_righe over its words). They point into this page: take them
    // once the page is complete and keep the page alive while they are used.
    std::vector<testo::RigaTesto> righe() const;

  private:
    void aggiungi(const Parola& parola, bool prima_della_riga);

    std::uint32_t pagina_;
    double altezza_;
    double passo_;
    // A normal blank: 0.3 heights.
    double spazio_ = 0.3;
    double y_;
    bool iniziata_ = false;
    double fine_riga_ = margine;  // right edge of the current line's last word
    std::vector<testo::ParolaPagina> parole_;
};

// A finished page with its lines and each line's tokens, held together so that the lines keep
// pointing at live words; it is neither copied nor moved.
struct PaginaLetta {
    explicit PaginaLetta(PaginaProva p);
    PaginaLetta(const PaginaLetta&) = delete;
    PaginaLetta& operator=(const PaginaLetta&) = delete;

    const PaginaProva pagina;
    const std::vector<testo::RigaTesto> righe;
    const std::vector<std::vector<testo::TokenParola>> token;
};

// The words of a document's pages, in page order, as the document-wide passes take them.
using Documento = std::vector<std::vector<testo::ParolaPagina>>;
Documento documento(std::initializer_list<std::reference_wrapper<const PaginaProva>> pagine);

// The width the builder gives to a text at a font height.
double larghezza_testo(std::string_view testo, double altezza);

}  // namespace velocarta::prova
