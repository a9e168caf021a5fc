#pragma once
// Where the batch puts its files: a sub-folder made new for each export, and file names that
// never meet an existing entry. A taken name is never reused or replaced; the next number is
// tried instead, up to 999 names for one file.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace velocarta::blocco {

// The most names tried for one sub-folder, one output file or one report.
inline constexpr std::uint32_t NOMI_TENTATI = 999;

// Called with each destination just before the batch publishes a file there. Only tests pass
// one (to take a name at that very moment, or to change the batch while its report is written);
// the commands pass none.
using PrimaDellaPubblicazione = std::function<void(const std::filesystem::path& destinazione)>;

// The `n`th name of a file: "{stem}.{estensione}" for 1, "{stem} ({n}).{estensione}" after.
std::string nome_numerato(std::string_view stem, std::uint32_t n, std::string_view estensione);

// "YYYY-MM-DD HHMM": 15 bytes, "-" at 4 and 7, a blank at 10, ASCII digits elsewhere. The digits
// are not checked for a real date: the name only has to sort and read as one.
bool ora_locale_valida(std::string_view ora);

// Makes `cartella`/`nome` as a new folder, or "`nome` (n)" for n = 2 to 999 while the name is
// taken; the parent must exist. The system's error for any other failure, and already-exists
// when all 999 names are taken.
std::expected<std::filesystem::path, std::error_code> crea_sottocartella(
    const std::filesystem::path& cartella, std::string_view nome);

// The names in the folder, as text (ill-formed UTF-8 replaced) and lower-cased: a name that
// differs only in case would be the same file on a case-insensitive file system. Empty when the
// folder cannot be listed; an entry that cannot be read is left out.
std::set<std::string> nomi_minuscoli(const std::filesystem::path& cartella);

// Some entry, of any kind, has this name (a symbolic link counts, whether it leads anywhere or
// not).
bool voce_presente(const std::filesystem::path& percorso);

}  // namespace velocarta::blocco
