#include "ingresso/cammino_archivio.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "ingresso/archivio_zip.hpp"
#include "ingresso/chiave_contenuto.hpp"
#include "ingresso/contenitore_office.hpp"
#include "ingresso/decodifica_foto.hpp"
#include "ingresso/directory_zip.hpp"
#include "ingresso/file_lavoro.hpp"
#include "ingresso/foto.hpp"
#include "ingresso/metodo_zip.hpp"
#include "ingresso/nome_voce.hpp"
#include "ingresso/tipo_file.hpp"

namespace velocarta::ingresso {
namespace {

// Entries are streamed through one chunk of this size; the limits are checked after each.
constexpr std::size_t BYTE_BLOCCO = 64 * 1024;

constexpr std::uint64_t MASSIMO = std::numeric_limits<std::uint64_t>::max();

std::uint64_t somma_satura(std::uint64_t a, std::uint64_t b) {
    return b > MASSIMO - a ? MASSIMO : a + b;
}

// What an archive's walk may have to take back: the lengths of the job's lists and its junk
// count when the walk began.
struct Istantanea {
    std::size_t documenti = 0;
    std::size_t non_trattati = 0;
    std::size_t chiavi = 0;
    std::uint64_t residui = 0;
};

Istantanea scatta(const LavoroIngresso& lavoro) {
    return {lavoro.documenti.size(), lavoro.non_trattati.size(), lavoro.chiavi_contenuto.size(),
            lavoro.residui};
}

bool nella_cartella_lavoro(const LavoroIngresso& lavoro, const std::filesystem::path& percorso) {
    return percorso.parent_path() == lavoro.cartella_lavoro;
}

// The archive broke a limit: its documents (and their files), its items not taken and its
// content keys go, the junk count returns; the byte and entry counters stay as they are.
void annulla(LavoroIngresso& lavoro, const Istantanea& istantanea, std::string_view origine) {
    for (std::size_t i = istantanea.documenti; i < lavoro.documenti.size(); ++i) {
        const auto& percorso = lavoro.documenti[i].percorso;
        if (nella_cartella_lavoro(lavoro, percorso)) ::unlink(percorso.c_str());
    }
    lavoro.documenti.resize(istantanea.documenti);
    lavoro.non_trattati.resize(istantanea.non_trattati);
    for (std::size_t i = istantanea.chiavi; i < lavoro.chiavi_contenuto.size(); ++i) {
        lavoro.prime_origini.erase(lavoro.chiavi_contenuto[i]);
    }
    lavoro.chiavi_contenuto.resize(istantanea.chiavi);
    lavoro.residui = istantanea.residui;
    record_not_handled(lavoro, origine, MotivoNonTrattato::archivio_troppo_grande);
}

// Counts bytes read out of an entry against the job's total and the entry's allowance.
struct Conteggio {
    LavoroIngresso& lavoro;
    std::uint64_t consentiti;
    std::uint64_t voce = 0;

    // False once the job, the archive or the entry is past its bound.
    bool aggiungi(std::size_t letti) {
        lavoro.byte_estratti = somma_satura(lavoro.byte_estratti, letti);
        voce = somma_satura(voce, letti);
        return lavoro.byte_estratti <= lavoro.tetto_estratti() && voce <= consentiti;
    }
};

enum class EsitoCopia : std::uint8_t { copiata, danneggiata, limite };

struct Copia {
    EsitoCopia esito = EsitoCopia::copiata;
    std::filesystem::path percorso;
    DigestSha256 digest{};
};

// Copies the entry into a new numbered file of the work folder: the first bytes already read,
// then the rest chunk by chunk, each counted and checked before it is written. The file stays
// only when the whole entry was copied. A file that cannot be created or written is fatal: the
// work folder itself is failing.
std::expected<Copia, FallimentoIngresso> copia_in_file(LavoroIngresso& lavoro,
                                                       const LettoreVoce& lettore,
                                                       std::span<const std::uint8_t> inizio,
                                                       std::string_view estensione,
                                                       Conteggio& conteggio) {
    Copia copia;
    copia.percorso = prossimo_file_lavoro(lavoro, estensione);
    auto file = crea_file_nuovo(copia.percorso);
    if (!file) return std::unexpected(FallimentoIngresso::errore(file.error()));
    const auto scarta = [&copia] { ::unlink(copia.percorso.c_str()); };

    Sha256 digest;
    digest.aggiungi(inizio);
    if (auto scritto = scrivi_tutto(file->fd(), inizio); !scritto) {
        scarta();
        return std::unexpected(FallimentoIngresso::errore(scritto.error()));
    }
    std::vector<std::uint8_t> blocco(BYTE_BLOCCO);
    while (true) {
        const auto letti = lettore(blocco);
        if (!letti) {
            scarta();
            copia.esito = EsitoCopia::danneggiata;
            return copia;
        }
        if (*letti == 0) break;
        if (!conteggio.aggiungi(*letti)) {
            scarta();
            copia.esito = EsitoCopia::limite;
            return copia;
        }
        const std::span<const std::uint8_t> parte(blocco.data(), *letti);
        digest.aggiungi(parte);
        if (auto scritto = scrivi_tutto(file->fd(), parte); !scritto) {
            scarta();
            return std::unexpected(FallimentoIngresso::errore(scritto.error()));
        }
        if (lavoro.fermato()) {
            scarta();
            return std::unexpected(FallimentoIngresso::interrotto());
        }
    }
    if (const int errore = file->chiudi(); errore != 0) {
        scarta();
        return std::unexpected(FallimentoIngresso::errore(std::strerror(errore)));
    }
    copia.digest = digest.concludi();
    return copia;
}

// When the copy did not give a whole file: what the extraction answers (a fatal failure, the
// limit signal, or the damaged entry recorded); none when it did.
std::optional<EsitoEstrazione> copia_non_riuscita(
    LavoroIngresso& lavoro, const std::expected<Copia, FallimentoIngresso>& copia,
    std::string_view origine) {
    if (!copia) return std::unexpected(copia.error());
    if (copia->esito == EsitoCopia::limite) return Estrazione::limite;
    if (copia->esito == EsitoCopia::danneggiata) {
        record_not_handled(lavoro, origine, MotivoNonTrattato::archivio_danneggiato);
        return Estrazione::fatta;
    }
    return std::nullopt;
}

EsitoEstrazione estrai_pdf(LavoroIngresso& lavoro, const LettoreVoce& lettore,
                           std::span<const std::uint8_t> inizio, std::string_view origine,
                           std::string_view nome_base, Conteggio& conteggio) {
    const auto copia = copia_in_file(lavoro, lettore, inizio, "pdf", conteggio);
    if (auto fine = copia_non_riuscita(lavoro, copia, origine)) return *fine;
    const std::string chiave = content_key_text(copia->digest);
    if (auto prima = check_duplicate(lavoro, chiave, origine)) {
        ::unlink(copia->percorso.c_str());
        record_not_handled(lavoro, origine, MotivoNonTrattato::doppione, std::move(prima));
        return Estrazione::fatta;
    }
    add_document(lavoro, DocumentoIngresso{.percorso = copia->percorso,
                                           .origine = std::string(origine),
                                           .nome = std::string(nome_base),
                                           .chiave_doppione = chiave,
                                           .cartella_origine = lavoro.cartella_archivio,
                                           .usa_cartella_origine = true,
                                           .da_foto = false,
                                           .identita = std::nullopt});
    return Estrazione::fatta;
}

EsitoEstrazione estrai_zip(LavoroIngresso& lavoro, const LettoreVoce& lettore,
                           std::span<const std::uint8_t> inizio, std::string_view origine,
                           std::uint32_t profondita, Conteggio& conteggio) {
    const auto copia = copia_in_file(lavoro, lettore, inizio, "zip", conteggio);
    if (auto fine = copia_non_riuscita(lavoro, copia, origine)) return *fine;
    sistema::Descrittore file(::open(copia->percorso.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file.aperto()) {
        const int errore = errno;
        ::unlink(copia->percorso.c_str());
        return std::unexpected(FallimentoIngresso::errore(std::strerror(errore)));
    }
    // The copy lives only while it is walked.
    auto esito = walk_intake_archive(lavoro, std::move(file), origine, profondita + 1);
    ::unlink(copia->percorso.c_str());
    if (!esito) return std::unexpected(esito.error());
    return Estrazione::fatta;
}

EsitoEstrazione estrai_foto(LavoroIngresso& lavoro, const LettoreVoce& lettore,
                            std::span<const std::uint8_t> inizio, std::string_view origine,
                            std::string_view nome_base, Conteggio& conteggio) {
    const std::uint64_t tetto = std::min(conteggio.consentiti, LimitiFoto{}.byte);
    std::vector<std::uint8_t> byte(inizio.begin(), inizio.end());
    std::vector<std::uint8_t> blocco(BYTE_BLOCCO);
    while (!lavoro.fermato()) {
        const auto letti = lettore(blocco);
        if (!letti) {
            record_not_handled(lavoro, origine, MotivoNonTrattato::archivio_danneggiato);
            return Estrazione::fatta;
        }
        if (*letti == 0) {
            // Its PDF counts against the archive like any entry's bytes: past the bound, it is
            // the archive that is too large.
            const auto esito = photo_intake(lavoro, std::move(byte), origine, nome_base,
                                            lavoro.cartella_archivio, ProvenienzaFoto::archivio);
            if (!esito) return std::unexpected(esito.error());
            return *esito == EsitoFoto::oltre_limite ? Estrazione::limite : Estrazione::fatta;
        }
        lavoro.byte_estratti = somma_satura(lavoro.byte_estratti, *letti);
        conteggio.voce = somma_satura(conteggio.voce, *letti);
        const bool oltre_lavoro = lavoro.byte_estratti > lavoro.tetto_estratti();
        if (oltre_lavoro || conteggio.voce > tetto) {
            // Past the allowance the archive is the problem; within it, the photo is too big.
            if (oltre_lavoro || conteggio.voce > conteggio.consentiti) return Estrazione::limite;
            record_not_handled(lavoro, origine, MotivoNonTrattato::foto_troppo_grande);
            return Estrazione::fatta;
        }
        byte.insert(byte.end(), blocco.begin(),
                    blocco.begin() + static_cast<std::ptrdiff_t>(*letti));
    }
    return std::unexpected(FallimentoIngresso::interrotto());
}

// libzip and the layout read beside it see one directory: the same entries in the same order,
// each with the same name, compression method, sizes and CRC. Anything else is an archive that
// two readers take for two: what libzip would read is not what was checked. libzip writes a NUL
// in a name as a blank, and where a Unicode path field is valid it gives that name in place of
// the stored one. (It tells no entry's local header offset; that only one directory can be read
// at all makes those agree, leggi_fine_directory.)
bool stessa_directory(const ArchivioZip& archivio, const MappaZip& mappa) {
    const auto& posizioni = mappa.voci();
    if (archivio.voci() != posizioni.size()) return false;
    for (std::size_t i = 0; i < posizioni.size(); ++i) {
        const auto dichiarata = archivio.dichiarazione(i);
        if (!dichiarata) return false;
        const PosizioneVoce& posizione = posizioni[i];
        const auto uguale = [&dichiarata](std::string nome) {
            std::ranges::replace(nome, '\0', ' ');
            return dichiarata->nome == nome;
        };
        if (!uguale(posizione.nome) && !(posizione.unicode && uguale(*posizione.unicode))) {
            return false;
        }
        // An AES entry's record says 99, and libzip gives the method its AES field names (and
        // no CRC when the entry keeps it out of its record). Such an entry is never read.
        const bool aes = posizione.metodo == METODO_AES;
        if ((!aes && dichiarata->metodo != posizione.metodo) ||
            (dichiarata->crc && *dichiarata->crc != posizione.crc) ||
            dichiarata->compressa != posizione.compressa ||
            dichiarata->non_compressa != posizione.non_compressa) {
            return false;
        }
    }
    return true;
}

// While an archive is walked, the job may extract no more than the archive's allowance for its
// own size, nor more than the archives around it have left; the enclosing ceiling comes back
// when the walk ends.
class TettoArchivio {
  public:
    TettoArchivio(LavoroIngresso& lavoro, std::uint64_t consentiti)
        : lavoro_(lavoro), fuori_(lavoro.tetto_archivio) {
        const std::uint64_t tetto = somma_satura(lavoro.byte_estratti, consentiti);
        lavoro_.tetto_archivio = fuori_ ? std::min(*fuori_, tetto) : tetto;
    }
    ~TettoArchivio() { lavoro_.tetto_archivio = fuori_; }
    TettoArchivio(const TettoArchivio&) = delete;
    TettoArchivio& operator=(const TettoArchivio&) = delete;

  private:
    LavoroIngresso& lavoro_;
    std::optional<std::uint64_t> fuori_;
};

std::uint64_t dimensione_di(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size < 0) return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

// The Unix file type of an entry made on Unix; 0 when the entry names none.
unsigned tipo_unix(const RecordVoce& record) {
    if (record.sistema != ZIP_OPSYS_UNIX) return 0;
    return (record.attributi_esterni >> 16) & S_IFMT;
}

}  // namespace

std::uint64_t byte_consentiti(const LavoroIngresso& lavoro, std::uint64_t compressi) {
    const auto& limiti = lavoro.limiti;
    const std::uint64_t per_rapporto =
        limiti.rapporto_espansione != 0 && compressi > MASSIMO / limiti.rapporto_espansione
            ? MASSIMO
            : compressi * limiti.rapporto_espansione;
    const std::uint64_t tetto = lavoro.tetto_estratti();
    const std::uint64_t rimasti = lavoro.byte_estratti >= tetto ? 0 : tetto - lavoro.byte_estratti;
    return std::min(std::max(per_rapporto, limiti.minimo_voce), rimasti);
}

EsitoEstrazione extract_archive_entry(LavoroIngresso& lavoro, const LettoreVoce& lettore,
                                      std::string_view origine, std::string_view nome_base,
                                      std::uint64_t consentiti, std::uint32_t profondita) {
    std::array<std::uint8_t, BYTE_RICONOSCIMENTO> inizio{};
    const auto letti = lettore(inizio);
    if (!letti) {
        record_not_handled(lavoro, origine, MotivoNonTrattato::archivio_danneggiato);
        return Estrazione::fatta;
    }
    Conteggio conteggio{lavoro, consentiti};
    if (!conteggio.aggiungi(*letti)) return Estrazione::limite;
    const std::span<const std::uint8_t> primi(inizio.data(), *letti);

    TipoFile tipo = sniff_file_kind(primi);
    switch (tipo.genere) {
        case GenereFile::jpeg:
        case GenereFile::png:
            return estrai_foto(lavoro, lettore, primi, origine, nome_base, conteggio);
        case GenereFile::pdf:
            return estrai_pdf(lavoro, lettore, primi, origine, nome_base, conteggio);
        case GenereFile::zip:
            return estrai_zip(lavoro, lettore, primi, origine, profondita, conteggio);
        case GenereFile::non_supportato:
            record_not_handled(lavoro, origine, MotivoNonTrattato::tipo_non_supportato,
                               std::move(tipo.etichetta));
            return Estrazione::fatta;
        case GenereFile::non_riconosciuto:
            break;
    }
    record_not_handled(lavoro, origine, MotivoNonTrattato::tipo_non_riconosciuto);
    return Estrazione::fatta;
}

EsitoCammino walk_intake_archive(LavoroIngresso& lavoro, sistema::Descrittore file,
                                 std::string_view origine, std::uint32_t profondita) {
    const Istantanea istantanea = scatta(lavoro);
    if (profondita > lavoro.limiti.annidamento_archivi) {
        file.chiudi();
        record_not_handled(lavoro, origine, MotivoNonTrattato::archivio_troppo_grande);
        return {};
    }
    // The end record alone gives the entry count: an archive past the job's entries is refused
    // before its directory is read at all.
    const auto fine = leggi_fine_directory(file.fd());
    if (!fine && fine.error() == ErroreFine::ambigua) {
        annulla(lavoro, istantanea, origine);
        return {};
    }
    if (!fine) {
        record_not_handled(lavoro, origine, MotivoNonTrattato::archivio_danneggiato);
        return {};
    }
    if (somma_satura(lavoro.voci_archivio, fine->voci) > lavoro.limiti.voci_archivio) {
        lavoro.voci_archivio = somma_satura(lavoro.voci_archivio, fine->voci);
        annulla(lavoro, istantanea, origine);
        return {};
    }
    auto archivio = ArchivioZip::apri(file.fd());
    const auto mappa = archivio ? MappaZip::leggi(file.fd(), *fine) : std::nullopt;
    if (!archivio || !mappa) {
        record_not_handled(lavoro, origine, MotivoNonTrattato::archivio_danneggiato);
        return {};
    }
    // Nothing of the archive is opened before what libzip reads is known to be what is checked.
    if (!stessa_directory(*archivio, *mappa)) {
        annulla(lavoro, istantanea, origine);
        return {};
    }
    const std::uint64_t voci = archivio->voci();
    // Overlapping entries are one stream read many times over: refused before any is read.
    if (mappa->sovrapposte()) {
        lavoro.voci_archivio = somma_satura(lavoro.voci_archivio, voci);
        annulla(lavoro, istantanea, origine);
        return {};
    }
    if (auto etichetta = detect_office_container(*archivio)) {
        record_not_handled(lavoro, origine, MotivoNonTrattato::tipo_non_supportato,
                           std::move(etichetta));
        return {};
    }
    lavoro.voci_archivio = somma_satura(lavoro.voci_archivio, voci);
    // However its bytes are shared among entries, the archive as a whole expands by the same
    // rule as one entry of its size.
    const TettoArchivio tetto(lavoro, byte_consentiti(lavoro, dimensione_di(file.fd())));

    bool password = false;
    bool aes = false;
    for (std::uint64_t i = 0; i < voci; ++i) {
        if (lavoro.fermato()) return std::unexpected(FallimentoIngresso::interrotto());
        const PosizioneVoce& posizione = mappa->voci()[i];
        const std::string& nome = posizione.testo;
        const Separatori separatori = separatori_di(posizione.sistema);
        const std::string origine_entrata = origine_voce(origine, nome, separatori);
        // Where the entry's data lies, from its own local header; the directory's claim of its
        // compressed size counts only as far as the archive really holds bytes for it.
        const auto compressi = mappa->compressi_reali(i);
        const auto record = archivio->record(i);
        if (!compressi || !record) {
            record_not_handled(lavoro, origine_entrata, MotivoNonTrattato::archivio_danneggiato);
            continue;
        }
        if (voce_cartella(nome, separatori)) continue;
        if (voce_residua(nome, separatori)) {
            ++lavoro.residui;
            continue;
        }
        const unsigned tipo = tipo_unix(*record);
        if (tipo == S_IFLNK) {
            record_not_handled(lavoro, origine_entrata, MotivoNonTrattato::link_simbolico);
            continue;
        }
        if (tipo != 0 && tipo != S_IFREG && tipo != S_IFDIR) {
            record_not_handled(lavoro, origine_entrata, MotivoNonTrattato::voce_speciale);
            continue;
        }
        if (dangerous_entry_name(nome) || dangerous_entry_name(posizione.nome)) {
            record_not_handled(lavoro, origine_entrata, MotivoNonTrattato::voce_pericolosa);
            continue;
        }
        if (record->cifrata) {
            (record->aes ? aes : password) = true;
            continue;
        }
        if (!metodo_leggibile(posizione.metodo)) {
            record_not_handled(lavoro, origine_entrata, MotivoNonTrattato::metodo_non_supportato,
                               nome_metodo(posizione.metodo));
            continue;
        }
        const std::uint64_t consentiti = byte_consentiti(lavoro, *compressi);
        auto voce = archivio->apri_voce(i);
        if (!voce) {
            if (voce.error() == ErroreVoce::password) {
                password = true;
            } else if (voce.error() == ErroreVoce::metodo) {
                record_not_handled(lavoro, origine_entrata,
                                   MotivoNonTrattato::metodo_non_supportato,
                                   nome_metodo(posizione.metodo));
            } else {
                record_not_handled(lavoro, origine_entrata,
                                   MotivoNonTrattato::archivio_danneggiato);
            }
            continue;
        }
        const LettoreVoce lettore = [&voce](std::span<std::uint8_t> destinazione) {
            return voce->leggi(destinazione);
        };
        const auto esito =
            extract_archive_entry(lavoro, lettore, origine_entrata,
                                  nome_base_voce(nome, separatori), consentiti, profondita);
        if (!esito) return std::unexpected(esito.error());
        if (*esito == Estrazione::limite) {
            annulla(lavoro, istantanea, origine);
            return {};
        }
    }
    if (password) record_not_handled(lavoro, origine, MotivoNonTrattato::archivio_con_password);
    if (aes) record_not_handled(lavoro, origine, MotivoNonTrattato::cifratura_non_supportata);
    return {};
}

}  // namespace velocarta::ingresso
