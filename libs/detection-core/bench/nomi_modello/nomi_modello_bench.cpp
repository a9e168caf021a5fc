// The model names of a long decision: 30 dense pages of 60 lines, the model's spans on each
// (names with roles and titles, two names joined by "und", names kept for their shape, company
// names, labels), then the running-header test and the search for further occurrences.
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "nomi/testo_pagina.hpp"
#include "nomi_modello/nomi_modello.hpp"
#include "support/pagina_prova.hpp"
#include "testo/unicode.hpp"

namespace {

using velocarta::modello_nomi::EsitoNerPagina;
using velocarta::modello_nomi::SpanModello;
using velocarta::prova::PaginaProva;
using velocarta::prova::Parola;

// Each line has 10 to 12 words; the spans cover the names the model would mark.
struct Riga {
    // primo and secondo have to be exact substrings of testo, since the spans are found by
    // searching for them; an empty one means no name and is skipped.
    std::string_view testo;
    std::string_view primo;
    std::string_view secondo = {};
};
constexpr std::array<Riga, 6> RIGHE{{
    {"Anwesend sind Anna Keller und Gemeinderat Moser sowie weitere Personen der Gemeinde",
     "Anna Keller und Gemeinderat Moser"},
    {"vertreten durch Rechtsanwalt Dr. iur. Peter Brunner gegen die Beklagte Frei Huber",
     "Dr. iur. Peter Brunner", "Frei Huber"},
    {"Lieferantin ist die Studer Bau AG mit Sitz in Bern seit dem Jahr 2019", "Studer Bau AG"},
    {"Name Vorname Geburtsdatum Heimatort Zivilstand Beruf Adresse Telefon und Unterschrift",
     "Name Vorname"},
    {"Das Gericht zieht in Erwägung, dass Gemeinderat Moser die Sitzung eröffnet hat",
     "Gemeinderat Moser"},
    {"Die Parteien haben die Vereinbarung am 12. März unterzeichnet und dem Gericht gesandt", {}},
}};

std::vector<Parola> staccate(std::string_view testo) {
    std::vector<Parola> parole;
    std::size_t inizio = 0;
    while (inizio < testo.size()) {
        // Without a further space find returns npos, which min turns into the end of the text;
        // inizio then lands past the end and the loop stops. Two spaces in a row would give an
        // empty word.
        const std::size_t fine = std::min(testo.find(' ', inizio), testo.size());
        parole.push_back(Parola(testo.substr(inizio, fine - inizio)).spazio(0.5));
        inizio = fine + 1;
    }
    return parole;
}

struct Documento {
    std::vector<std::vector<velocarta::testo::ParolaPagina>> pagine;
    // Keyed by page number, which is also the index of the page in pagine; documento_denso fills
    // both in the same pass.
    std::map<std::uint32_t, EsitoNerPagina> esiti;
    std::size_t span = 0;
};

Documento documento_denso() {
    Documento d;
    for (std::uint32_t numero = 0; numero < 30; ++numero) {
        PaginaProva p(numero, 8.0, 11.0);
        p.riga(staccate("Bezirksgericht Musterstadt Frei Huber"));
        // 59 lines over six samples: the first five appear ten times on a page, the last one nine
        // times. With the header line above, that makes 60.
        for (std::size_t k = 0; k < 59; ++k) p.riga(staccate(RIGHE[k % RIGHE.size()].testo));
        EsitoNerPagina esito;
        esito.testo = velocarta::nomi::testo_pagina(p.parole());
        // Puts an empty list in place first, so that the push_back calls below have one to add to.
        esito.spans.emplace();
        const std::string& testo = *esito.testo;
        for (const auto& riga : RIGHE) {
            for (const auto nome : {riga.primo, riga.secondo}) {
                if (nome.empty()) continue;
                // The search runs over the whole page text, not line by line. A short name is
                // therefore also found inside a longer one ("Gemeinderat Moser" within "Anna
                // Keller und Gemeinderat Moser") and in the header, so spans can overlap, and they
                // are grouped by name rather than sorted by position.
                for (std::size_t byte = testo.find(nome); byte != std::string::npos;
                     byte = testo.find(nome, byte + 1)) {
                    // Spans count characters, find counts bytes. In the line with "Erwägung",
                    // "Gemeinderat Moser" starts at byte 37 of the line but at character 36,
                    // because "ä" takes two bytes.
                    const std::size_t inizio =
                        velocarta::testo::conta_caratteri(std::string_view(testo).substr(0, byte));
                    esito.spans->push_back(
                        {inizio, inizio + velocarta::testo::conta_caratteri(nome), 0.97F});
                }
            }
        }
        d.span += esito.spans->size();
        // The move comes last: testo refers into esito, and the span count above is read from it.
        d.esiti.emplace(numero, std::move(esito));
        d.pagine.push_back(p.parole());
    }
    return d;
}

void BM_NomiModelloDocumentoDenso(benchmark::State& state) {
    const auto d = documento_denso();
    std::size_t nomi = 0;
    for (auto _ : state) {
        // The document is built outside the loop; the record is built and destroyed within it, so
        // both are timed.
        const auto record = velocarta::nomi_modello::nomi_modello(d.pagine, d.esiti, {}, {});
        nomi = record.entita.size();
        benchmark::DoNotOptimize(record.entita.data());
    }
    state.counters["pagine"] = static_cast<double>(d.pagine.size());
    state.counters["span"] = static_cast<double>(d.span);
    state.counters["nomi"] = static_cast<double>(nomi);
}
BENCHMARK(BM_NomiModelloDocumentoDenso)->Unit(benchmark::kMillisecond);

}  // namespace
