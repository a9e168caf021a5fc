#pragma once
// Real QR codes for the tests, made by the qrencode program and drawn into grey images.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "testo/immagine_grigia.hpp"

namespace velocarta::qr::prova {

using Moduli = std::vector<std::vector<bool>>;  // true: a dark module

// The modules of `testo` as qrencode encodes it (no quiet zone; the drawing adds one). The text is
// the test's own, letters, digits and blanks only, so it can go on a command line as it is.
inline Moduli moduli_qr(const std::string& testo) {
    for (char c : testo) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ')
            throw std::invalid_argument(testo);
    }
    const std::string comando = "qrencode -t ASCII -m 0 -o - '" + testo + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> uscita(popen(comando.c_str(), "r"), pclose);
    if (!uscita) throw std::runtime_error("qrencode non avviato");
    std::string testo_ascii;
    char blocco[4096];
    for (std::size_t n; (n = std::fread(blocco, 1, sizeof blocco, uscita.get())) > 0;)
        testo_ascii.append(blocco, n);
    Moduli moduli;
    std::istringstream righe(testo_ascii);
    for (std::string riga; std::getline(righe, riga);) {
        if (riga.empty()) continue;
        std::vector<bool> fila;
        for (std::size_t i = 0; i < riga.size(); i += 2) fila.push_back(riga[i] == '#');
        moduli.push_back(std::move(fila));
    }
    // Light modules at the end of a row may be left out of the text.
    for (auto& fila : moduli) fila.resize(moduli.size(), false);
    if (moduli.empty()) throw std::runtime_error("qrencode: uscita inattesa");
    return moduli;
}

inline testo::ImmagineGrigia immagine_bianca(std::uint32_t larghezza, std::uint32_t altezza) {
    return {std::vector<std::uint8_t>(std::size_t{larghezza} * altezza, 255), larghezza, altezza};
}

// Draws the code with its top-left corner at (x, y), `scala` pixels a module, turned by `gradi`
// about its centre (nearest module, so the edges stay sharp).
inline void disegna_qr(testo::ImmagineGrigia& immagine, const Moduli& moduli, double x, double y,
                       double scala, double gradi = 0.0) {
    const double lato = scala * static_cast<double>(moduli.size());
    const double cx = x + lato / 2.0;
    const double cy = y + lato / 2.0;
    const double a = gradi * M_PI / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    for (std::uint32_t py = 0; py < immagine.altezza; ++py) {
        for (std::uint32_t px = 0; px < immagine.larghezza; ++px) {
            // Back from the image to the unturned code.
            const double dx = px + 0.5 - cx;
            const double dy = py + 0.5 - cy;
            const double ux = c * dx + s * dy + lato / 2.0;
            const double uy = -s * dx + c * dy + lato / 2.0;
            if (ux < 0 || uy < 0 || ux >= lato || uy >= lato) continue;
            const auto mx = static_cast<std::size_t>(ux / scala);
            const auto my = static_cast<std::size_t>(uy / scala);
            if (my < moduli.size() && mx < moduli[my].size() && moduli[my][mx]) {
                immagine.pixel[std::size_t{py} * immagine.larghezza + px] = 0;
            }
        }
    }
}

}  // namespace velocarta::qr::prova
