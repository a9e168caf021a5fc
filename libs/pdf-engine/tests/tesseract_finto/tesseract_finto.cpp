// A stand-in for Tesseract that misbehaves on purpose, for the tests and benchmarks that need a
// reading the real program cannot be made to give. It takes Tesseract's command line, reads the
// whole image from its standard input like Tesseract, and answers as its environment says:
//   TESSERACT_FINTO_RIGHE=N        N word rows for a whole page (mode 3), laid out on a grid
//                                  that fits the image; re-reads (mode 11) answer no word
//   TESSERACT_FINTO_DESCRITTORI=1  one line per descriptor it holds open, in order
// and with neither, the header alone: a reading that finds nothing.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view INTESTAZIONE =
    "level\tpage_num\tblock_num\tpar_num\tline_num\tword_num\tleft\ttop\twidth\theight\tconf\ttext"
    "\n";

constexpr const char* PAROLE[] = {"Hans",      "Muster",     "Bahnhofstrasse", "12",
                                  "8001",      "Zuerich",    "Gericht",        "vom",
                                  "Entscheid", "12.03.2024", "Rekurrent",      "CHF"};

void scrivi(std::string_view testo) {
    while (!testo.empty()) {
        const ssize_t scritti = ::write(STDOUT_FILENO, testo.data(), testo.size());
        if (scritti <= 0) std::exit(1);  // the reader has gone
        testo.remove_prefix(static_cast<std::size_t>(scritti));
    }
}

// The whole input, as Tesseract reads it before it answers.
std::string leggi_immagine() {
    std::string immagine;
    char blocco[65536];
    for (ssize_t letti; (letti = ::read(STDIN_FILENO, blocco, sizeof blocco)) > 0;)
        immagine.append(blocco, static_cast<std::size_t>(letti));
    return immagine;
}

// Width and height from the "P5\n{w} {h}\n255\n" header; a page of A4 at 300 dpi otherwise.
std::pair<long, long> lati(const std::string& immagine) {
    long larghezza = 2480;
    long altezza = 3508;
    if (std::sscanf(immagine.c_str(), "P5 %ld %ld", &larghezza, &altezza) != 2 || larghezza <= 0 ||
        altezza <= 0) {
        return {2480, 3508};
    }
    return {larghezza, altezza};
}

void righe(long quante, long larghezza, long altezza) {
    // A grid of as many cells as rows, shaped like the image, each word in its cell.
    const double rapporto = static_cast<double>(larghezza) / static_cast<double>(altezza);
    const long colonne = std::max(1L, static_cast<long>(std::ceil(std::sqrt(quante * rapporto))));
    const long file = std::max(1L, (quante + colonne - 1) / colonne);
    const long cella_x = std::max(2L, larghezza / colonne);
    const long cella_y = std::max(2L, altezza / file);
    std::string uscita;
    uscita.reserve(1 << 20);
    for (long i = 0; i < quante; ++i) {
        const long fila = i / colonne;
        const long colonna = i % colonne;
        uscita += "5\t1\t1\t1\t" + std::to_string(fila + 1) + "\t" + std::to_string(colonna + 1) +
                  "\t" + std::to_string(colonna * cella_x) + "\t" + std::to_string(fila * cella_y) +
                  "\t" + std::to_string(std::max(1L, cella_x * 3 / 4)) + "\t" +
                  std::to_string(std::max(1L, cella_y * 3 / 4)) + "\t96\t" +
                  PAROLE[static_cast<std::size_t>(i) % std::size(PAROLE)] + "\n";
        if (uscita.size() >= (1 << 20)) {
            scrivi(uscita);
            uscita.clear();
        }
    }
    scrivi(uscita);
}

void descrittori() {
    std::vector<int> aperti;
    DIR* cartella = ::opendir("/proc/self/fd");
    if (cartella == nullptr) std::exit(2);
    for (dirent* voce; (voce = ::readdir(cartella)) != nullptr;) {
        if (voce->d_name[0] == '.') continue;
        const int fd = std::atoi(voce->d_name);
        if (fd != ::dirfd(cartella)) aperti.push_back(fd);
    }
    ::closedir(cartella);
    std::sort(aperti.begin(), aperti.end());
    for (const int fd : aperti) scrivi(std::to_string(fd) + "\n");
}

}  // namespace

int main(int argc, char** argv) {
    bool pagina_intera = false;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--psm") == 0) pagina_intera = std::strcmp(argv[i + 1], "3") == 0;
    }
    const std::string immagine = leggi_immagine();
    if (std::getenv("TESSERACT_FINTO_DESCRITTORI") != nullptr) {
        descrittori();
        return 0;
    }
    scrivi(INTESTAZIONE);
    if (const char* quante = std::getenv("TESSERACT_FINTO_RIGHE");
        quante != nullptr && pagina_intera) {
        const auto [larghezza, altezza] = lati(immagine);
        righe(std::atol(quante), larghezza, altezza);
    }
    return 0;
}
