/*
 * Pins the exact user-facing text of export and inspection errors, and the findings drawn from a
 * structure report. Errors are built directly as values and passed to messaggio, so no PDF is
 * written or read. A change of wording in the library has to be repeated in these literals.
 */
#include "esportazione/record_export.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velocarta::esportazione {
namespace {

TEST(RecordExport, OgniErroreHaIlSuoTesto) {
    struct Caso {
        ExportError errore;
        std::string testo;
    };
    // Page numbers appear in the text just as stored, with no shift. The raster case counts three
    // bytes per pixel: 4 x 3 x 3 = 36 expected against 35 given. The I/O case shows the path but
    // not the file_exists code, and the failed verification shows neither its finding nor its
    // report.
    const Caso casi[] = {
        {{ExportError::DestinationIsOriginal{}},
         "la destinazione coincide con il PDF originale: scegli un altro file"},
        {{ExportError::OriginalChanged{}},
         "il PDF originale e' cambiato durante l'export: riaprilo e riprova"},
        {{ExportError::EnginePage{3, "fallimento di rendering: x"}},
         "il motore PDF ha fallito sulla pagina 3: fallimento di rendering: x"},
        {{ExportError::NoPages{}}, "il documento non contiene pagine"},
        {{ExportError::RasterMismatch{2, 35, 36, 4, 3}},
         "la pagina 2 ha un raster di 35 byte invece dei 36 attesi per 4x3 pixel RGB8"},
        {{ExportError::PageTooLarge{7}},
         "la pagina 7 ha dimensioni fuori dai limiti rappresentabili"},
        {{ExportError::NoParentDirectory{"uscita.pdf"}},
         "il percorso di destinazione non ha una directory padre: uscita.pdf"},
        {make_io_error("/tmp/a.pdf", errore_io(std::errc::file_exists)),
         "errore di I/O su /tmp/a.pdf"},
        {{ExportError::NotVerifiable{InspectError{InspectError::TooManyPages{}}}},
         "l'artefatto prodotto non e' verificabile"},
        {{ExportError::VerificationFailed{{"contiene allegati"},
                                          StructureReport{.has_attachments = true}}},
         "l'artefatto prodotto non ha superato la verifica strutturale"},
        {{ExportError::CompressionFailed{4, "memoria insufficiente"}},
         "la compressione dell'immagine della pagina 4 non e' riuscita: memoria insufficiente"},
        {{ExportError::Interrupted{}}, "export interrotto prima della fine: nessun file scritto"},
    };
    for (const auto& caso : casi) EXPECT_EQ(messaggio(caso.errore), caso.testo);
}

TEST(RecordExport, IPercorsiSiMostranoComeUtf8Valido) {
    // The byte FF cannot occur in UTF-8, so the message carries U+FFFD instead, encoded as EF BF
    // BD. The literals are split because a hex escape takes every hex digit that follows, and the
    // "b" would become part of it.
    EXPECT_EQ(messaggio(make_io_error("/tmp/a\xFF"
                                      "b.pdf",
                                      errore_io(std::errc::io_error))),
              "errore di I/O su /tmp/a\xEF\xBF\xBD"
              "b.pdf");
    // A text given with the code replaces the system's description; without one, as in the next
    // check, that description is shown.
    EXPECT_EQ(messaggio(errore_io(std::errc::invalid_argument,
                                  "la destinazione non e' un file regolare")),
              "la destinazione non e' un file regolare");
    EXPECT_EQ(messaggio(errore_io(std::errc::file_exists)), "File exists");
}

TEST(RecordExport, IRilieviSeguonoLOrdineDelRapporto) {
    StructureReport tutto{.page_count = 1};
    // Sets each flag through the member pointer in its table entry. A new entry in VOCI_STRUTTURA
    // therefore also needs its text in the list below, at the same position.
    for (const auto& voce : VOCI_STRUTTURA) tutto.*voce.flag = true;
    EXPECT_EQ(rilievi_verifica(tutto),
              (std::vector<std::string>{"contiene metadati di documento", "contiene metadati XMP",
                                        "contiene annotazioni", "contiene campi modulo",
                                        "contiene allegati", "contiene JavaScript",
                                        "contiene livelli opzionali", "contiene un sommario",
                                        "contiene un aggiornamento incrementale"}));
    EXPECT_TRUE(ha_struttura_vietata(tutto));
    // The page count is no finding: a report with four pages and no flag set passes.
    EXPECT_FALSE(ha_struttura_vietata(StructureReport{.page_count = 4}));
    EXPECT_EQ(messaggio(InspectError{InspectError::TooManyPages{}}),
              "il PDF contiene troppe pagine per essere rappresentate");
}

}  // namespace
}  // namespace velocarta::esportazione
