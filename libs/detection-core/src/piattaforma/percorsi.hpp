#pragma once
// Every folder the program reads from or writes to on Linux, in one place: the libraries and
// resources it ships beside its executable, and the user's instance, configuration and
// temporary folders. Nothing else names these paths.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velocarta::piattaforma {

// The running executable's folder, read from /proc/self/exe; none when the link cannot be read.
std::optional<std::filesystem::path> cartella_eseguibile();

// Where the program's own shared libraries are looked for, in this order: "../lib/velocarta"
// (an installed layout), the executable's folder, "../share/velocarta".
std::array<std::filesystem::path, 3> cartelle_librerie(
    const std::filesystem::path& cartella_eseguibile);

// The first of cartelle_librerie that holds `nome_file` as a regular file (links followed).
std::optional<std::filesystem::path> trova_libreria(
    const std::filesystem::path& cartella_eseguibile, std::string_view nome_file);

// The resource folder (models, bundled programs): "<executable folder>/../share/velocarta".
std::filesystem::path cartella_risorse(const std::filesystem::path& cartella_eseguibile);

// The environment the user folders depend on. An unset variable and an empty one are both none.
struct VariabiliAmbiente {
    std::optional<std::string> xdg_cache_home;
    std::optional<std::string> xdg_config_home;
    std::optional<std::string> tmpdir;
    std::optional<std::string> home;  // HOME, else the user's entry in the password database
};

// The process's own environment.
VariabiliAmbiente variabili_correnti();

// "$XDG_CACHE_HOME/velocarta/istanze", else "~/.cache/velocarta/istanze"; none without a home.
// As for every XDG variable, a relative value is ignored: it would depend on the working folder.
std::optional<std::filesystem::path> cartella_istanze(
    const VariabiliAmbiente& variabili = variabili_correnti());

// "$XDG_CONFIG_HOME/velocarta", else "~/.config/velocarta"; none without a home.
std::optional<std::filesystem::path> cartella_configurazione(
    const VariabiliAmbiente& variabili = variabili_correnti());

// The web view's own folders: what the page stores (its local storage) under the configuration
// folder, "<configuration>/web", and the view's caches under "<cache>/velocarta/web"; none
// without a home.
struct CartelleWeb {
    std::filesystem::path dati;
    std::filesystem::path cache;
};
std::optional<CartelleWeb> cartelle_web(const VariabiliAmbiente& variabili = variabili_correnti());

// TMPDIR, else "/tmp".
std::filesystem::path cartella_temporanea(
    const VariabiliAmbiente& variabili = variabili_correnti());

}  // namespace velocarta::piattaforma
