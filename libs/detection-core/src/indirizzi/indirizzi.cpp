#include "indirizzi/indirizzi.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "indirizzi/contesto_indirizzo.hpp"
#include "indirizzi/emissione.hpp"
#include "indirizzi/forme_parola.hpp"
#include "indirizzi/pagina_indirizzi.hpp"
#include "indirizzi/parole_indirizzo.hpp"
#include "indirizzi/regole_indirizzo.hpp"
#include "indirizzi/righe_indirizzo.hpp"
#include "indirizzi/vie.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/normalizza.hpp"
#include "validators/npa.hpp"

namespace velocarta::indirizzi {

namespace {

// Labels of an address on the line above a year-like postcode: the number there is a postcode.
constexpr std::array<std::string_view, 8> ETICHETTE_DOMICILIO{
    "wohnadresse", "wohnort",   "adresse",   "domicile",
    "wohnsitz",    "domicilio", "indirizzo", "residenza",
};
// Signs between a locality and a floor indication in the same cell: "Zürich - 2. OG".
constexpr std::array<std::string_view, 4> TRATTINI_COMPLEMENTO{"-", "/", "\u2013", "\u2014"};

// A line that ends with a comma and "in" or "à" hands its place to the line below it.
void segna_colonne(PaginaIndirizzi& pagina) {
    for (std::size_t i = 0; i < pagina.righe.size(); ++i) {
        const auto& token = pagina.token[i];
        if (token.size() < 2 || !token[token.size() - 2].testo.ends_with(',')) continue;
        const auto ultima = testo::pulisci_bordi_stretto(testo::pulisci_bordi(token.back().testo));
        if (ultima != "in" && ultima != "à") continue;
        if (const auto sotto = pagina.geometria.colonna(i, testo::Direzione::sotto))
            pagina.segni_colonna[*sotto] = i;
    }
}

// The line above, in the same column, holds a street with its house number: "Bahnhofstrasse 12".
bool civico_sopra(std::span<const testo::TokenParola> token) {
    for (std::size_t k = 1; k < token.size(); ++k) {
        const auto t = token[k].testo;
        if (!civico_senza_parentesi(t) || !parola_piena(token[k - 1].testo)) continue;
        const auto w = testo::pulisci_bordi(t);
        const auto cifre = std::ranges::find_if(w, [](char c) { return c < '0' || c > '9'; });
        if (cifre - w.begin() <= 3) return true;
    }
    return false;
}

// Numbers 1900 to 2100 are years and registered postcodes alike, so the postcode lookups may
// refuse one at the start of a line; it is taken back when the table or the line above shows an
// address.
void salva_anno(const PaginaIndirizzi& pagina, RigaIndirizzi& riga) {
    if (riga.token.empty() || riga.ancora_su(0)) return;
    const auto primo = riga.token[0].testo;
    const auto v = leggi_npa(primo);
    if (!v || *v < 1900 || *v > 2100 || !validators::npa_in_registro(*v)) return;
    // A year followed by a comma in an enumeration of years is no postcode.
    if (finisce_con_virgola(primo)) return;
    bool indirizzo = posizione_npa_riga(pagina.geometria, riga.indice).has_value();
    if (!indirizzo) {
        const auto sopra = pagina.geometria.colonna(riga.indice, testo::Direzione::sopra);
        if (sopra) {
            const auto& token = pagina.token[*sopra];
            indirizzo =
                std::ranges::any_of(token,
                                    [](const testo::TokenParola& t) {
                                        return in_elenco(ETICHETTE_DOMICILIO,
                                                         testo::pulisci_bordi_stretto(t.testo));
                                    }) ||
                civico_sopra(token);
        }
    }
    if (!indirizzo) return;
    const auto fine = localita_variante(riga.parole, riga.token, 1);
    if (!fine) return;
    riga.ancore.insert(riga.ancore.begin(), AncoraNpa{0, *fine - 1, true});
}

enum class RegistraLocalita : bool { no, si };

// The end of the locality after the postcode anchor, extended over what still belongs to it;
// with RegistraLocalita::si a registry locality is recorded for the repetition rule.
std::size_t fine_localita(PaginaIndirizzi& pagina, const RigaIndirizzi& riga,
                          const AncoraNpa& ancora, RegistraLocalita registra) {
    std::size_t fine = ancora.token + 1 + ancora.localita;
    if (!ancora.variante) {
        if (registra == RegistraLocalita::si)
            registra_localita(pagina.localita_forti, riga.parole, riga.token, ancora.token + 1,
                              fine);
        fine += estensione_localita(riga.parole, riga.token, fine);
    }
    return fine + collegamento_localita(riga.token, fine);
}

struct Tratto {
    std::size_t inizio = 0;
    std::size_t fine = 0;
};

// After the locality: "8000 Zürich 3. OG", "1003 Lausanne - 2e étage".
std::optional<Tratto> complemento_dopo(const RigaIndirizzi& riga, std::size_t p, std::size_t e) {
    const auto& token = riga.token;
    if (e > p + 2 && ordinale_piano(token[e - 1].testo)) {
        if (const auto fine = leggi_complemento(riga.parole, token, e - 1))
            return Tratto{e - 1, *fine};
    }
    if (e < token.size() && in_elenco(TRATTINI_COMPLEMENTO, token[e].testo) &&
        !salto_tra_token(riga.parole, token, e - 1, e))
        ++e;
    if (e >= token.size() || salto_tra_token(riga.parole, token, e - 1, e)) return std::nullopt;
    if (const auto fine = leggi_complemento(riga.parole, token, e)) return Tratto{e, *fine};
    return std::nullopt;
}

// Before the postcode: "Whg. 12 8000 Zürich".
std::optional<Tratto> complemento_prima(const RigaIndirizzi& riga, std::size_t p) {
    if (p < 3) return std::nullopt;
    const auto fine = leggi_complemento(riga.parole, riga.token, p - 2);
    if (fine != p || salto_tra_token(riga.parole, riga.token, p - 1, p)) return std::nullopt;
    return Tratto{p - 2, p};
}

// "c/o Muster Bahnhofstrasse 12 8000 Zürich": the name in care of whom the address is written.
std::optional<Tratto> presso(const RigaIndirizzi& riga, std::size_t s) {
    const auto& token = riga.token;
    for (std::size_t distanza = 2; distanza <= 4 && distanza <= s; ++distanza) {
        const std::size_t k = s - distanza;
        if (testo::pulisci_bordi_stretto(token[k].testo) != "c/o") continue;
        bool valido = true;
        for (std::size_t j = k + 1; j < s && valido; ++j) valido = parola_piena(token[j].testo);
        for (std::size_t j = k; j < s && valido; ++j)
            valido = !salto_tra_token(riga.parole, token, j, j + 1);
        if (valido) return Tratto{k, s};
    }
    return std::nullopt;
}

void regole_ancora(PaginaIndirizzi& pagina, RigaIndirizzi& riga, const AncoraNpa& ancora) {
    const std::size_t p = ancora.token;
    const std::size_t fine = fine_localita(pagina, riga, ancora, RegistraLocalita::si);
    emetti(ancora.variante ? LOCALITA_VARIANTE_NPA : LOCALITA_DOPO_NPA, riga.parole, riga.token,
           p + 1, fine, Dubbio::no, pagina.emessi);

    const auto via = inizio_via(riga.parole, riga.token, p);
    if (via) {
        emetti(VIA_RIGA_NPA, riga.parole, riga.token, *via, p, Dubbio::no, pagina.emessi);
        riga.via = true;
    }

    // The complements read nothing of the entities, so each is emitted as soon as it is read.
    const auto emetti_complemento = [&](const std::optional<Tratto>& complemento) {
        if (complemento)
            emetti(COMPLEMENTO, riga.parole, riga.token, complemento->inizio, complemento->fine,
                   Dubbio::no, pagina.emessi);
    };
    emetti_complemento(
        complemento_dopo(riga, p, fine_localita(pagina, riga, ancora, RegistraLocalita::no)));
    emetti_complemento(complemento_prima(riga, p));
    if (via) emetti_complemento(presso(riga, *via));

    if (p == 0 && !riga.via) via_cella_sinistra(pagina, riga);
}

}  // namespace

PaginaIndirizzi::PaginaIndirizzi(std::span<const testo::RigaTesto> righe_pagina,
                                 testo::TokenRighe token_righe,
                                 std::vector<testo::Entita>& entita_pagina)
    : righe(righe_pagina),
      geometria(righe_pagina),
      entita(entita_pagina),
      emessi(entita_pagina),
      token(token_righe),
      segni_colonna(righe_pagina.size()),
      celle_sinistre(righe_pagina.size()) {
    ancore.reserve(righe.size());
    for (std::size_t i = 0; i < righe.size(); ++i)
        ancore.push_back(npa_nel_registro(righe[i].parole, token[i]));
}

void rileva_indirizzi(std::span<const testo::RigaTesto> righe, RigheAllineate righe_allineate,
                      std::vector<testo::Entita>& entita, double passo_righe) {
    rileva_indirizzi(righe, testo::token_righe(righe), righe_allineate, entita, passo_righe);
}

void rileva_indirizzi(std::span<const testo::RigaTesto> righe, testo::TokenRighe token,
                      RigheAllineate righe_allineate, std::vector<testo::Entita>& entita,
                      double passo_righe) {
    if (righe.empty()) return;
    PaginaIndirizzi pagina(righe, token, entita);
    segna_colonne(pagina);
    for (std::size_t i = 0; i < righe.size(); ++i) {
        RigaIndirizzi riga;
        riga.indice = i;
        riga.parole = righe[i].parole;
        riga.token = pagina.token[i];
        riga.ancore = pagina.ancore[i];
        salva_anno(pagina, riga);
        for (const auto& ancora : riga.ancore) regole_ancora(pagina, riga, ancora);
        npa_fine_riga(pagina, riga);
        if (righe_allineate == RigheAllineate::si && !riga.ancore.empty() && !riga.via &&
            !riga.senza_riga_sopra)
            riga_sopra_npa(pagina, riga, passo_righe);
        localita_dopo_domicilio(pagina, riga);
        vie_lessico(pagina, riga);
        vie_ancorate(pagina, riga);
        caselle_postali(pagina, riga);
    }
    localita_ripetute(pagina);
}

}  // namespace velocarta::indirizzi
