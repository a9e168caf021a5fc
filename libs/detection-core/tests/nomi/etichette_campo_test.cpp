/*
 * Pins down when a word such as Nome, Nom or Vorname counts as the label of a name field. Each
 * test lays out a small page with PaginaProva, lets PaginaLetta turn it into lines and tokens, and
 * asks a predicate about one token by its index. The colon and isolation checks need just the
 * line's tokens. The check for a missing colon also takes the line, since the gaps between boxes
 * matter, and the search for neighbouring labels takes the page's lines because it looks below as
 * well.
 */
#include "nomi/etichette_campo.hpp"

#include <gtest/gtest.h>

#include "support/pagina_prova.hpp"

namespace velocarta::nomi {
namespace {

using prova::PaginaLetta;
using prova::PaginaProva;
using prova::Parola;

TEST(EtichetteCampo, LabelsWithTheirColon) {
    const PaginaLetta p(PaginaProva().riga("Cognome: Rossi Nome: Mario"));
    const auto& t = p.token[0];
    EXPECT_TRUE(etichetta_nome_con_due_punti(t, 0));
    EXPECT_FALSE(etichetta_nome_con_due_punti(t, 1));
    EXPECT_TRUE(etichetta_nome_con_due_punti(t, 2)) << "a bare Nome: after another label";
    // Index 9 lies past the four tokens of this line; the answer is false, so a caller may probe
    // beyond the end.
    EXPECT_FALSE(etichetta_nome_con_due_punti(t, 9));

    const PaginaLetta nudo(PaginaProva().riga("Nome: Mario"));
    EXPECT_TRUE(etichetta_nome_con_due_punti(nudo.token[0], 0)) << "recognised by itself";
    const PaginaLetta dopo(PaginaProva().riga("Herr Nom: Meier"));
    EXPECT_FALSE(etichetta_nome_con_due_punti(dopo.token[0], 1)) << "Herr is no label word";
}

TEST(EtichetteCampo, LabelsWithoutTheirColon) {
    const PaginaLetta p(PaginaProva().riga("Vorname Hans"));
    EXPECT_TRUE(etichetta_nome_senza_due_punti(p.righe[0], p.token[0], 0));
    EXPECT_FALSE(etichetta_nome_senza_due_punti(p.righe[0], p.token[0], 1));

    const PaginaLetta con(PaginaProva().riga("Vorname: Hans"));
    EXPECT_FALSE(etichetta_nome_senza_due_punti(con.righe[0], con.token[0], 0))
        << "it has its colon";

    // "Cognome Rossi Nome" as one page word with a box per token, so the tokens stay on one
    // line whatever the gaps: a bare Nome counts when Cognome's value stands apart from it.
    for (const auto& [spazio, atteso] : {std::pair{2.5, true}, std::pair{0.3, false}}) {
        PaginaProva modulo;
        modulo.riga({Parola("Cognome Rossi Nome").con_pezzi(spazio)});
        const PaginaLetta p(std::move(modulo));
        EXPECT_EQ(etichetta_nome_senza_due_punti(p.righe[0], p.token[0], 2), atteso)
            << "Rossi " << spazio << " heights after Cognome";
    }
}

TEST(EtichetteCampo, NomeIsolato) {
    const PaginaLetta p(PaginaProva().riga("Prénom Nom"));
    EXPECT_FALSE(nome_isolato(p.token[0], 1)) << "right after Prénom";
    const PaginaLetta solo(PaginaProva().riga("Nom Meier"));
    EXPECT_TRUE(nome_isolato(solo.token[0], 0));
    EXPECT_FALSE(nome_isolato(solo.token[0], 1)) << "not a bare name label";
}

TEST(EtichetteCampo, AltreEtichetteVicine) {
    const PaginaLetta stessa(PaginaProva().riga("Nom Meier Datum:"));
    EXPECT_TRUE(altre_etichette_vicine(stessa.righe, 0, stessa.token[0], 0));

    PaginaProva p;
    p.riga("Nom Meier");
    // Lines advance 14 points and are 10 tall: three skipped lines add 42 to the ordinary 14, and
    // 56 exceeds the limit of 50.
    p.salta(3).riga("Adresse");  // 56 points below: more than five line heights
    const PaginaLetta lontana(std::move(p));
    EXPECT_FALSE(altre_etichette_vicine(lontana.righe, 0, lontana.token[0], 0));

    PaginaProva q;
    q.riga("Nom Meier");
    // Two skipped lines add 28 to the ordinary 14, which stays under the limit of 50.
    q.salta(2).riga("Adresse");  // 42 points below
    const PaginaLetta vicina(std::move(q));
    EXPECT_TRUE(altre_etichette_vicine(vicina.righe, 0, vicina.token[0], 0));

    // With no second label on the page, neither the value Meier nor the label being asked about
    // counts as a neighbour.
    const PaginaLetta nessuna(PaginaProva().riga("Nom Meier"));
    EXPECT_FALSE(altre_etichette_vicine(nessuna.righe, 0, nessuna.token[0], 0));
}

}  // namespace
}  // namespace velocarta::nomi
