#pragma once
// An archive entry's name as text. The ZIP format knows two encodings, UTF-8 when the entry is
// marked so and code page 437 otherwise, but the common writers do not keep to them: Info-ZIP's
// zip writes the UTF-8 names of Linux and macOS unmarked, some add a Unicode path field beside a
// name in the local code page, and macOS writes letters decomposed. The name is therefore read
// as UTF-8 whenever the entry says so or its bytes can only be that; what no UTF-8 writer makes
// is read in the OEM code page of Windows in Switzerland, Germany, France and Italy, 850, which
// agrees with 437 on ä ö ü é è à ç and differs on the capitals (À is 0xB7, È 0xD4), where 437
// has box-drawing and Greek letters no file name holds. The text is composed (NFC), so "u" with
// a combining diaeresis shows and compares as "ü".
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velocarta::ingresso {

// The general purpose flag that marks an entry's name and comment as UTF-8.
inline constexpr std::uint16_t BIT_NOME_UTF8 = 1u << 11;

// The name held by an Info-ZIP Unicode path field (0x7075) among `extra` (a record's extra
// fields): version 1, its CRC-32 equal to that of `grezzo` (the name the field stands beside),
// valid UTF-8. None when there is no such field, or it was left behind by a tool that renamed
// the entry (its CRC no longer matches).
std::optional<std::string> nome_unicode(std::span<const std::uint8_t> extra,
                                        std::string_view grezzo);

// The name's text: UTF-8 when `flag` has BIT_NOME_UTF8 and the bytes are valid UTF-8, else the
// valid name of a Unicode path field, else the bytes themselves when they are valid UTF-8, else
// the bytes read as code page 850; composed in every case, a NUL shown as U+FFFD.
std::string testo_nome_voce(std::string_view grezzo, std::uint16_t flag,
                            const std::optional<std::string>& unicode);

// Valid UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool utf8_valido(std::string_view byte);

}  // namespace velocarta::ingresso
