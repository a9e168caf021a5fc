/*
 * Parses a checksum list into pairs of file name and digest, and decides whether the files a model
 * loaded match such a list. The loaded files are converted to the parsed type, so one sort and one
 * equality serve both sides. Nothing is kept between calls, and no digest is computed here.
 */
#include "verifica/impronte_attese.hpp"

#include <algorithm>

#include "testo/classi_ascii.hpp"
#include "verifica/documenti_verifica.hpp"

namespace velocarta::verifica {
namespace {

constexpr std::size_t CIFRE_SHA256 = 64;
constexpr std::string_view SEPARATORE = "  ";

bool esadecimale_minuscolo(std::string_view cifre) {
    return std::ranges::all_of(
        cifre, [](char c) { return testo::cifra_esadecimale(c) && !testo::maiuscola(c); });
}

std::vector<ImprontaAttesa> ordinate(std::vector<ImprontaAttesa> impronte) {
    // The digest breaks ties, so entries that repeat a name still line up whatever order they came
    // in.
    std::sort(impronte.begin(), impronte.end(), [](const auto& a, const auto& b) {
        return a.nome_file != b.nome_file ? a.nome_file < b.nome_file : a.sha256 < b.sha256;
    });
    return impronte;
}

}  // namespace

std::vector<ImprontaAttesa> leggi_impronte(std::string_view testo) {
    std::vector<ImprontaAttesa> impronte;
    while (!testo.empty()) {
        const std::size_t fine = testo.find('\n');
        const std::string_view linea = testo.substr(0, fine);
        // A last line without a newline gives npos: it was taken whole above, and emptying the
        // view ends the loop.
        testo = fine == std::string_view::npos ? std::string_view() : testo.substr(fine + 1);
        // With 66 characters or fewer there is no room for a name, and the offsets used below
        // could lie past the end.
        if (linea.size() <= CIFRE_SHA256 + SEPARATORE.size()) continue;
        const std::string_view digest = linea.substr(0, CIFRE_SHA256);
        const std::string_view nome = linea.substr(CIFRE_SHA256 + SEPARATORE.size());
        if (!esadecimale_minuscolo(digest) ||
            linea.substr(CIFRE_SHA256, SEPARATORE.size()) != SEPARATORE)
            continue;
        impronte.push_back({std::string(nome), std::string(digest)});
    }
    return impronte;
}

std::vector<ImprontaAttesa> impronte_attese() {
    return leggi_impronte(impronte_gliner_v2());
}

bool impronte_uguali(std::span<const modello_nomi::ImprontaFile> lette,
                     std::span<const ImprontaAttesa> attese) {
    // Two empty lists would compare equal, so the count is settled before the contents.
    if (lette.size() != FILE_MODELLO_ATTESI || attese.size() != FILE_MODELLO_ATTESI) return false;
    std::vector<ImprontaAttesa> come_attese;
    for (const auto& impronta : lette) come_attese.push_back({impronta.nome_file, impronta.sha256});
    return ordinate(std::move(come_attese)) ==
           ordinate(std::vector<ImprontaAttesa>(attese.begin(), attese.end()));
}

}  // namespace velocarta::verifica
