#pragma once
// Where every rule-based person name of a page ends: the candidates of one line ordered, the
// overlapping ones and those beside an organisation word dropped, spans already covered by a
// person name of the page skipped, and each survivor appended to the page's entity list with
// the rule code, reason, confidence and doubt its rule fixes. The list only grows, so what is
// emitted first decides which of two overlapping findings survives.
#include <cstdint>
#include <map>
#include <vector>

#include <cstddef>
#include <vector>

#include "nomi/candidati_nome.hpp"
#include "nomi/estensione_nome.hpp"
#include "testo/entita.hpp"
#include "testo/indice_riquadri.hpp"

namespace velocarta::nomi {

// An index of the boxes of the person names in an entity list, by page, kept up with the list
// as the name rules append to it: each new name is checked against the names already there, and
// gathering all of them for each made a page of many names cost their square. The list is only
// appended to while the index is used; what was appended is indexed before the next question.
class NomiNoti {
  public:
    explicit NomiNoti(const std::vector<testo::Entita>& entita) : entita_(entita) {}
    bool vuoto() const { return entita_.empty(); }

    // Page `pagina` has a box of a person name.
    bool con_nomi(std::uint32_t pagina);
    // The boxes of the page's person names that meet `regione`, in the list's order (entity by
    // entity, each entity's boxes in order).
    std::vector<testo::DocumentRect> vicini(std::uint32_t pagina,
                                            const testo::DocumentRect& regione);

  private:
    void aggiorna();

    const std::vector<testo::Entita>& entita_;
    std::size_t indicizzate_ = 0;
    std::map<std::uint32_t, testo::RiquadriInOrdine> pagine_;
};

// Appends at most one entity of kind nome_persona for the candidate to `entita`, whose person
// names `noti` indexes.
void emetti_nome(Parole parole, Token token, const CandidatoNome& candidato,
                 std::vector<testo::Entita>& entita, NomiNoti& noti);
void emetti_nome(Parole parole, Token token, const CandidatoNome& candidato,
                 std::vector<testo::Entita>& entita);
// Sorts the line's candidates (start, longer first, lower rule first) and emits those that
// overlap no earlier emitted one and stand beside no organisation word.
void emetti_candidati(Parole parole, Token token, std::vector<CandidatoNome>& candidati,
                      std::vector<testo::Entita>& entita, NomiNoti& noti);
void emetti_candidati(Parole parole, Token token, std::vector<CandidatoNome>& candidati,
                      std::vector<testo::Entita>& entita);
// Every token centre of [inizio, fine) lies inside a box of a person name of the line's page.
bool nome_gia_coperto(Parole parole, Token token, std::size_t inizio, std::size_t fine,
                      NomiNoti& noti);
bool nome_gia_coperto(Parole parole, Token token, std::size_t inizio, std::size_t fine,
                      const std::vector<testo::Entita>& entita);

}  // namespace velocarta::nomi
