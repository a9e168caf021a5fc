/*
 * Checks how the original PDF is opened and how an export destination is compared with it. Opening
 * yields a handle with the canonical path, an identity and an open reader, and the path check uses
 * that handle together with the destination. The fixture opens the original first, so tests can
 * afterwards replace or remove it and see whether the check notices. Links are tried in several
 * forms, because a destination may reach the original under another name.
 */
#include "esportazione/originale.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/pdf_fixture.hpp"

namespace velocarta::esportazione {
namespace {

namespace fs = std::filesystem;
using fixture::CartellaTemporanea;

// The folder is declared first because the original's path is built from it. The handle is filled
// in SetUp and describes the file as it was at that moment.
class PercorsiExport : public ::testing::Test {
  protected:
    void SetUp() override {
        fixture::scrivi_file(originale_, "%PDF-1.7 originale");
        auto aperto = apri_originale(originale_);
        ASSERT_TRUE(aperto.has_value());
        handle_ = std::move(*aperto);
    }
    std::expected<void, ExportError> controlla(const fs::path& destinazione) {
        return check_export_paths(handle_, destinazione);
    }
    CartellaTemporanea cartella_;
    fs::path originale_ = cartella_ / "originale.pdf";
    OriginalHandle handle_;
};

TEST_F(PercorsiExport, LaManigliaTieneIlPercorsoCanonicoELIdentita) {
    fs::create_directory(cartella_ / "sotto");
    fs::create_symlink(originale_, cartella_ / "sotto" / "collegamento.pdf");
    // The path goes through a parent step and a symbolic link, yet must give the same canonical
    // path and identity as opening the file directly.
    auto attraverso = apri_originale(cartella_ / "sotto" / ".." / "sotto" / "collegamento.pdf");
    ASSERT_TRUE(attraverso.has_value());
    EXPECT_EQ(attraverso->percorso_canonico, fs::canonical(originale_));
    EXPECT_EQ(attraverso->identita, handle_.identita);
    EXPECT_TRUE(attraverso->lettura.aperto());

    const auto mancante = cartella_ / "manca.pdf";
    auto errore = apri_originale(mancante);
    ASSERT_FALSE(errore.has_value());
    const auto* io = std::get_if<ExportError::Io>(&errore.error().variante);
    ASSERT_NE(io, nullptr);
    // A missing file has no canonical path, so the error carries the path exactly as the caller
    // gave it.
    EXPECT_EQ(io->path, mancante);
    EXPECT_EQ(io->error.codice, std::errc::no_such_file_or_directory);
}

TEST_F(PercorsiExport, DestinazioniAmmesse) {
    EXPECT_TRUE(controlla(cartella_ / "nuovo.pdf").has_value()) << "an absent destination";
    fixture::scrivi_file(cartella_ / "altro.pdf", "altro");
    EXPECT_TRUE(controlla(cartella_ / "altro.pdf").has_value()) << "another regular file";
    // A link is judged by the file it leads to: one to another regular file is accepted, one to
    // the original is refused in a later test.
    fs::create_symlink(cartella_ / "altro.pdf", cartella_ / "verso-altro.pdf");
    EXPECT_TRUE(controlla(cartella_ / "verso-altro.pdf").has_value()) << "a link to another file";
}

// A destination its owner may replace but not read (mode 0200) is still another file: the check
// looks at identities without opening anything. Run as an unprivileged user in a child, since
// root reads every file.
TEST_F(PercorsiExport, UnaDestinazioneIlleggibileSiPuoSostituire) {
    constexpr uid_t nessuno = 65534;
    const auto destinazione = cartella_ / "solo-scrittura.pdf";
    fixture::scrivi_file(destinazione, "vecchio");
    const bool radice = ::geteuid() == 0;
    if (radice) {
        // When the tests run as root, the child will be another user, who needs access to the
        // folder to reach the file. The change of owner makes the write-only mode below apply to
        // that user as owner.
        fs::permissions(cartella_.percorso(), fs::perms::all);
        ASSERT_EQ(::chown(destinazione.c_str(), nessuno, nessuno), 0);
    }
    fs::permissions(destinazione, fs::perms::owner_write);
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        // The group is dropped first, since after giving up root the process may no longer change
        // it. Doing this in the child leaves the parent with its own rights.
        if (radice && (::setgid(nessuno) != 0 || ::setuid(nessuno) != 0)) ::_exit(2);
        ::_exit(controlla(destinazione).has_value() ? 0 : 1);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 0) << "1 refused, 2 could not drop privileges";
}

TEST_F(PercorsiExport, LaDestinazioneNonPuoEssereLOriginale) {
    fs::create_symlink(originale_, cartella_ / "simbolico.pdf");
    fs::create_hard_link(originale_, cartella_ / "fisico.pdf");
    fs::create_directory(cartella_ / "d");
    // The same file is reached by its own path, a path with a parent step, a symbolic link and a
    // hard link. The hard link is a separate name with nothing to resolve, so comparing canonical
    // paths would miss it; only the identity shows the match.
    for (const auto& destinazione : {originale_, cartella_ / "d" / ".." / "originale.pdf",
                                     cartella_ / "simbolico.pdf", cartella_ / "fisico.pdf"}) {
        auto esito = controlla(destinazione);
        ASSERT_FALSE(esito.has_value()) << destinazione;
        EXPECT_EQ(esito.error(), ExportError{ExportError::DestinationIsOriginal{}}) << destinazione;
        EXPECT_EQ(messaggio(esito.error()),
                  "la destinazione coincide con il PDF originale: scegli un altro file");
    }
}

TEST_F(PercorsiExport, DestinazioniCheNonSonoFileRegolari) {
    const auto cartella = cartella_ / "cartella.pdf";
    fs::create_directory(cartella);
    EXPECT_EQ(controlla(cartella).error(),
              make_io_error(cartella, errore_io(std::errc::invalid_argument,
                                                "la destinazione non e' un file regolare")));
    EXPECT_EQ(messaggio(controlla(cartella).error()), "errore di I/O su " + cartella.string());

    // A link to a missing file is not the same as an absent destination: the latter is accepted,
    // this one fails, and the error names the link rather than its target.
    const auto pendente = cartella_ / "pendente.pdf";
    fs::create_symlink(cartella_ / "nessuno.pdf", pendente);
    const auto errore = controlla(pendente).error();
    const auto* io = std::get_if<ExportError::Io>(&errore.variante);
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->path, pendente);
    EXPECT_EQ(io->error.codice, std::errc::no_such_file_or_directory);
}

TEST_F(PercorsiExport, UnOriginaleSostituitoORimossoVieneNotato) {
    fixture::scrivi_file(cartella_ / "nuovo.pdf", "%PDF-1.7 un altro");
    // The path stays the same but now leads to another file, so its identity no longer matches the
    // one in the handle.
    fs::rename(cartella_ / "nuovo.pdf", originale_);
    EXPECT_EQ(controlla(cartella_ / "uscita.pdf").error(),
              ExportError{ExportError::OriginalChanged{}});
    EXPECT_EQ(messaggio(controlla(cartella_ / "uscita.pdf").error()),
              "il PDF originale e' cambiato durante l'export: riaprilo e riprova");

    // Removal gives a different error from replacement: with nothing left at the canonical path
    // there is no identity to compare, and the system error is reported on that path.
    fs::remove(originale_);
    const auto errore = controlla(cartella_ / "uscita.pdf").error();
    const auto* io = std::get_if<ExportError::Io>(&errore.variante);
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->path, handle_.percorso_canonico);
    EXPECT_EQ(io->error.codice, std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace velocarta::esportazione
