#pragma once
// A dense page of 90 lines where addresses stand everywhere: letter blocks, a table of parties,
// running text with streets, postcodes and years, a care-of line with a floor.
#include "support/pagina_prova.hpp"

namespace velocarta::indirizzi {

inline prova::PaginaProva pagina_densa() {
    prova::PaginaProva pagina(0, 8.0, 11.0);  // an A4 page of small print
    for (int blocco = 0; blocco < 10; ++blocco) {
        pagina.riga("Herr Hans Muster", 40).riga("Bahnhofstrasse 12", 40).riga("8001 Zürich", 40);
        pagina.riga("Muster Hans", 40).cella("Seestrasse 3", 200).cella("3011 Bern", 330);
        pagina.riga("wohnhaft an der Dorfgasse 7, 6900 Lugano, seit 2005 in Bern, Via Cantonale 2,",
                    40);
        pagina.riga("6500 Bellinzona TI, am 3. März 2019 in Affoltern am Albis, St. Gallen", 40);
        pagina.riga("c/o Muster Rue du Lac 5 1001 Morges-Ouest - 2e étage", 40);
    }
    return pagina;
}

}  // namespace velocarta::indirizzi
