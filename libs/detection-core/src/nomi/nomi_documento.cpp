#include "nomi/nomi_documento.hpp"

#include "nomi/nomi_colonna.hpp"
#include "nomi/pratiche_estese.hpp"

namespace velocarta::nomi {

std::vector<testo::Entita> nomi_documento(Pagine pagine, std::span<const testo::Entita> entita) {
    auto risultato = nomi_ripetuti(pagine, entita);
    auto pratiche = pratiche_estese(pagine, entita);
    risultato.insert(risultato.end(), std::make_move_iterator(pratiche.begin()),
                     std::make_move_iterator(pratiche.end()));
    // The columns read the names known so far, the two steps above included, but not their own.
    std::vector<const testo::Entita*> noti;
    noti.reserve(entita.size() + risultato.size());
    for (const auto& e : entita) noti.push_back(&e);
    for (const auto& e : risultato) noti.push_back(&e);
    auto colonne = nomi_colonna(pagine, noti);
    risultato.insert(risultato.end(), std::make_move_iterator(colonne.begin()),
                     std::make_move_iterator(colonne.end()));
    return risultato;
}

}  // namespace velocarta::nomi
