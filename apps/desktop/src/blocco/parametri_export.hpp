#pragma once
// The export parameters every export checks the same way: the suffix of the output name and the
// resolution. The batch export, the single-document export and the page view share them.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "state/errore_comando.hpp"

namespace velocarta::blocco {

inline constexpr std::string_view SUFFISSO_PREDEFINITO = "-redatto";

// None gives "-redatto". A given suffix is used as it is when it holds 1 to 32 characters, each
// a letter or digit of any script, "-" or "_": nothing that could leave the folder, hide the
// extension or trouble a file system. Otherwise `suffisso_non_valido`.
std::expected<std::string, state::ErroreComando> check_file_suffix(
    std::optional<std::string_view> suffisso);

// `dpi_non_valido` for a resolution outside pdf::MIN_DPI to pdf::MAX_DPI; the callers test the
// range themselves.
state::ErroreComando dpi_error(std::uint32_t dpi);

}  // namespace velocarta::blocco
