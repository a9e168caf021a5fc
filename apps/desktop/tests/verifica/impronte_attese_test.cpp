// The expected fingerprint list read and compared with the loaded model's: order does not
// matter, every entry does, and a damaged line is no entry.
#include "verifica/impronte_attese.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velocarta::verifica {
namespace {

const std::string A(64, 'a');
const std::string B(64, 'b');
const std::string C(64, 'c');

TEST(LeggiImpronte, ReadsEachWellFormedLineAndSkipsTheOthers) {
    const std::string lista = A + "  encoder.onnx\n" + std::string(64, 'A') +
                              "  testa.onnx\n" +                // upper-case digits
                              B.substr(1) + "  testa.onnx\n" +  // 63 digits
                              C + " tokenizer.json\n" +         // one blank
                              C + "  tokenizer.json";           // no final line feed
    EXPECT_EQ(leggi_impronte(lista),
              (std::vector<ImprontaAttesa>{{"encoder.onnx", A}, {"tokenizer.json", C}}));
}

TEST(ImpronteUguali, AllThreeFilesMustMatchInAnyOrder) {
    const std::vector<ImprontaAttesa> attese = {
        {"encoder.onnx", A}, {"testa.onnx", B}, {"tokenizer.json", C}};
    struct Caso {
        std::vector<modello_nomi::ImprontaFile> lette;
        bool uguali;
        std::string_view perche;
    };
    const Caso casi[] = {
        {{{"tokenizer.json", C, 1}, {"encoder.onnx", A, 2}, {"testa.onnx", B, 3}},
         true,
         "the same files in another order; sizes are not compared"},
        {{{"encoder.onnx", A, 1}, {"testa.onnx", C, 1}, {"tokenizer.json", C, 1}},
         false,
         "one digest differs"},
        {{{"encoder.onnx", A, 1}, {"testa.onnx", B, 1}, {"vocab.json", C, 1}},
         false,
         "one name differs"},
        {{{"encoder.onnx", A, 1}, {"testa.onnx", B, 1}}, false, "a file missing"},
        {{}, false, "no model loaded"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.perche);
        EXPECT_EQ(impronte_uguali(caso.lette, attese), caso.uguali);
    }
    // Two equal lists of two entries still fail: the version has three files.
    const std::vector<ImprontaAttesa> due = {{"encoder.onnx", A}, {"testa.onnx", B}};
    EXPECT_FALSE(impronte_uguali(
        std::vector<modello_nomi::ImprontaFile>{{"encoder.onnx", A, 1}, {"testa.onnx", B, 1}},
        due));
}

}  // namespace
}  // namespace velocarta::verifica
