#pragma once
// The command `info_app`: what the information dialog shows, all of it fixed when the program
// is built.
#include <string_view>

#include "runtime/command.hpp"

namespace velocarta::lib {

// The application's version, the PDFium build it ships and the licence notices.
std::string_view versione_app();
std::string_view versione_pdfium();
std::string_view testo_licenze();

// {version, pdfium, licenze}, in this order.
runtime::CommandDefinition info_app_command();

}  // namespace velocarta::lib
