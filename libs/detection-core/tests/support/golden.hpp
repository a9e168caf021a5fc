#pragma once
// Golden listings of whole detection passes: a page goes in, the listing of every finding is
// compared with a checked-in text file, so any change to a rule shows as a readable difference.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "testo/entita.hpp"

namespace velocarta::prova {

enum class Riquadri { senza, con };

// One line per finding, in list order:
//   p<page> <kind code> <rule code> <confidence, 2 decimals> [dubbio] "<text>" | <reason>
// and, with Riquadri::con, each box (1 decimal) on an indented line below.
std::string elenco_entita(std::span<const testo::Entita> entita,
                          Riquadri riquadri = Riquadri::senza);

// Compares `effettivo` with the file `nome` (a path under the library's tests folder). On a
// difference, or when the file is missing, the listing is written to
// <build>/golden-effettivi/<nome> and the result says where, with both texts.
::testing::AssertionResult uguale_al_golden(std::string_view nome, std::string_view effettivo);
// The same for a golden file under `cartella` (the tests folder of another library); the listing
// found is still written under <build>/golden-effettivi/<nome>.
::testing::AssertionResult uguale_al_golden_in(const std::filesystem::path& cartella,
                                               std::string_view nome, std::string_view effettivo);

}  // namespace velocarta::prova
