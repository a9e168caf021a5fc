/*
 * Drives the runtime through its function table, turning failed statuses into error texts and
 * handing the objects it creates to owning pointers. crea_ambiente comes first, its result goes
 * into crea_grafo, and esegui runs the graph that comes back. The thread count stored in the
 * environment decides how crea_grafo sets up the session's threads, so the two must agree. The
 * graph shares ownership of its environment, which keeps the environment alive as long as the
 * session needs it. Input names are stored in declaration order, and esegui pairs them with the
 * given tensors by position.
 */
#include "modello_nomi/sessione_ort.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace velocarta::modello_nomi {
namespace {

// The runtime's own message of a failed call, or nothing when the call succeeded.
std::optional<std::string> fallito(const ApiOrt& api, OrtStatus* stato) {
    // The runtime reports success as a null status, so there is nothing to release on this path.
    if (stato == nullptr) return std::nullopt;
    // Takes ownership of the status. The message belongs to it, so the text is copied into a
    // string before the status is released on return.
    const PuntatoreOrt<OrtStatus> proprio(stato, RilascioOrt{&api});
    const char* testo = api.GetErrorMessage(stato);
    return std::string(testo != nullptr ? testo : "errore senza messaggio");
}

// Turns a name the runtime allocated into a string of our own and gives the buffer back to the
// same allocator. The status is that of the call that produced the name, and it is checked before
// the name is touched.
std::expected<std::string, std::string> nome_allocato(const ApiOrt& api, OrtStatus* stato,
                                                      char* nome, OrtAllocator* allocatore) {
    if (auto errore = fallito(api, stato)) return std::unexpected(*errore);
    // The copy must come before AllocatorFree, which ends the life of the buffer. A null name
    // becomes an empty string and nothing is freed.
    std::string copia(nome != nullptr ? nome : "");
    if (nome != nullptr) {
        if (auto errore = fallito(api, api.AllocatorFree(allocatore, nome)))
            return std::unexpected(*errore);
    }
    return copia;
}

// Compares one input of the graph with its declaration: first that it is a tensor, then its
// element type, then its shape. Nothing returned means the input matches; otherwise the text gives
// the reason, which may also be the message of a failed runtime call.
std::optional<std::string> controlla_ingresso(const ApiOrt& api, const OrtSession* sessione,
                                              std::size_t posizione,
                                              const DichiarazioneIngresso& dichiarato) {
    OrtTypeInfo* grezzo = nullptr;
    if (auto errore = fallito(api, api.SessionGetInputTypeInfo(sessione, posizione, &grezzo)))
        return errore;
    // tensore below is borrowed from this object, so tipo has to live until the last query on it.
    const PuntatoreOrt<OrtTypeInfo> tipo(grezzo, RilascioOrt{&api});
    const OrtTensorTypeAndShapeInfo* tensore = nullptr;
    if (auto errore = fallito(api, api.CastTypeInfoToTensorInfo(tipo.get(), &tensore)))
        return errore;
    // The cast succeeds with a null result when the input is some other kind of value, such as a
    // sequence or a map.
    if (tensore == nullptr) return fmt::format("ingresso {} non tensore", posizione);

    int elemento = 0;
    if (auto errore = fallito(api, api.GetTensorElementType(tensore, &elemento))) return errore;
    if (elemento != static_cast<int>(dichiarato.tipo)) {
        return fmt::format("ingresso {}: tipo di elemento {} invece di {}", posizione, elemento,
                           static_cast<int>(dichiarato.tipo));
    }
    std::size_t numero_dimensioni = 0;
    if (auto errore = fallito(api, api.GetDimensionsCount(tensore, &numero_dimensioni)))
        return errore;
    // The number of dimensions is asked for first because GetDimensions fills a buffer that the
    // caller has already sized.
    std::vector<std::int64_t> forma(numero_dimensioni);
    if (auto errore = fallito(api, api.GetDimensions(tensore, forma.data(), forma.size())))
        return errore;
    // The ranks must agree before sizes are compared, since the loop reads both shapes with one
    // index and stops at the first mismatch. For a declared [1, -1, 512], a graph with [-1, -1,
    // 512] passes, while [1, 128, 512] is refused because its second size is not free.
    bool compatibile = forma.size() == dichiarato.forma.size();
    for (std::size_t i = 0; compatibile && i < forma.size(); ++i) {
        const auto atteso = dichiarato.forma[i];
        // A size the run fixes must be free in the graph; a fixed size may also be left free there.
        compatibile =
            atteso == DIMENSIONE_LIBERA ? forma[i] < 0 : (forma[i] < 0 || forma[i] == atteso);
    }
    if (!compatibile) {
        return fmt::format("ingresso {}: forma {} invece di {}", posizione, testo_forma(forma),
                           testo_forma(dichiarato.forma));
    }
    return std::nullopt;
}

}  // namespace

std::string testo_forma(std::span<const std::int64_t> forma) {
    return fmt::format("[{}]", fmt::join(forma, ", "));
}

std::expected<std::shared_ptr<const AmbienteOrt>, std::string> crea_ambiente(
    const ApiOrt& api, unsigned numero_thread) {
    auto risultato = std::make_shared<AmbienteOrt>();
    risultato->api = &api;
    risultato->numero_thread = numero_thread;
    OrtEnv* ambiente = nullptr;
    // The runtime logs at fatal level only: a model that fails to load or run is not worth a line
    // on the terminal, and the caller records the failure itself.
    if (numero_thread <= 1) {
        // A count of 0 or 1 makes an environment without a shared pool; crea_grafo then limits the
        // session itself to one thread.
        if (auto errore =
                fallito(api, api.CreateEnv(ORT_LIVELLO_LOG_FATALE, "velocarta", &ambiente))) {
            return std::unexpected(*errore);
        }
    } else {
        OrtThreadingOptions* grezze = nullptr;
        if (auto errore = fallito(api, api.CreateThreadingOptions(&grezze)))
            return std::unexpected(*errore);
        // Owned at once so that the early returns below release the options. They are needed only
        // until the environment has been created.
        const PuntatoreOrt<OrtThreadingOptions> opzioni(grezze, RilascioOrt{&api});
        if (auto errore = fallito(api, api.SetGlobalIntraOpNumThreads(
                                           opzioni.get(), static_cast<int>(numero_thread)))) {
            return std::unexpected(*errore);
        }
        // The graphs run their nodes in sequence; a second pool would only hold idle threads.
        if (auto errore = fallito(api, api.SetGlobalInterOpNumThreads(opzioni.get(), 1))) {
            return std::unexpected(*errore);
        }
        if (auto errore =
                fallito(api, api.CreateEnvWithGlobalThreadPools(ORT_LIVELLO_LOG_FATALE, "velocarta",
                                                                opzioni.get(), &ambiente))) {
            return std::unexpected(*errore);
        }
    }
    // Ownership is taken before the telemetry call, so a failure there also releases the
    // environment.
    risultato->ambiente = PuntatoreOrt<OrtEnv>(ambiente, RilascioOrt{&api});
    // Besides the variable set at start: a runtime that will not stop its events is not used.
    if (auto errore = fallito(api, api.DisableTelemetryEvents(ambiente))) {
        return std::unexpected(*errore);
    }
    return risultato;
}

std::expected<GrafoOrt, ErroreGrafo> crea_grafo(std::shared_ptr<const AmbienteOrt> ambiente,
                                                std::string_view byte,
                                                std::span<const DichiarazioneIngresso> ingressi) {
    const ApiOrt& api = *ambiente->api;
    const RilascioOrt rilascio{&api};
    // non_valido covers failures of the runtime while the graph is being built, rifiutato a graph
    // whose inputs do not match the declarations.
    const auto non_valido = [](std::string dettaglio) {
        return std::unexpected(ErroreGrafo{ErroreGrafo::Tipo::non_valido, std::move(dettaglio)});
    };
    const auto rifiutato = [](std::string dettaglio) {
        return std::unexpected(
            ErroreGrafo{ErroreGrafo::Tipo::ingresso_rifiutato, std::move(dettaglio)});
    };

    OrtSessionOptions* opzioni_grezze = nullptr;
    if (auto errore = fallito(api, api.CreateSessionOptions(&opzioni_grezze)))
        return non_valido(*errore);
    const PuntatoreOrt<OrtSessionOptions> opzioni(opzioni_grezze, rilascio);
    if (auto errore = fallito(
            api, api.SetSessionGraphOptimizationLevel(opzioni.get(), ORT_OTTIMIZZAZIONE_TUTTA))) {
        return non_valido(*errore);
    }
    // One thread: the session computes on the calling thread alone. More: the environment's pool.
    auto stato = ambiente->numero_thread <= 1 ? api.SetIntraOpNumThreads(opzioni.get(), 1)
                                              : api.DisablePerSessionThreads(opzioni.get());
    // The test on numero_thread must stay the same as in crea_ambiente: a session without threads
    // of its own works only in an environment created with global pools.
    if (auto errore = fallito(api, stato)) return non_valido(*errore);

    GrafoOrt grafo;
    OrtSession* sessione = nullptr;
    if (auto errore =
            fallito(api, api.CreateSessionFromArray(ambiente->ambiente.get(), byte.data(),
                                                    byte.size(), opzioni.get(), &sessione))) {
        return non_valido(*errore);
    }
    grafo.sessione = PuntatoreOrt<OrtSession>(sessione, rilascio);
    // ambiente is empty after this move, so its last use comes before it. api stays valid because
    // it refers to the function table itself and not to the pointer.
    grafo.ambiente = std::move(ambiente);

    std::size_t numero_ingressi = 0;
    if (auto errore = fallito(api, api.SessionGetInputCount(sessione, &numero_ingressi))) {
        return non_valido(*errore);
    }
    // Checked before the loop, so every index used there exists both in the graph and in the
    // declarations.
    if (numero_ingressi != ingressi.size()) {
        return rifiutato(
            fmt::format("attesi {} ingressi, trovati {}", ingressi.size(), numero_ingressi));
    }
    OrtAllocator* allocatore = nullptr;
    if (auto errore = fallito(api, api.GetAllocatorWithDefaultOptions(&allocatore))) {
        return non_valido(*errore);
    }
    for (std::size_t i = 0; i < ingressi.size(); ++i) {
        // Any error text from this check counts as a refused input, even when it comes from a
        // runtime call that failed during the check.
        if (auto motivo = controlla_ingresso(api, sessione, i, ingressi[i]))
            return rifiutato(*motivo);
        char* nome = nullptr;
        // The call stands on its own line because it fills nome. Inside the argument list of
        // nome_allocato, nome could be read before the call had written it, as the order of
        // evaluation is not fixed.
        OrtStatus* stato_nome = api.SessionGetInputName(sessione, i, allocatore, &nome);
        auto copia = nome_allocato(api, stato_nome, nome, allocatore);
        if (!copia) return non_valido(copia.error());
        grafo.nomi_ingressi.push_back(std::move(*copia));
    }
    std::size_t numero_uscite = 0;
    if (auto errore = fallito(api, api.SessionGetOutputCount(sessione, &numero_uscite))) {
        return non_valido(*errore);
    }
    // Only the first output is ever requested. Without outputs the name stays absent, and esegui
    // takes that as the sign to return an empty result without running.
    if (numero_uscite > 0) {
        char* nome = nullptr;
        OrtStatus* stato_nome = api.SessionGetOutputName(sessione, 0, allocatore, &nome);
        auto copia = nome_allocato(api, stato_nome, nome, allocatore);
        if (!copia) return non_valido(copia.error());
        grafo.nome_prima_uscita = std::move(*copia);
    }
    // Describes ordinary CPU memory. It is made once here and reused for the input tensors of each
    // run.
    OrtMemoryInfo* memoria = nullptr;
    if (auto errore = fallito(api, api.CreateCpuMemoryInfo(ORT_ALLOCATORE_ARENA,
                                                           ORT_MEMORIA_PREDEFINITA, &memoria))) {
        return non_valido(*errore);
    }
    grafo.memoria = PuntatoreOrt<OrtMemoryInfo>(memoria, rilascio);
    return grafo;
}

std::expected<std::optional<UscitaTensore>, std::string> esegui(
    GrafoOrt& grafo, std::span<const IngressoTensore> ingressi) {
    const ApiOrt& api = *grafo.ambiente->api;
    const RilascioOrt rilascio{&api};
    if (!grafo.nome_prima_uscita) return std::optional<UscitaTensore>{};
    // The loop below uses one index for both tensors and names, so the two counts must be equal.
    if (ingressi.size() != grafo.nomi_ingressi.size()) {
        return std::unexpected(fmt::format("attesi {} ingressi, dati {}",
                                           grafo.nomi_ingressi.size(), ingressi.size()));
    }

    // valori owns the tensors while puntatori and nomi only borrow, in the plain array form that
    // Run expects. All three must stay alive until Run returns.
    std::vector<PuntatoreOrt<OrtValue>> valori;
    std::vector<const OrtValue*> puntatori;
    std::vector<const char*> nomi;
    valori.reserve(ingressi.size());
    for (std::size_t i = 0; i < ingressi.size(); ++i) {
        const auto& ingresso = ingressi[i];
        OrtValue* valore = nullptr;
        if (auto errore = fallito(
                api, api.CreateTensorWithDataAsOrtValue(
                         grafo.memoria.get(), ingresso.dati, ingresso.byte, ingresso.forma.data(),
                         ingresso.forma.size(), static_cast<int>(ingresso.tipo), &valore))) {
            return std::unexpected(*errore);
        }
        valori.emplace_back(valore, rilascio);
        puntatori.push_back(valore);
        nomi.push_back(grafo.nomi_ingressi[i].c_str());
    }

    const char* nome_uscita = grafo.nome_prima_uscita->c_str();
    // Left null so that the runtime allocates the output itself; the size is known only after the
    // run.
    OrtValue* uscita_grezza = nullptr;
    if (auto errore =
            fallito(api, api.Run(grafo.sessione.get(), nullptr, nomi.data(), puntatori.data(),
                                 puntatori.size(), &nome_uscita, 1, &uscita_grezza))) {
        return std::unexpected(*errore);
    }
    UscitaTensore uscita;
    // Owned before the queries below, so that a failure in any of them still releases the tensor.
    uscita.valore = PuntatoreOrt<OrtValue>(uscita_grezza, rilascio);

    OrtTensorTypeAndShapeInfo* info_grezza = nullptr;
    if (auto errore = fallito(api, api.GetTensorTypeAndShape(uscita_grezza, &info_grezza))) {
        return std::unexpected(*errore);
    }
    const PuntatoreOrt<OrtTensorTypeAndShapeInfo> info(info_grezza, rilascio);
    if (auto errore = fallito(api, api.GetTensorElementType(info.get(), &uscita.tipo_elemento))) {
        return std::unexpected(*errore);
    }
    std::size_t numero_dimensioni = 0;
    if (auto errore = fallito(api, api.GetDimensionsCount(info.get(), &numero_dimensioni))) {
        return std::unexpected(*errore);
    }
    uscita.forma.resize(numero_dimensioni);
    if (auto errore =
            fallito(api, api.GetDimensions(info.get(), uscita.forma.data(), uscita.forma.size()))) {
        return std::unexpected(*errore);
    }
    // The product of the dimensions: a shape of [1, 7, 512] gives 3584 elements.
    if (auto errore =
            fallito(api, api.GetTensorShapeElementCount(info.get(), &uscita.numero_elementi))) {
        return std::unexpected(*errore);
    }
    void* dati = nullptr;
    if (auto errore = fallito(api, api.GetTensorMutableData(uscita_grezza, &dati))) {
        return std::unexpected(*errore);
    }
    // Points into the tensor held by valore and is valid only as long as that lives. Moving the
    // result is fine, since the tensor itself stays where it is.
    uscita.dati = dati;
    return std::optional<UscitaTensore>(std::move(uscita));
}

}  // namespace velocarta::modello_nomi
