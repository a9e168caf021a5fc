#include "modello_nomi/sessione_ort.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "modello_nomi/selezione_span.hpp"
#include "supporto_modelli.hpp"

namespace velocarta::modello_nomi {
namespace {

using ::testing::ElementsAre;

constexpr auto L = DIMENSIONE_LIBERA;

const std::array<DichiarazioneIngresso, 2> INGRESSI_ENCODER = {{
    {TipoElementoOrt::int64, {1, L}},
    {TipoElementoOrt::int64, {1, L}},
}};

const ApiOrt& api() {
    const auto trovata = api_ort();
    if (!trovata) ADD_FAILURE() << trovata.error();
    return **trovata;
}

// The runtime starts one thread of its own with the first environment of the process and keeps
// it; counting starts after that.
void avvia_runtime() {
    const auto ambiente = crea_ambiente(api(), 1);
    ASSERT_TRUE(ambiente.has_value()) << ambiente.error();
}

std::size_t thread_del_processo() {
    std::size_t numero = 0;
    for ([[maybe_unused]] const auto& voce : std::filesystem::directory_iterator("/proc/self/task"))
        ++numero;
    return numero;
}

// The good encoder run directly: names by position, the rows id x 1000 + column, shape and count.
void esegui_encoder(unsigned numero_thread) {
    auto ambiente = crea_ambiente(api(), numero_thread);
    ASSERT_TRUE(ambiente.has_value()) << ambiente.error();
    auto grafo = crea_grafo(*ambiente, prova::leggi_tutto(prova::modello_buono() / "encoder.onnx"),
                            INGRESSI_ENCODER);
    ASSERT_TRUE(grafo.has_value()) << grafo.error().dettaglio;
    EXPECT_THAT(grafo->nomi_ingressi, ElementsAre("input_ids", "attention_mask"));
    EXPECT_EQ(grafo->nome_prima_uscita, "last_hidden_state");

    std::array<std::int64_t, 3> id = {1, 7, 42};
    std::array<std::int64_t, 3> maschera = {1, 1, 0};
    const std::array<std::int64_t, 2> forma = {1, 3};
    const std::array<IngressoTensore, 2> ingressi = {{
        {TipoElementoOrt::int64, id.data(), sizeof(id), forma},
        {TipoElementoOrt::int64, maschera.data(), sizeof(maschera), forma},
    }};
    auto uscita = esegui(*grafo, ingressi);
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

TEST(SessioneOrt, UnThreadSenzaPool) {
    avvia_runtime();
    const auto prima = thread_del_processo();
    auto ambiente = crea_ambiente(api(), 1);
    ASSERT_TRUE(ambiente.has_value()) << ambiente.error();
    EXPECT_EQ(thread_del_processo(), prima);
    esegui_encoder(1);
    EXPECT_EQ(thread_del_processo(), prima);
}

TEST(SessioneOrt, QuattroThreadNelPoolDelProcesso) {
    avvia_runtime();
    const auto prima = thread_del_processo();
    {
        auto ambiente = crea_ambiente(api(), 4);
        ASSERT_TRUE(ambiente.has_value()) << ambiente.error();
        // The runtime's pool of four counts the calling thread: three workers are started for it.
        EXPECT_EQ(thread_del_processo(), prima + 3);
        auto grafo =
            crea_grafo(*ambiente, prova::leggi_tutto(prova::modello_buono() / "encoder.onnx"),
                       INGRESSI_ENCODER);
        ASSERT_TRUE(grafo.has_value()) << grafo.error().dettaglio;
        EXPECT_EQ(thread_del_processo(), prima + 3) << "the session adds no pool of its own";
    }
    EXPECT_EQ(thread_del_processo(), prima) << "releasing the environment stops its pool";
}

TEST(SessioneOrt, QuattroThreadEseguonoLoStessoEncoder) {
    esegui_encoder(4);
}

TEST(SessioneOrt, IngressiRifiutatiPerPosizione) {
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

TEST(SessioneOrt, ByteCasualiNonSonoUnGrafo) {
    auto ambiente = crea_ambiente(api(), 1);
    ASSERT_TRUE(ambiente.has_value()) << ambiente.error();
    const auto grafo = crea_grafo(*ambiente, prova::leggi_tutto(prova::variante("casuale.onnx")),
                                  INGRESSI_ENCODER);
    ASSERT_FALSE(grafo.has_value());
    EXPECT_EQ(grafo.error().tipo, ErroreGrafo::Tipo::non_valido);
    // The runtime's own message, read through GetErrorMessage.
    EXPECT_THAT(grafo.error().dettaglio, ::testing::HasSubstr("rotobuf"));
}

TEST(SessioneOrt, UnaFormaSbagliataFallisceLaCorsa) {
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
