/*
 * Writes a session's review out as one text and hashes it, and hashes a file's bytes, so that a
 * later digest can be compared with the one taken before. The text grows in a single string, with
 * coordinates and labels passing through two helpers that fix their spelling. The batch export
 * compares both digests with those stored in the row, so a change of even one space here makes
 * digests taken earlier stop matching.
 */
#include "blocco/impronte.hpp"

#include <fmt/format.h>

#include "blocco/lettura_file.hpp"
#include "modello_nomi/impronta_file.hpp"
#include "testo/uuid.hpp"

namespace velocarta::blocco {
namespace {

// The shortest decimal that reads back as the same double, a whole number with ".0".
void aggiungi_numero(std::string& testo, double valore) {
    const auto cifre = fmt::format("{}", valore);
    testo += cifre;
    // Only digits and a minus sign mean a whole number: "12" becomes "12.0", while "0.5" and
    // "1e+20" hold another character and stay as they are.
    if (cifre.find_first_not_of("-0123456789") == std::string::npos) testo += ".0";
}

// A quoted text with quotes, backslashes and control characters escaped.
void aggiungi_citato(std::string& testo, std::string_view valore) {
    testo += '"';
    for (const char c : valore) {
        switch (c) {
            case '"':
                testo += "\\\"";
                break;
            case '\\':
                testo += "\\\\";
                break;
            case '\n':
                testo += "\\n";
                break;
            case '\r':
                testo += "\\r";
                break;
            case '\t':
                testo += "\\t";
                break;
            case '\0':
                testo += "\\0";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    testo += fmt::format("\\u{{{:x}}}", static_cast<unsigned char>(c));
                } else {
                    testo += c;
                }
        }
    }
    testo += '"';
}

}  // namespace

std::string review_fingerprint(const state::DocumentSession& sessione) {
    std::string sorgente;
    // The id counts too: equal rectangles under different ids give different digests.
    for (const auto& oscuramento : sessione.redactions) {
        sorgente += "RedactionId(";
        sorgente += testo::testo_uuid(oscuramento.id.uuid);
        sorgente += ")|PageIndex(";
        sorgente += std::to_string(oscuramento.page);
        sorgente += ")|DocumentRect { x0: ";
        aggiungi_numero(sorgente, oscuramento.rect.x0);
        sorgente += ", y0: ";
        aggiungi_numero(sorgente, oscuramento.rect.y0);
        sorgente += ", x1: ";
        aggiungi_numero(sorgente, oscuramento.rect.x1);
        sorgente += ", y1: ";
        aggiungi_numero(sorgente, oscuramento.rect.y1);
        sorgente += " };";
    }
    sorgente += '[';
    bool primo = true;
    for (const auto& casella : sessione.disabled_boxes) {  // a std::set: byte order
        if (!primo) sorgente += ", ";
        primo = false;
        aggiungi_citato(sorgente, casella);
    }
    sorgente += "]|";
    sorgente += sessione.privacy_massima ? "true" : "false";
    return modello_nomi::sha256_esadecimale(sorgente);
}

std::optional<std::string> file_fingerprint(const std::filesystem::path& percorso,
                                            const std::optional<sistema::Identita>& identita) {
    // The read error is dropped here; the export takes a missing fingerprint as a changed
    // original.
    const auto contenuto = leggi_file_intero(percorso, identita);
    if (!contenuto) return std::nullopt;
    return modello_nomi::sha256_esadecimale(*contenuto);
}

}  // namespace velocarta::blocco
