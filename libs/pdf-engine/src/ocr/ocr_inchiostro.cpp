/*
 * Turns a page's TSV and its grey image into a TSV with tighter boxes and extra words. The first
 * half parses the rows, fits each word box to the ink, writes the boxes back and crops the
 * uncovered ink into montages; the second half maps the montage words back to the page, filters
 * them and inserts them. InchiostroDaRileggere carries the state between the halves: the rows to
 * write into, the words that new ones are tested against, and the base that numbers each montage's
 * regions across groups. The readings must come in the order of the montages, because they are
 * paired by index.
 */
#include "ocr/ocr_inchiostro.hpp"
#include "testo/unicode.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <list>
#include <optional>

#include "ocr/caratteri.hpp"
#include "ocr/letture_insieme.hpp"
#include "ocr/montaggio.hpp"
#include "ocr/regioni_inchiostro.hpp"
#include "ocr/righe_tsv.hpp"
#include "ocr/tesseract.hpp"

namespace velocarta::ocr {

namespace {

// Negative when the boxes are apart, the size then being the gap: spans 10 to 30 and 40 to 50 give
// 30 - 40 = -10. Callers clamp it or test its sign.
double sovrapposizione_orizzontale(const Riquadro& a, const Riquadro& b) {
    return std::min(destra(a), destra(b)) - std::max(a.sinistra, b.sinistra);
}

// All four edges count as inside.
bool contiene_punto(const Riquadro& r, double x, double y) {
    return x >= r.sinistra && x <= destra(r) && y >= r.alto && y <= basso(r);
}

// The basis of the output: the input with the fitted boxes written into the read words' rows.
std::vector<std::string> righe_adattate(const std::vector<std::string_view>& righe,
                                        const std::vector<ParolaLetta>& lette) {
    // Every row is copied first, so the header and the rows that hold no read word pass through
    // unchanged.
    std::vector<std::string> uscita(righe.begin(), righe.end());
    for (const auto& parola : lette) {
        const auto colonne = dividi_colonne(righe[parola.indice_riga]);
        std::string riga;
        for (std::size_t i = 0; i < colonne.numero; ++i) {
            if (i > 0) riga += '\t';
            // Columns 6 to 9, counted from 0, are left, top, width and height in Tesseract's TSV;
            // the others are copied as they stand.
            switch (i) {
                case 6:
                    riga += numero_breve(parola.adattato.sinistra);
                    break;
                case 7:
                    riga += numero_breve(parola.adattato.alto);
                    break;
                case 8:
                    riga += numero_breve(parola.adattato.larghezza);
                    break;
                case 9:
                    riga += numero_breve(parola.adattato.altezza);
                    break;
                default:
                    riga += colonne.colonna[i];
            }
        }
        uscita[parola.indice_riga] = std::move(riga);
    }
    return uscita;
}

std::string unisci(const std::vector<std::string>& righe) {
    std::string testo;
    for (const auto& riga : righe) {
        testo += riga;
        testo += '\n';
    }
    return testo;
}

// The left edge of a row, or 0 when the row is too short or the column is not a number, so that a
// search by left edge can go over any row.
double numero_o_zero(std::string_view riga) {
    const auto colonne = dividi_colonne(riga);
    if (colonne.numero < 7) return 0;
    return leggi_numero(colonne.colonna[6]).value_or(0);
}

}  // namespace

void ordina_parole_ocr(std::vector<ParolaRiletta>& parole) {
    std::stable_sort(parole.begin(), parole.end(),
                     [](const ParolaRiletta& a, const ParolaRiletta& b) {
                         if (a.regione != b.regione) return a.regione < b.regione;
                         // Centres are compared rather than tops, so a tall and a short word of
                         // one line stay close in the order. Grouping into lines relies on this
                         // order.
                         return a.riquadro.alto + a.riquadro.altezza / 2 <
                                b.riquadro.alto + b.riquadro.altezza / 2;
                     });
}

bool risoluzione_rilettura_valida(std::uint32_t dpi) {
    // Montages are read at twice the page's resolution, so pages from 36 to 600 dpi pass and 601
    // gives 1202 and is refused. The product is taken in 64 bits because a large dpi would wrap in
    // 32.
    const std::uint64_t doppia = 2ULL * dpi;
    return doppia >= 72 && doppia <= 1200;
}

// Works in two passes: the first asks whether the box lies on words already read, the second
// whether the re-read completes them.
bool parola_nuova(const Riquadro& r, std::string_view chiave, std::span<const ParolaLetta> lette) {
    const double cx = r.sinistra + r.larghezza / 2;
    const double cy = r.alto + r.altezza / 2;
    bool da_verificare = false;
    double sovrapposta = 0;
    for (const auto& letta : lette) {
        if (contiene_punto(letta.adattato, cx, cy)) da_verificare = true;
        // Overlaps are summed over the line, since a re-read may span several short words none of
        // which covers half of it alone.
        if (stessa_linea(letta.adattato, r))
            sovrapposta += std::max(0.0, sovrapposizione_orizzontale(letta.adattato, r));
    }
    // Both tests must miss for the word to be new at once. With a width of 100, two read words
    // covering 30 and 25 of it sum to 55, above 50, so the second pass decides.
    if (!da_verificare && !(sovrapposta > 0.5 * r.larghezza)) return true;

    double sinistra_min = 0;
    double destra_max = 0;
    std::size_t caratteri = 0;
    bool trovate = false;
    for (const auto& letta : lette) {
        // Words with an empty key are skipped: an empty string is found in any key and would say
        // nothing about the reading.
        if (!stessa_linea(letta.adattato, r) ||
            !(sovrapposizione_orizzontale(letta.adattato, r) > 0) || letta.chiave.empty()) {
            continue;
        }
        // A re-read that does not contain a word already read there is a different reading, not
        // a completion: keep the first.
        if (chiave.find(letta.chiave) == std::string_view::npos) return false;
        sinistra_min =
            trovate ? std::min(sinistra_min, letta.adattato.sinistra) : letta.adattato.sinistra;
        destra_max =
            trovate ? std::max(destra_max, destra(letta.adattato)) : destra(letta.adattato);
        // The lengths add up, so the re-read must be longer than all the words it covers taken
        // together.
        caratteri += testo::conta_caratteri(letta.chiave);
        trovate = true;
    }
    // The box lies on read words, but none on its line has a key to compare, so nothing shows that
    // it completes one.
    if (!trovate) return false;
    // The larger reach past either end counts. A read word from 40 to 100 and a re-read from 10 to
    // 100 of height 20 give max(30, 0) = 30, at least 10, so the longer key decides.
    const double sporgenza = std::max(sinistra_min - r.sinistra, destra(r) - destra_max);
    return sporgenza >= 0.5 * r.altezza && testo::conta_caratteri(chiave) > caratteri;
}

std::string colloca_parole_rilette(std::vector<std::string> uscita,
                                   std::span<const ParolaLetta> lette,
                                   std::vector<ParolaRiletta> nuove, const VistaGrigia& immagine) {
    // Lines of new words, then their fitting among the read words.
    ordina_parole_ocr(nuove);
    std::vector<std::vector<ParolaRiletta>> linee;
    for (auto& parola : nuove) {
        if (!linee.empty()) {
            // Each word is compared with the first of its line, not the last one added, so a run
            // of small vertical steps cannot chain separate lines together. Only the newest line
            // is tried, which needs the sorted order above.
            const auto& prima = linee.back().front();
            const double distanza = std::abs((prima.riquadro.alto + prima.riquadro.altezza / 2) -
                                             (parola.riquadro.alto + parola.riquadro.altezza / 2));
            // The smaller height sets the tolerance: heights 20 and 30 allow centres up to 12
            // apart.
            if (prima.regione == parola.regione &&
                distanza <= 0.6 * std::min(prima.riquadro.altezza, parola.riquadro.altezza)) {
                linee.back().push_back(std::move(parola));
                continue;
            }
        }
        linee.push_back({std::move(parola)});
    }
    std::vector<ParolaRiletta> in_ordine;
    for (std::size_t l = 0; l < linee.size(); ++l) {
        std::stable_sort(linee[l].begin(), linee[l].end(), [](const auto& a, const auto& b) {
            return a.riquadro.sinistra < b.riquadro.sinistra;
        });
        for (std::size_t p = 0; p < linee[l].size(); ++p) {
            // The line number runs on across regions, while the word number restarts on each line.
            linee[l][p].linea = l;
            linee[l][p].parola = p;
            in_ordine.push_back(std::move(linee[l][p]));
        }
    }
    std::vector<Riquadro> tutti;
    tutti.reserve(lette.size() + in_ordine.size());
    // Read words come first, so new word i sits at lette.size() + i; the fitting below depends on
    // that offset.
    for (const auto& letta : lette) tutti.push_back(letta.adattato);
    for (const auto& parola : in_ordine) tutti.push_back(parola.riquadro);
    const LineeRiquadri linee_tutti(tutti);
    // Only in_ordine changes here. The boxes in tutti stay as they were, so no fit depends on the
    // ones made before it.
    for (std::size_t i = 0; i < in_ordine.size(); ++i) {
        in_ordine[i].riquadro = adatta_verticale(
            immagine,
            estendi_orizzontale(immagine, linee_tutti, lette.size() + i, tutti[lette.size() + i]));
    }

    // Rows anchored to a line already read go into it by their left edge; the others follow
    // all other lines.
    std::list<std::string> testo(uscita.begin(), uscita.end());
    std::vector<std::string> libere;
    for (const auto& parola : in_ordine) {
        const ParolaLetta* ancora = nullptr;
        double distacco_minimo = 0;
        for (const auto& letta : lette) {
            if (!stessa_linea(letta.adattato, parola.riquadro)) continue;
            // A read word that ends at or past the new word's left edge counts as distance 0. On a
            // tie the earlier read word stays the anchor.
            const double distacco =
                std::max(0.0, parola.riquadro.sinistra - destra(letta.adattato));
            if (ancora == nullptr || distacco < distacco_minimo) {
                ancora = &letta;
                distacco_minimo = distacco;
            }
        }
        RigaSintetica riga{{},
                           {},
                           {},
                           {},
                           parola.riquadro.sinistra,
                           parola.riquadro.alto,
                           parola.riquadro.larghezza,
                           parola.riquadro.altezza,
                           parola.confidenza,
                           parola.testo};
        if (ancora != nullptr && ancora->posizione) {
            const PosizioneTsv posizione = *ancora->posizione;
            riga.blocco = posizione.blocco;
            riga.paragrafo = posizione.paragrafo;
            riga.riga = posizione.riga;
            // Numbering from 100 keeps the new words apart from those of a line with fewer than
            // 100 words.
            riga.parola = std::to_string(100 + parola.parola);
            auto dove = testo.end();
            auto ultima = testo.end();
            // The new row goes before the first row of the same line whose left edge is further
            // right, else after the line's last row. With edges 50 and 120, a word at 80 goes
            // between them and one at 150 after both. Rows inserted earlier carry the same
            // position, so they are weighed too.
            for (auto it = testo.begin(); it != testo.end(); ++it) {
                if (posizione_tsv(*it) != posizione) continue;
                ultima = it;
                if (numero_o_zero(*it) > parola.riquadro.sinistra) {
                    dove = it;
                    break;
                }
            }
            if (dove == testo.end() && ultima != testo.end()) dove = std::next(ultima);
            testo.insert(dove, tsv_word_line(riga));
        } else {
            riga.blocco = std::to_string(10000 + parola.regione);
            riga.paragrafo = "1";
            riga.riga = std::to_string(parola.linea + 1);
            riga.parola = std::to_string(parola.parola + 1);
            libere.push_back(tsv_word_line(riga));
        }
    }
    std::string risultato;
    for (const auto& riga : testo) {
        risultato += riga;
        risultato += '\n';
    }
    for (const auto& riga : libere) {
        risultato += riga;
        risultato += '\n';
    }
    return risultato;
}

InchiostroDaRileggere prepara_inchiostro(std::string_view tsv, const VistaGrigia& immagine,
                                         std::uint32_t dpi) {
    InchiostroDaRileggere pronto;
    const auto righe = dividi_righe(tsv);

    // The read words, fitted to their ink.
    for (std::size_t i = 1; i < righe.size(); ++i) {
        const auto riga = leggi_riga_parola(righe[i], i, Confidenza::ignorata);
        if (!riga) continue;
        pronto.lette.push_back({i,
                                {riga->sinistra, riga->alto, riga->larghezza, riga->altezza},
                                {},
                                chiave_parola(riga->testo),
                                posizione_tsv(righe[i])});
    }
    auto& lette = pronto.lette;
    std::vector<Riquadro> letti;
    letti.reserve(lette.size());
    for (const auto& parola : lette) letti.push_back(parola.letto);
    // The lines are built from the boxes as read, before any is fitted, so the result does not
    // depend on the order of the loop.
    const LineeRiquadri linee_letti(letti);
    for (std::size_t i = 0; i < lette.size(); ++i) {
        lette[i].adattato = adatta_verticale(
            immagine, estendi_orizzontale(immagine, linee_letti, i, lette[i].letto));
    }

    // The basis of the output.
    pronto.righe = righe_adattate(righe, lette);
    // With no pixels there is no ink to look for; the rows are already complete, so the result is
    // usable as it is.
    if (immagine.larghezza == 0 || immagine.altezza == 0) return pronto;

    // The ink no fitted word covers.
    std::vector<Riquadro> adattati;
    adattati.reserve(lette.size());
    // The fitted boxes are used here, so that ink at the rim of a read word counts as covered and
    // is not sent again.
    for (const auto& parola : lette) adattati.push_back(parola.adattato);
    auto regioni = regioni_scoperte(immagine, adattati, dpi);
    if (regioni.empty()) return pronto;

    // The montages, group by group; a group outside Tesseract's resolutions counts as failed.
    auto gruppi = raggruppa_regioni(std::move(regioni));
    pronto.non_letto = gruppi.escluse > 0 ? 1 : 0;
    std::size_t regioni_precedenti = 0;
    for (auto& gruppo : gruppi.gruppi) {
        // Sorting by top and then left settles each region's place in its group, and so the region
        // number its words get. It must come before the crop.
        std::stable_sort(gruppo.begin(), gruppo.end(), [](const auto& a, const auto& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        // The count advances even for a group that is not read. Groups of 3 and 2 regions get
        // bases 0 and 3, so the second region of the second group is number 4.
        const std::size_t base = regioni_precedenti;
        regioni_precedenti += gruppo.size();
        if (!risoluzione_rilettura_valida(dpi)) {
            pronto.non_letto = 1;
            continue;
        }
        pronto.montaggi.push_back({pgm_crop(immagine, gruppo), base});
    }
    return pronto;
}

std::string testo_adattato(const InchiostroDaRileggere& pronto) {
    return unisci(pronto.righe);
}

EsitoInchiostro concludi_inchiostro(InchiostroDaRileggere pronto,
                                    std::span<const LetturaMontaggio> letture,
                                    const VistaGrigia& immagine) {
    std::uint8_t non_letto = pronto.non_letto;
    std::vector<ParolaRiletta> nuove;
    for (std::size_t g = 0; g < pronto.montaggi.size(); ++g) {
        const auto& [montaggio, base] = pronto.montaggi[g];
        // A missing reading costs only its own montage; the words of the others are still used.
        if (g >= letture.size() || !letture[g]) {
            non_letto = 1;
            continue;
        }
        const auto righe_lettura = dividi_righe(*letture[g]);
        for (std::size_t i = 1; i < righe_lettura.size(); ++i) {
            const auto riga = leggi_riga_parola(righe_lettura[i], i, Confidenza::richiesta);
            if (!riga || !parola_accettabile(riga->confidenza, riga->testo)) continue;
            // The box is in montage pixels; the placements give the page box and the region it
            // came from. A word that cannot be mapped back is dropped.
            const auto riportata =
                riporta_in_pagina({riga->sinistra, riga->alto, riga->larghezza, riga->altezza},
                                  montaggio.collocazioni);
            if (!riportata) continue;
            const std::string chiave = chiave_parola(riga->testo);
            if (!parola_nuova(riportata->riquadro, chiave, pronto.lette)) continue;
            // Line and word numbers stay 0 until colloca_parole_rilette groups the words.
            nuove.push_back({std::string(riga->testo), riga->confidenza, riportata->riquadro,
                             base + riportata->collocazione, 0, 0});
        }
    }
    if (nuove.empty()) return {unisci(pronto.righe), non_letto};
    return {
        colloca_parole_rilette(std::move(pronto.righe), pronto.lette, std::move(nuove), immagine),
        non_letto};
}

EsitoInchiostro analizza_inchiostro(std::string_view tsv, const VistaGrigia& immagine,
                                    std::uint32_t dpi) {
    auto pronto = prepara_inchiostro(tsv, immagine, dpi);
    std::vector<const Montaggio*> montaggi;
    // These pointers lead into pronto, so it may be moved only after the readings are back.
    for (const auto& [montaggio, base] : pronto.montaggi) montaggi.push_back(&montaggio);
    // A resolution outside the accepted range has left the list empty, so 2 * dpi is used for a
    // reading only when it is valid.
    const auto letture = leggi_montaggi(montaggi, 2 * dpi, 1);
    return concludi_inchiostro(std::move(pronto), letture, immagine);
}

}  // namespace velocarta::ocr
