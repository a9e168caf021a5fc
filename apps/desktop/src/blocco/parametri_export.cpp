/*
 * Checks the suffix an export adds to its file names and builds the error for a resolution out of
 * range. A bad suffix comes back as an error value for the command to report, never as a corrected
 * suffix.
 */
#include "blocco/parametri_export.hpp"

#include "pdfium/render.hpp"
#include "testo/unicode.hpp"

namespace velocarta::blocco {
namespace {

constexpr std::size_t SUFFISSO_MASSIMO = 32;

bool suffisso_valido(std::string_view suffisso) {
    // Counts characters, not bytes: 32 letters "é" take 64 bytes and still pass. The loop header
    // only counts, since prossimo_carattere moves `pos`.
    std::size_t caratteri = 0;
    for (std::size_t pos = 0; pos < suffisso.size(); ++caratteri) {
        const char32_t c = testo::prossimo_carattere(suffisso, pos);
        // An ill-formed byte reads as U+FFFD, which is neither a letter nor a digit.
        if (!testo::e_alfanumerico(c) && c != U'-' && c != U'_') return false;
    }
    // The lower bound refuses a suffix that is given but empty; only a missing one gets the
    // default.
    return caratteri >= 1 && caratteri <= SUFFISSO_MASSIMO;
}

}  // namespace

std::expected<std::string, state::ErroreComando> check_file_suffix(
    std::optional<std::string_view> suffisso) {
    if (!suffisso) return std::string(SUFFISSO_PREDEFINITO);
    if (suffisso_valido(*suffisso)) return std::string(*suffisso);
    return std::unexpected(state::ErroreComando{
        "suffisso del nome file non valido", "parametro", "suffisso_non_valido", {}});
}

state::ErroreComando dpi_error(std::uint32_t dpi) {
    return {pdf::invalid_dpi_message(dpi), "parametro", "dpi_non_valido", {}};
}

}  // namespace velocarta::blocco
