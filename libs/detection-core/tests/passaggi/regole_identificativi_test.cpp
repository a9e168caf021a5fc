/*
 * Checks the small helpers that turn a stretch of text into an identifier finding. Text is split
 * into tokens, stripped of surrounding punctuation and, where a label is glued to it, cut down to
 * the value before it is classified. Other helpers work out the box of a token range inside a
 * word, build the reason with its notes and decide whether two neighbouring words were written as
 * one.
 */
#include "passaggi/regole_identificativi.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/pagina_prova.hpp"
#include "testo/motivi.hpp"

namespace velocarta::passaggi {
namespace {

using prova::PaginaProva;
using prova::Parola;
using testo::DocumentRect;

// Ranges are byte offsets with the end excluded. In "IBAN: CH93" the first token is 0 to 5, colon
// included, the blank is byte 5 and the second is 6 to 10. Multi-byte blanks shift what follows:
// in the last string "bc" starts at 4, since the no-break space takes bytes 2 and 3.
TEST(RegoleIdentificativi, TokenRangesAndCandidateTrim) {
    using Intervalli = std::vector<IntervalloToken>;
    EXPECT_EQ(intervalli_token(""), Intervalli{});
    EXPECT_EQ(intervalli_token("  \t "), Intervalli{});
    EXPECT_EQ(intervalli_token("IBAN: CH93"), (Intervalli{{0, 5}, {6, 10}}));
    // A no-break space (two bytes) and a thin space (three) part tokens like a blank.
    EXPECT_EQ(intervalli_token(" a\u00A0bc\u2009d "), (Intervalli{{1, 2}, {4, 6}, {9, 10}}));

    // Marks are removed from both ends, several in a row if need be, as with ")." here. Blanks and
    // hyphens inside the value are kept, and a candidate made up of marks alone becomes empty.
    EXPECT_EQ(pulisci_candidato("(079 123 45 67)."), "079 123 45 67");
    EXPECT_EQ(pulisci_candidato("\u201Canna@example.ch\u201D;"), "anna@example.ch");
    EXPECT_EQ(pulisci_candidato("{CH-8001}!?"), "CH-8001");
    EXPECT_EQ(pulisci_candidato("-8001-"), "-8001-") << "a hyphen stays";
    EXPECT_EQ(pulisci_candidato(".,;"), "");
}

// A value is split off only when a known label is followed by a full stop, a colon or both, or
// directly by the plus of a phone number. Without this limit the leading "CH" of an IBAN or a
// postcode would be cut away as a label.
TEST(RegoleIdentificativi, AValueWrittenTogetherWithItsLabel) {
    struct Caso {
        std::string_view candidato;
        std::optional<std::string_view> valore;
        std::string_view perche;
    };
    constexpr Caso casi[] = {
        {"Tel.+41 44 321 54 76", "+41 44 321 54 76", "a full stop, then the value"},
        {"IBAN:CH93 0076 2011 6238 5295 7", "CH93 0076 2011 6238 5295 7", "a colon"},
        {"Tél.:079 123 45 67", "079 123 45 67", "an accented label, full stop and colon"},
        {"E-Mail:anna@example.ch", "anna@example.ch", "a label with a hyphen, any case"},
        {"Natel+41 79 123 45 67", "+41 79 123 45 67", "nothing but the value's plus"},
        {"Tel079 123 45 67", std::nullopt, "glued without a separator"},
        {"CH93 0076", std::nullopt, "a label's letters that begin the value"},
        {"CH-8001", std::nullopt, "a hyphen is no separator"},
        {"Konto: CH93", std::nullopt, "a blank after the separator: the label is a token"},
        {"Zahlung:CH93 0076", std::nullopt, "no value label"},
        {"Tel.", std::nullopt, "a label alone"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(valore_dopo_etichetta(caso.candidato), caso.valore) << caso.perche;

    // The result carries both the recognised type and the value without its label. It stays empty
    // when the rest is no identifier, and also for a bare postcode, since four digits after a
    // label such as "Nr." could be any number.
    const auto iban = classifica_dopo_etichetta("IBAN:CH93 0076 2011 6238 5295 7");
    ASSERT_TRUE(iban.has_value());
    EXPECT_EQ(iban->riconoscimento.tipo, testo::Tipo::iban_ch);
    EXPECT_EQ(iban->valore, "CH93 0076 2011 6238 5295 7");
    EXPECT_FALSE(classifica_dopo_etichetta("Nr.8001").has_value()) << "no postcode after a label";
    EXPECT_FALSE(classifica_dopo_etichetta("Tel.1234").has_value()) << "no value after the label";
}

TEST(RegoleIdentificativi, BoxOfATokenRange) {
    PaginaProva p;
    p.riga({Parola("IBAN: CH93 0076").con_pezzi()});
    p.riga({Parola("IBAN: CH93").con_pezzi().a(72)});
    const auto& parola = p.parole()[0];
    const auto& pezzi = parola.riquadri_pezzi;
    // The arguments after the word are its token count and the first and last token, both
    // included: 1 to 2 covers "CH93" and "0076" and leaves "IBAN:" out.
    EXPECT_EQ(riquadro_token_parola(parola, 3, 1, 2), testo::unione(pezzi[1], pezzi[2]));
    EXPECT_EQ(riquadro_token_parola(parola, 3, 0, 2), parola.riquadro) << "the whole word";

    // The whole word's box widened where the pieces stick out by more than 0.2 of its height.
    auto stretta = parola;
    // The copy is narrowed by 2.5 on the left and 1.5 on the right, one above and one below the
    // limit. Each side is judged by itself: the left edge returns to the first piece, the right
    // edge stays where it is.
    stretta.riquadro.x0 += 2.5;
    stretta.riquadro.x1 -= 1.5;
    EXPECT_EQ(riquadro_token_parola(stretta, 3, 0, 2),
              (DocumentRect{pezzi[0].x0, parola.riquadro.y0, parola.riquadro.x1 - 1.5,
                            parola.riquadro.y1}));
    // Pieces that are not one per token: the word's box whatever the range.
    const auto& due = p.parole()[1];
    // This word has two piece boxes while the caller states three tokens, so no piece can be
    // matched to a token.
    EXPECT_EQ(riquadro_token_parola(due, 3, 1, 1), due.riquadro);
}

// A value in one piece gets no pieces note, and a visible one no hidden-layer note, so the base
// reason comes back unchanged.
TEST(RegoleIdentificativi, ReasonNotes) {
    const std::string base(testo::testo_motivo("iban_ch"));
    const std::string invisibile(testo::testo_motivo("invisibile"));
    EXPECT_EQ(motivo_identificativo(base, 1, Visibilita::visibile), base);
    EXPECT_EQ(motivo_identificativo(base, 1, Visibilita::nascosta), base + invisibile);
    EXPECT_EQ(motivo_identificativo(base, 6, Visibilita::nascosta),
              base + " — scritto in 6 pezzi di testo separati" + invisibile)
        << "the pieces note before the hidden-layer note";
}

TEST(RegoleIdentificativi, WordsWrittenTogether) {
    const auto coppia = [](double spazio, double giu = 0.0) {
        PaginaProva p;
        p.riga({Parola("anna"), Parola("@example.ch").spazio(spazio).giu(giu)});
        return p;
    };
    const auto unite = [](const PaginaProva& p, double t) {
        return scritte_unite(p.parole()[0], p.parole()[1], t);
    };
    // The limit itself counts as together: a gap of 0.15 passes at tolerance 0.15, while 0.3 fails
    // there and passes at 0.45.
    EXPECT_TRUE(unite(coppia(0.0), 0.15));
    EXPECT_TRUE(unite(coppia(0.15), 0.15));
    EXPECT_FALSE(unite(coppia(0.3), 0.15));
    EXPECT_TRUE(unite(coppia(0.3), 0.45));
    // Drawn on top of each other: never together.
    PaginaProva sopra;
    // The same word set twice at nearly the same place, as in a shadow effect, would otherwise
    // read "annaanna"; even the looser tolerance must keep the two apart.
    sopra.riga({Parola("anna"), Parola("anna").a(72).giu(2)});
    EXPECT_FALSE(unite(sopra, 0.45));
}

}  // namespace
}  // namespace velocarta::passaggi
