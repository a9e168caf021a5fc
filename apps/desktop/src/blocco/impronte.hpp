#pragma once
// Fingerprints that tell whether a prepared document is still what it was at its preparation:
// its review (redactions, boxes switched off, maximum privacy) and its file's bytes.
#include <filesystem>
#include <optional>
#include <string>

#include "sistema/identita_file.hpp"
#include "state/session.hpp"

namespace velocarta::blocco {

// SHA-256, as 64 lower-case hex digits, of the session's redactions in list order, each
// "RedactionId(<uuid>)|PageIndex(<page>)|DocumentRect { x0: <x0>, y0: <y0>, x1: <x1>, y1: <y1> };",
// followed by the switched-off boxes as a quoted list in byte order, "|" and the privacy flag:
// a session with none of them hashes "[]|false". Call it with the session mutex held.
std::string review_fingerprint(const state::DocumentSession& sessione);

// SHA-256 of the whole file as 64 lower-case hex digits; none when it cannot be read, or when
// it is not the file `identita` names (the intake's own identity of a row's file).
std::optional<std::string> file_fingerprint(const std::filesystem::path& percorso,
                                            const std::optional<sistema::Identita>& identita);

}  // namespace velocarta::blocco
