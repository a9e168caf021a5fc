#include "esportazione/scansione_dizionario.hpp"

#include <map>
#include <string>

namespace velocarta::esportazione {

namespace {
// qpdf's hasKey and getKeys hide keys whose value is null (or a reference to a missing object);
// the map holds every key of the dictionary, whatever its value.
bool ha_voce(const std::map<std::string, QPDFObjectHandle>& voci, const char* chiave) {
    return voci.contains(chiave);
}

// A value counts only when it is a name with exactly these bytes.
bool nome_uguale(const std::map<std::string, QPDFObjectHandle>& voci, const char* chiave,
                 const char* nome) {
    const auto voce = voci.find(chiave);
    if (voce == voci.end()) return false;
    QPDFObjectHandle valore = voce->second;
    return valore.isName() && valore.getName() == nome;
}
}  // namespace

void scan_dictionary_flags(QPDFObjectHandle dizionario, StructureReport& report) {
    if (!dizionario.isDictionary()) return;
    const auto voci = dizionario.getDictAsMap();
    const auto tipo = [&](const char* nome) { return nome_uguale(voci, "/Type", nome); };

    if (ha_voce(voci, "/Metadata") || tipo("/Metadata")) report.has_xmp_metadata = true;
    if (ha_voce(voci, "/Annots") || tipo("/Annot")) report.has_annotations = true;
    if (ha_voce(voci, "/AcroForm")) report.has_forms = true;
    if (ha_voce(voci, "/EmbeddedFiles") || tipo("/EmbeddedFile") || tipo("/Filespec"))
        report.has_attachments = true;
    if (ha_voce(voci, "/JavaScript") || ha_voce(voci, "/JS") ||
        nome_uguale(voci, "/S", "/JavaScript")) {
        report.has_javascript = true;
    }
    if (ha_voce(voci, "/OCProperties") || tipo("/OCG")) report.has_optional_content = true;
    if (ha_voce(voci, "/Outlines") || tipo("/Outlines")) report.has_outlines = true;
}

}  // namespace velocarta::esportazione
