/*
 * Judges and reshapes an archive entry's name as text alone. The system number picks a separator
 * set, which the display, base name, folder and junk functions then follow. The danger check takes
 * no such choice and splits on both separators. It shares one component walk with the junk check,
 * each passing its own test.
 */
#include "ingresso/nome_voce.hpp"

#include <zip.h>

#include "ingresso/tipo_file.hpp"

namespace velocarta::ingresso {
namespace {

constexpr std::string_view BARRA = "/";
constexpr std::string_view BARRA_E_ROVESCIA = "/\\";

std::string_view caratteri(Separatori separatori) {
    return separatori == Separatori::barra ? BARRA : BARRA_E_ROVESCIA;
}

// Calls `prova` on each component, empty ones included; true as soon as one passes.
template <typename Prova>
bool qualche_componente(std::string_view nome, std::string_view separatori, Prova prova) {
    // The last component has no separator after it, and substr takes npos as "to the end". "a//b"
    // gives "a", "" and "b"; a trailing separator gives a final empty one.
    while (true) {
        const std::size_t fine = nome.find_first_of(separatori);
        if (prova(nome.substr(0, fine))) return true;
        if (fine == std::string_view::npos) return false;
        nome.remove_prefix(fine + 1);
    }
}

}  // namespace

Separatori separatori_di(std::uint8_t sistema) {
    return sistema == ZIP_OPSYS_UNIX || sistema == ZIP_OPSYS_OS_X ? Separatori::barra
                                                                  : Separatori::barra_e_rovescia;
}

std::string origine_voce(std::string_view origine_archivio, std::string_view nome,
                         Separatori separatori) {
    std::string origine(origine_archivio);
    origine += " \u203A ";
    for (const char c : nome) {
        origine.push_back(c == '\\' && separatori == Separatori::barra_e_rovescia ? '/' : c);
    }
    return origine;
}

std::string_view nome_base_voce(std::string_view nome, Separatori separatori) {
    const std::size_t ultimo = nome.find_last_of(caratteri(separatori));
    // A view into `nome`, valid only as long as its characters; "a/b/" gives an empty one.
    return ultimo == std::string_view::npos ? nome : nome.substr(ultimo + 1);
}

bool voce_cartella(std::string_view nome, Separatori separatori) {
    // back() on an empty name is undefined, hence the first test.
    return !nome.empty() && caratteri(separatori).find(nome.back()) != std::string_view::npos;
}

bool voce_residua(std::string_view nome, Separatori separatori) {
    return qualche_componente(nome, caratteri(separatori),
                              [](std::string_view parte) { return junk_file_name(parte); });
}

bool dangerous_entry_name(std::string_view nome) {
    if (nome.find('\0') != std::string_view::npos) return true;
    if (nome.starts_with('/') || nome.starts_with('\\')) return true;
    if (nome.find(':') != std::string_view::npos) return true;
    // Only a component that is exactly ".." counts: "a..b" passes this test, "a\..\b" is dangerous
    // even when made on Unix.
    return qualche_componente(nome, BARRA_E_ROVESCIA,
                              [](std::string_view parte) { return parte == ".."; });
}

}  // namespace velocarta::ingresso
