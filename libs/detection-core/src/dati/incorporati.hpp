#pragma once
// The public data files the detectors' tables are built from, carried inside the program byte
// for byte (generated at build time from VELOCARTA_DATA_DIR).
#include <string_view>

namespace velocarta::dati {

// One given name a line, lower case (nomi-battesimo.txt).
extern const std::string_view nomi_battesimo_txt;
// POSTCODE<TAB>LOCALITY<TAB>CANTON a line (npa-localita.tsv).
extern const std::string_view npa_localita_tsv;

}  // namespace velocarta::dati
