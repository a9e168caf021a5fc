#pragma once
// RAII over the runtime's objects and the few operations the name model needs: an environment
// (with the process-wide worker pool when more than one thread is asked for), a session made from
// bytes with its inputs checked by position, and one run that returns the first output.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modello_nomi/ort_api.hpp"

namespace velocarta::modello_nomi {

struct RilascioOrt {
    const ApiOrt* api = nullptr;
    void operator()(OrtEnv* p) const { api->ReleaseEnv(p); }
    void operator()(OrtStatus* p) const { api->ReleaseStatus(p); }
    void operator()(OrtMemoryInfo* p) const { api->ReleaseMemoryInfo(p); }
    void operator()(OrtSession* p) const { api->ReleaseSession(p); }
    void operator()(OrtValue* p) const { api->ReleaseValue(p); }
    void operator()(OrtTypeInfo* p) const { api->ReleaseTypeInfo(p); }
    void operator()(OrtTensorTypeAndShapeInfo* p) const { api->ReleaseTensorTypeAndShapeInfo(p); }
    void operator()(OrtSessionOptions* p) const { api->ReleaseSessionOptions(p); }
    void operator()(OrtThreadingOptions* p) const { api->ReleaseThreadingOptions(p); }
};

template <typename T>
using PuntatoreOrt = std::unique_ptr<T, RilascioOrt>;

// The runtime keeps one environment per process; sessions must not outlive it.
struct AmbienteOrt {
    const ApiOrt* api = nullptr;
    PuntatoreOrt<OrtEnv> ambiente;
    unsigned numero_thread = 1;
};

// Creates the environment; with more than one thread a pool of that size becomes the executor
// of every session made in it.
std::expected<std::shared_ptr<const AmbienteOrt>, std::string> crea_ambiente(
    const ApiOrt& api, unsigned numero_thread);

// A dimension of -1 stands for a size that only the run fixes (the symbolic T and N).
inline constexpr std::int64_t DIMENSIONE_LIBERA = -1;

struct DichiarazioneIngresso {
    TipoElementoOrt tipo;
    std::vector<std::int64_t> forma;
};

struct GrafoOrt {
    std::shared_ptr<const AmbienteOrt> ambiente;
    PuntatoreOrt<OrtSession> sessione;
    PuntatoreOrt<OrtMemoryInfo> memoria;
    std::vector<std::string> nomi_ingressi;
    std::optional<std::string> nome_prima_uscita;  // absent for a graph without outputs
};

// Decodes the bytes and checks the graph's inputs against the declarations, in order; the text of
// a failure says what was refused.
struct ErroreGrafo {
    enum class Tipo : std::uint8_t { non_valido, ingresso_rifiutato } tipo;
    std::string dettaglio;
};
std::expected<GrafoOrt, ErroreGrafo> crea_grafo(std::shared_ptr<const AmbienteOrt> ambiente,
                                                std::string_view byte,
                                                std::span<const DichiarazioneIngresso> ingressi);

// One input tensor over the caller's buffer, which must outlive the run.
struct IngressoTensore {
    TipoElementoOrt tipo;
    void* dati;
    std::size_t byte;
    std::span<const std::int64_t> forma;
};

struct UscitaTensore {
    PuntatoreOrt<OrtValue> valore;
    int tipo_elemento = 0;  // the runtime's element type number
    std::vector<std::int64_t> forma;
    std::size_t numero_elementi = 0;
    const void* dati = nullptr;
};

// Runs the graph and returns its first output; absent when the graph has no output.
std::expected<std::optional<UscitaTensore>, std::string> esegui(
    GrafoOrt& grafo, std::span<const IngressoTensore> ingressi);

// "[1, 7, 512]"
std::string testo_forma(std::span<const std::int64_t> forma);

}  // namespace velocarta::modello_nomi
