#include "esportazione/file_temporaneo.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "esportazione/descrittore_file.hpp"
#include "esportazione/ispezione_struttura.hpp"
#include "esportazione/pubblicazione.hpp"

namespace velocarta::esportazione {

std::string nome_temporaneo(const testo::Uuid& id) {
    return std::string(PREFISSO_TEMPORANEO) + testo::testo_uuid(id) + ".part";
}

namespace {

// Removes the temporary file on every way out, unless it has been published.
class RimozioneTemporaneo {
  public:
    explicit RimozioneTemporaneo(std::filesystem::path percorso) : percorso_(std::move(percorso)) {}
    ~RimozioneTemporaneo() {
        if (attiva_) ::unlink(percorso_.c_str());
    }
    RimozioneTemporaneo(const RimozioneTemporaneo&) = delete;
    RimozioneTemporaneo& operator=(const RimozioneTemporaneo&) = delete;
    void rilascia() { attiva_ = false; }

  private:
    std::filesystem::path percorso_;
    bool attiva_ = true;
};

std::unexpected<ExportError> io(const std::filesystem::path& percorso, ErroreIo errore) {
    return std::unexpected(make_io_error(percorso, std::move(errore)));
}

}  // namespace

std::expected<std::uint64_t, ExportError> write_temp_and_verify(
    const ContenutoPdf& contenuto, const std::filesystem::path& destinazione,
    const OriginalHandle& originale, Sovrascrittura sovrascrittura, testo::FonteEntropia fonte) {
    const auto cartella = destinazione.parent_path();
    if (cartella.empty())
        return std::unexpected(ExportError{ExportError::NoParentDirectory{destinazione}});

    const auto id = testo::genera_uuid_v4(fonte);
    if (!id) {
        const int codice = id.error().errore_os != 0 ? id.error().errore_os : EIO;
        return io(cartella, ErroreIo{std::error_code(codice, std::generic_category()),
                                     testo::messaggio(id.error())});
    }
    const auto temporaneo = cartella / nome_temporaneo(*id);

    // Create-new: whatever already has this name is someone else's and stays untouched.
    auto file = apri_file(temporaneo, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0600);
    if (!file) return io(temporaneo, file.error());
    RimozioneTemporaneo rimozione(temporaneo);
    // The umask may have taken bits away from 0600: the owner must be able to write it, and no
    // one else to read it before it is verified.
    if (::fchmod(file->fd(), 0600) != 0) return io(temporaneo, errore_da_errno());

    const UscitaPdf uscita = [&](std::string_view byte) -> std::expected<void, ExportError> {
        auto scritto = scrivi_tutto(*file, byte);
        if (!scritto) return io(temporaneo, scritto.error());
        return {};
    };
    auto scritto = contenuto(uscita);
    if (!scritto) return std::unexpected(scritto.error());
    auto sincronizzato = sincronizza(*file);
    if (!sincronizzato) return io(temporaneo, sincronizzato.error());

    auto report = inspect_pdf_structure(temporaneo);
    if (!report) return std::unexpected(ExportError{ExportError::NotVerifiable{report.error()}});
    if (ha_struttura_vietata(*report)) {
        return std::unexpected(
            ExportError{ExportError::VerificationFailed{rilievi_verifica(*report), *report}});
    }
    // Verified: from now on it may be read as any file the user makes there. Set through the
    // descriptor written, never by the name someone else could have swapped.
    if (::fchmod(file->fd(), modo_file_nuovo()) != 0) return io(temporaneo, errore_da_errno());
    auto chiuso = chiudi(*file);
    if (!chiuso) return io(temporaneo, chiuso.error());

    struct stat stato {};
    if (::stat(temporaneo.c_str(), &stato) != 0) return io(temporaneo, errore_da_errno());
    const auto dimensione = static_cast<std::uint64_t>(stato.st_size);

    auto percorsi = check_export_paths(originale, destinazione);
    if (!percorsi) return std::unexpected(percorsi.error());

    if (sovrascrittura == Sovrascrittura::vietata) {
        // Syncs the folder itself once the file is in place.
        auto pubblicato = publish_no_clobber(temporaneo, destinazione);
        if (!pubblicato) return io(destinazione, pubblicato.error());
        rimozione.rilascia();
        return dimensione;
    }
    if (::rename(temporaneo.c_str(), destinazione.c_str()) != 0) {
        return io(destinazione, errore_da_errno());
    }
    rimozione.rilascia();
    auto cartella_sincronizzata = sincronizza_cartella_pubblicata(destinazione);
    if (!cartella_sincronizzata) return io(cartella, cartella_sincronizzata.error());
    return dimensione;
}

std::expected<std::uint64_t, ExportError> write_temp_and_verify(
    std::string_view byte, const std::filesystem::path& destinazione,
    const OriginalHandle& originale, Sovrascrittura sovrascrittura, testo::FonteEntropia fonte) {
    return write_temp_and_verify([byte](const UscitaPdf& uscita) { return uscita(byte); },
                                 destinazione, originale, sovrascrittura, fonte);
}

}  // namespace velocarta::esportazione
