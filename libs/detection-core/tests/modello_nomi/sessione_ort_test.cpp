#include "modello_nomi/sessione_ort.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "modello_nomi/selezione_span.hpp"
#include "supporto_modelli.hpp"

namespace velocarta::modello_nomi {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr auto L = DIMENSIONE_LIBERA;

const std::array<DichiarazioneIngresso, 2> INGRESSI_ENCODER = {{
    {TipoElementoOrt::int64, {1, L}},
    {TipoElementoOrt::int64, {1, L}},
}};

// Every case needs the runtime: without it the case stops in SetUp, before the table is used.
class SessioneOrt : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto trovata = api_ort();
        ASSERT_TRUE(trovata.has_value()) << trovata.error();
        api_ = *trovata;
    }
    const ApiOrt& api() const { return *api_; }

  private:
    const ApiOrt* api_ = nullptr;
};

// The runtime starts one thread of its own with the first environment of the process and keeps
// it; counting starts after that.
void avvia_runtime(const ApiOrt& api) {
    const auto ambiente = crea_ambiente(api, 1);
    ASSERT_TRUE(ambiente.has_value()) << ambiente.error();
}

std::set<long> elenca_thread() {
    std::set<long> id;
    for (const auto& voce : std::filesystem::directory_iterator("/proc/self/task")) {
        const auto nome = voce.path().filename().string();
        long numero = 0;
        if (std::from_chars(nome.data(), nome.data() + nome.size(), numero).ec == std::errc{})
            id.insert(numero);
    }
    return id;
}

// The kernel's own count of the process's threads, which it keeps exactly: a thread leaves it when
// it is reaped, as it leaves /proc/self/task.
std::size_t numero_thread() {
    std::ifstream stato("/proc/self/status");
    for (std::string riga; std::getline(stato, riga);) {
        constexpr std::string_view chiave = "Threads:";
        if (!riga.starts_with(chiave)) continue;
        const auto valore = riga.find_first_not_of(" \t", chiave.size());
        std::size_t numero = 0;
        if (valore != std::string::npos)
            std::from_chars(riga.data() + valore, riga.data() + riga.size(), numero);
        return numero;
    }
    return 0;
}

// The ids of the process's threads. /proc/self/task walks the thread list, and a walk that meets a
// thread as it is reaped stops there, leaving out the threads after it; a listing is taken as
// whole when the kernel's count is the same before and after it and equals its size (or, past a
// deadline, the last listing is taken, and the test's count will say it is wrong).
std::set<long> thread_del_processo() {
    const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        const auto prima = numero_thread();
        auto elenco = elenca_thread();
        if (elenco.size() == prima && numero_thread() == prima) return elenco;
        if (std::chrono::steady_clock::now() >= scadenza) return elenco;
    }
}

// The threads started after `prima` and still there. The runtime starts and joins short-lived
// threads of its own while it builds a session, and the kernel lists a joined thread until it has
// reaped it; so this waits, up to a deadline, until `quanti` are left. Only threads that outlast
// the deadline make another number, as a pool that was not started or not stopped would. Threads
// of an earlier test that end meanwhile are in `prima` and change nothing.
std::set<long> nuovi_thread(const std::set<long>& prima, std::size_t quanti) {
    const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        std::set<long> nuovi;
        std::ranges::set_difference(thread_del_processo(), prima,
                                    std::inserter(nuovi, nuovi.end()));
        if (nuovi.size() == quanti || std::chrono::steady_clock::now() >= scadenza) return nuovi;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::expected<GrafoOrt, ErroreGrafo> grafo_encoder(std::shared_ptr<const AmbienteOrt> ambiente) {
    return crea_grafo(std::move(ambiente),
                      prova::leggi_tutto(prova::modello_buono() / "encoder.onnx"),
                      INGRESSI_ENCODER);
}

// The good encoder run directly: names by position, the rows id x 1000 + column, shape and count.
void controlla_encoder(GrafoOrt& grafo) {
    EXPECT_THAT(grafo.nomi_ingressi, ElementsAre("input_ids", "attention_mask"));
    EXPECT_EQ(grafo.nome_prima_uscita, "last_hidden_state");

    std::array<std::int64_t, 3> id = {1, 7, 42};
    std::array<std::int64_t, 3> maschera = {1, 1, 0};
    const std::array<std::int64_t, 2> forma = {1, 3};
    const std::array<IngressoTensore, 2> ingressi = {{
        {TipoElementoOrt::int64, id.data(), sizeof(id), forma},
        {TipoElementoOrt::int64, maschera.data(), sizeof(maschera), forma},
    }};
    auto uscita = esegui(grafo, ingressi);
    ASSERT_TRUE(uscita.has_value()) << uscita.error();
    ASSERT_TRUE(uscita->has_value());
    const auto& tensore = **uscita;
    EXPECT_EQ(tensore.tipo_elemento, static_cast<int>(TipoElementoOrt::float32));
    EXPECT_THAT(tensore.forma, ElementsAre(1, 3, 512));
    ASSERT_EQ(tensore.numero_elementi, 3U * 512);
    const auto* valori = static_cast<const float*>(tensore.dati);
    EXPECT_EQ(valori[0], 1000.0F);
    EXPECT_EQ(valori[512 + 5], 7005.0F);
    EXPECT_EQ(valori[2 * 512 + 511], 511.0F) << "the mask zeroes the third id";
}

TEST_F(SessioneOrt, UnThreadSenzaPool) {
    avvia_runtime(api());
    const auto prima = thread_del_processo();
    auto ambiente = crea_ambiente(api(), 1);
    ASSERT_TRUE(ambiente.has_value()) << ambiente.error();
    EXPECT_THAT(nuovi_thread(prima, 0), IsEmpty());
    auto grafo = grafo_encoder(*ambiente);
    ASSERT_TRUE(grafo.has_value()) << grafo.error().dettaglio;
    controlla_encoder(*grafo);
    EXPECT_THAT(nuovi_thread(prima, 0), IsEmpty()) << "neither the session nor its run keeps one";
}

TEST_F(SessioneOrt, QuattroThreadNelPoolDelProcesso) {
    avvia_runtime(api());
    const auto prima = thread_del_processo();
    {
        auto ambiente = crea_ambiente(api(), 4);
        ASSERT_TRUE(ambiente.has_value()) << ambiente.error();
        // The runtime's pool of four counts the calling thread: three workers are started for it.
        const auto pool = nuovi_thread(prima, 3);
        EXPECT_THAT(pool, SizeIs(3));
        auto grafo = grafo_encoder(*ambiente);
        ASSERT_TRUE(grafo.has_value()) << grafo.error().dettaglio;
        EXPECT_EQ(nuovi_thread(prima, 3), pool) << "the session adds no pool of its own";
    }
    EXPECT_THAT(nuovi_thread(prima, 0), IsEmpty()) << "releasing the environment stops its pool";
}

TEST_F(SessioneOrt, QuattroThreadEseguonoLoStessoEncoder) {
    auto ambiente = crea_ambiente(api(), 4);
    ASSERT_TRUE(ambiente.has_value()) << ambiente.error();
    auto grafo = grafo_encoder(*ambiente);
    ASSERT_TRUE(grafo.has_value()) << grafo.error().dettaglio;
    controlla_encoder(*grafo);
}

TEST_F(SessioneOrt, IngressiRifiutatiPerPosizione) {
    auto ambiente = crea_ambiente(api(), 1);
    ASSERT_TRUE(ambiente.has_value()) << ambiente.error();
    const std::array<DichiarazioneIngresso, 2> rango_tre = {{
        {TipoElementoOrt::int64, {1, L, 512}},
        {TipoElementoOrt::int64, {1, L}},
    }};
    struct Caso {
        std::filesystem::path file;
        std::span<const DichiarazioneIngresso> ingressi;
        ErroreGrafo::Tipo tipo;
        std::string_view dettaglio;
    };
    const Caso casi[] = {
        {prova::variante("encoder_id_int32.onnx"), INGRESSI_ENCODER,
         ErroreGrafo::Tipo::ingresso_rifiutato, "ingresso 0: tipo di elemento 6 invece di 7"},
        {prova::variante("encoder_senza_maschera.onnx"), INGRESSI_ENCODER,
         ErroreGrafo::Tipo::ingresso_rifiutato, "attesi 2 ingressi, trovati 1"},
        {prova::modello_buono() / "testa.onnx", INGRESSI_ENCODER,
         ErroreGrafo::Tipo::ingresso_rifiutato, "attesi 2 ingressi, trovati 3"},
        {prova::modello_buono() / "encoder.onnx", rango_tre, ErroreGrafo::Tipo::ingresso_rifiutato,
         "ingresso 0: forma [1, -1] invece di [1, -1, 512]"},
    };
    for (const auto& caso : casi) {
        const auto grafo = crea_grafo(*ambiente, prova::leggi_tutto(caso.file), caso.ingressi);
        ASSERT_FALSE(grafo.has_value()) << caso.dettaglio;
        EXPECT_EQ(grafo.error().tipo, caso.tipo) << caso.dettaglio;
        EXPECT_EQ(grafo.error().dettaglio, caso.dettaglio);
    }
}

TEST_F(SessioneOrt, ByteCasualiNonSonoUnGrafo) {
    auto ambiente = crea_ambiente(api(), 1);
    ASSERT_TRUE(ambiente.has_value()) << ambiente.error();
    const auto grafo = crea_grafo(*ambiente, prova::leggi_tutto(prova::variante("casuale.onnx")),
                                  INGRESSI_ENCODER);
    ASSERT_FALSE(grafo.has_value());
    EXPECT_EQ(grafo.error().tipo, ErroreGrafo::Tipo::non_valido);
    // The runtime's own message, read through GetErrorMessage.
    EXPECT_THAT(grafo.error().dettaglio, ::testing::HasSubstr("rotobuf"));
}

TEST_F(SessioneOrt, UnaFormaSbagliataFallisceLaCorsa) {
    auto ambiente = crea_ambiente(api(), 1);
    ASSERT_TRUE(ambiente.has_value()) << ambiente.error();
    auto grafo = crea_grafo(*ambiente, prova::leggi_tutto(prova::modello_buono() / "encoder.onnx"),
                            INGRESSI_ENCODER);
    ASSERT_TRUE(grafo.has_value()) << grafo.error().dettaglio;
    std::array<std::int64_t, 3> id = {1, 2, 3};
    std::array<std::int64_t, 2> maschera = {1, 1};
    const std::array<std::int64_t, 2> forma_id = {1, 3};
    const std::array<std::int64_t, 2> forma_maschera = {1, 2};
    const std::array<IngressoTensore, 2> ingressi = {{
        {TipoElementoOrt::int64, id.data(), sizeof(id), forma_id},
        {TipoElementoOrt::int64, maschera.data(), sizeof(maschera), forma_maschera},
    }};
    const auto uscita = esegui(*grafo, ingressi);
    EXPECT_FALSE(uscita.has_value());
}

}  // namespace
}  // namespace velocarta::modello_nomi
