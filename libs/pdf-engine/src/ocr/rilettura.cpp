/*
 * Reads weakly recognised words a second time and puts the better readings into the TSV text.
 * prepara_rilettura selects the weak words, clusters neighbours and cuts their image areas into
 * montages; concludi_rilettura maps the readings of those montages back to the page and passes
 * them to applica_seconde_letture, which decides on each replacement and rewrites the rows.
 * rilettura_inchiostro runs both halves with the reading step between them. Readings and montages
 * are paired by index, so their order must be kept. When no replacement is made, the input text
 * comes back unchanged.
 */
#include "ocr/rilettura.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "ocr/adattamento_riquadri.hpp"
#include "ocr/caratteri.hpp"
#include "ocr/letture_insieme.hpp"
#include "ocr/montaggio.hpp"
#include "ocr/ocr_inchiostro.hpp"
#include "ocr/righe_tsv.hpp"
#include "ocr/tesseract.hpp"
#include "testo/unicode.hpp"

namespace velocarta::ocr {

namespace {

// Used twice: a word below this is chosen for a second reading, and a word at or above it is not
// replaced.
constexpr double confidenza_debole = 70;
constexpr double confidenza_seconda = 75;
// Required gain over the best covered word: at 60 the second reading needs 80. Below 55 the floor
// of 75 in seconde_letture is the stricter bound.
constexpr double miglioramento_minimo = 20;
constexpr std::size_t grappoli_massimi = 15;
// A second reading with fewer digits than this is accepted only when it has the form of an e-mail
// address.
constexpr std::size_t cifre_minime = 9;

// A parsed word row with its line position and box. righe_parola builds one for strong words too;
// the weak ones are filtered out later. The text and position are views into the TSV string.
struct RigaDebole {
    RigaParola riga;
    PosizioneTsv posizione;
    Riquadro riquadro;
};

// The fields compare as text, so line "10" sorts before line "2". That suffices here, because the
// sort only has to bring the words of one line together.
bool confronta_posizione(const PosizioneTsv& a, const PosizioneTsv& b) {
    if (a.blocco != b.blocco) return a.blocco < b.blocco;
    if (a.paragrafo != b.paragrafo) return a.paragrafo < b.paragrafo;
    return a.riga < b.riga;
}

std::size_t lettere(std::string_view testo) {
    std::size_t conta = 0;
    // The loop has no step of its own: prossimo_carattere moves pos forward past the character it
    // reads.
    for (std::size_t pos = 0; pos < testo.size();) {
        if (testo::e_alfabetico(testo::prossimo_carattere(testo, pos))) ++conta;
    }
    return conta;
}

// Expects the words sorted by line and then by left edge, since each one is compared only with the
// last word of the last cluster.
std::vector<std::vector<const RigaDebole*>> grappoli(
    const std::vector<const RigaDebole*>& candidate) {
    std::vector<std::vector<const RigaDebole*>> risultato;
    for (const auto* candidata : candidate) {
        if (!risultato.empty()) {
            const auto* ultima = risultato.back().back();
            const double distacco = candidata->riquadro.sinistra - destra(ultima->riquadro);
            // The gap may be up to twice the greater height: with heights 30 and 20, up to 60
            // pixels. Overlapping boxes give a negative gap and join as well.
            if (candidata->posizione == ultima->posizione &&
                distacco <= 2 * std::max(candidata->riquadro.altezza, ultima->riquadro.altezza)) {
                risultato.back().push_back(candidata);
                continue;
            }
        }
        risultato.push_back({candidata});
    }
    return risultato;
}

// The cluster must not be empty, as the sum is divided by its size; grappoli opens each cluster
// with a word.
double confidenza_media(const std::vector<const RigaDebole*>& grappolo) {
    double somma = 0;
    for (const auto* riga : grappolo) somma += riga->riga.confidenza;
    return somma / static_cast<double>(grappolo.size());
}

std::vector<SecondaLettura> seconde_letture(std::string_view tsv,
                                            const std::vector<Collocazione>& collocazioni) {
    std::vector<SecondaLettura> letture;
    const auto righe = dividi_righe(tsv);
    for (std::size_t i = 1; i < righe.size(); ++i) {
        const auto riga = leggi_riga_parola(righe[i], i, Confidenza::richiesta);
        if (!riga || riga->confidenza < confidenza_seconda ||
            !parola_accettabile(riga->confidenza, riga->testo)) {
            continue;
        }
        // The boxes read here are in montage coordinates; a reading that cannot be mapped back to
        // the page is dropped.
        const auto riportata = riporta_in_pagina(
            {riga->sinistra, riga->alto, riga->larghezza, riga->altezza}, collocazioni);
        if (!riportata) continue;
        // The text is copied, so the readings stay valid after the montage's TSV is gone.
        letture.push_back({std::string(riga->testo), riportata->riquadro, riga->confidenza});
    }
    return letture;
}

// Keeps the first six fields of the base row, so the new word takes over its place in the page
// structure, and fills the rest from the union box and the second reading. Numbers are cut, not
// rounded: a box from 10.6 to 50.2 gets left 10 and width 39.
std::string riga_sostitutiva(std::string_view riga_base, const Riquadro& unione,
                             const SecondaLettura& seconda) {
    const auto campi = dividi_campi(riga_base);
    std::string riga;
    for (std::size_t i = 0; i < 6; ++i) {
        if (i < campi.size()) riga += campi[i];
        riga += '\t';
    }
    const double larghezza = std::max(1.0, std::trunc(destra(unione) - unione.sinistra));
    const double altezza = std::max(1.0, std::trunc(basso(unione) - unione.alto));
    riga += numero_breve(std::trunc(unione.sinistra)) + '\t' +
            numero_breve(std::trunc(unione.alto)) + '\t' + numero_breve(larghezza) + '\t' +
            numero_breve(altezza) + '\t' + numero_breve(std::trunc(seconda.confidenza)) + '\t' +
            seconda.testo;
    return riga;
}

Riquadro unisci(const Riquadro& a, const Riquadro& b) {
    const double sinistra = std::min(a.sinistra, b.sinistra);
    const double alto = std::min(a.alto, b.alto);
    return {sinistra, alto, std::max(destra(a), destra(b)) - sinistra,
            std::max(basso(a), basso(b)) - alto};
}

std::vector<RigaDebole> righe_parola(const std::vector<std::string_view>& righe) {
    std::vector<RigaDebole> parole;
    // Starts at 1 to pass over the header. Rows that do not parse are skipped, so an index into
    // the result is no line number; indice_riga keeps that.
    for (std::size_t i = 1; i < righe.size(); ++i) {
        const auto riga = leggi_riga_parola(righe[i], i, Confidenza::richiesta);
        if (!riga) continue;
        // Dereferenced below without a check: a row accepted by leggi_riga_parola has twelve
        // columns and "5" in the first, which is all posizione_tsv asks for.
        const auto posizione = posizione_tsv(righe[i]);
        parole.push_back(
            {*riga, *posizione, {riga->sinistra, riga->alto, riga->larghezza, riga->altezza}});
    }
    return parole;
}

}  // namespace

bool forma_email(std::string_view testo) {
    const auto chiocciola = testo.find('@');
    if (chiocciola == std::string_view::npos) return false;
    const auto prima = testo.substr(0, chiocciola);
    const auto dopo = testo.substr(chiocciola + 1);
    if (prima.empty() || !contiene_alfanumerico(prima)) return false;
    const auto punto = dopo.rfind('.');
    if (punto == std::string_view::npos) return false;
    const auto nome = dopo.substr(0, punto);
    if (nome.empty() || !contiene_alfanumerico(nome)) return false;
    return lettere(dopo.substr(punto + 1)) >= 2;
}

// Leaves the montages empty when there is no weak word, no usable region or no valid resolution;
// concludi_rilettura then returns the text as it was.
DeboliDaRileggere prepara_rilettura(std::string_view tsv, const VistaGrigia& immagine,
                                    std::uint32_t dpi) {
    DeboliDaRileggere pronto;
    const auto righe = dividi_righe(tsv);

    // The word rows and the weak ones among them.
    const auto parole = righe_parola(righe);
    // Pointers into parole, which must neither grow nor go away while the clusters are in use.
    std::vector<const RigaDebole*> candidate;
    for (const auto& parola : parole) {
        if (parola.riga.confidenza < confidenza_debole &&
            testo::conta_caratteri(chiave_parola(parola.riga.testo)) >= 2) {
            candidate.push_back(&parola);
        }
    }
    if (candidate.empty()) return pronto;

    // Clusters of weak words along their lines, the weakest first.
    std::stable_sort(candidate.begin(), candidate.end(),
                     [](const RigaDebole* a, const RigaDebole* b) {
                         if (a->posizione != b->posizione)
                             return confronta_posizione(a->posizione, b->posizione);
                         return a->riquadro.sinistra < b->riquadro.sinistra;
                     });
    auto elenco = grappoli(candidate);
    std::stable_sort(elenco.begin(), elenco.end(), [](const auto& a, const auto& b) {
        return confidenza_media(a) < confidenza_media(b);
    });
    // With the weakest clusters in front, the cut drops those with the highest mean confidence.
    if (elenco.size() > grappoli_massimi) elenco.resize(grappoli_massimi);

    // One region per cluster that is no page-sized area.
    const double W = static_cast<double>(immagine.larghezza);
    const double H = static_cast<double>(immagine.altezza);
    std::vector<RegioneInchiostro> regioni;
    for (const auto& grappolo : elenco) {
        double x0 = grappolo.front()->riquadro.sinistra, y0 = grappolo.front()->riquadro.alto;
        double x1 = destra(grappolo.front()->riquadro), y1 = basso(grappolo.front()->riquadro);
        for (const auto* riga : grappolo) {
            x0 = std::min(x0, riga->riquadro.sinistra);
            y0 = std::min(y0, riga->riquadro.alto);
            x1 = std::max(x1, destra(riga->riquadro));
            y1 = std::max(y1, basso(riga->riquadro));
        }
        // After clipping to the image, a cluster that lies wholly outside has x0 >= x1 or y0 >= y1
        // and is skipped below.
        x0 = std::max(0.0, x0);
        y0 = std::max(0.0, y0);
        x1 = std::min(W, x1);
        y1 = std::min(H, y1);
        if (!(x0 < x1 && y0 < y1) || (x1 - x0) * (y1 - y0) > 0.1 * W * H) continue;
        const std::uint64_t larghezza = indice_pixel(x1 - x0);
        const std::uint64_t altezza = indice_pixel(y1 - y0);
        // No pixels are counted here; the whole area fills the place where regioni_scoperte puts
        // its ink count.
        regioni.push_back(
            {indice_pixel(x0), indice_pixel(y0), larghezza, altezza, larghezza * altezza});
    }
    if (regioni.empty() || !risoluzione_rilettura_valida(dpi)) return pronto;

    for (auto& gruppo : raggruppa_regioni(std::move(regioni)).gruppi) {
        std::stable_sort(gruppo.begin(), gruppo.end(), [](const auto& a, const auto& b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        // The crop has to be taken before the group is moved away. Both vectors grow together, so
        // montage and group share an index.
        pronto.montaggi.push_back(pgm_crop(immagine, gruppo));
        pronto.gruppi.push_back(std::move(gruppo));
    }
    return pronto;
}

std::string concludi_rilettura(std::string_view tsv, const DeboliDaRileggere& pronto,
                               std::span<const LetturaMontaggio> letture) {
    if (pronto.montaggi.empty()) return std::string(tsv);
    // The second readings, the most confident first; a montage not read keeps its words.
    std::vector<SecondaLettura> seconde;
    // Stops at the shorter of the two lists, so missing readings at the end are treated like
    // failed ones.
    for (std::size_t g = 0; g < pronto.montaggi.size() && g < letture.size(); ++g) {
        if (!letture[g]) continue;
        for (auto& seconda : seconde_letture(*letture[g], pronto.montaggi[g].collocazioni))
            seconde.push_back(std::move(seconda));
    }
    return applica_seconde_letture(tsv, std::move(seconde));
}

std::string rilettura_inchiostro(std::string_view tsv, const VistaGrigia& immagine,
                                 std::uint32_t dpi) {
    const auto pronto = prepara_rilettura(tsv, immagine, dpi);
    // The pointers refer to montages owned by pronto, which therefore has to live until the
    // reading is done.
    std::vector<const Montaggio*> montaggi;
    for (const auto& montaggio : pronto.montaggi) montaggi.push_back(&montaggio);
    return concludi_rilettura(tsv, pronto, leggi_montaggi(montaggi, 2 * dpi, 1));
}

std::string applica_seconde_letture(std::string_view tsv, std::vector<SecondaLettura> seconde) {
    const auto righe = dividi_righe(tsv);
    const auto parole = righe_parola(righe);
    // When two readings lie over the same word, the more confident one is tried first and can
    // claim it; equal ones keep their order of arrival.
    std::stable_sort(seconde.begin(), seconde.end(),
                     [](const auto& a, const auto& b) { return a.confidenza > b.confidenza; });

    // A second reading replaces the words it lies over only when it is clearly better and
    // loses nothing of them.
    std::vector<bool> usata(parole.size(), false);
    // Keyed by line number: no entry keeps the line, nullopt removes it, a string takes its place.
    std::map<std::size_t, std::optional<std::string>> sostituzioni;
    for (const auto& seconda : seconde) {
        std::vector<std::size_t> sotto;
        for (std::size_t i = 0; i < parole.size(); ++i) {
            // The overlap must be more than zero wide; boxes that only touch at an edge do not
            // count.
            if (stessa_linea(parole[i].riquadro, seconda.riquadro) &&
                std::max(parole[i].riquadro.sinistra, seconda.riquadro.sinistra) <
                    std::min(destra(parole[i].riquadro), destra(seconda.riquadro))) {
                sotto.push_back(i);
            }
        }
        if (sotto.empty()) continue;
        double migliore = parole[sotto.front()].riga.confidenza;
        for (const auto i : sotto) migliore = std::max(migliore, parole[i].riga.confidenza);
        // Measured against the best covered word, so one strong word blocks the replacement. Over
        // words at 50 and 65 the second reading needs at least 85.
        if (!(migliore < confidenza_debole) || seconda.confidenza < migliore + miglioramento_minimo)
            continue;
        if (std::any_of(sotto.begin(), sotto.end(), [&](std::size_t i) { return usata[i]; }))
            continue;
        const std::string nuova = chiave_parola(seconda.testo);
        std::string vecchia;
        // The keys of the covered words are joined in row order, so a reading that differs only in
        // where the words are split can compare equal and change nothing.
        for (const auto i : sotto) vecchia += chiave_parola(parole[i].riga.testo);
        if (nuova == vecchia) continue;
        if (conta_cifre_ascii(seconda.testo) < cifre_minime && !forma_email(seconda.testo))
            continue;
        // The new row carries a single line position, so words from different lines must not be
        // merged into it.
        if (std::any_of(sotto.begin(), sotto.end(), [&](std::size_t i) {
                return !(parole[i].posizione == parole[sotto.front()].posizione);
            })) {
            continue;
        }
        // A reading that is more confident but shorter, or poorer in digits, would lose content.
        if (testo::conta_caratteri(nuova) < testo::conta_caratteri(vecchia) ||
            conta_cifre_ascii(nuova) < conta_cifre_ascii(vecchia)) {
            continue;
        }

        // The leftmost covered word lends its row to the replacement; the box grows to hold the
        // second reading and all covered words.
        std::size_t base = sotto.front();
        Riquadro unione = seconda.riquadro;
        for (const auto i : sotto) {
            if (parole[i].riquadro.sinistra < parole[base].riquadro.sinistra) base = i;
            unione = unisci(unione, parole[i].riquadro);
        }
        for (const auto i : sotto) {
            usata[i] = true;
            // First all covered rows are set for removal, then the base row is overwritten with
            // the new text. In the opposite order the new row would be removed too.
            sostituzioni[parole[i].riga.indice_riga] = std::nullopt;
        }
        sostituzioni[parole[base].riga.indice_riga] =
            riga_sostitutiva(righe[parole[base].riga.indice_riga], unione, seconda);
    }
    if (sostituzioni.empty()) return std::string(tsv);

    // The input with the replaced lines.
    std::string uscita;
    // Each line written here ends in "\n", so "\r\n" endings become "\n" and a missing final line
    // end is added.
    for (std::size_t i = 0; i < righe.size(); ++i) {
        if (const auto trovata = sostituzioni.find(i); trovata != sostituzioni.end()) {
            if (trovata->second) {
                uscita += *trovata->second;
                uscita += '\n';
            }
            continue;
        }
        uscita += righe[i];
        uscita += '\n';
    }
    return uscita;
}

}  // namespace velocarta::ocr
