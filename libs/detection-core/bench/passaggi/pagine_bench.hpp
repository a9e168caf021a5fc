#pragma once
// The pages the pass benchmarks read, each line one text run with a box per token, as the text
// layer delivers a page.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "support/pagina_prova.hpp"

namespace velocarta::passaggi::bench {

inline void riga_pdf(prova::PaginaProva& p, std::string_view testo) {
    p.riga({prova::Parola(testo).con_pezzi()});
}

// A dense page: 70 left-aligned lines of 14 tokens of a court file, with names, addresses,
// birth dates, references, companies and plain text.
inline prova::PaginaProva pagina_densa() {
    constexpr std::array<std::string_view, 7> righe{
        "Der Gesuchsteller Hans Meier, geboren am 12. März 1980, wohnt an der Bahnhofstrasse 12",
        "in 8001 Zürich und wird vertreten durch Rechtsanwalt Dr. iur. Peter Brunner, Seestrasse "
        "5,",
        "gegen die Muster Bau AG betreffend Forderung aus Mietvertrag, Geschäfts-Nr. LB230012-O/U "
        "vom 3. Mai",
        "Sophie Dubois, née le 3 mars 1975, domiciliée Rue du Lac 12, 1003 Lausanne",
        "Cognome: Rossi Nome: Mario nato il 12.03.1980 a Bellinzona, domiciliato in via Roma 7",
        "Das Gericht zieht in Erwägung, dass die Vereinbarung der Parteien offensichtlich nicht "
        "gültig ist",
        "Die Kosten von CHF 1'200.- werden auferlegt; zahlbar mit Referenz RF18 5390 0754 7034",
    };
    prova::PaginaProva p(0, 8.0, 11.0);
    for (std::size_t r = 0; r < 70; ++r) riga_pdf(p, righe[r % righe.size()]);
    return p;
}

// A page of addresses: recipient blocks with their salutations in two columns, then a table
// of parties with the street and the locality in cells of their own.
inline prova::PaginaProva pagina_indirizzi() {
    struct Blocco {
        std::string_view appellativo, nome, via, npa;
    };
    constexpr std::array<Blocco, 6> blocchi{{
        {"Herrn", "Hans Muster", "Bahnhofstrasse 12", "8001 Zürich"},
        {"Madame", "Sophie Dubois", "Rue du Lac 12", "1003 Lausanne"},
        {"Signor", "Mario Rossi", "Via Cantonale 2", "6900 Lugano"},
        {"Frau", "Anna Keller", "Seefeldstrasse 40", "8008 Zürich"},
        {"Monsieur", "Jean Dupont", "Avenue de la Gare 10", "1204 Genève"},
        {"Familie", "Peter und Maria Schmid", "Marktgasse 28", "9000 St. Gallen"},
    }};
    prova::PaginaProva p(0, 9.0, 12.0);
    for (std::size_t giro = 0; giro < 4; ++giro) {
        for (const auto& b : blocchi) {
            p.riga({prova::Parola(b.appellativo).con_pezzi(),
                    prova::Parola(b.appellativo).con_pezzi().a(320)});
            p.riga({prova::Parola(b.nome).con_pezzi(), prova::Parola(b.nome).con_pezzi().a(320)});
            p.riga({prova::Parola(b.via).con_pezzi(), prova::Parola(b.via).con_pezzi().a(320)});
            p.riga({prova::Parola(b.npa).con_pezzi(), prova::Parola(b.npa).con_pezzi().a(320)});
        }
        p.riga({prova::Parola("Istante Rossi Mario").con_pezzi(),
                prova::Parola("Via Roma 7").con_pezzi().a(240),
                prova::Parola("6900").con_pezzi().a(360),
                prova::Parola("Lugano").con_pezzi().a(400)});
    }
    return p;
}

// A page full of identifiers: 70 lines of IBANs, phone numbers, e-mail addresses, AVS numbers,
// UIDs, EGRIDs, cards, plates and postcodes, in text runs, drawn group by group as separate
// words, or glued from touching pieces.
inline prova::PaginaProva pagina_identificativi() {
    constexpr std::array<std::string_view, 5> righe{
        "IBAN: CH93 0076 2011 6238 5295 7, QR-IBAN CH44 3199 9123 0008 8901 2",
        "Tel. +41 44 123 45 67 Fax 044 123 45 68 Natel 079 123 45 67 oder 079.888.99.00",
        "E-Mail: anna.muster@example.ch, AHV-Nr. 756.1234.5678.97, alt 123.45.678.901",
        "UID CHE-109.179.325 MWST, EGRID CH 7075 1234 5690, Karte 4111 1111 1111 1111",
        "Kontrollschild ZH 123456, Anhänger GE 1.234 CD, Bahnhofstrasse 12, 8001 Zürich",
    };
    prova::PaginaProva p(0, 8.0, 11.0);
    for (std::size_t r = 0; r < 70; ++r) {
        switch (r % 7) {
            case 5:
                p.riga("Konto CH93 0076 2011 6238 5295 7 bei der Zürcher Kantonalbank");
                break;
            case 6:
                p.riga({prova::Parola("Kontakt: hans.meier").con_pezzi(),
                        prova::Parola("@beispiel.ch").spazio(0),
                        prova::Parola("Telefon 044 123 4").con_pezzi().spazio(1.0),
                        prova::Parola("5 67").spazio(0)});
                break;
            default:
                riga_pdf(p, righe[r % 7]);
        }
    }
    return p;
}

// Runs a page pass (page words in, entities out) over the page, counting words and findings.
template <typename Passaggio>
void misura(benchmark::State& stato, const prova::PaginaProva& pagina, Passaggio passaggio) {
    std::size_t trovate = 0;
    for (auto _ : stato) {
        auto entita = passaggio(pagina.parole());
        trovate = entita.size();
        benchmark::DoNotOptimize(entita.data());
    }
    stato.counters["parole"] = static_cast<double>(pagina.parole().size());
    stato.counters["entita"] = static_cast<double>(trovate);
}

}  // namespace velocarta::passaggi::bench
