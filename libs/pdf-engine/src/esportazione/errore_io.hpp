#pragma once
// An operating-system I/O error as the export hands it on: its kind (an errno value, compared
// with std::errc by the callers) and, where the system has no fitting text, our own.
#include <filesystem>
#include <string>
#include <system_error>

namespace velocarta::esportazione {

struct ErroreIo {
    std::error_code codice{};  // generic category: `codice == std::errc::file_exists` and the like
    std::string testo{};       // empty: the system's text for the code
    friend bool operator==(const ErroreIo&, const ErroreIo&) = default;
};

// The error of the last failed system call (errno).
ErroreIo errore_da_errno();
ErroreIo errore_io(std::errc tipo, std::string testo = {});

std::string messaggio(const ErroreIo& errore);

// A path as shown in messages: its bytes with ill-formed UTF-8 replaced by U+FFFD.
std::string percorso_visibile(const std::filesystem::path& percorso);

}  // namespace velocarta::esportazione
