// The file-name cleaning over 10,000 generated names of the kind a court clerk's folder holds:
// person names, dates, case numbers, IBANs, AVS and phone numbers, plates, e-mail addresses and
// free words, joined by blanks, underscores or hyphens. Each name is cleaned with the terms of its
// own document (the person it names among five others, an address, a company, an IBAN), or, for
// the batch view, with the terms of 200 such documents at once, their patterns made once. Every
// name is timed on its own; the counters give the median and the 90th percentile per name in
// microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "blocco/pulizia_nome_file.hpp"
#include "validators/iban.hpp"

namespace {

using velocarta::review::TermineNome;

// An entry here must not hold a blank: campioni() splits a person at the first one, so "Anna Maria
// Rossi" would be turned into "Maria Rossi Anna".
constexpr std::string_view NOMI[] = {"Hans",   "Anna",     "Marco",  "Laura",   "Jürg",   "Sophie",
                                     "Luca",   "Chiara",   "Peter",  "Élodie",  "Thomas", "Beat",
                                     "Nicole", "Giovanni", "Céline", "François"};
constexpr std::string_view COGNOMI[] = {
    "Müller", "Meier",  "Schmid",  "Keller", "Weber",   "Huber",   "Rossi", "Bernasconi", "Favre",
    "Dubois", "Rochat", "Bianchi", "Gerber", "Brunner", "Fontana", "Moser", "Schäfer",    "Lüthi"};
constexpr std::string_view PAROLE[] = {
    "Urteil",    "Verfügung", "Lohnausweis",     "Vertrag",  "Scan",    "Brief",   "Rechnung",
    "Arrêt",     "Décision",  "Contrat",         "Sentenza", "Decreto", "Ricorso", "Beilage",
    "Protokoll", "Mahnung",   "Steuererklärung", "final",    "Kopie",   "v2",      "Einsprache",
    "Gutachten", "Vollmacht", "Annahme",         "scan0001", "Akten",   "Eingabe", "Replik"};
constexpr std::string_view STRADE[] = {"Bahnhofstrasse", "Seestrasse",  "Via Cantonale",
                                       "Rue du Lac",     "Dorfstrasse", "Chemin des Vignes"};
constexpr std::string_view AZIENDE[] = {"Muster AG", "Rossi SA", "Keller Treuhand GmbH",
                                        "Favre & Fils Sàrl", "Alpina Immobilien AG"};
constexpr std::string_view SEPARATORI[] = {" ", "_", "-", " - "};
constexpr std::string_view CANTONI[] = {"ZH", "BE", "TI", "VD", "GE", "AG", "SG", "LU"};

// One engine feeds every draw, so adding, removing or reordering a call changes all the names and
// terms generated after it.
class Generatore {
  public:
    explicit Generatore(std::uint32_t seme) : casuale_(seme) {}

    // Draws from 0 to n - 1, both included. n must be at least 1, since 0 - 1 wraps to the largest
    // std::size_t.
    std::size_t fino_a(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(casuale_);
    }
    // Taking the table by reference lets N be deduced, so the index fits a table of whatever
    // length. The view returned points into string literals, which live for the whole run.
    template <typename T, std::size_t N>
    std::string_view uno(const T (&elenco)[N]) {
        return elenco[fino_a(N)];
    }
    // Built as text digit by digit so that leading zeros survive: "0042" stays four characters
    // long.
    std::string cifre(std::size_t n) {
        std::string testo;
        for (std::size_t i = 0; i < n; ++i) testo.push_back(static_cast<char>('0' + fino_a(10)));
        return testo;
    }

    std::string persona() { return fmt::format("{} {}", uno(NOMI), uno(COGNOMI)); }

    // The day stops at 28, so it exists in every month, and the year runs from 1940 to 2024. 5
    // March 1961 comes out as "05.03.1961", "1961-03-05" or "19610305".
    std::string data() {
        const auto giorno = 1 + fino_a(28);
        const auto mese = 1 + fino_a(12);
        const auto anno = 1940 + fino_a(85);
        switch (fino_a(3)) {
            case 0:
                return fmt::format("{:02}.{:02}.{}", giorno, mese, anno);
            case 1:
                return fmt::format("{}-{:02}-{:02}", anno, mese, giorno);
            default:
                return fmt::format("{}{:02}{:02}", anno, mese, giorno);
        }
    }

    // The check digits are worked out with "00" in their place, then set to 98 minus the
    // remainder. A remainder of 30 gives "CH68"; remainders of 0 to 96 give 98 down to 2, which is
    // why the field is padded to two digits.
    std::string iban() {
        const auto conto = fmt::format("{}{}", cifre(5), cifre(12));
        const auto resto = velocarta::validators::mod97_iban("CH00" + conto).value_or(0);
        const auto iban = fmt::format("CH{:02}{}", 98 - resto, conto);
        if (fino_a(2) == 0) return iban;
        std::string a_gruppi;
        // The 21 characters become five groups of four and a last group of one, where substr stops
        // at the end of the string.
        for (std::size_t i = 0; i < iban.size(); i += 4) {
            if (i > 0) a_gruppi += ' ';
            a_gruppi += iban.substr(i, 4);
        }
        return a_gruppi;
    }

    std::string numero_causa() {
        switch (fino_a(3)) {
            case 0:
                return fmt::format("5A_{}-{}", cifre(3), 2015 + fino_a(10));
            case 1:
                return fmt::format("CA.{}.{}", 2015 + fino_a(10), cifre(2));
            default:
                return fmt::format("Proc {}-{}", 2015 + fino_a(10), cifre(3));
        }
    }

    // Each of the seven numbered cases comes up once in ten draws, and a free word takes the
    // remaining three.
    std::string dato() {
        switch (fino_a(10)) {
            case 0:
                return data();
            case 1:
                return numero_causa();
            case 2:
                return iban();
            case 3:
                return fmt::format("756.{}.{}.{}", cifre(4), cifre(4), cifre(2));
            case 4:
                return fmt::format("079 {} {} {}", cifre(3), cifre(2), cifre(2));
            case 5:
                return fmt::format("{} {}", uno(CANTONI), 10000 + fino_a(90000));
            case 6:
                return "hans.mueller@example.ch";
            default:
                return std::string(uno(PAROLE));
        }
    }

    // Nine terms: the document's own person, five others, an address, a company and an IBAN. The
    // IBAN is a fresh draw, not one that appears in the file name.
    std::vector<TermineNome> termini_documento(const std::string& persona) {
        std::vector<TermineNome> termini{{0, persona}};
        // The parameter hides the method of the same name, hence this->.
        for (int i = 0; i < 5; ++i) termini.push_back({0, this->persona()});
        termini.push_back({8, fmt::format("{} {}", uno(STRADE), 1 + fino_a(80))});
        termini.push_back({9, std::string(uno(AZIENDE))});
        termini.push_back({2, iban()});
        std::ranges::sort(termini);
        return termini;
    }

  private:
    std::mt19937 casuale_;
};

struct Campione {
    std::string nome;
    std::vector<TermineNome> termini;
};

// Every name has two to five parts: a word, a person in three names out of four, and one to three
// pieces of data. The person is drawn and put among the terms even when the name leaves it out, so
// some names are cleaned with terms they do not contain.
std::vector<Campione> campioni() {
    // The fixed seed gives both benchmarks the same list within one build. Another compiler or
    // standard library may give other names, because the distribution's algorithm and the
    // evaluation order of function arguments are left open by the language.
    Generatore g(20240611);
    std::vector<Campione> elenco;
    for (int i = 0; i < 10'000; ++i) {
        const auto persona = g.persona();
        // Drawn once per name, so one separator joins all its parts. Blanks inside a part stay as
        // they are: "Scan_Hans Weber_v2".
        const auto separatore = g.uno(SEPARATORI);
        std::vector<std::string> parti{std::string(g.uno(PAROLE))};
        // Most names carry a person, written in either order, umlauts spelt either way.
        if (g.fino_a(4) != 0) {
            // The changes are made on a copy, since persona goes unchanged into the terms: the
            // name may read "Schaefer Juerg" while the term stays "Jürg Schäfer".
            auto scritta = persona;
            if (g.fino_a(3) == 0) {
                const auto blank = scritta.find(' ');
                scritta = scritta.substr(blank + 1) + " " + scritta.substr(0, blank);
            }
            if (g.fino_a(3) == 0) {
                for (const auto& [umlaut, doppia] :
                     {std::pair{"ü", "ue"}, std::pair{"ä", "ae"}, std::pair{"ö", "oe"}}) {
                    // The search can restart from the beginning because no replacement contains an
                    // umlaut. The length replaced is the umlaut's size in bytes, which is two in
                    // UTF-8.
                    for (auto pos = scritta.find(umlaut); pos != std::string::npos;
                         pos = scritta.find(umlaut))
                        scritta.replace(pos, std::string_view(umlaut).size(), doppia);
                }
            }
            parti.push_back(std::move(scritta));
        }
        // The upper bound is included, so n from 0 to 2 gives one to three pieces.
        for (std::size_t k = 0, n = g.fino_a(3); k <= n; ++k) parti.push_back(g.dato());
        std::string nome;
        for (const auto& parte : parti) {
            if (!nome.empty()) nome += separatore;
            nome += parte;
        }
        elenco.push_back({std::move(nome), g.termini_documento(persona)});
    }
    return elenco;
}

// Needs a non-empty list, as the percentiles index into it. Every pass overwrites the times of the
// one before, so the counters describe the last pass only, while the benchmark's own time covers
// whole passes, clock readings included.
template <typename Pulisci>
void misura(benchmark::State& stato, const std::vector<Campione>& elenco, Pulisci pulisci) {
    std::vector<double> microsecondi(elenco.size());
    for (auto _ : stato) {
        for (std::size_t i = 0; i < elenco.size(); ++i) {
            const auto inizio = std::chrono::steady_clock::now();
            auto pulito = pulisci(elenco[i]);
            // Keeps the compiler from dropping the cleaning as unused. It stands before the second
            // clock reading, and the result is destroyed after it, outside the time taken.
            benchmark::DoNotOptimize(pulito);
            const auto fine = std::chrono::steady_clock::now();
            microsecondi[i] = std::chrono::duration<double, std::micro>(fine - inizio).count();
        }
    }
    std::ranges::sort(microsecondi);
    // With 10,000 sorted times these are the entries at index 5,000 and 9,000.
    stato.counters["mediana_us"] = microsecondi[microsecondi.size() / 2];
    stato.counters["p90_us"] = microsecondi[microsecondi.size() * 9 / 10];
    stato.SetItemsProcessed(stato.iterations() * static_cast<std::int64_t>(elenco.size()));
}

void BM_PuliziaTerminiDelDocumento(benchmark::State& stato) {
    // Static because the library may call this function several times while it looks for an
    // iteration count; the names are generated only on the first call.
    static const auto elenco = campioni();
    misura(stato, elenco, [](const Campione& c) {
        return velocarta::blocco::anonymise_file_name(c.nome, c.termini, 1);
    });
}
BENCHMARK(BM_PuliziaTerminiDelDocumento)->Unit(benchmark::kMillisecond);

// The batch view cleans every row's name with the terms of all rows: 200 documents' terms,
// their patterns made once.
void BM_PuliziaTerminiDelBlocco(benchmark::State& stato) {
    static const auto elenco = campioni();
    static const auto termini = [] {
        std::vector<TermineNome> tutti;
        for (std::size_t i = 0; i < 200; ++i)
            tutti.insert(tutti.end(), elenco[i].termini.begin(), elenco[i].termini.end());
        // std::unique drops only equal neighbours, so the sort has to come first. At nine terms a
        // document the list holds at most 1,800 before duplicates go.
        std::ranges::sort(tutti);
        tutti.erase(std::unique(tutti.begin(), tutti.end()), tutti.end());
        return tutti;
    }();
    // Made before the timed loop, so the cost of building the patterns is in neither the
    // benchmark's time nor the counters.
    const velocarta::blocco::ModelliTermini modelli(termini);
    stato.counters["termini"] = static_cast<double>(termini.size());
    misura(stato, elenco, [&](const Campione& c) {
        return velocarta::blocco::anonymise_file_name(c.nome, modelli, 1);
    });
}
BENCHMARK(BM_PuliziaTerminiDelBlocco)->Unit(benchmark::kMillisecond);

}  // namespace
