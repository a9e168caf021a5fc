/*
 * Turns findings into a plain text and compares such a text byte for byte with a stored file.
 * elenco_entita makes the text, and uguale_al_golden passes the build's own folder to
 * uguale_al_golden_in, which compares and, on failure, writes out the text it was given.
 */
#include "support/golden.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velocarta::prova {

namespace {

// Binary mode keeps line endings as stored. trovato is taken right after opening, so an empty file
// still counts as found, while a missing one gives an empty text and false.
std::string leggi(const std::filesystem::path& percorso, bool& trovato) {
    std::ifstream in(percorso, std::ios::binary);
    trovato = static_cast<bool>(in);
    std::ostringstream testo;
    testo << in.rdbuf();
    return testo.str();
}

}  // namespace

std::string elenco_entita(std::span<const testo::Entita> entita, Riquadri riquadri) {
    std::string elenco;
    for (const auto& e : entita) {
        elenco += fmt::format("p{} {} {} {:.2f}{} \"{}\" | {}\n", e.page, testo::codice(e.kind),
                              e.rule_code, e.confidence, e.needs_confirmation ? " dubbio" : "",
                              e.text, e.reason);
        if (riquadri == Riquadri::con) {
            for (const auto& r : e.rects) {
                elenco +=
                    fmt::format("    [{:.1f} {:.1f} {:.1f} {:.1f}]\n", r.x0, r.y0, r.x1, r.y1);
            }
        }
    }
    return elenco;
}

::testing::AssertionResult uguale_al_golden(std::string_view nome, std::string_view effettivo) {
    return uguale_al_golden_in(VELOCARTA_GOLDEN_DIR, nome, effettivo);
}

::testing::AssertionResult uguale_al_golden_in(const std::filesystem::path& cartella,
                                               std::string_view nome, std::string_view effettivo) {
    const std::filesystem::path atteso_percorso = cartella / nome;
    bool trovato = false;
    const std::string atteso = leggi(atteso_percorso, trovato);
    // Without trovato, a missing file would equal an empty listing and pass.
    if (trovato && atteso == effettivo) return ::testing::AssertionSuccess();

    const std::filesystem::path scritto = std::filesystem::path(VELOCARTA_GOLDEN_EFFETTIVI) / nome;
    std::error_code errore;
    // nome may hold subfolders. The error_code form does not throw for a folder that cannot be
    // made, so the caller still gets a failure with both texts.
    std::filesystem::create_directories(scritto.parent_path(), errore);
    std::ofstream(scritto, std::ios::binary) << effettivo;
    return ::testing::AssertionFailure()
           << (trovato ? "differs from " : "missing: ") << atteso_percorso.string()
           << "\nthe listing found is in " << scritto.string() << "\n--- expected\n"
           << atteso << "--- found\n"
           << effettivo;
}

}  // namespace velocarta::prova
