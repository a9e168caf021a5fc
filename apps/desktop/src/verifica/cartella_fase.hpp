#pragma once
// A phase's temporary folder: "<prefix><fresh UUID>" in the system's temporary folder, holding
// the phase's test document and its export, removed with everything in it when the phase ends.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace velocarta::verifica {

class CartellaFase {
  public:
    // Makes the folder and any missing parent (mode 0777 before the umask); the failure is
    // "cartella temporanea: {}" with the system's text.
    static std::expected<CartellaFase, std::string> crea(std::string_view prefisso);

    CartellaFase(CartellaFase&& altra) noexcept;
    CartellaFase& operator=(CartellaFase&&) = delete;
    CartellaFase(const CartellaFase&) = delete;
    CartellaFase& operator=(const CartellaFase&) = delete;
    // Removes the folder; a failure is ignored (the check's outcome does not depend on it).
    ~CartellaFase();

    const std::filesystem::path& percorso() const { return percorso_; }

    // Writes `byte` as a new file `nome` in the folder; the failure is "scrittura PDF: {}".
    std::expected<std::filesystem::path, std::string> scrivi(std::string_view nome,
                                                             std::string_view byte) const;

  private:
    explicit CartellaFase(std::filesystem::path percorso) : percorso_(std::move(percorso)) {}
    std::filesystem::path percorso_;
};

}  // namespace velocarta::verifica
