// Build-time generator of the postcode register and the locality tables (localita/tabelle.hpp)
// from the Swiss postcode directory, one POSTCODE<TAB>LOCALITY<TAB>CANTON a line:
//   genera_localita <output.cpp> <npa-localita.tsv>
// It folds with the program's own normalizza_localita, so a lookup finds exactly what the
// table stores. A malformed line stops the build with its line number: a register with a hole
// in it would silently miss postcodes.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "localita/localita.hpp"
#include "localita/normalizza_localita.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace {

using velocarta::localita::normalizza_localita;

struct Voce {
    std::string nome;     // as the directory writes it
    std::string cantone;  // canton code ("FL" for Liechtenstein)
};

struct Riga {
    std::uint16_t npa = 0;
    std::vector<std::vector<std::string>> localita;  // distinct word lists, in directory order
};

// The name without its canton suffix: a last white-space word that is the pair's canton code
// ("Buchs SG", "Mur (Vully) FR") names the canton, not the place. A code inside the name
// ("Laax GR 2", "Grüt (Gossau ZH)") is part of how the directory spells that place, and stays.
std::string_view senza_suffisso_cantone(std::string_view nome, std::string_view cantone) {
    const auto parole = velocarta::testo::dividi_parole(nome);
    if (parole.size() < 2 || parole.back() != cantone) return nome;
    return nome.substr(0, static_cast<std::size_t>(parole.back().data() - nome.data()));
}

// The words of a locality: normalised parts between white space, "-", "/", "(" and ")", once
// the canton suffix is cut off.
std::vector<std::string> parole_localita(std::string_view nome_pieno, std::string_view cantone) {
    const std::string_view nome = senza_suffisso_cantone(nome_pieno, cantone);
    std::vector<std::string> parole;
    std::size_t inizio = 0;
    for (std::size_t pos = 0; pos <= nome.size();) {
        const std::size_t qui = pos;
        bool separatore = true;
        if (pos < nome.size()) {
            const char32_t c = velocarta::testo::prossimo_carattere(nome, pos);
            separatore = velocarta::testo::e_spazio_bianco(c) || c == '-' || c == '/' || c == '(' ||
                         c == ')';
        } else {
            ++pos;
        }
        if (!separatore) continue;
        const auto parte = nome.substr(inizio, qui - inizio);
        inizio = pos;
        std::string parola = normalizza_localita(parte);
        if (!parola.empty()) parole.push_back(std::move(parola));
    }
    return parole;
}

std::string minuscolo_ascii(std::string testo) {
    for (auto& c : testo) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return testo;
}

bool errore(std::size_t riga, std::string_view cosa) {
    std::cerr << "genera_localita: line " << riga << ": " << cosa << "\n";
    return false;
}

bool leggi(std::string_view testo, std::map<std::uint16_t, Riga>& righe, std::vector<Voce>& voci) {
    std::size_t numero = 0;
    while (!testo.empty()) {
        ++numero;
        const auto fine = testo.find('\n');
        std::string_view linea = testo.substr(0, fine);
        testo.remove_prefix(fine == std::string_view::npos ? testo.size() : fine + 1);
        if (linea.ends_with('\r')) linea.remove_suffix(1);
        const auto tab1 = linea.find('\t');
        const auto tab2 = tab1 == std::string_view::npos ? tab1 : linea.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos ||
            linea.find('\t', tab2 + 1) != std::string_view::npos) {
            return errore(numero, "expected POSTCODE<TAB>LOCALITY<TAB>CANTON");
        }
        const auto campo_npa = linea.substr(0, tab1);
        const auto nome = linea.substr(tab1 + 1, tab2 - tab1 - 1);
        const auto cantone = linea.substr(tab2 + 1);
        std::uint16_t npa = 0;
        const auto [resto, esito] =
            std::from_chars(campo_npa.data(), campo_npa.data() + campo_npa.size(), npa);
        if (esito != std::errc() || resto != campo_npa.data() + campo_npa.size() ||
            campo_npa.size() != 4) {
            return errore(numero, "the postcode is not four digits");
        }
        if (cantone.size() != 2 ||
            !std::ranges::all_of(cantone, [](char c) { return c >= 'A' && c <= 'Z'; })) {
            return errore(numero, "the canton is not a two-letter code");
        }
        auto parole = parole_localita(nome, cantone);
        if (parole.empty() || normalizza_localita(nome).empty()) {
            return errore(numero, "the locality has no letters");
        }
        auto& riga = righe[npa];
        riga.npa = npa;
        if (std::ranges::find(riga.localita, parole) == riga.localita.end())
            riga.localita.push_back(std::move(parole));
        voci.push_back({std::string(nome), std::string(cantone)});
    }
    if (righe.empty()) return errore(numero, "the directory is empty");
    return true;
}

// The normalised names. The directory already writes the canton into names that places in
// several cantons share ("Buchs SG"). A bare name of the shared-name list that it gives without
// one takes its canton too, so that bare name stays out of the table as the name tests expect;
// any other name stays bare, as a single place straddling a border ("La Cibourg") is one place.
std::vector<std::string> nomi_localita(const std::vector<Voce>& voci) {
    std::set<std::string> nomi;
    for (const auto& voce : voci) {
        std::string nome = normalizza_localita(voce.nome);
        if (std::ranges::binary_search(velocarta::localita::NOMI_CONDIVISI,
                                       std::string_view(nome))) {
            nome += minuscolo_ascii(voce.cantone);
        }
        nomi.insert(std::move(nome));
    }
    return {nomi.begin(), nomi.end()};
}

void scrivi_stringa(std::ostream& out, std::string_view testo) {
    // Normalised words are a-z only; anything else would be a fault of the normaliser.
    out << '"' << testo << '"';
}

std::string genera(const std::map<std::uint16_t, Riga>& righe,
                   const std::vector<std::string>& nomi) {
    std::ostringstream out;
    out << "// Generated by genera_localita from npa-localita.tsv; do not edit.\n"
           "#include \"localita/tabelle.hpp\"\n\nnamespace velocarta::localita {\n\nnamespace "
           "{\n\n";
    out << "constexpr std::uint16_t registro[] = {";
    std::size_t n = 0;
    for (const auto& [npa, riga] : righe) out << (n++ % 16 == 0 ? "\n" : " ") << npa << ",";
    out << "\n};\n\nconstexpr std::string_view parole[] = {";
    n = 0;
    for (const auto& [npa, riga] : righe) {
        for (const auto& localita : riga.localita) {
            for (const auto& parola : localita) {
                out << (n++ % 8 == 0 ? "\n" : " ");
                scrivi_stringa(out, parola);
                out << ",";
            }
        }
    }
    out << "\n};\n\nconstexpr Localita localita[] = {";
    std::size_t prima_parola = 0;
    n = 0;
    for (const auto& [npa, riga] : righe) {
        for (const auto& localita : riga.localita) {
            out << (n++ % 6 == 0 ? "\n" : " ") << "Localita(parole + " << prima_parola << ", "
                << localita.size() << "),";
            prima_parola += localita.size();
        }
    }
    out << "\n};\n\nconstexpr RigaLocalita righe[] = {";
    std::size_t prima_localita = 0;
    for (const auto& [npa, riga] : righe) {
        out << "\n{" << npa << ", std::span<const Localita>(localita + " << prima_localita << ", "
            << riga.localita.size() << ")},";
        prima_localita += riga.localita.size();
    }
    out << "\n};\n\nconstexpr std::string_view nomi[] = {";
    n = 0;
    for (const auto& nome : nomi) {
        out << (n++ % 8 == 0 ? "\n" : " ");
        scrivi_stringa(out, nome);
        out << ",";
    }
    out << "\n};\n\n}  // namespace\n\n"
           "constinit const std::span<const std::uint16_t> REGISTRO_NPA(registro);\n"
           "constinit const std::span<const RigaLocalita> LOCALITA_PER_NPA(righe);\n"
           "constinit const std::span<const std::string_view> NOMI_LOCALITA(nomi);\n\n"
           "}  // namespace velocarta::localita\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: genera_localita <output.cpp> <npa-localita.tsv>\n";
        return 2;
    }
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) {
        std::cerr << "genera_localita: cannot read " << argv[2] << "\n";
        return 1;
    }
    const std::string testo((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::map<std::uint16_t, Riga> righe;
    std::vector<Voce> voci;
    if (!leggi(testo, righe, voci)) return 1;
    const std::string sorgente = genera(righe, nomi_localita(voci));
    // Write only when the content changes, so an unchanged table does not rebuild its users.
    std::ifstream vecchio(argv[1], std::ios::binary);
    const std::string esistente((std::istreambuf_iterator<char>(vecchio)),
                                std::istreambuf_iterator<char>());
    if (esistente == sorgente) return 0;
    std::ofstream uscita(argv[1], std::ios::binary | std::ios::trunc);
    uscita << sorgente;
    return uscita ? 0 : 1;
}
