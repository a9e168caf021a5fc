/*
 * Makes the input pages for the OCR tests, either by painting rectangles into a grey image in
 * memory or by writing a one-page PDF and rendering it with pdftoppm. For the second way,
 * riga_testo gives the content, pdf_pagina wraps it, and rendi_con_pdftoppm runs the program and
 * loads its PPM. Scripts written here can stand in for Tesseract.
 */
#include "ocr/pagine_prova.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/pdf_fixture.hpp"

// POSIX leaves this declaration to the program; it hands the child the current environment.
extern char** environ;

namespace velocarta::ocr::prova {

// Parts beyond the right or bottom edge are cut off, so a shape may overlap the border.
void ImmagineDisegnata::rettangolo(std::uint64_t x, std::uint64_t y, std::uint64_t w,
                                   std::uint64_t h, std::uint8_t grigio) {
    for (std::uint64_t r = y; r < y + h && r < altezza; ++r) {
        for (std::uint64_t c = x; c < x + w && c < larghezza; ++c)
            pixel[r * larghezza + c] = grigio;
    }
}

std::vector<std::uint8_t> ImmagineDisegnata::pgm() const {
    const std::string intestazione =
        "P5\n" + std::to_string(larghezza) + " " + std::to_string(altezza) + "\n255\n";
    std::vector<std::uint8_t> dati(intestazione.begin(), intestazione.end());
    dati.insert(dati.end(), pixel.begin(), pixel.end());
    return dati;
}

std::string pdf_pagina(std::string_view contenuto, double larghezza, double altezza) {
    fixture::PaginaFixture pagina;
    pagina.larghezza = larghezza;
    pagina.altezza = altezza;
    pagina.contenuto = std::string(contenuto);
    return fixture::pdf_semplice({pagina});
}

std::string riga_testo(double x, double y, std::string_view testo_utf8, double dimensione,
                       double grigio) {
    std::ostringstream flusso;
    // The colour returns to black at the end, so a light line does not tint what is drawn after
    // it.
    flusso << grigio << " g " << fixture::testo_latino(x, y, testo_utf8, dimensione) << " 0 g\n";
    return flusso.str();
}

// Returns the exit status, or -1 if the program did not start or was ended by a signal. The
// argument pointers refer to the strings in argomenti, which live until the call returns.
int esegui(const std::vector<std::string>& argomenti) {
    std::vector<char*> argv;
    for (const auto& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int stato = 0;
    waitpid(pid, &stato, 0);
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

RasterRgb rendi_con_pdftoppm(const std::string& pdf, std::uint32_t dpi) {
    fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(cartella / "pagina.pdf", pdf);
    // With -singlefile the output is named pagina.ppm, without a page number.
    if (esegui({"pdftoppm", "-r", std::to_string(dpi), "-singlefile",
                (cartella / "pagina.pdf").string(), (cartella / "pagina").string()}) != 0) {
        throw std::runtime_error("pdftoppm failed");
    }
    std::ifstream file(cartella / "pagina.ppm", std::ios::binary);
    std::string magia;
    RasterRgb raster;
    int massimo = 0;
    file >> magia >> raster.larghezza >> raster.altezza >> massimo;
    // Skips the single whitespace byte after the maximum value, which >> leaves unread. Without
    // this the pixels would be shifted by one byte.
    file.get();
    if (magia != "P6" || massimo != 255) throw std::runtime_error("unexpected pdftoppm output");
    // Starting with a size_t keeps the whole product from being computed in 32 bits.
    raster.pixel.resize(std::size_t{3} * raster.larghezza * raster.altezza);
    file.read(reinterpret_cast<char*>(raster.pixel.data()),
              static_cast<std::streamsize>(raster.pixel.size()));
    return raster;
}

void scrivi_script(const std::filesystem::path& percorso, std::string_view corpo) {
    fixture::scrivi_file(percorso, corpo);
    // A newly written file is not executable, and without this right the script could not be
    // started as a program.
    std::filesystem::permissions(percorso, std::filesystem::perms::owner_all);
}

}  // namespace velocarta::ocr::prova
