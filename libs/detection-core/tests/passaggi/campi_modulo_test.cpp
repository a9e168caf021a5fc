/*
 * Checks how form fields are recognised by their declared names and not by what was typed into
 * them. classe_campo turns a field name into person name, address or neither; detect_form_fields
 * takes the words of a page and gives a finding for a field of the first two classes that holds a
 * value. The first test fixes the name matching row by row, the second runs filled, blank, hidden
 * and unrelated words together.
 */
#include "passaggi/campi_modulo.hpp"

#include <gtest/gtest.h>

#include "support/pagina_prova.hpp"

namespace velocarta::passaggi {
namespace {

using prova::PaginaProva;
using prova::Parola;

TEST(CampiModulo, WhatTheFieldNameDeclares) {
    struct Caso {
        std::string_view nome;
        ClasseCampo atteso;
        std::string_view perche;
    };
    constexpr auto nome = ClasseCampo::nome;
    constexpr auto indirizzo = ClasseCampo::indirizzo;
    constexpr auto nessuna = ClasseCampo::nessuna;
    // Names are folded before matching: accents go, ß becomes ss, digits are dropped. Longer stems
    // such as name or adress match anywhere in the result, short ones such as nom, ort or str only
    // as a whole segment, so NPA/Ort is an address and Orthographie is not. The name test runs
    // before the address test, so changing that order would turn Nome via into an address.
    constexpr Caso casi[] = {
        {"Vorname", nome, "name"},
        {"Cognome", nome, "cognom"},
        {"Prénom", nome, "prenom once folded"},
        {"Nom de famille", nome, "the segment nom"},
        {"First_Name", nome, "name"},
        {"Name1", nome, "digits dropped"},
        {"Nom", nome, "the segment nom alone"},
        {"Nombre", nessuna, "no name substring, no segment nom"},
        {"Firmenname", nome, "the name test comes first"},
        {"Nome via", nome, "the name test comes first"},
        {"Præname", nome, "æ is dropped: prname"},
        {"Adresse", indirizzo, "adress"},
        {"Straße", indirizzo, "strasse once ß is folded"},
        {"Città", indirizzo, "citta once folded"},
        {"Localité", indirizzo, "localit"},
        {"NPA/Ort", indirizzo, "segments npa and ort"},
        {"Str.", indirizzo, "the segment str"},
        {"Zip code", indirizzo, "the segment zip"},
        {"Luogo di nascita", indirizzo, "the segment luogo"},
        {"Orthographie", nessuna, "ort only as a whole segment"},
        {"Email", nessuna, "neither"},
        {"Telefon", nessuna, "neither"},
        {"123", nessuna, "folds to nothing"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(classe_campo(caso.nome), caso.atteso) << caso.nome << ": " << caso.perche;
}

TEST(CampiModulo, FindingsOfFilledFields) {
    // The argument is the page number, which the findings have to carry over.
    PaginaProva p(2);
    p.riga({Parola("Nachname:"), Parola("  Anna Muster  ").campo("Nachname")});
    p.riga({Parola("Adresse:"), Parola("Bahnhofstrasse 1").campo("Adresse").nascosta()});
    // This row and the next two must give nothing: a telephone field belongs to neither class, a
    // value of blanks counts as unfilled, and Meier is a plain word outside any field. The labels
    // before the values are plain words too.
    p.riga({Parola("Telefon:"), Parola("079 123 45 67").campo("Telefon")});
    p.riga({Parola("Vorname:"), Parola("   ").campo("Vorname")});
    p.riga({Parola("Meier")});
    const auto trovati = detect_form_fields(p.parole());
    ASSERT_EQ(trovati.size(), 2U);

    const auto& nome = trovati[0];
    EXPECT_EQ(nome.kind, testo::Tipo::nome_persona);
    // The blanks around the typed value are trimmed from the text, but the box below stays that of
    // the whole word.
    EXPECT_EQ(nome.text, "Anna Muster");
    EXPECT_EQ(nome.normalized_value, "Anna Muster");
    EXPECT_EQ(nome.rule_code, "campo_modulo");
    EXPECT_EQ(nome.reason,
              "campo di un modulo compilato il cui nome dichiara un nome di persona: riconosciuto "
              "da cio' che il modulo dichiara, non dal valore digitato");
    EXPECT_FLOAT_EQ(nome.confidence, 0.7F);
    EXPECT_EQ(nome.page, 2U);
    // Index 1 is the value, as the label Nachname: is word 0.
    EXPECT_EQ(nome.rects, std::vector{p.parole()[1].riquadro});
    EXPECT_TRUE(nome.visible);
    EXPECT_FALSE(nome.needs_confirmation);

    const auto& indirizzo = trovati[1];
    EXPECT_EQ(indirizzo.kind, testo::Tipo::indirizzo);
    EXPECT_EQ(indirizzo.text, "Bahnhofstrasse 1");
    // A hidden field is still reported; its reason gets the invisibility note at the end and its
    // visible flag is off.
    EXPECT_EQ(indirizzo.reason,
              "campo di un modulo compilato il cui nome dichiara un recapito postale: riconosciuto "
              "da cio' che il modulo dichiara, non dal valore digitato — testo invisibile nella "
              "pagina (layer nascosto)");
    EXPECT_FALSE(indirizzo.visible);
}

}  // namespace
}  // namespace velocarta::passaggi
