#pragma once
// What the self-check's tests share: a private temporary folder in place of TMPDIR, so each test
// sees exactly the folders its phases leave behind, and the lines a phase writes.
#include <filesystem>
#include <string>
#include <vector>

#include "support/pdf_fixture.hpp"
#include "support/variabile_ambiente.hpp"
#include "verifica/fasi.hpp"

namespace velocarta::verifica::prova {

class TmpPrivata {
  public:
    TmpPrivata() : tmpdir_("TMPDIR", cartella_.percorso().string()) {}
    const std::filesystem::path& percorso() const { return cartella_.percorso(); }

    // The names of the phase folders still there.
    std::vector<std::string> residui() const {
        std::vector<std::string> nomi;
        for (const auto& voce : std::filesystem::directory_iterator(cartella_.percorso())) {
            const auto nome = voce.path().filename().string();
            if (nome.starts_with("velocarta-verifica-")) nomi.push_back(nome);
        }
        return nomi;
    }

  private:
    fixture::CartellaTemporanea cartella_;
    fixture::VariabileAmbiente tmpdir_;
};

struct Righe {
    std::vector<std::string> righe;
    Scrittura scrittura() {
        return [this](const std::string& riga) { righe.push_back(riga); };
    }
};

}  // namespace velocarta::verifica::prova
