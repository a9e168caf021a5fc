/*
 * Reads back what an export leaves on disk: contents, leftover temporary names and permission
 * bits.
 */
#include "esportazione/supporto_file.hpp"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace velocarta::esportazione::prova {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string leggi(const std::filesystem::path& percorso) {
    std::ifstream file(percorso, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::string> temporanei_in(const std::filesystem::path& cartella) {
    std::vector<std::string> nomi;
    for (const auto& voce : std::filesystem::directory_iterator(cartella)) {
        const auto nome = voce.path().filename().string();
        if (nome.starts_with(".velocarta-")) nomi.push_back(nome);
    }
    return nomi;
}

unsigned permessi(const std::filesystem::path& percorso) {
    struct stat stato {};
    // Failure gives all twelve bits set, so comparison with an ordinary mode such as 0640 fails.
    if (::lstat(percorso.c_str(), &stato) != 0) return 07777;
    return stato.st_mode & 07777;
}

}  // namespace velocarta::esportazione::prova
