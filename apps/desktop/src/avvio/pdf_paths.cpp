/*
 * Picks the PDF paths out of command-line arguments and out of file URLs. Both routes end in the
 * same test of the last path component's extension, which looks at the text alone and never at the
 * disk. URLs are first decoded into absolute paths, and entries that do not qualify are dropped
 * silently, the rest keeping their order.
 */
#include "avvio/pdf_paths.hpp"

#include <algorithm>
#include <optional>

#include "testo/classi_ascii.hpp"
#include "testo/unicode.hpp"

namespace velocarta::avvio {
namespace {

constexpr std::string_view PREFISSO_URL_FILE = "file://";

// The last component that names something, or none for "..", for a root alone and for an empty
// path ("." components and empty ones from repeated or trailing separators are skipped).
std::optional<std::string_view> nome_file(std::string_view percorso) {
    std::optional<std::string_view> ultimo;
    std::size_t inizio = 0;
    while (inizio <= percorso.size()) {
        // Without a further separator the part runs to the end, and the next start lies past the
        // size, which ends the loop. "a/b.pdf/" gives "a", "b.pdf" and an empty part, so "b.pdf"
        // stays.
        const std::size_t fine = std::min(percorso.find('/', inizio), percorso.size());
        const std::string_view parte = percorso.substr(inizio, fine - inizio);
        if (!parte.empty() && parte != ".") ultimo = parte;
        inizio = fine + 1;
    }
    if (ultimo == "..") return std::nullopt;
    return ultimo;
}

bool estensione_pdf(std::string_view percorso) {
    const auto nome = nome_file(percorso);
    if (!nome) return false;
    const std::size_t punto = nome->rfind('.');
    // A dot that begins the name starts a hidden file's name, not an extension.
    if (punto == std::string_view::npos || punto == 0) return false;
    return testo::uguale_senza_maiuscole(nome->substr(punto + 1), "pdf");
}

// "%" and two hex digits become their byte; any other "%" stays.
std::string decodifica_percentuali(std::string_view testo) {
    std::string byte;
    byte.reserve(testo.size());
    for (std::size_t i = 0; i < testo.size(); ++i) {
        // Both digits must exist, so a "%2" at the end stays as it is. "%41" becomes 4 * 16 + 1 =
        // 65, the letter A. Decoded bytes are not scanned again: "%2541" gives "%41".
        if (testo[i] == '%' && i + 2 < testo.size()) {
            const int alto = testo::valore_esadecimale(testo[i + 1]);
            const int basso = testo::valore_esadecimale(testo[i + 2]);
            if (alto >= 0 && basso >= 0) {
                byte.push_back(static_cast<char>(alto * 16 + basso));
                i += 2;
                continue;
            }
        }
        byte.push_back(testo[i]);
    }
    return byte;
}

std::optional<std::string> percorso_da_url(std::string_view url) {
    if (!url.starts_with(PREFISSO_URL_FILE)) return std::nullopt;
    const std::string_view resto = url.substr(PREFISSO_URL_FILE.size());
    const std::size_t barra = resto.find('/');
    if (barra == std::string_view::npos) return std::nullopt;
    std::string percorso = decodifica_percentuali(resto.substr(barra));
    // "%00" decodes to a zero byte, which would cut the path short in system calls that take C
    // strings.
    if (percorso.find('\0') != std::string::npos) return std::nullopt;
    if (testo::utf8_ben_formato(percorso) != percorso) return std::nullopt;
    return percorso;
}

}  // namespace

bool is_pdf_argument(std::string_view argomento) {
    return !argomento.starts_with('-') && estensione_pdf(argomento);
}

std::vector<std::filesystem::path> pdf_paths_from_args(const std::vector<std::string>& argomenti) {
    std::vector<std::filesystem::path> percorsi;
    // Starts at 1 because the first argument is the program itself.
    for (std::size_t i = 1; i < argomenti.size(); ++i) {
        if (is_pdf_argument(argomenti[i])) percorsi.emplace_back(argomenti[i]);
    }
    return percorsi;
}

std::vector<std::filesystem::path> pdf_paths_from_urls(const std::vector<std::string>& urls) {
    std::vector<std::filesystem::path> percorsi;
    for (const std::string& url : urls) {
        auto percorso = percorso_da_url(url);
        // The extension is tested after decoding, so "a%2Epdf" counts as "a.pdf".
        if (percorso && estensione_pdf(*percorso)) percorsi.emplace_back(std::move(*percorso));
    }
    return percorsi;
}

}  // namespace velocarta::avvio
