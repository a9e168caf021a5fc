/*
 * Builds and checks output names and inspects folders. Creating a sub-folder lets mkdir itself
 * decide whether a name is free, which leaves no gap between a check and the creation. The listing
 * and the presence test only observe, so their answers can be outdated by the time a caller acts
 * on them.
 */
#include "blocco/cartella_uscita.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "testo/classi_ascii.hpp"
#include "testo/unicode.hpp"

namespace velocarta::blocco {
// With "atto" and "pdf", 1 gives "atto.pdf" and 3 gives "atto (3).pdf"; 0 gives the plain name
// too.
std::string nome_numerato(std::string_view stem, std::uint32_t n, std::string_view estensione) {
    if (n <= 1) return fmt::format("{}.{}", stem, estensione);
    return fmt::format("{} ({}).{}", stem, n, estensione);
}

bool ora_locale_valida(std::string_view ora) {
    if (ora.size() != 15) return false;
    for (std::size_t i = 0; i < ora.size(); ++i) {
        // A zero byte here means that a digit is expected at this position; "1234-56-78 9012"
        // passes.
        const char atteso = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : '\0';
        if (atteso != '\0' ? ora[i] != atteso : !testo::cifra(ora[i])) return false;
    }
    return true;
}

std::expected<std::filesystem::path, std::error_code> crea_sottocartella(
    const std::filesystem::path& cartella, std::string_view nome) {
    for (std::uint32_t n = 1; n <= NOMI_TENTATI; ++n) {
        const auto percorso =
            cartella / (n == 1 ? std::string(nome) : fmt::format("{} ({})", nome, n));
        // mkdir never reuses an existing entry, folder or link alike.
        if (::mkdir(percorso.c_str(), 0777) == 0) return percorso;
        // Only a taken name leads to the next number. A missing parent, for instance, returns at
        // once instead of failing 999 times.
        if (errno != EEXIST)
            return std::unexpected(std::error_code(errno, std::generic_category()));
    }
    return std::unexpected(std::make_error_code(std::errc::file_exists));
}

std::set<std::string> nomi_minuscoli(const std::filesystem::path& cartella) {
    std::set<std::string> nomi;
    std::error_code errore;
    std::filesystem::directory_iterator voce(cartella, errore);
    if (errore) return nomi;
    // A failed step ends the iterator: the names read so far are kept.
    for (const std::filesystem::directory_iterator fine; voce != fine; voce.increment(errore)) {
        // "Atto.PDF" is stored as "atto.pdf", so a name must be lower-cased the same way before it
        // is looked up in the set.
        nomi.insert(testo::minuscolo(testo::utf8_ben_formato(voce->path().filename().native())));
    }
    return nomi;
}

// Any failure of lstat gives false, not just a missing name.
bool voce_presente(const std::filesystem::path& percorso) {
    struct stat stato {};
    return ::lstat(percorso.c_str(), &stato) == 0;
}

}  // namespace velocarta::blocco
