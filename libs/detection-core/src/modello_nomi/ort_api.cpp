#include "modello_nomi/ort_api.hpp"

#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "piattaforma/percorsi.hpp"

namespace velocarta::modello_nomi {
namespace {

constexpr const char* NOME_LIBRERIA = "libonnxruntime.so.1";

// Set while the program starts, single-threaded: setenv is unsafe once other threads may read
// the environment, and the runtime may be loaded on any thread. A value the user set is
// replaced: nothing of the machine is written for someone else, whatever the environment says.
struct TelemetriaSpenta {
    TelemetriaSpenta() { ::setenv(VARIABILE_TELEMETRIA, "1", 1); }
};
const TelemetriaSpenta telemetria_spenta;

// What OrtGetApiBase returns: GetApi(version) gives the table, or null for a version the
// runtime does not know.
struct BaseApiOrt {
    const void* (*GetApi)(std::uint32_t versione);
    const char* (*GetVersionString)();
};

using VoceGenerica = void (*)();

template <typename Funzione>
void voce(const VoceGenerica* tabella, std::size_t posizione, Funzione& campo) {
    campo = reinterpret_cast<Funzione>(tabella[posizione]);
}

ApiOrt leggi_tabella(const VoceGenerica* t) {
    ApiOrt api{};
    voce(t, 2, api.GetErrorMessage);
    voce(t, 3, api.CreateEnv);
    voce(t, 6, api.DisableTelemetryEvents);
    voce(t, 8, api.CreateSessionFromArray);
    voce(t, 9, api.Run);
    voce(t, 10, api.CreateSessionOptions);
    voce(t, 23, api.SetSessionGraphOptimizationLevel);
    voce(t, 24, api.SetIntraOpNumThreads);
    voce(t, 30, api.SessionGetInputCount);
    voce(t, 31, api.SessionGetOutputCount);
    voce(t, 33, api.SessionGetInputTypeInfo);
    voce(t, 36, api.SessionGetInputName);
    voce(t, 37, api.SessionGetOutputName);
    voce(t, 49, api.CreateTensorWithDataAsOrtValue);
    voce(t, 51, api.GetTensorMutableData);
    voce(t, 55, api.CastTypeInfoToTensorInfo);
    voce(t, 60, api.GetTensorElementType);
    voce(t, 61, api.GetDimensionsCount);
    voce(t, 62, api.GetDimensions);
    voce(t, 64, api.GetTensorShapeElementCount);
    voce(t, 65, api.GetTensorTypeAndShape);
    voce(t, 69, api.CreateCpuMemoryInfo);
    voce(t, 76, api.AllocatorFree);
    voce(t, 78, api.GetAllocatorWithDefaultOptions);
    voce(t, 92, api.ReleaseEnv);
    voce(t, 93, api.ReleaseStatus);
    voce(t, 94, api.ReleaseMemoryInfo);
    voce(t, 95, api.ReleaseSession);
    voce(t, 96, api.ReleaseValue);
    voce(t, 98, api.ReleaseTypeInfo);
    voce(t, 99, api.ReleaseTensorTypeAndShapeInfo);
    voce(t, 100, api.ReleaseSessionOptions);
    voce(t, 119, api.CreateEnvWithGlobalThreadPools);
    voce(t, 120, api.DisablePerSessionThreads);
    voce(t, 121, api.CreateThreadingOptions);
    voce(t, 122, api.ReleaseThreadingOptions);
    voce(t, 147, api.SetGlobalIntraOpNumThreads);
    voce(t, 148, api.SetGlobalInterOpNumThreads);
    return api;
}

std::expected<ApiOrt, std::string> apri_runtime() {
    const auto cartella = piattaforma::cartella_eseguibile();
    const auto percorso =
        cartella ? piattaforma::trova_libreria(*cartella, NOME_LIBRERIA) : std::nullopt;
    if (!percorso) {
        return std::unexpected(fmt::format("{} non trovata accanto al programma", NOME_LIBRERIA));
    }
    // Never closed: sessions and the runtime's threads live until the process ends.
    void* libreria = dlopen(percorso->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (libreria == nullptr) {
        const char* dettaglio = dlerror();
        return std::unexpected(
            fmt::format("{} non caricabile: {}", percorso->string(),
                        dettaglio != nullptr ? dettaglio : "errore sconosciuto"));
    }
    void* simbolo = dlsym(libreria, "OrtGetApiBase");
    if (simbolo == nullptr) {
        return std::unexpected(fmt::format("{} senza OrtGetApiBase", percorso->string()));
    }
    const auto base = reinterpret_cast<const BaseApiOrt* (*)()>(simbolo)();
    const void* tabella = base != nullptr ? base->GetApi(ORT_VERSIONE_API) : nullptr;
    if (tabella == nullptr) {
        return std::unexpected(fmt::format("{} non offre la versione {} dell'API",
                                           percorso->string(), ORT_VERSIONE_API));
    }
    return leggi_tabella(static_cast<const VoceGenerica*>(tabella));
}

}  // namespace

std::expected<const ApiOrt*, std::string> api_ort() {
    // A failed attempt is not remembered: the caller decides whether to try again.
    static std::mutex guardia;
    static std::optional<ApiOrt> api;
    const std::lock_guard blocco(guardia);
    if (!api) {
        auto aperta = apri_runtime();
        if (!aperta) return std::unexpected(aperta.error());
        api = *aperta;
    }
    return &*api;
}

}  // namespace velocarta::modello_nomi
