/*
 * Runs intake jobs through the fixture's `lavoro` on files made for the test, then compares the
 * returned outcome with what the job left behind: open sessions in `stato_`, rows and lists in
 * `blocco_`, work folders on disk and the job counter in `ingresso_`. GoogleTest builds a new
 * fixture for each test, so folder names start again at g00000, while several jobs in one test
 * build on one another and their order matters. The last test needs no such state and checks the
 * naming of given paths alone.
 */
#include "commands_ingresso/intake_job.hpp"

#include <gtest/gtest.h>

#include <mutex>

#include "ambiente_ingresso.hpp"
#include "blocco/selezione_salvata.hpp"
#include "ingresso/prova_ingresso.hpp"
#include "support/sessione_prova.hpp"

namespace velocarta::commands_ingresso {
namespace {

namespace fs = std::filesystem;
using ingresso::ModoIngresso;
using ingresso::MotivoNonTrattato;
using ingresso::VoceNonTrattata;

// Helpers on top of the shared environment: one looks into the sessions, one makes input in bulk,
// one reads the batch rows.
class IntakeJobTest : public prova::AmbienteIngresso {
  protected:
    // The session of `id` (null when there is none); the test alone reaches it meanwhile.
    state::DocumentSession* sessione(const testo::Uuid& id) {
        // The lock ends on return, so the pointer is used without it. That holds only while no job
        // or command that could close the session runs in between.
        state::SessionLock sessioni(*stato_);
        return sessioni.data().find(id);
    }
    // `quante` stand-in PDFs in the folder, whose contents carry `marca` and their number.
    std::vector<fs::path> pdf_finti(const fs::path& cartella, std::string_view marca, int quante,
                                    int da = 0) {
        // Content depends on `marca` and the number alone, not on the folder. Two calls with the
        // same mark and overlapping numbers therefore give duplicates: "prima " with 100 has the
        // same content in Prima and in Nuovi.
        std::vector<fs::path> percorsi;
        for (int i = da; i < da + quante; ++i) {
            char nome[32];
            // Padding to three digits makes name order equal number order up to 999, which the
            // tests that look at particular row positions need.
            std::snprintf(nome, sizeof nome, "%03d.pdf", i);
            percorsi.push_back(file(cartella / nome, ingresso::prova::pdf_finto(
                                                         std::string(marca) + std::to_string(i))));
        }
        return percorsi;
    }
    std::vector<std::string> origini_righe() {
        // The strings are copied while the batch mutex is held, so the caller can compare them
        // after it is released.
        const std::lock_guard lock(blocco_->mutex);
        std::vector<std::string> origini;
        for (const auto& riga : blocco_->dati.righe) origini.push_back(riga.origine);
        return origini;
    }
};

TEST_F(IntakeJobTest, OnePdfOpensAsADocumentAndItsWorkFolderGoesAtOnce) {
    const auto percorso = pdf(dati_ / "Sentenza.pdf", "Sentenza");
    const auto esito = lavoro({percorso});
    ASSERT_TRUE(esito.has_value()) << ::testing::PrintToString(esito.error());
    EXPECT_EQ(esito->esito, TipoEsito::singolo);
    ASSERT_TRUE(esito->documento.has_value());
    EXPECT_EQ(esito->documento->file_name, "Sentenza.pdf");
    EXPECT_EQ(esito->documento->pages.size(), 1u);
    EXPECT_EQ(esito->documenti, 1u);
    const auto aperta = sessione(esito->documento->id);
    ASSERT_NE(aperta, nullptr);
    EXPECT_EQ(aperta->path, percorso) << "the user's own file, opened where it is";
    EXPECT_TRUE(cartelle_lavoro().empty());
    EXPECT_EQ(ingresso_->contatore_lavori.load(), 1u) << "g00000 was made";
    EXPECT_FALSE(ingresso_->in_corso.load());
    {
        // The inner scope gives the session lock back before the second job below, which has a
        // document of its own to open.
        state::SessionLock sessioni(*stato_);
        EXPECT_EQ(sessioni.data().intake_folders, std::vector<fs::path>{istanza().parent_path()});
    }

    // The keys are collected in iteration order and compared as a vector, so this fixes their
    // order as well as their names; a new or moved field fails here.
    const auto json = serialize_intake_outcome(*esito);
    std::vector<std::string> chiavi;
    for (const auto& [chiave, valore] : json.items()) chiavi.push_back(chiave);
    EXPECT_EQ(chiavi, (std::vector<std::string>{"esito", "documento", "blocco", "non_trattati",
                                                "residui", "documenti", "byte_estratti"}));
    EXPECT_EQ(json["esito"], "singolo");
    EXPECT_EQ(json["documento"]["file_name"], "Sentenza.pdf");
    EXPECT_TRUE(json["blocco"].is_null());
    EXPECT_EQ(json["non_trattati"], nlohmann::ordered_json::array());

    ASSERT_TRUE(lavoro({pdf(dati_ / "Altra.pdf", "Altra")}).has_value());
    EXPECT_EQ(ingresso_->contatore_lavori.load(), 2u);
    state::SessionLock sessioni(*stato_);
    EXPECT_EQ(sessioni.data().intake_folders.size(), 1u) << "the root is listed once";
}

// The opened document is a PDF inside the work folder, so that folder has to outlive the job,
// unlike the one of a plain PDF. The session therefore gets the photo's own folder for export, and
// `ingresso_->cartelle_lavoro` ties the document id to the folder to be removed later.
TEST_F(IntakeJobTest, APhotoOpensUnderItsOwnNameAndKeepsItsFolderUntilClosed) {
    // 36 sample bytes are 4 x 3 pixels with three bytes each; changing the size means changing the
    // count too.
    const auto foto = file(dati_ / "Vacanze" / "foto.jpg",
                           ingresso::prova::jpeg_di(4, 3, std::vector<std::uint8_t>(36, 90)));
    const auto esito = lavoro({foto});
    ASSERT_TRUE(esito.has_value()) << ::testing::PrintToString(esito.error());
    ASSERT_EQ(esito->esito, TipoEsito::singolo);
    EXPECT_EQ(esito->documento->file_name, "foto.jpg");
    const auto aperta = sessione(esito->documento->id);
    ASSERT_NE(aperta, nullptr);
    EXPECT_EQ(aperta->path, istanza() / "g00000" / "000001.pdf");
    EXPECT_EQ(aperta->export_folder, dati_ / "Vacanze");
    EXPECT_TRUE(aperta->export_folder_given);
    EXPECT_EQ(cartelle_lavoro(), std::vector<std::string>{"g00000"});
    const std::lock_guard lock(ingresso_->mutex_cartelle);
    EXPECT_EQ(ingresso_->cartelle_lavoro.at(esito->documento->id), istanza() / "g00000");
}

TEST_F(IntakeJobTest, ASingleCandidateTheEngineRefusesLeavesNoSessionAndNoFolder) {
    // The PDF header gets the file accepted as a candidate, so the failure comes from the engine
    // and not from type recognition, as the category "motore" confirms.
    const auto rotto = file(dati_ / "rotto.pdf", "%PDF-1.4\nnot a document\n");
    const auto esito = lavoro({rotto});
    ASSERT_FALSE(esito.has_value());
    EXPECT_EQ(esito.error().category, "motore");
    EXPECT_EQ(velocarta::prova::sessioni_aperte(*stato_), 0u);
    EXPECT_TRUE(cartelle_lavoro().empty());
    // The running flag must be lowered on the error path as well as after success.
    EXPECT_FALSE(ingresso_->in_corso.load());
}

TEST_F(IntakeJobTest, WhatIsNotOnePdfOrPhotoGivenAloneBecomesANewBatch) {
    const auto uno = pdf(dati_ / "uno.pdf", "uno");
    const auto zip = file(dati_ / "a.zip", ingresso::prova::zip_di({{"x.pdf", "%PDF-1.4 zip"}}));
    const auto testo = file(dati_ / "note.txt", "solo testo");
    pdf(dati_ / "Cartella" / "dentro.pdf", "dentro");
    // One job and what it should leave: rows by origin, files not taken, and the reason shown when
    // the case fails.
    struct Caso {
        std::vector<fs::path> percorsi;
        ModoIngresso modo;
        std::vector<std::string> righe;
        std::vector<VoceNonTrattata> non_trattati;
        std::string_view perche;
    };
    const Caso casi[] = {
        {{zip}, ModoIngresso::apertura, {"a.zip \u203A x.pdf"}, {}, "an archive is never single"},
        {{uno}, ModoIngresso::blocco_nuovo, {"uno.pdf"}, {}, "a new batch is never single"},
        {{uno, testo},
         ModoIngresso::apertura,
         {"uno.pdf"},
         {{"note.txt", MotivoNonTrattato::tipo_non_riconosciuto, {}}},
         "two paths"},
        {{dati_ / "Cartella"}, ModoIngresso::apertura, {"Cartella/dentro.pdf"}, {}, "a folder"},
    };
    // The index doubles as the job number: case 2 runs as the third job and gets g00002. Each case
    // must therefore run exactly one job, in table order, with none before the loop.
    for (std::size_t i = 0; i < std::size(casi); ++i) {
        const Caso& caso = casi[i];
        SCOPED_TRACE(caso.perche);
        const auto esito = lavoro(caso.percorsi, caso.modo);
        ASSERT_TRUE(esito.has_value()) << ::testing::PrintToString(esito.error());
        EXPECT_EQ(esito->esito, TipoEsito::blocco);
        EXPECT_EQ(esito->documenti, caso.righe.size());
        ASSERT_TRUE(esito->blocco.has_value());
        EXPECT_EQ(esito->blocco->non_trattati, caso.non_trattati);
        EXPECT_TRUE(esito->non_trattati.empty()) << "the batch view carries the list";
        EXPECT_EQ(origini_righe(), caso.righe);
        char nome[32];
        std::snprintf(nome, sizeof nome, "g%05zu", i);
        EXPECT_EQ(cartelle_lavoro(), std::vector<std::string>{nome})
            << "the batch keeps its own folder; the one it replaced is gone";
        EXPECT_EQ(blocco_->dati.cartelle_lavoro, std::vector<fs::path>{istanza() / nome});
    }
}

TEST_F(IntakeJobTest, OnlyFilesNotTakenGiveNothingWithTheirNamesCleaned) {
    // The length 7 is passed because the bytes end in a zero, which a plain C string would lose:
    // four letters plus three bytes.
    const std::vector<fs::path> percorsi{
        file(dati_ / "Vertrag 756.1234.5678.97.txt", "testo"),
        file(dati_ / "b.rar", std::string("Rar!\x1A\x07\x00", 7)),
        file(dati_ / ".DS_Store", "junk"),
    };
    const auto esito = lavoro(percorsi, ModoIngresso::apertura, "de");
    ASSERT_TRUE(esito.has_value()) << ::testing::PrintToString(esito.error());
    EXPECT_EQ(esito->esito, TipoEsito::nessuno);
    EXPECT_EQ(esito->non_trattati,
              (std::vector<VoceNonTrattata>{
                  {"Vertrag [AHV].txt", MotivoNonTrattato::tipo_non_riconosciuto, {}},
                  {"b.rar", MotivoNonTrattato::tipo_non_supportato, "RAR"}}));
    // Three files went in and two are listed; .DS_Store is only counted here.
    EXPECT_EQ(esito->residui, 1u);
    EXPECT_EQ(esito->documenti, 0u);
    EXPECT_TRUE(cartelle_lavoro().empty());
    EXPECT_EQ(blocco_->dati.lingua, "de") << "the language is kept for the batch";
    EXPECT_TRUE(blocco_->dati.righe.empty());

    // With the file-name box switched off in the saved selection the names stay as they are.
    ASSERT_TRUE(blocco::write_selection_file(*blocco::selection_file_path(),
                                             state::Selezione{{"nomi_file"}, false, {}}));
    const auto spenta = lavoro(percorsi, ModoIngresso::apertura, "");
    ASSERT_TRUE(spenta.has_value());
    EXPECT_EQ(spenta->non_trattati.front().origine, "Vertrag 756.1234.5678.97.txt");
    EXPECT_EQ(blocco_->dati.lingua, "de") << "an empty language changes nothing";
}

// The limit applies to the rows that would result, after duplicates are taken out. 150 + 60 new
// ones make 210 and are refused, while 60 with 20 duplicates make 150 + 40 = 190 and pass;
// counting before the duplicate check would refuse both.
TEST_F(IntakeJobTest, AddingRefusesRowsContentAgainAndNeverGoesPast200Rows) {
    pdf_finti(dati_ / "Prima", "prima ", 150);
    const auto prima = lavoro({dati_ / "Prima"}, ModoIngresso::blocco_nuovo);
    ASSERT_TRUE(prima.has_value()) << ::testing::PrintToString(prima.error());
    ASSERT_EQ(blocco_->dati.righe.size(), 150u);
    // Set by hand so that the later successful addition has a saved report to mark as out of date.
    blocco_->dati.rapporto = blocco::Rapporto{blocco::StatoRapporto::salvato, "r.csv"};
    const auto cartelle_prima = blocco_->dati.cartelle_lavoro;

    // 60 new documents: 210 rows would be too many, and the batch stays as it was.
    pdf_finti(dati_ / "Troppi", "troppi ", 60);
    const auto troppi = lavoro({dati_ / "Troppi"}, ModoIngresso::blocco_aggiunta);
    ASSERT_FALSE(troppi.has_value());
    EXPECT_EQ(
        state::serialize_command_error(troppi.error()).dump(),
        R"({"category":"ingresso","code":"ingresso_troppi_documenti",)"
        R"("message":"troppi documenti","params":{"max":"200","scelti":"60","totale":"210"}})");
    EXPECT_EQ(blocco_->dati.righe.size(), 150u);
    EXPECT_EQ(blocco_->dati.cartelle_lavoro, cartelle_prima);
    EXPECT_EQ(cartelle_lavoro().size(), 1u) << "the refused job's folder is gone";

    // 60 of which 20 have the content of rows: 40 rows added, 20 duplicates listed.
    pdf_finti(dati_ / "Nuovi", "prima ", 20, 100);
    pdf_finti(dati_ / "Nuovi", "nuovo ", 40, 200);
    const auto aggiunti = lavoro({dati_ / "Nuovi"}, ModoIngresso::blocco_aggiunta);
    ASSERT_TRUE(aggiunti.has_value()) << ::testing::PrintToString(aggiunti.error());
    EXPECT_EQ(aggiunti->esito, TipoEsito::blocco);
    EXPECT_EQ(aggiunti->documenti, 60u) << "duplicates of rows count as found";
    const auto& righe = blocco_->dati.righe;
    ASSERT_EQ(righe.size(), 190u);
    // Ids carry on from the existing rows and match the position: 0 to 149 were there, 150 to 189
    // are new. The duplicates use up no id, so 200.pdf takes the first one.
    EXPECT_EQ(righe[150].id, 150u);
    EXPECT_EQ(righe[150].origine, "Nuovi/200.pdf");
    EXPECT_EQ(righe[189].id, 189u);
    const auto& voci = blocco_->dati.non_trattati;
    ASSERT_EQ(voci.size(), 20u);
    EXPECT_EQ(voci.front(),
              (VoceNonTrattata{"Nuovi/100.pdf", MotivoNonTrattato::doppione, "Prima/100.pdf"}));
    EXPECT_EQ(voci.back(),
              (VoceNonTrattata{"Nuovi/119.pdf", MotivoNonTrattato::doppione, "Prima/119.pdf"}));
    EXPECT_EQ(blocco_->dati.cartelle_lavoro.size(), 2u);
    EXPECT_EQ(blocco_->dati.rapporto->stato, blocco::StatoRapporto::da_risalvare);

    // Adding only duplicates is still a batch outcome, with nothing added.
    const auto doppioni = lavoro({dati_ / "Nuovi" / "100.pdf"}, ModoIngresso::blocco_aggiunta);
    ASSERT_TRUE(doppioni.has_value());
    EXPECT_EQ(doppioni->esito, TipoEsito::blocco);
    EXPECT_EQ(blocco_->dati.righe.size(), 190u);
    EXPECT_EQ(blocco_->dati.non_trattati.back().dettaglio, "Prima/100.pdf");
}

TEST_F(IntakeJobTest, ANewBatchOfMoreThan200IsRefused) {
    pdf_finti(dati_ / "Molti", "molti ", 201);
    // With no rows yet, adding starts from zero, so `scelti` and `totale` are both 201, the first
    // count over the limit.
    const auto esito = lavoro({dati_ / "Molti"}, ModoIngresso::blocco_aggiunta);
    ASSERT_FALSE(esito.has_value());
    EXPECT_EQ(esito.error().params, (std::map<std::string_view, std::string>{
                                        {"max", "200"}, {"scelti", "201"}, {"totale", "201"}}));
    EXPECT_TRUE(blocco_->dati.righe.empty());
    EXPECT_TRUE(cartelle_lavoro().empty());
}

TEST_F(IntakeJobTest, ANewBatchReplacesTheOldOneWhole) {
    blocco::RigaBlocco vecchia;
    vecchia.nome = "vecchia.pdf";
    vecchia.chiave_doppione = "k";
    // A real open session is attached to the old row, so that its closing can be seen in the
    // session count.
    vecchia.id_documento = velocarta::prova::registra_pdf(
        *stato_, cartella_, "vecchia.pdf", fixture::pdf_semplice({fixture::PaginaFixture{}}));
    // A reference to the live batch, not a copy: the checks after the job read the new state
    // through it.
    auto& dati = blocco_->dati;
    dati.righe.push_back(vecchia);
    // Numbered far from the counter, so the new job's g00000 can't collide with it.
    const fs::path cartella_vecchia = istanza() / "g99999";
    fs::create_directory(cartella_vecchia);
    dati.cartelle_lavoro = {cartella_vecchia};
    dati.selezione_congelata = state::Selezione{{"email"}, false, {}};
    dati.cartella = dati_;
    dati.sottocartella = dati_ / "Velocarta";
    dati.rapporto = blocco::Rapporto{blocco::StatoRapporto::salvato, "r.csv"};
    dati.non_trattati = {{"vecchio", MotivoNonTrattato::doppione, "x"}};
    dati.residui = 7;
    blocco_->richiesta_ferma = true;

    // The "._a.pdf" file becomes the one residue. The result 1 shows that the old 7 was replaced;
    // adding up would give 8.
    const auto esito = lavoro(
        {pdf(dati_ / "a.pdf", "a"), pdf(dati_ / "b.pdf", "b"), file(dati_ / "._a.pdf", "junk")});
    ASSERT_TRUE(esito.has_value()) << ::testing::PrintToString(esito.error());
    ASSERT_EQ(dati.righe.size(), 2u);
    EXPECT_EQ(dati.righe[0].id, 0u);
    EXPECT_EQ(dati.righe[1].id, 1u);
    EXPECT_EQ(dati.righe[1].nome, "b.pdf");
    EXPECT_EQ(velocarta::prova::sessioni_aperte(*stato_), 0u) << "the old row's session closed";
    EXPECT_FALSE(fs::exists(cartella_vecchia));
    EXPECT_EQ(dati.cartelle_lavoro, std::vector<fs::path>{istanza() / "g00000"});
    EXPECT_FALSE(dati.selezione_congelata.has_value());
    EXPECT_FALSE(dati.cartella.has_value());
    EXPECT_FALSE(dati.sottocartella.has_value());
    EXPECT_FALSE(dati.rapporto.has_value());
    EXPECT_TRUE(dati.non_trattati.empty());
    EXPECT_EQ(dati.residui, 1u);
    EXPECT_FALSE(blocco_->richiesta_ferma.load());
    EXPECT_EQ(esito->residui, 1u);
    EXPECT_EQ(esito->blocco->righe.size(), 2u);
}

TEST_F(IntakeJobTest, AProtectedPdfWaitsForItsPasswordUntilDropped) {
    const auto chiaro = pdf(cartella_ / "chiaro.pdf", "segreto");
    const auto cifrato = dati_ / "cifrato.pdf";
    // qpdf writes straight into this folder, and nothing earlier in the test has put a file there.
    fs::create_directories(dati_);
    // The arguments are user password, owner password and key length, with "--" closing the
    // encryption options. The test needs the qpdf program on the machine, and stops here if it
    // fails.
    ASSERT_EQ(ingresso::prova::esegui({"qpdf", "--encrypt", "utente", "proprietario", "256", "--",
                                       chiaro.string(), cifrato.string()})
                  .codice,
              0);
    const auto esito = lavoro({cifrato});
    ASSERT_FALSE(esito.has_value());
    EXPECT_EQ(state::serialize_command_error(esito.error()).dump(),
              R"({"category":"password","code":"password_richiesta",)"
              R"("message":"Questo PDF e' protetto da una password."})");
    {
        state::SessionLock sessioni(*stato_);
        ASSERT_TRUE(sessioni.data().pending_password.has_value());
        EXPECT_EQ(sessioni.data().pending_password->path, cifrato);
    }
    EXPECT_TRUE(cartelle_lavoro().empty());

    // This file needs no password, yet it is turned away: a pending request blocks the next job
    // whatever its input.
    const auto in_attesa = lavoro({chiaro});
    ASSERT_FALSE(in_attesa.has_value());
    EXPECT_EQ(in_attesa.error().code, "ingresso_attesa_password");
    // The second round has nothing left to drop and must still answer null, so the command can be
    // repeated.
    for (int volta = 0; volta < 2; ++volta) {
        EXPECT_EQ(json_di(comando("annulla_password")), nullptr) << volta;
    }
    const auto dopo = lavoro({chiaro});
    ASSERT_TRUE(dopo.has_value()) << ::testing::PrintToString(dopo.error());
    EXPECT_EQ(dopo->esito, TipoEsito::singolo);
}

TEST(GivenPathNameTest, TheLastPlainComponentOrAQuestionMark) {
    struct Caso {
        std::string_view percorso;
        std::string_view nome;
    };
    // A trailing slash leaves an empty last component, so the name comes from the one before it.
    // The root, "." and ".." give no usable name. The byte 0xFF is not valid UTF-8 and turns into
    // U+FFFD, the three bytes EF BF BD.
    constexpr Caso casi[] = {
        {"/home/a/Sentenza.pdf", "Sentenza.pdf"},
        {"/home/a/Cartella/", "Cartella"},
        {"relativo.pdf", "relativo.pdf"},
        {"/", "?"},
        {".", "?"},
        {"/home/a/..", "?"},
        {"/home/a/\xff.pdf", "\xEF\xBF\xBD.pdf"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(given_path_name(std::filesystem::path(caso.percorso)), caso.nome)
            << caso.percorso;
    }
}

}  // namespace
}  // namespace velocarta::commands_ingresso
