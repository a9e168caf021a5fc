#include "contenuti/albero_campi.hpp"

#include <vector>

namespace velocarta::contenuti {

namespace {

// One array of the walk and how far it has been read.
struct Livello {
    QPDFObjectHandle figli;
    int numero = 0;
    int prossimo = 0;
    int livello = 0;  // of the nodes it holds
};

}  // namespace

std::uint64_t nodi_albero_campi(QPDFObjectHandle campi, std::uint64_t limite) {
    if (!campi.isArray()) return 0;
    std::vector<Livello> percorso;
    percorso.push_back({campi, campi.getArrayNItems(), 0, 0});
    std::uint64_t visitati = 0;
    while (!percorso.empty()) {
        Livello& cima = percorso.back();
        if (cima.prossimo >= cima.numero) {
            percorso.pop_back();
            continue;
        }
        QPDFObjectHandle nodo = cima.figli.getArrayItem(cima.prossimo++);
        const int livello = cima.livello;
        // What is no dictionary is no field, for PDFium as for us.
        if (!nodo.isDictionary()) continue;
        if (++visitati > limite) break;
        if (livello == LIVELLO_MASSIMO_CAMPI) continue;
        QPDFObjectHandle figli = nodo.getKey("/Kids");
        if (figli.isArray()) percorso.push_back({figli, figli.getArrayNItems(), 0, livello + 1});
    }
    return visitati;
}

}  // namespace velocarta::contenuti
