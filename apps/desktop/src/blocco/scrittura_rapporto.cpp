/*
 * Saves the batch report as a file and records in the batch how that went. write_batch_report
 * builds the text under the batch mutex, lets publish_report do the file work unlocked, then locks
 * again and rebuilds the text to see whether the batch changed meanwhile. publish_report writes,
 * syncs and closes a temporary file in the target folder before trying the numbered names in turn.
 * The file gets its guard only once this call is known to have created it.
 */
#include "blocco/scrittura_rapporto.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <utility>

#include "blocco/rapporto_blocco.hpp"
#include "esportazione/descrittore_file.hpp"
#include "esportazione/file_temporaneo.hpp"
#include "esportazione/pubblicazione.hpp"
#include "testo/uuid.hpp"

namespace velocarta::blocco {
namespace {

namespace fs = std::filesystem;
using esportazione::ErroreIo;

// Removes the temporary file on every way out unless it was published.
class Temporaneo {
  public:
    explicit Temporaneo(fs::path percorso) : percorso_(std::move(percorso)) {}
    ~Temporaneo() {
        if (attivo_) ::unlink(percorso_.c_str());
    }
    // A copy would have its own `attivo_`, so pubblicato() on one would not keep the other from
    // unlinking the path.
    Temporaneo(const Temporaneo&) = delete;
    Temporaneo& operator=(const Temporaneo&) = delete;
    const fs::path& percorso() const { return percorso_; }
    void pubblicato() { attivo_ = false; }

  private:
    fs::path percorso_;
    bool attivo_ = true;
};

std::expected<void, ErroreIo> scrivi_e_sincronizza(const fs::path& percorso,
                                                   std::string_view testo) {
    // Create-new and no link followed: whatever already has the name is someone else's.
    auto file = esportazione::apri_file(percorso,
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0600);
    if (!file) return std::unexpected(file.error());
    if (auto scritto = esportazione::scrivi_tutto(*file, testo); !scritto) return scritto;
    if (auto sincronizzato = esportazione::sincronizza(*file); !sincronizzato) {
        return sincronizzato;
    }
    // Whole and synced: it is published with the mode any new file of the user's gets there.
    if (::fchmod(file->fd(), esportazione::modo_file_nuovo()) != 0) {
        return std::unexpected(esportazione::errore_da_errno());
    }
    // Closed explicitly so that an error showing up only at the close is returned too and the file
    // is not published.
    return esportazione::chiudi(*file);
}

std::string testo_del_blocco(Blocco& blocco, std::string_view lingua) {
    // Held for gathering and formatting together and released on return, so the caller's file work
    // does not block the batch.
    const std::lock_guard lock(blocco.mutex);
    return batch_report_text(batch_report_rows(blocco.dati, lingua), lingua);
}

}  // namespace

std::expected<std::string, ErroreIo> publish_report(const fs::path& cartella,
                                                    std::string_view testo,
                                                    const PrimaDellaPubblicazione& prima) {
    // Without an id there is no name for a temporary file, so this returns before anything is
    // created.
    const auto id = testo::genera_uuid_v4();
    if (!id) {
        return std::unexpected(
            esportazione::errore_io(std::errc::io_error, testo::messaggio(id.error())));
    }
    // The temporary file is made before anything can own it, so only its own name is removed.
    const auto percorso = cartella / esportazione::nome_temporaneo(*id);
    if (auto scritto = scrivi_e_sincronizza(percorso, testo); !scritto) {
        // A name that existed is not ours: only a file this call created is removed.
        if (scritto.error().codice != std::errc::file_exists) ::unlink(percorso.c_str());
        return std::unexpected(scritto.error());
    }
    // From here on every return removes the temporary file, until pubblicato() is called.
    Temporaneo temporaneo(percorso);
    for (std::uint32_t n = 1; n <= NOMI_TENTATI; ++n) {
        auto nome = nome_numerato(STEM_RAPPORTO, n, ESTENSIONE_RAPPORTO);
        const auto destinazione = cartella / nome;
        // Called before each attempt, so possibly several times with different names; an empty
        // callback is skipped.
        if (prima) prima(destinazione);
        // Publishing itself tells whether the name is taken. Looking first would leave a gap in
        // which another program could create the file.
        auto pubblicato = esportazione::publish_no_clobber(temporaneo.percorso(), destinazione);
        if (pubblicato) {
            temporaneo.pubblicato();
            return nome;
        }
        // Only a taken name is worth another number; any other error would end the search just the
        // same.
        if (pubblicato.error().codice != std::errc::file_exists) {
            return std::unexpected(std::move(pubblicato.error()));
        }
    }
    return std::unexpected(esportazione::errore_io(std::errc::file_exists, "nessun nome libero"));
}

void write_batch_report(Blocco& blocco, std::string_view lingua, const fs::path& sottocartella,
                        const PrimaDellaPubblicazione& prima) {
    const auto primo = testo_del_blocco(blocco, lingua);
    const auto pubblicato = publish_report(sottocartella, primo, prima);

    // The lock stays held from the comparison to the recording of the state, so no change can slip
    // in between.
    const std::lock_guard lock(blocco.mutex);
    auto& dati = blocco.dati;
    if (!pubblicato) {
        dati.rapporto = Rapporto{StatoRapporto::non_salvato, {}};
        return;
    }
    // Calls the two functions directly because testo_del_blocco would lock the mutex this thread
    // already holds.
    const auto secondo = batch_report_text(batch_report_rows(dati, lingua), lingua);
    // Comparing texts notices only changes that the report would show; others leave it `salvato`.
    dati.rapporto = secondo == primo ? Rapporto{StatoRapporto::salvato, *pubblicato}
                                     : Rapporto{StatoRapporto::da_risalvare, {}};
}

}  // namespace velocarta::blocco
