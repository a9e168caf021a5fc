#include "ingresso/cammino_cartella.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "ingresso/autoestraente.hpp"
#include "ingresso/cammino_archivio.hpp"
#include "ingresso/chiave_contenuto.hpp"
#include "ingresso/decodifica_foto.hpp"
#include "ingresso/file_lavoro.hpp"
#include "ingresso/foto.hpp"
#include "ingresso/tipo_file.hpp"
#include "sistema/descrittore.hpp"
#include "sistema/identita_file.hpp"
#include "testo/unicode.hpp"

namespace velocarta::ingresso {
namespace {

namespace fs = std::filesystem;
using sistema::identita_di;

// PDFs are hashed through one buffer of this size, never held whole.
constexpr std::size_t BYTE_BLOCCO_HASH = 262'144;

constexpr std::string_view FILE_SPECIALE = "file speciale";

std::string testo_errore(int numero) {
    return std::system_category().message(numero);
}

FallimentoIngresso fallimento_lettura(std::string testo) {
    return FallimentoIngresso::errore(std::move(testo));
}

// The folder a photo or archive came from: the path's parent, none when it has no parent.
std::optional<fs::path> cartella_di(const fs::path& percorso) {
    auto cartella = percorso.parent_path();
    if (cartella.empty()) return std::nullopt;
    return cartella;
}

struct Voce {
    std::string nome;  // as text, ill-formed bytes replaced: the order and the origin use it
    std::string byte;  // as the folder holds it: the path uses it
};

struct ChiudiCartella {
    void operator()(DIR* cartella) const { ::closedir(cartella); }
};
using CartellaAperta = std::unique_ptr<DIR, ChiudiCartella>;

// The folder's entries sorted by their names as text, byte by byte (a prefix first, equal names
// in listing order). A failing read ends the listing with the entries read so far.
std::vector<Voce> elenca(DIR* cartella) {
    std::vector<Voce> voci;
    while (const dirent* voce = ::readdir(cartella)) {
        const std::string_view nome(voce->d_name);
        if (nome == "." || nome == "..") continue;
        voci.push_back(Voce{testo::utf8_ben_formato(nome), std::string(nome)});
    }
    std::stable_sort(voci.begin(), voci.end(),
                     [](const Voce& a, const Voce& b) { return a.nome < b.nome; });
    return voci;
}

// Where an item of the walk lies: `nome` inside the open folder `cartella` (AT_FDCWD and the
// whole path for a given path), and the path the documents and the items' display keep.
struct Posto {
    int cartella = AT_FDCWD;
    const char* nome = nullptr;
    const fs::path& percorso;
};

EsitoCammino cammina(LavoroIngresso& lavoro, const Posto& posto, std::string_view origine,
                     std::string_view nome, std::uint32_t profondita);
EsitoCammino classifica(LavoroIngresso& lavoro, const Posto& posto, std::string_view origine,
                        std::string_view nome);

// The folder is opened from its own folder's descriptor, never through a link, and must be the
// one just examined; its entries are then reached through this descriptor alone, so a folder
// above that is swapped for a link meanwhile changes nothing below.
EsitoCammino cammina_cartella(LavoroIngresso& lavoro, const Posto& posto,
                              const struct stat& esaminata, std::string_view origine,
                              std::uint32_t profondita) {
    if (profondita >= lavoro.limiti.profondita_cartella) {
        record_not_handled(lavoro, origine, MotivoNonTrattato::cartella_troppo_grande);
        return {};
    }
    const int fd =
        ::openat(posto.cartella, posto.nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        record_not_handled(lavoro, origine,
                           errno == ELOOP ? MotivoNonTrattato::link_simbolico
                                          : MotivoNonTrattato::cartella_illeggibile);
        return {};
    }
    CartellaAperta cartella(::fdopendir(fd));
    struct stat aperta {};
    if (!cartella) ::close(fd);
    if (!cartella || ::fstat(fd, &aperta) != 0 || identita_di(aperta) != identita_di(esaminata)) {
        record_not_handled(lavoro, origine, MotivoNonTrattato::cartella_illeggibile);
        return {};
    }
    const auto voci = elenca(cartella.get());
    if (lavoro.dopo_elenco) lavoro.dopo_elenco(posto.percorso);
    std::string origine_voce;
    for (const Voce& voce : voci) {
        origine_voce.assign(origine);
        origine_voce += '/';
        origine_voce += voce.nome;
        const fs::path percorso = posto.percorso / voce.byte;
        const Posto dentro{fd, voce.byte.c_str(), percorso};
        auto esito = cammina(lavoro, dentro, origine_voce, voce.nome, profondita + 1);
        if (!esito) return esito;
    }
    return {};
}

// The whole photo: the first bytes already read, then the rest, never more than the photo limit
// further (a larger photo is refused by its conversion).
std::expected<std::vector<std::uint8_t>, std::string> leggi_foto(
    int fd, std::span<const std::uint8_t> inizio, std::uint64_t dimensione, std::uint64_t massimo) {
    std::vector<std::uint8_t> byte(inizio.begin(), inizio.end());
    if (inizio.size() < BYTE_RICONOSCIMENTO) return byte;  // the file ended within them
    byte.reserve(inizio.size() + std::min(dimensione, massimo));
    std::uint64_t ulteriori = 0;
    while (ulteriori < massimo) {
        const std::size_t parte = static_cast<std::size_t>(
            std::min<std::uint64_t>(BYTE_BLOCCO_HASH, massimo - ulteriori));
        const std::size_t prima = byte.size();
        byte.resize(prima + parte);
        const auto letti = leggi_fino_a(fd, std::span(byte.data() + prima, parte));
        if (!letti) return std::unexpected(letti.error());
        byte.resize(prima + *letti);
        ulteriori += *letti;
        if (*letti < parte) break;
    }
    return byte;
}

// The content key of the whole file: the first bytes already read, then the rest in chunks.
std::expected<std::string, std::string> chiave_file(int fd, std::span<const std::uint8_t> inizio) {
    Sha256 digest;
    digest.aggiungi(inizio);
    if (inizio.size() == BYTE_RICONOSCIMENTO) {
        std::vector<std::uint8_t> blocco(BYTE_BLOCCO_HASH);
        for (;;) {
            const auto letti = leggi_fino_a(fd, blocco);
            if (!letti) return std::unexpected(letti.error());
            digest.aggiungi(std::span(blocco.data(), *letti));
            if (*letti < blocco.size()) break;
        }
    }
    return content_key_text(digest.concludi());
}

// Clears the job's archive folder when the walk of an archive given as a file ends.
class CartellaArchivio {
  public:
    CartellaArchivio(LavoroIngresso& lavoro, std::optional<fs::path> cartella) : lavoro_(lavoro) {
        lavoro_.cartella_archivio = std::move(cartella);
    }
    ~CartellaArchivio() { lavoro_.cartella_archivio.reset(); }
    CartellaArchivio(const CartellaArchivio&) = delete;
    CartellaArchivio& operator=(const CartellaArchivio&) = delete;

  private:
    LavoroIngresso& lavoro_;
};

EsitoCammino cammina(LavoroIngresso& lavoro, const Posto& posto, std::string_view origine,
                     std::string_view nome, std::uint32_t profondita) {
    if (lavoro.fermato()) return std::unexpected(FallimentoIngresso::interrotto());
    // Every item counts, junk too; past the limit only the first one is recorded.
    ++lavoro.voci_cartella;
    if (lavoro.voci_cartella > lavoro.limiti.voci_cartella) {
        if (lavoro.voci_cartella == lavoro.limiti.voci_cartella + 1) {
            record_not_handled(lavoro, origine, MotivoNonTrattato::cartella_troppo_grande);
        }
        return {};
    }
    if (junk_file_name(nome)) {
        ++lavoro.residui;
        return {};
    }
    struct stat info {};
    if (::fstatat(posto.cartella, posto.nome, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        record_not_handled(lavoro, origine, MotivoNonTrattato::cartella_illeggibile);
        return {};
    }
    if (S_ISDIR(info.st_mode)) return cammina_cartella(lavoro, posto, info, origine, profondita);
    if (S_ISREG(info.st_mode)) return classifica(lavoro, posto, origine, nome);
    if (S_ISLNK(info.st_mode)) {
        record_not_handled(lavoro, origine, MotivoNonTrattato::link_simbolico);
        return {};
    }
    record_not_handled(lavoro, origine, MotivoNonTrattato::tipo_non_supportato,
                       std::string(FILE_SPECIALE));
    return {};
}

EsitoCammino classifica(LavoroIngresso& lavoro, const Posto& posto, std::string_view origine,
                        std::string_view nome) {
    const fs::path& percorso = posto.percorso;
    // Not following a link and not waiting for a writer: whatever took the file's place since
    // it was examined is only looked at, through the descriptor, never read.
    sistema::Descrittore file(
        ::openat(posto.cartella, posto.nome, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.aperto()) {
        record_not_handled(lavoro, origine,
                           errno == ELOOP ? MotivoNonTrattato::link_simbolico
                                          : MotivoNonTrattato::cartella_illeggibile);
        return {};
    }
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0 || S_ISDIR(info.st_mode)) {
        record_not_handled(lavoro, origine, MotivoNonTrattato::cartella_illeggibile);
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        record_not_handled(lavoro, origine, MotivoNonTrattato::tipo_non_supportato,
                           std::string(FILE_SPECIALE));
        return {};
    }

    std::array<std::uint8_t, BYTE_RICONOSCIMENTO> inizio{};
    const auto letti = leggi_fino_a(file.fd(), inizio);
    if (!letti) return std::unexpected(fallimento_lettura(letti.error()));
    const std::span<const std::uint8_t> primi(inizio.data(), *letti);
    TipoFile tipo = sniff_file_kind(primi);

    switch (tipo.genere) {
        case GenereFile::jpeg:
        case GenereFile::png: {
            const LimitiFoto limiti;
            const auto dimensione = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
            if (dimensione > limiti.byte) {
                record_not_handled(lavoro, origine, MotivoNonTrattato::foto_troppo_grande);
                return {};
            }
            auto byte = leggi_foto(file.fd(), primi, dimensione, limiti.byte);
            if (!byte) return std::unexpected(fallimento_lettura(byte.error()));
            file.chiudi();
            const auto esito =
                photo_intake(lavoro, std::move(*byte), origine, nome, cartella_di(percorso));
            if (!esito) return std::unexpected(esito.error());
            return {};
        }
        case GenereFile::pdf: {
            const auto chiave = chiave_file(file.fd(), primi);
            if (!chiave) return std::unexpected(fallimento_lettura(chiave.error()));
            if (auto prima = check_duplicate(lavoro, *chiave, origine)) {
                record_not_handled(lavoro, origine, MotivoNonTrattato::doppione, std::move(prima));
                return {};
            }
            add_document(lavoro, DocumentoIngresso{.percorso = percorso,
                                                   .origine = std::string(origine),
                                                   .nome = std::string(nome),
                                                   .chiave_doppione = *chiave,
                                                   .cartella_origine = std::nullopt,
                                                   .usa_cartella_origine = false,
                                                   .da_foto = false,
                                                   .identita = identita_di(info)});
            return {};
        }
        case GenereFile::zip: {
            if (::lseek(file.fd(), 0, SEEK_SET) != 0) {
                return std::unexpected(fallimento_lettura(testo_errore(errno)));
            }
            const CartellaArchivio cartella(lavoro, cartella_di(percorso));
            return walk_intake_archive(lavoro, std::move(file), origine, 1);
        }
        case GenereFile::non_supportato:
            record_not_handled(lavoro, origine, MotivoNonTrattato::tipo_non_supportato,
                               std::move(tipo.etichetta));
            return {};
        case GenereFile::non_riconosciuto:
            break;
    }
    record_not_handled(lavoro, origine,
                       archivio_autoestraente(file.fd(), primi)
                           ? MotivoNonTrattato::archivio_autoestraente
                           : MotivoNonTrattato::tipo_non_riconosciuto);
    return {};
}

}  // namespace

EsitoCammino walk_intake_folder(LavoroIngresso& lavoro, const fs::path& percorso,
                                std::string_view origine, std::string_view nome,
                                std::uint32_t profondita) {
    return cammina(lavoro, Posto{AT_FDCWD, percorso.c_str(), percorso}, origine, nome, profondita);
}

EsitoCammino classify_intake_file(LavoroIngresso& lavoro, const fs::path& percorso,
                                  std::string_view origine, std::string_view nome) {
    return classifica(lavoro, Posto{AT_FDCWD, percorso.c_str(), percorso}, origine, nome);
}

}  // namespace velocarta::ingresso
