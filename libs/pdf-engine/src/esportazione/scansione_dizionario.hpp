#pragma once
// The flags one PDF dictionary shows. Only its own top-level keys are read: a dictionary written
// directly inside it is not looked at by itself.
#include "esportazione/qpdf.hpp"
#include "esportazione/rapporto_struttura.hpp"

namespace velocarta::esportazione {

// Sets the flags of `report` that `dizionario` shows; flags are only ever set, never cleared.
// A key counts when it is present, whatever its value (null included).
void scan_dictionary_flags(QPDFObjectHandle dizionario, StructureReport& report);

}  // namespace velocarta::esportazione
