#pragma once
// The tiny models of fixtures/ (built by fixtures/genera_modelli.py) and a temporary model folder
// put together from them, so each test shows which file of the three is faulty.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace velocarta::modello_nomi::prova {

// The model fixtures; every target that includes this header defines the folder.
inline std::filesystem::path cartella_fixture() {
    return std::filesystem::path(VELOCARTA_FIXTURE_MODELLI);
}

inline std::filesystem::path modello_buono() {
    return cartella_fixture() / "modello";
}

inline std::filesystem::path variante(std::string_view nome) {
    return cartella_fixture() / "varianti" / nome;
}

inline std::string leggi_tutto(const std::filesystem::path& percorso) {
    std::ifstream file(percorso, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Ids of the fixture's vocabulary (see genera_modelli.py).
inline constexpr std::int64_t ID_ENT = 76;
inline constexpr std::int64_t ID_SEP = 77;
inline constexpr std::int64_t ID_PERSON = 66;
inline constexpr std::int64_t ID_ANNA = 67;
inline constexpr std::int64_t ID_ROSSI = 68;
inline constexpr std::int64_t ID_BER = 70;
inline constexpr std::int64_t ID_NAS = 71;
inline constexpr std::int64_t ID_CONI = 72;

class CartellaModello {
  public:
    CartellaModello() {
        std::string modello =
            (std::filesystem::temp_directory_path() / "velocarta-modello-XXXXXX").string();
        percorso_ = ::mkdtemp(modello.data()) != nullptr ? std::filesystem::path(modello)
                                                         : std::filesystem::path();
    }
    CartellaModello(const CartellaModello&) = delete;
    CartellaModello& operator=(const CartellaModello&) = delete;
    ~CartellaModello() {
        std::error_code errore;
        if (!percorso_.empty()) std::filesystem::remove_all(percorso_, errore);
    }

    // The good model, with the named files replaced by variants or left out (an empty name).
    static CartellaModello con(std::optional<std::string_view> encoder = "",
                               std::optional<std::string_view> testa = "", bool tokenizer = true) {
        CartellaModello cartella;
        cartella.metti("encoder.onnx", encoder);
        cartella.metti("testa.onnx", testa);
        if (tokenizer) cartella.copia(modello_buono() / "tokenizer.json", "tokenizer.json");
        return cartella;
    }

    CartellaModello(CartellaModello&& altra) noexcept : percorso_(std::move(altra.percorso_)) {
        altra.percorso_.clear();
    }

    const std::filesystem::path& percorso() const { return percorso_; }

    void copia(const std::filesystem::path& sorgente, std::string_view nome) const {
        std::filesystem::copy_file(sorgente, percorso_ / nome,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Things a model file name can stand for besides a model: a FIFO with no writer, a symbolic
    // link (to /dev/zero, say) and a sparse file of any size that takes no disk space.
    void fifo(std::string_view nome) const { ::mkfifo((percorso_ / nome).c_str(), 0600); }
    void collegamento(std::string_view nome, const std::filesystem::path& destinazione) const {
        std::filesystem::create_symlink(destinazione, percorso_ / nome);
    }
    void sparso(std::string_view nome, std::uintmax_t dimensione) const {
        std::ofstream(percorso_ / nome, std::ios::binary);
        std::filesystem::resize_file(percorso_ / nome, dimensione);
    }

  private:
    // "" keeps the good file, nullopt leaves the file out, anything else names a variant.
    void metti(std::string_view nome, std::optional<std::string_view> sorgente) const {
        if (!sorgente) return;
        copia(sorgente->empty() ? modello_buono() / nome : variante(*sorgente), nome);
    }

    std::filesystem::path percorso_;
};

}  // namespace velocarta::modello_nomi::prova
