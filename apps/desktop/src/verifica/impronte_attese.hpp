#pragma once
// The name model's expected fingerprints and their comparison with the files the model loaded.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modello_nomi/impronta_file.hpp"

namespace velocarta::verifica {

struct ImprontaAttesa {
    std::string nome_file;
    std::string sha256;
    friend bool operator==(const ImprontaAttesa&, const ImprontaAttesa&) = default;
};

// The model files of the version the installation ships.
inline constexpr std::size_t FILE_MODELLO_ATTESI = 3;

// The entries of a list of lines "<64 lower-case hex digits>  <file name>", in order. A line of
// another form is no entry, so a damaged list fails the comparison instead of passing half read.
std::vector<ImprontaAttesa> leggi_impronte(std::string_view testo);

// The built-in list (checksums/gliner-split-v2.sha256).
std::vector<ImprontaAttesa> impronte_attese();

// True when both lists hold exactly FILE_MODELLO_ATTESI entries and, each sorted by file name and
// then digest, agree entry by entry.
bool impronte_uguali(std::span<const modello_nomi::ImprontaFile> lette,
                     std::span<const ImprontaAttesa> attese);

}  // namespace velocarta::verifica
