#pragma once
// File dialog filters: GTK 3 matches a filter's patterns case by case, so "*.pdf" would hide
// "SCAN.PDF"; each letter of an extension becomes a bracket of its two cases instead.
#include <string>
#include <string_view>

namespace velocarta::gtk {

// "pdf" → "*.[pP][dD][fF]"; characters other than ASCII letters stay as they are, except the
// pattern's own special characters, which are bracketed so they match only themselves.
std::string extension_pattern(std::string_view extension);

}  // namespace velocarta::gtk
