#pragma once
// A password read from a command's arguments. Its bytes live in one heap buffer that moves
// without leaving a copy behind (a short std::string would leave its bytes in every moved-from
// object) and is wiped when the password goes or is wiped early. It has no printer and no
// conversion to text, so it cannot reach a trace line or a message by accident.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/arguments.hpp"

namespace velocarta::runtime {

class Password {
  public:
    explicit Password(std::string_view text);
    Password(Password&& other) noexcept = default;
    Password& operator=(Password&& other) noexcept;
    Password(const Password&) = delete;
    Password& operator=(const Password&) = delete;
    ~Password();

    // Valid until the password is wiped or goes.
    std::string_view view() const { return {bytes_.data(), bytes_.size()}; }
    // Overwrites the bytes with zeros (a write the compiler keeps) and leaves the password empty.
    void wipe();

  private:
    std::vector<char> bytes_;
};

// A JSON string, read as text is.
template <>
struct Reader<Password> {
    static std::expected<Password, std::string> read(const nlohmann::json& value);
};

}  // namespace velocarta::runtime
