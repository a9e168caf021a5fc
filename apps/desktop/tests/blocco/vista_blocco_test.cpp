/*
 * Checks how a batch is shown to the window: a row built from an intake document, the view of the
 * whole batch, and the single row sent as an event. Data goes from Blocco or its rows into a view
 * and from there into JSON, which is mostly compared as exact text. The view is also where things
 * are held back or altered, such as paths, name terms, the warning of the frozen selection and the
 * names of unprocessed files.
 */
#include "blocco/vista_blocco.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "shell/recording_shell.hpp"

namespace velocarta::blocco {
namespace {

using ingresso::MotivoNonTrattato;
using ingresso::VoceNonTrattata;

// The ordered JSON keeps its keys in the order of insertion, so comparing the dumped text also
// fixes the order of the fields.
std::string json_of(const nlohmann::ordered_json& json) {
    return json.dump();
}

// The struct is filled by position and takes the origin before the name, the reverse of this
// function's parameters; the two strings are easily swapped unnoticed where a test passes the same
// text for both.
ingresso::DocumentoIngresso documento(std::string nome, std::string origine) {
    return ingresso::DocumentoIngresso{"/lavoro/f-1.pdf",
                                       std::move(origine),
                                       std::move(nome),
                                       std::string(64, 'a'),
                                       "/foto",
                                       true,
                                       true,
                                       std::nullopt};
}

TEST(BatchViewTest, AnEmptyBatch) {
    Blocco blocco;
    // Fields without a value stay present as null or an empty list instead of being left out, and
    // max_file is 200 although nothing in the batch was set.
    EXPECT_EQ(json_of(serialize_batch_view(build_batch_view(blocco))),
              R"({"righe":[],"in_corso":false,"selezione_congelata":null,"rapporto":null,)"
              R"("nome_rapporto":null,"sottocartella":null,"export_fermato":null,"max_file":200,)"
              R"("non_trattati":[],)"
              R"("residui":0,"nomi_cambiati":0})");
}

TEST(BatchViewTest, ANewRowTakesTheIntakesFieldsAndWaits) {
    const auto riga = new_batch_row(documento("IMG_1.jpg", "Ferien/IMG_1.jpg"), 7);
    // The path, the duplicate key and the origin folder are checked on the row itself because they
    // do not appear in its JSON below.
    EXPECT_EQ(riga.percorso, "/lavoro/f-1.pdf");
    EXPECT_EQ(riga.chiave_doppione, std::string(64, 'a'));
    EXPECT_EQ(riga.cartella_origine, std::filesystem::path("/foto"));
    EXPECT_TRUE(riga.usa_cartella_origine);
    EXPECT_EQ(json_of(serialize_batch_row(batch_row_view(riga))),
              R"({"id":7,"nome":"IMG_1.jpg","stato":"in_attesa","motivi":[],"errore":null,)"
              R"("id_documento":null,"firmato":false,"pagine":0,"uscita":null,)"
              R"("verifica":"non_eseguita","origine":"Ferien/IMG_1.jpg","da_foto":true,)"
              R"("nome_cambiato":false,"con_avviso":false})");
}

TEST(BatchViewTest, EveryFieldInItsPlace) {
    Blocco blocco;
    auto& dati = blocco.dati;
    auto riga = new_batch_row(documento("a.pdf", "a.pdf"), 0);
    riga.stato = StatoRiga::fermo;
    // Added out of order: sent in the order of the reasons.
    for (const auto motivo : {MotivoRiga::modificato, MotivoRiga::rilevazione, MotivoRiga::ocr}) {
        riga.motivi.insert(motivo);
    }
    riga.errore = state::CodiceErrore("export_io");
    riga.id_documento = testo::leggi_uuid("0a1b2c3d-0000-4000-8000-000000000001");
    riga.firmato = true;
    riga.pagine = 3;
    riga.uscita = "a-redatto.pdf";
    riga.verifica = "ok";
    riga.nome_cambiato = true;
    riga.con_avviso = true;
    riga.termini_nome = {{0, "Hans Müller"}};  // never sent
    dati.righe.push_back(riga);
    auto seconda = new_batch_row(documento("b.pdf", "b.pdf"), 1);
    // Set on the first and second row but not on the third, so that nomi_cambiati must come out as
    // 2 from counting the rows, not as 3.
    seconda.nome_cambiato = true;
    dati.righe.push_back(seconda);
    dati.righe.push_back(new_batch_row(documento("c.pdf", "c.pdf"), 2));
    dati.selezione_congelata = state::Selezione{{"nomi_file", "iban"}, true, "illeggibile"};
    dati.rapporto = Rapporto{StatoRapporto::salvato, "rapporto-velocarta.csv"};
    // The path ends in a slash, for which the filename of a std::filesystem::path is empty. The
    // view must still give the last folder, "Velocarta 2026-01-02 10.00", and nothing of the
    // folders above it.
    dati.sottocartella = "/home/u/Esportati/Velocarta 2026-01-02 10.00/";
    dati.export_fermato = 3;
    dati.residui = 4;
    dati.in_corso = true;

    const auto json = serialize_batch_view(build_batch_view(blocco));
    EXPECT_EQ(
        json_of(json["righe"][0]),
        R"({"id":0,"nome":"a.pdf","stato":"fermo","motivi":["rilevazione","ocr","modificato"],)"
        R"("errore":"export_io","id_documento":"0a1b2c3d-0000-4000-8000-000000000001",)"
        R"("firmato":true,"pagine":3,"uscita":"a-redatto.pdf","verifica":"ok",)"
        R"("origine":"a.pdf","da_foto":true,"nome_cambiato":true,"con_avviso":true})");
    auto resto = json;
    // The first row has been compared above; without the rows, the remaining fields can be
    // compared as one text.
    resto.erase("righe");
    // The frozen selection shows no warning, whatever the record held.
    EXPECT_EQ(
        json_of(resto),
        R"({"in_corso":true,"selezione_congelata":{"caselle_disattivate":["iban","nomi_file"],)"
        R"("privacy_massima":true,"avviso":null},"rapporto":"salvato",)"
        R"("nome_rapporto":"rapporto-velocarta.csv","sottocartella":"Velocarta 2026-01-02 10.00",)"
        R"("export_fermato":3,"max_file":200,"non_trattati":[],"residui":4,"nomi_cambiati":2})");

    // The report keeps its file name in the batch, but in this state the view withholds it:
    // nome_rapporto goes out with salvato and is null with da_risalvare.
    dati.rapporto = Rapporto{StatoRapporto::da_risalvare, "rapporto-velocarta.csv"};
    const auto da_risalvare = serialize_batch_view(build_batch_view(blocco));
    EXPECT_EQ(da_risalvare["rapporto"], "da_risalvare");
    EXPECT_TRUE(da_risalvare["nome_rapporto"].is_null());
}

TEST(BatchViewTest, UnprocessedNamesAreCleanedUnlessTheFileNameBoxIsOff) {
    Blocco blocco;
    auto& dati = blocco.dati;
    // The replacement words follow the batch's language: "[Name]" and "Dokument" in the result
    // below come from "de".
    dati.lingua = "de";
    auto riga = new_batch_row(documento("a.pdf", "a.pdf"), 0);
    // The term belongs to the row a.pdf, yet it is applied to the unprocessed entries, which have
    // no row of their own.
    riga.termini_nome = {{0, "Hans Müller"}};
    dati.righe.push_back(riga);
    dati.non_trattati = {
        {"Akten.zip › Hans_Mueller_Lohn.docx", MotivoNonTrattato::tipo_non_riconosciuto, {}},
        {"Scan/Hans Müller.pdf", MotivoNonTrattato::doppione, "Post/Hans Müller.pdf"},
    };
    // The term "Hans Müller" is also found as "Hans_Mueller", with an underscore and ue for ü. In
    // the first entry just the name is replaced, and the archive prefix and "_Lohn.docx" stay. In
    // the second the whole text, folder included, becomes "Dokument 000", and the detail is
    // treated the same way as the origin.
    EXPECT_EQ(json_of(serialize_batch_view(build_batch_view(blocco))["non_trattati"]),
              R"([{"origine":"Akten.zip › [Name]_Lohn.docx","motivo":"tipo_non_riconosciuto",)"
              R"("dettaglio":null},{"origine":"Dokument 000","motivo":"doppione",)"
              R"("dettaglio":"Dokument 000"}])");

    // With nomi_file among the switched-off boxes of the frozen selection the cleaning is skipped,
    // so the view's entries equal those of the batch unchanged.
    dati.selezione_congelata = state::Selezione{{"nomi_file"}, false, {}};
    const auto spenta = build_batch_view(blocco);
    EXPECT_EQ(spenta.non_trattati, dati.non_trattati);
}

TEST(BatchViewTest, ARowGoesOutAsTheEventBloccoRiga) {
    auto shell = std::make_shared<shell::RecordingShell>();
    const runtime::AppHandle app{shell, {}};
    const auto vista = batch_row_view(new_batch_row(documento("a.pdf", "a.pdf"), 3));
    EXPECT_TRUE(emit_batch_row(app, vista));
    const auto eventi = shell->events();
    ASSERT_EQ(eventi.size(), 1U);
    EXPECT_EQ(eventi[0].event, "blocco-riga");
    // The event carries the same JSON as a row inside the batch view, so a receiver can treat both
    // alike.
    EXPECT_EQ(eventi[0].payload_json, json_of(serialize_batch_row(vista)));
    // Without a window it is only reported.
    EXPECT_FALSE(emit_batch_row(runtime::AppHandle{}, vista));
}

}  // namespace
}  // namespace velocarta::blocco
