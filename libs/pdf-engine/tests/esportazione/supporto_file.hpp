#pragma once
// Small file-system helpers of the export tests.
#include <filesystem>
#include <string>
#include <vector>

namespace velocarta::esportazione::prova {

std::string leggi(const std::filesystem::path& percorso);
// The names in `cartella` that start with ".velocarta-": none may remain after an export.
std::vector<std::string> temporanei_in(const std::filesystem::path& cartella);
// The permission bits of a file (not following a final link).
unsigned permessi(const std::filesystem::path& percorso);

}  // namespace velocarta::esportazione::prova
