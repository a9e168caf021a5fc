#pragma once
// LavoroIngresso: the working record of one intake job. The folder walk, the archive walk and the
// photo conversion all take it by reference, append what they take and what they refuse, and
// count against its limits; it is owned by the job and lives as long as the job.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ingresso/documento_ingresso.hpp"
#include "ingresso/limiti_ingresso.hpp"
#include "ingresso/voce_non_trattata.hpp"

namespace velocarta::ingresso {

struct LavoroIngresso {
    LavoroIngresso(std::filesystem::path cartella, const std::atomic<bool>& ferma_,
                   LimitiIngresso limiti_ = {})
        : cartella_lavoro(std::move(cartella)), ferma(ferma_), limiti(limiti_) {}

    // The job's own folder inside the instance folder: the only place the walks write to.
    std::filesystem::path cartella_lavoro;
    // The content key of every document taken, in the order taken.
    std::vector<std::string> chiavi_contenuto;
    std::vector<DocumentoIngresso> documenti;
    std::vector<VoceNonTrattata> non_trattati;
    // While a ZIP archive given as a file is walked: the folder that holds it.
    std::optional<std::filesystem::path> cartella_archivio;
    // The stop flag of the intake state, read before every item.
    const std::atomic<bool>& ferma;
    // Content key -> the origin of the first document seen with it.
    std::unordered_map<std::string, std::string> prime_origini;
    LimitiIngresso limiti;
    std::uint64_t byte_estratti = 0;  // read out of archive entries
    // While an archive is walked: the count of extracted bytes it may bring the job to, by its
    // own size and those of the archives it lies in (cammino_archivio.hpp).
    std::optional<std::uint64_t> tetto_archivio;
    std::uint64_t voci_archivio = 0;   // entries of every archive opened so far
    std::uint64_t voci_cartella = 0;   // folder entries visited
    std::uint64_t residui = 0;         // system junk names skipped
    std::uint32_t contatore_file = 0;  // number of the last file written into the work folder
    // Called with a folder's path once its entries are listed, before the first is walked: the
    // tests change the folder there, where a swap between listing and reading would happen.
    std::function<void(const std::filesystem::path&)> dopo_elenco;

    bool fermato() const { return ferma.load(std::memory_order_acquire); }
    // The extracted bytes the job may reach now: its total, or less inside an archive.
    std::uint64_t tetto_estratti() const {
        return tetto_archivio ? std::min(*tetto_archivio, limiti.byte_estratti)
                              : limiti.byte_estratti;
    }
};

// Why a walk ended the job early: the stop flag, or a failure of the work folder or of reading
// a file that was already open (its text). Everything else a walk meets is recorded in the job.
struct FallimentoIngresso {
    enum class Tipo : std::uint8_t { interrotto, errore };
    Tipo tipo = Tipo::errore;
    std::string testo;  // empty when interrupted

    static FallimentoIngresso interrotto() { return {Tipo::interrotto, {}}; }
    static FallimentoIngresso errore(std::string testo) { return {Tipo::errore, std::move(testo)}; }
    friend bool operator==(const FallimentoIngresso&, const FallimentoIngresso&) = default;
};

// What every step of a walk answers: done (whatever it recorded), or the job ends.
using EsitoCammino = std::expected<void, FallimentoIngresso>;

// When `chiave` was seen before in this job: the origin of its first document, which the caller
// records as the duplicate's detail. Otherwise the key is remembered with `origine` (in the
// first-origins map and at the end of the content keys) and none is answered.
std::optional<std::string> check_duplicate(LavoroIngresso& lavoro, std::string_view chiave,
                                           std::string_view origine);

// Takes back the most recent remembering of `chiave` by check_duplicate: a photo that then
// cannot be converted is judged again when the same bytes come once more.
void forget_content_key(LavoroIngresso& lavoro, std::string_view chiave);

void add_document(LavoroIngresso& lavoro, DocumentoIngresso documento);

void record_not_handled(LavoroIngresso& lavoro, std::string_view origine, MotivoNonTrattato motivo,
                        std::optional<std::string> dettaglio = std::nullopt);

}  // namespace velocarta::ingresso
