/*
 * Checks how names are cleaned for display, from the terms found in the batch to the text shown.
 * collect_name_terms merges the terms of the rows into one list, ModelliTermini is built from such
 * a list, and clean_display_name and clean_unprocessed_item apply it to paths and to items left
 * out. Switching the cleaning off leaves a name as it is, whatever the other arguments say.
 */
#include "blocco/nomi_visualizzati.hpp"

#include <gtest/gtest.h>

#include "blocco/nome_uscita.hpp"

namespace velocarta::blocco {
namespace {

using ingresso::MotivoNonTrattato;
using ingresso::VoceNonTrattata;

// Five terms go in and four come out, since Hans Müller stands in two rows. The class number sorts
// before the text, so CH93 comes last although it would precede Hans by its bytes.
TEST(CollectNameTermsTest, AllRowsSortedByClassThenBytesWithoutRepeats) {
    std::vector<RigaBlocco> righe(3);
    righe[0].termini_nome = {{2, "CH93"}, {0, "Hans Müller"}};
    righe[1].termini_nome = {{0, "Hans"}, {0, "Hans Müller"}};
    righe[2].termini_nome = {{0, "Anna"}};
    const std::vector<review::TermineNome> attesi{
        {0, "Anna"}, {0, "Hans"}, {0, "Hans Müller"}, {2, "CH93"}};
    EXPECT_EQ(collect_name_terms(righe), attesi);
}

TEST(CleanDisplayNameTest, ComponentsOrTheWholeName) {
    const std::vector<review::TermineNome> termini{{0, "Hans Müller"}};
    const ModelliTermini modelli(termini);
    struct Caso {
        std::string_view nome;
        PuliziaNomi pulizia;
        NomeIntero intero;
        std::uint64_t numero;
        std::string_view lingua;
        std::string_view atteso;
        std::string_view perche;
    };
    constexpr auto on = PuliziaNomi::attiva;
    constexpr auto parti = NomeIntero::per_parti;
    // A path is cleaned one component at a time, with › after an archive and a slash between
    // folders. The last component decides for the whole: if nothing but data is left of it, the
    // generic name replaces the full path, while a folder that is only data merely becomes [Nome].
    // The number fills the generic name, so 0 gives 000 and 7 gives 007.
    constexpr Caso casi[] = {
        {"Akten Hans Müller.zip › Hans Müller/Hans Müller.pdf", on, parti, 0, "it", "Documento 000",
         "the last file is only data: folder and archive go too"},
        {"Hans Müller/Hans Müller.pdf", on, parti, 0, "de", "Dokument 000", "German"},
        {"Hans Müller.pdf", on, parti, 0, "fr", "Document 000", "French"},
        {"Hans Müller.pdf", on, parti, 0, "en", "Document 000", "English"},
        {"Hans Müller.pdf", on, parti, 0, "", "Document 000", "no language"},
        {"Akten Hans Müller.zip › Hans Müller/Lohn.pdf", on, parti, 0, "it",
         "Akten [Nome].zip › [Nome]/Lohn.pdf", "each component on its own, separators kept"},
        {"Akten.zip › Scan/Vertrag 756.1234.5678.97.pdf", on, parti, 0, "de",
         "Akten.zip › Scan/Vertrag [AHV].pdf", "the detectors as well"},
        {"Akten.zip › Scan/Lohn.pdf", on, parti, 0, "it", "Akten.zip › Scan/Lohn.pdf",
         "nothing to clean"},
        {"Hans Müller.pdf", PuliziaNomi::spenta, parti, 0, "it", "Hans Müller.pdf", "cleaning off"},
        {"Lohn.pdf", on, NomeIntero::generico, 7, "it", "Documento 007", "the whole name"},
        {"Lohn.pdf", PuliziaNomi::spenta, NomeIntero::generico, 7, "it", "Lohn.pdf",
         "cleaning off wins"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.perche);
        EXPECT_EQ(clean_display_name(caso.nome, modelli, caso.pulizia, caso.intero, caso.numero,
                                     indice_lingua(caso.lingua)),
                  caso.atteso);
    }
    // Here the plain term list is passed instead of a prepared ModelliTermini, and the result must
    // be the same.
    EXPECT_EQ(clean_display_name("Scan/Hans Müller.pdf", termini, PuliziaNomi::attiva,
                                 NomeIntero::per_parti, 0, 0),
              "Documento 000");
}

TEST(CleanUnprocessedItemTest, TheFirstCopysOriginIsCleanedAKindLabelIsNot) {
    // Office is made a term on purpose: the label "Office (formato vecchio)" would change if it
    // were cleaned like a name.
    const ModelliTermini modelli({{0, "Hans Müller"}, {0, "Office"}});
    const VoceNonTrattata doppione{"Post/Lohn Hans Müller.pdf", MotivoNonTrattato::doppione,
                                   "Scan/Lohn Hans Müller.pdf"};
    // For a duplicate the third field is the path of the first copy, which can show personal data
    // just as the item's own name can.
    EXPECT_EQ(clean_unprocessed_item(doppione, modelli, PuliziaNomi::attiva, 0),
              (VoceNonTrattata{"Post/Lohn [Nome].pdf", MotivoNonTrattato::doppione,
                               "Scan/Lohn [Nome].pdf"}));
    const VoceNonTrattata etichetta{"Hans Müller.doc", MotivoNonTrattato::tipo_non_supportato,
                                    "Office (formato vecchio)"};
    EXPECT_EQ(clean_unprocessed_item(etichetta, modelli, PuliziaNomi::attiva, 0),
              (VoceNonTrattata{"Documento 000", MotivoNonTrattato::tipo_non_supportato,
                               "Office (formato vecchio)"}));
    EXPECT_EQ(clean_unprocessed_item(doppione, modelli, PuliziaNomi::spenta, 0), doppione);
}

}  // namespace
}  // namespace velocarta::blocco
