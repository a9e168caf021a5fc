#include "ocr/seconde_passate.hpp"

#include <vector>

#include "ocr/letture_insieme.hpp"
#include "ocr/rilettura.hpp"

namespace velocarta::ocr {

namespace {

std::vector<LetturaMontaggio> leggi(const DeboliDaRileggere& deboli, std::uint32_t dpi,
                                    std::size_t insieme, ScortaTesseract* scorta,
                                    const std::stop_token& arresto) {
    std::vector<const Montaggio*> montaggi;
    for (const auto& montaggio : deboli.montaggi) montaggi.push_back(&montaggio);
    return leggi_montaggi(montaggi, 2 * dpi, insieme, scorta, arresto);
}

}  // namespace

EsitoInchiostro seconde_passate(std::string_view tsv, const VistaGrigia& immagine,
                                std::uint32_t dpi, std::size_t insieme, ScortaTesseract* scorta,
                                std::stop_token arresto) {
    auto inchiostro = prepara_inchiostro(tsv, immagine, dpi);
    const std::string adattato = testo_adattato(inchiostro);
    const auto previste = prepara_rilettura(adattato, immagine, dpi);

    // Both passes' montages at once: the ink pass's first, then the weak words' foreseen ones.
    std::vector<const Montaggio*> montaggi;
    for (const auto& gruppo : inchiostro.montaggi) montaggi.push_back(&gruppo.montaggio);
    const std::size_t da_inchiostro = montaggi.size();
    for (const auto& montaggio : previste.montaggi) montaggi.push_back(&montaggio);
    const auto letture = leggi_montaggi(montaggi, 2 * dpi, insieme, scorta, arresto);
    const std::span<const LetturaMontaggio> tutte(letture);

    auto esito = concludi_inchiostro(std::move(inchiostro), tutte.first(da_inchiostro), immagine);
    if (esito.tsv == adattato) {
        esito.tsv = concludi_rilettura(esito.tsv, previste, tutte.subspan(da_inchiostro));
        return esito;
    }
    // The re-reads added words: the weak words of the result decide, and their montages are
    // read only if they are not the ones read already.
    const auto deboli = prepara_rilettura(esito.tsv, immagine, dpi);
    if (deboli.gruppi == previste.gruppi) {
        esito.tsv = concludi_rilettura(esito.tsv, deboli, tutte.subspan(da_inchiostro));
    } else {
        esito.tsv =
            concludi_rilettura(esito.tsv, deboli, leggi(deboli, dpi, insieme, scorta, arresto));
    }
    return esito;
}

}  // namespace velocarta::ocr
