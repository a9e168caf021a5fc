/*
 * Judges a finished Tesseract run, looking at the error text before the exit status. The text is
 * split into lines, and each line is searched for the code of a language that could not be loaded.
 * Codes found make the OCR unavailable; otherwise exit code 0 hands the output on, and other
 * endings are sorted by known phrases in the error text.
 */
#include "ocr/esito_tesseract.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "testo/spazi.hpp"

namespace velocarta::ocr {

namespace {

constexpr std::string_view marcatore_lingua = "Failed loading language '";
constexpr std::string_view marcatore_dati = "Error opening data file";

std::vector<std::string_view> righe_errore(std::string_view testo) {
    std::vector<std::string_view> righe;
    std::size_t inizio = 0;
    // The <= gives an empty text one empty line, and a final newline an empty last line; both
    // callers pass over empty lines.
    while (inizio <= testo.size()) {
        const std::size_t fine = testo.find('\n', inizio);
        std::string_view riga = testo.substr(
            inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio);
        if (!riga.empty() && riga.back() == '\r') riga.remove_suffix(1);
        righe.push_back(riga);
        if (fine == std::string_view::npos) break;
        inizio = fine + 1;
    }
    return righe;
}

// The code of the language this line complains about, or an empty view, which lingue_mancanti
// skips. The result points into the line, so it lives only as long as the error text.
std::string_view lingua_della_riga(std::string_view riga) {
    if (const auto pos = riga.find(marcatore_lingua); pos != std::string_view::npos) {
        std::string_view resto = riga.substr(pos + marcatore_lingua.size());
        const auto apostrofo = resto.find('\'');
        const auto marcatore = resto.find(marcatore_lingua);
        // npos is the largest value, so the minimum picks whichever mark was found, or the whole
        // rest if neither was. Where two messages run together, "deuFailed loading language 'fra'"
        // is cut at the second marker and gives "deu".
        return resto.substr(0, std::min(apostrofo, marcatore));
    }
    if (riga.find(marcatore_dati) != std::string_view::npos) {
        // A line ending in /usr/share/tessdata/deu.traineddata gives "deu": first the suffix goes,
        // then everything up to the last slash or backslash.
        std::string_view parte = riga.substr(0, riga.find(".traineddata"));
        const auto barra = parte.find_last_of("/\\");
        if (barra != std::string_view::npos) parte.remove_prefix(barra + 1);
        return parte;
    }
    return {};
}

}  // namespace

std::vector<std::string> lingue_mancanti(std::string_view errore) {
    std::vector<std::string> lingue;
    for (const auto riga : righe_errore(errore)) {
        const auto lingua = lingua_della_riga(riga);
        // The data file line and the loading line can both name the same language, which is listed
        // once.
        if (lingua.empty() || std::find(lingue.begin(), lingue.end(), lingua) != lingue.end())
            continue;
        lingue.emplace_back(lingua);
    }
    return lingue;
}

std::string ultima_riga_errore(std::string_view errore) {
    const auto righe = righe_errore(errore);
    for (auto riga = righe.rbegin(); riga != righe.rend(); ++riga) {
        const auto contenuto = testo::senza_spazi(*riga);
        if (!contenuto.empty()) return std::string(contenuto);
    }
    return "nessun messaggio";
}

std::expected<std::string, ErroreOcr> esito_tesseract(std::optional<int> codice_uscita,
                                                      std::string uscita, std::string_view errore) {
    // Missing language data is reported whatever the exit status: Tesseract may still exit 0.
    if (auto lingue = lingue_mancanti(errore); !lingue.empty()) {
        std::string elenco;
        for (const auto& lingua : lingue) {
            if (!elenco.empty()) elenco += ", ";
            elenco += lingua;
        }
        return std::unexpected(ocr_non_disponibile(
            fmt::format("dati delle lingue mancanti: {}", elenco), std::move(lingue)));
    }
    // An empty optional does not equal 0, so a child ended by a signal falls through to the
    // failures.
    if (codice_uscita == 0) return uscita;

    std::string riga = ultima_riga_errore(errore);
    // No language code was recognised by now, so these phrases give an unavailable error with the
    // last line as message and an empty language list.
    if (errore.find(marcatore_dati) != std::string_view::npos ||
        errore.find("Failed loading language") != std::string_view::npos ||
        errore.find("Could not initialize tesseract") != std::string_view::npos) {
        return std::unexpected(ocr_non_disponibile(std::move(riga)));
    }
    // Exit code 1 reads "uscita Some(1): ...", a signal "uscita None: ...".
    const std::string stato =
        codice_uscita ? fmt::format("Some({})", *codice_uscita) : std::string("None");
    return std::unexpected(ocr_fallito(fmt::format("uscita {}: {}", stato, riga)));
}

}  // namespace velocarta::ocr
