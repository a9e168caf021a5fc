/*
 * Keeps the password in one heap buffer and zeroes it before its memory is given up, on
 * destruction, assignment or an early wipe.
 */
#include "runtime/password_argument.hpp"

#include <string.h>  // explicit_bzero

#include <utility>

namespace velocarta::runtime {

Password::Password(std::string_view text) : bytes_(text.begin(), text.end()) {}

Password& Password::operator=(Password&& other) noexcept {
    if (this != &other) {
        // Move assignment may free the old buffer, so its bytes are zeroed while it is still
        // owned.
        wipe();
        bytes_ = std::move(other.bytes_);
        other.bytes_.clear();
    }
    return *this;
}

Password::~Password() {
    wipe();
}

void Password::wipe() {
    if (!bytes_.empty()) ::explicit_bzero(bytes_.data(), bytes_.size());
    bytes_.clear();
}

std::expected<Password, std::string> Reader<Password>::read(const nlohmann::json& value) {
    if (!value.is_string()) return std::unexpected(invalid_type(value, "a string"));
    return Password(value.get_ref<const std::string&>());
}

}  // namespace velocarta::runtime
