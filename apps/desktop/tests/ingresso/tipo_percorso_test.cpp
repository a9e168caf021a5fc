/*
 * Writes small files of known content into a temporary folder and checks the kind that
 * file_kind_at_path reports for each. The ZIP containers are built with prova::zip_di, so that
 * their entries tell a document format from a plain archive.
 */
#include "ingresso/tipo_percorso.hpp"

#include <gtest/gtest.h>

#include "prova_ingresso.hpp"

namespace velocarta::ingresso {
namespace {

TEST(FileKindAtPath, TheContentDecidesAndContainersAreNamed) {
    using prova::VoceZip;
    struct Caso {
        std::string nome;
        std::string contenuto;
        TipoFile tipo;
    };
    // In rapporto.pdf and x.pdf the ending contradicts the bytes: the first must come out as JPEG,
    // the second as not recognised.
    const Caso casi[] = {
        {"lettera.docx",
         prova::zip_di({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<w/>"}}),
         {GenereFile::non_supportato, "Word"}},
        {"testo.odt",
         prova::zip_di({{"mimetype",
                         "application/vnd.oasis.opendocument.text",
                         VoceZip::Cifratura::nessuna,
                         {},
                         false}}),
         {GenereFile::non_supportato, "OpenDocument"}},
        {"libro.epub",
         prova::zip_di(
             {{"mimetype", "application/epub+zip", VoceZip::Cifratura::nessuna, {}, false}}),
         {GenereFile::non_supportato, "EPUB"}},
        {"archivio.zip", prova::zip_di({{"a.pdf", prova::pdf_finto("a")}}), {GenereFile::zip, {}}},
        {"rapporto.pdf", "\xFF\xD8\xFF\xE0 a JPEG named .pdf", {GenereFile::jpeg, {}}},
        {"x.pdf", "plain text", {GenereFile::non_riconosciuto, {}}},
        {"vuoto", "", {GenereFile::non_riconosciuto, {}}},
    };
    fixture::CartellaTemporanea cartella;
    for (const auto& caso : casi) {
        fixture::scrivi_file(cartella / caso.nome, caso.contenuto);
        EXPECT_EQ(file_kind_at_path(cartella / caso.nome), caso.tipo) << caso.nome;
    }
    // This file is never written. A missing path gives the same answer as unknown content, and the
    // .pdf ending does not change that.
    EXPECT_EQ(file_kind_at_path(cartella / "assente.pdf"),
              (TipoFile{GenereFile::non_riconosciuto, {}}));
}

}  // namespace
}  // namespace velocarta::ingresso
