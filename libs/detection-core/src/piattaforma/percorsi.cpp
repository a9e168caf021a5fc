/*
 * Derives the program's folders from the path of the running executable and from the user's
 * environment. variabili_correnti takes a snapshot of the variables, and the user folders are
 * computed from that snapshot alone, so a caller can pass other values. Paths are only put
 * together here: no folder is created, and only trova_libreria checks that something exists.
 */
#include "piattaforma/percorsi.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace velocarta::piattaforma {

namespace {

// The value is copied at once, because the pointer from getenv may not survive a later change to
// the environment.
std::optional<std::string> variabile(const char* nome) {
    const char* valore = std::getenv(nome);
    if (valore == nullptr || *valore == '\0') return std::nullopt;
    return std::string(valore);
}

// The home folder recorded for the user, for a process started without HOME.
std::optional<std::string> home_dell_utente() {
    long dimensione = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system states no size; 16384 bytes are used then.
    if (dimensione <= 0) dimensione = 16 * 1024;
    std::vector<char> buffer(static_cast<std::size_t>(dimensione));
    passwd voce{};
    passwd* trovata = nullptr;
    // getpwuid_r also returns 0 when the user has no entry and reports that by a null `trovata`,
    // so both tests are needed.
    if (::getpwuid_r(::getuid(), &voce, buffer.data(), buffer.size(), &trovata) != 0 ||
        trovata == nullptr || trovata->pw_dir == nullptr || *trovata->pw_dir == '\0') {
        return std::nullopt;
    }
    // The folder name lies inside `buffer`, so it has to be copied before the function returns.
    return std::string(trovata->pw_dir);
}

// Unset, empty and relative values all become none, which lets the callers fall through to their
// next choice with a single test.
std::optional<std::filesystem::path> assoluto(const std::optional<std::string>& valore) {
    if (!valore || valore->empty()) return std::nullopt;
    std::filesystem::path percorso(*valore);
    if (!percorso.is_absolute()) return std::nullopt;
    return percorso;
}

// The XDG folder when its variable names one, else `sotto_home` in the home folder.
std::optional<std::filesystem::path> cartella_xdg(const std::optional<std::string>& variabile,
                                                  const std::optional<std::string>& home,
                                                  const char* sotto_home) {
    // The variable's folder is used as it stands, while the home folder gets `sotto_home`
    // appended: /dati stays /dati, but /home/u becomes /home/u/.cache.
    if (auto base = assoluto(variabile)) return *base;
    if (auto casa = assoluto(home)) return *casa / sotto_home;
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> cartella_eseguibile() {
    std::error_code errore;
    const auto eseguibile = std::filesystem::read_symlink("/proc/self/exe", errore);
    if (errore || !eseguibile.has_parent_path()) return std::nullopt;
    return eseguibile.parent_path();
}

std::array<std::filesystem::path, 3> cartelle_librerie(
    const std::filesystem::path& cartella_eseguibile) {
    // The order is a priority, since trova_libreria returns the first hit. The ".." parts stay in
    // the paths and are resolved by the file system on use.
    return {cartella_eseguibile / ".." / "lib" / "velocarta", cartella_eseguibile,
            cartella_eseguibile / ".." / "share" / "velocarta"};
}

std::optional<std::filesystem::path> trova_libreria(
    const std::filesystem::path& cartella_eseguibile, std::string_view nome_file) {
    for (const auto& cartella : cartelle_librerie(cartella_eseguibile)) {
        auto candidato = cartella / nome_file;
        std::error_code errore;
        // With the error code a missing or unreadable folder counts as not found instead of
        // throwing, and the search goes on.
        if (std::filesystem::is_regular_file(candidato, errore)) return candidato;
    }
    return std::nullopt;
}

std::filesystem::path cartella_risorse(const std::filesystem::path& cartella_eseguibile) {
    return cartella_eseguibile / ".." / "share" / "velocarta";
}

VariabiliAmbiente variabili_correnti() {
    auto home = variabile("HOME");
    // A relative HOME is replaced like a missing one. If the password database has no folder
    // either, `home` ends up as none.
    if (!assoluto(home)) home = home_dell_utente();
    return {variabile("XDG_CACHE_HOME"), variabile("XDG_CONFIG_HOME"), variabile("TMPDIR"),
            std::move(home)};
}

std::optional<std::filesystem::path> cartella_istanze(const VariabiliAmbiente& variabili) {
    auto cache = cartella_xdg(variabili.xdg_cache_home, variabili.home, ".cache");
    if (!cache) return std::nullopt;
    return *cache / "velocarta" / "istanze";
}

std::optional<std::filesystem::path> cartella_configurazione(const VariabiliAmbiente& variabili) {
    auto configurazione = cartella_xdg(variabili.xdg_config_home, variabili.home, ".config");
    if (!configurazione) return std::nullopt;
    return *configurazione / "velocarta";
}

std::optional<CartelleWeb> cartelle_web(const VariabiliAmbiente& variabili) {
    auto configurazione = cartella_configurazione(variabili);
    auto cache = cartella_xdg(variabili.xdg_cache_home, variabili.home, ".cache");
    // Both folders or nothing: a caller never receives a pair with one side empty.
    if (!configurazione || !cache) return std::nullopt;
    return CartelleWeb{*configurazione / "web", *cache / "velocarta" / "web"};
}

std::filesystem::path cartella_temporanea(const VariabiliAmbiente& variabili) {
    // The empty test matters for a caller's own VariabiliAmbiente, since variabile already turns
    // empty values into none. A relative TMPDIR is accepted here, unlike the XDG folders.
    if (variabili.tmpdir && !variabili.tmpdir->empty()) return *variabili.tmpdir;
    return "/tmp";
}

}  // namespace velocarta::piattaforma
