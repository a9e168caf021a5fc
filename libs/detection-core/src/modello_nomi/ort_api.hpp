#pragma once
// Our own declarations of the ONNX Runtime C API: no header ships with the pinned library. The
// runtime hands out one table of function pointers (OrtApi) whose order is fixed and only ever
// grows, so each entry used here is read at its documented position. A wrong position calls the
// wrong function; the tests run a model through every entry below, so such a slip fails loudly.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>

namespace velocarta::modello_nomi {

// Opaque runtime objects: only pointers to them ever cross the boundary.
struct OrtEnv;
struct OrtStatus;
struct OrtMemoryInfo;
struct OrtSession;
struct OrtSessionOptions;
struct OrtValue;
struct OrtRunOptions;
struct OrtTypeInfo;
struct OrtTensorTypeAndShapeInfo;
struct OrtThreadingOptions;
struct OrtAllocator;

// The values of the runtime's enums that we pass or compare.
enum class TipoElementoOrt : int { float32 = 1, int64 = 7 };
inline constexpr int ORT_LIVELLO_LOG_FATALE = 4;     // OrtLoggingLevel FATAL
inline constexpr int ORT_OTTIMIZZAZIONE_TUTTA = 99;  // GraphOptimizationLevel ENABLE_ALL
inline constexpr int ORT_ALLOCATORE_ARENA = 1;       // OrtAllocatorType ArenaAllocator
inline constexpr int ORT_MEMORIA_PREDEFINITA = 0;    // OrtMemType Default

// API version passed to GetApi: 31 is the version of the pinned runtime 1.31.1.
inline constexpr std::uint32_t ORT_VERSIONE_API = 31;

struct ApiOrt {
    using Stato = OrtStatus*;
    // 2
    const char* (*GetErrorMessage)(const OrtStatus* stato);
    // 3
    Stato (*CreateEnv)(int livello_log, const char* nome_log, OrtEnv** uscita);
    // 6
    Stato (*DisableTelemetryEvents)(const OrtEnv* ambiente);
    // 8
    Stato (*CreateSessionFromArray)(const OrtEnv* ambiente, const void* dati, std::size_t lunghezza,
                                    const OrtSessionOptions* opzioni, OrtSession** uscita);
    // 9
    Stato (*Run)(OrtSession* sessione, const OrtRunOptions* opzioni,
                 const char* const* nomi_ingressi, const OrtValue* const* ingressi,
                 std::size_t numero_ingressi, const char* const* nomi_uscite,
                 std::size_t numero_uscite, OrtValue** uscite);
    // 10
    Stato (*CreateSessionOptions)(OrtSessionOptions** uscita);
    // 23
    Stato (*SetSessionGraphOptimizationLevel)(OrtSessionOptions* opzioni, int livello);
    // 24
    Stato (*SetIntraOpNumThreads)(OrtSessionOptions* opzioni, int numero);
    // 30
    Stato (*SessionGetInputCount)(const OrtSession* sessione, std::size_t* uscita);
    // 31
    Stato (*SessionGetOutputCount)(const OrtSession* sessione, std::size_t* uscita);
    // 33
    Stato (*SessionGetInputTypeInfo)(const OrtSession* sessione, std::size_t indice,
                                     OrtTypeInfo** uscita);
    // 36
    Stato (*SessionGetInputName)(const OrtSession* sessione, std::size_t indice,
                                 OrtAllocator* allocatore, char** uscita);
    // 37
    Stato (*SessionGetOutputName)(const OrtSession* sessione, std::size_t indice,
                                  OrtAllocator* allocatore, char** uscita);
    // 49
    Stato (*CreateTensorWithDataAsOrtValue)(const OrtMemoryInfo* memoria, void* dati,
                                            std::size_t byte, const std::int64_t* forma,
                                            std::size_t dimensioni, int tipo, OrtValue** uscita);
    // 51
    Stato (*GetTensorMutableData)(OrtValue* valore, void** uscita);
    // 55: the result belongs to the type info and is not released on its own
    Stato (*CastTypeInfoToTensorInfo)(const OrtTypeInfo* tipo,
                                      const OrtTensorTypeAndShapeInfo** uscita);
    // 60
    Stato (*GetTensorElementType)(const OrtTensorTypeAndShapeInfo* info, int* uscita);
    // 61
    Stato (*GetDimensionsCount)(const OrtTensorTypeAndShapeInfo* info, std::size_t* uscita);
    // 62
    Stato (*GetDimensions)(const OrtTensorTypeAndShapeInfo* info, std::int64_t* valori,
                           std::size_t numero);
    // 64
    Stato (*GetTensorShapeElementCount)(const OrtTensorTypeAndShapeInfo* info, std::size_t* uscita);
    // 65
    Stato (*GetTensorTypeAndShape)(const OrtValue* valore, OrtTensorTypeAndShapeInfo** uscita);
    // 69
    Stato (*CreateCpuMemoryInfo)(int tipo_allocatore, int tipo_memoria, OrtMemoryInfo** uscita);
    // 76
    Stato (*AllocatorFree)(OrtAllocator* allocatore, void* puntatore);
    // 78: the default allocator belongs to the runtime and is never released
    Stato (*GetAllocatorWithDefaultOptions)(OrtAllocator** uscita);
    // 92 to 100
    void (*ReleaseEnv)(OrtEnv*);
    void (*ReleaseStatus)(OrtStatus*);
    void (*ReleaseMemoryInfo)(OrtMemoryInfo*);
    void (*ReleaseSession)(OrtSession*);
    void (*ReleaseValue)(OrtValue*);
    void (*ReleaseTypeInfo)(OrtTypeInfo*);
    void (*ReleaseTensorTypeAndShapeInfo)(OrtTensorTypeAndShapeInfo*);
    void (*ReleaseSessionOptions)(OrtSessionOptions*);
    // 119
    Stato (*CreateEnvWithGlobalThreadPools)(int livello_log, const char* nome_log,
                                            const OrtThreadingOptions* thread, OrtEnv** uscita);
    // 120
    Stato (*DisablePerSessionThreads)(OrtSessionOptions* opzioni);
    // 121
    Stato (*CreateThreadingOptions)(OrtThreadingOptions** uscita);
    // 122
    void (*ReleaseThreadingOptions)(OrtThreadingOptions*);
    // 147
    Stato (*SetGlobalIntraOpNumThreads)(OrtThreadingOptions* thread, int numero);
    // 148
    Stato (*SetGlobalInterOpNumThreads)(OrtThreadingOptions* thread, int numero);
};

// The pinned build carries a telemetry client that, with the first environment of the process,
// writes a device identifier and an event store under the user's cache folder and a session
// file in the temporary folder, and would send events to its maker. The variable that turns it
// off is read when an environment is created; this library sets it when the program starts,
// before any thread runs, so every program that can load the runtime has it. Each environment
// also has its events turned off (DisableTelemetryEvents).
inline constexpr const char* VARIABILE_TELEMETRIA = "ORT_DISABLE_TELEMETRY";

// The table of the runtime, opened on first use: libonnxruntime.so.1 is looked for in
// ../lib/velocarta, beside the executable and in ../share/velocarta, in that order. The library
// stays loaded for the life of the process once found. The error is the reason in Italian.
std::expected<const ApiOrt*, std::string> api_ort();

}  // namespace velocarta::modello_nomi
