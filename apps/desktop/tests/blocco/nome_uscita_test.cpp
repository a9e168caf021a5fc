/*
 * Checks how an exported document gets its name. indice_lingua turns a language code into an
 * index, and export_output_name uses that index to word the generic name that can replace the
 * original one. The cases cover the whole path of a name: the extension comes off, personal data
 * is cleaned if asked, and the result is made safe as a file name.
 */
#include "blocco/nome_uscita.hpp"

#include <gtest/gtest.h>

namespace velocarta::blocco {
namespace {

TEST(IndiceLinguaTest, ExactCodesOnly) {
    EXPECT_EQ(indice_lingua("it"), 0);
    EXPECT_EQ(indice_lingua("de"), 1);
    EXPECT_EQ(indice_lingua("fr"), 2);
    // Another case, a region suffix or one letter too many is enough to miss. A miss is no error:
    // it gives 3, the index that words the generic name in English.
    for (const std::string_view altra : {"en", "DE", "de-CH", "", "itx"}) {
        SCOPED_TRACE(altra);
        EXPECT_EQ(indice_lingua(altra), 3);
    }
}

TEST(ExportOutputNameTest, CleaningFallbackAndSanitising) {
    const std::vector<review::TermineNome> termini{{0, "Hans Müller"}};
    struct Caso {
        std::string_view nome;
        bool clean, fallback;
        std::uint64_t numero;
        std::uint8_t lingua;
        std::string_view stem;
        bool changed;
        std::string_view perche;
    };
    // The flag changed tells of cleaning or the fallback, not of sanitising alone: CON becomes
    // _CON with changed false. The number is padded to at least three digits, so 7 gives 007 and
    // 1234 stays whole.
    constexpr Caso casi[] = {
        {"Lohn Hans Müller.pdf", false, false, 7, 0, "Lohn Hans Müller", false, "not clean"},
        {"CON.pdf", false, false, 7, 0, "_CON", false, "not clean, still made safe"},
        {"Lohn Hans Müller.pdf", true, true, 7, 1, "Dokument 007", true, "fallback"},
        {"Vertrag.pdf", true, true, 1234, 1, "Dokument 1234", true, "four digits"},
        {"Vertrag.pdf", true, true, 12, 0, "Documento 012", true, "Italian"},
        {"Vertrag.pdf", true, true, 1, 2, "Document 001", true, "French"},
        {"Vertrag.pdf", true, true, 1, 3, "Document 001", true, "English"},
        {"Lohn Hans Müller.pdf", true, false, 7, 0, "Lohn [Nome]", true, "cleaned"},
        {"Hans Müller.pdf", true, false, 7, 0, "Documento 007", true, "only data"},
        {"Hans Müller 2.pdf", true, false, 7, 0, "[Nome] 2", true, "not only data"},
        {"Vertrag: Hans Müller.pdf", true, false, 7, 0, "Vertrag_ [Nome]", true,
         "cleaned, then made safe"},
        {"Vertrag.pdf", true, false, 7, 0, "Vertrag", false, "nothing to clean"},
        {"Scan 756.1234.5678.97", true, false, 3, 1, "Scan [AHV]", true,
         "no extension, a detector"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.perche);
        const auto uscita = export_output_name(caso.nome, termini, caso.clean, caso.fallback,
                                               caso.numero, caso.lingua);
        EXPECT_EQ(uscita.stem, caso.stem);
        EXPECT_EQ(uscita.changed, caso.changed);
    }
}

}  // namespace
}  // namespace velocarta::blocco
