#include "blocco/pulizia_nome_file.hpp"

#include <algorithm>
#include <array>
#include <tuple>

#include "blocco/piega_nome_file.hpp"
#include "blocco/rilevatori_nome_file.hpp"
#include "testo/unicode.hpp"

namespace velocarta::blocco {
namespace {

constexpr std::size_t LINGUE = 4;
constexpr std::uint8_t CLASSE_ALTRO = 10;

// By file-name class, then language index (it, de, fr, en).
constexpr std::array<std::array<std::string_view, LINGUE>, 11> SEGNAPOSTI{{
    {"[Nome]", "[Name]", "[Nom]", "[Name]"},
    {"[AVS]", "[AHV]", "[AVS]", "[AVS]"},
    {"[IBAN]", "[IBAN]", "[IBAN]", "[IBAN]"},
    {"[UID]", "[UID]", "[UID]", "[UID]"},
    {"[Telefono]", "[Telefon]", "[Telephone]", "[Phone]"},
    {"[E-mail]", "[E-Mail]", "[E-mail]", "[E-Mail]"},
    {"[Data-nascita]", "[Geburtsdatum]", "[Date-naissance]", "[Birthdate]"},
    {"[Targa]", "[Kontrollschild]", "[Plaque]", "[Plate]"},
    {"[Indirizzo]", "[Adresse]", "[Adresse]", "[Address]"},
    {"[Azienda]", "[Firma]", "[Entreprise]", "[Company]"},
    {"[Dato]", "[Daten]", "[Donnee]", "[Data]"},
}};

bool sovrapposti(const IntervalloNome& a, const IntervalloNome& b) {
    return a.inizio < b.fine && b.inizio < a.fine;
}

// Longest first; a range that overlaps a kept one is dropped, and one of the same class widens
// the kept one. The widening stops at a kept range of another class, and two kept ranges of one
// class that meet through it become one, so the kept ranges never overlap.
std::vector<IntervalloNome> risolvi_sovrapposizioni(std::vector<TermineTrovato> trovati) {
    // Ties of length and start go to the first found: terms in their order, then the detectors.
    std::ranges::sort(trovati, [](const TermineTrovato& a, const TermineTrovato& b) {
        const auto lunghezza_a = a.intervallo.fine - a.intervallo.inizio;
        const auto lunghezza_b = b.intervallo.fine - b.intervallo.inizio;
        return std::tuple(lunghezza_b, a.intervallo.inizio, a.ordine) <
               std::tuple(lunghezza_a, b.intervallo.inizio, b.ordine);
    });
    std::vector<IntervalloNome> tenuti;
    for (const auto& [nuovo, ordine] : trovati) {
        if (std::ranges::none_of(tenuti, [&](const auto& k) { return sovrapposti(k, nuovo); })) {
            tenuti.push_back(nuovo);
            continue;
        }
        for (auto& k : tenuti) {
            if (k.classe != nuovo.classe || !sovrapposti(k, nuovo)) continue;
            auto inizio = std::min(k.inizio, nuovo.inizio);
            auto fine = std::max(k.fine, nuovo.fine);
            for (const auto& altro : tenuti) {
                if (altro.classe == k.classe) continue;
                if (altro.fine <= k.inizio) inizio = std::max(inizio, altro.fine);
                if (altro.inizio >= k.fine) fine = std::min(fine, altro.inizio);
            }
            k.inizio = inizio;
            k.fine = fine;
        }
        for (std::size_t i = 0; i < tenuti.size(); ++i) {
            for (std::size_t j = i + 1; j < tenuti.size();) {
                if (tenuti[i].classe == tenuti[j].classe && sovrapposti(tenuti[i], tenuti[j])) {
                    tenuti[i].inizio = std::min(tenuti[i].inizio, tenuti[j].inizio);
                    tenuti[i].fine = std::max(tenuti[i].fine, tenuti[j].fine);
                    tenuti.erase(tenuti.begin() + static_cast<std::ptrdiff_t>(j));
                } else {
                    ++j;
                }
            }
        }
    }
    std::ranges::sort(tenuti, {}, &IntervalloNome::inizio);
    return tenuti;
}

// "Hans Müller" found as "Hans" and "Müller" is one name: ranges of one class apart by at most
// two separators join.
std::vector<IntervalloNome> unisci_vicini(std::u32string_view nome,
                                          const std::vector<IntervalloNome>& ordinati) {
    std::vector<IntervalloNome> uniti;
    for (const auto& r : ordinati) {
        if (!uniti.empty()) {
            auto& prima = uniti.back();
            const auto spazio = nome.substr(prima.fine, r.inizio - prima.fine);
            if (prima.classe == r.classe && spazio.size() <= 2 &&
                std::ranges::all_of(spazio, separatore_nome)) {
                prima.fine = r.fine;
                continue;
            }
        }
        uniti.push_back(r);
    }
    return uniti;
}

// Every placeholder of every class and language once, the longest first, so a scan takes
// "[Nome]" whole rather than stopping at "[Nom]".
const std::vector<std::string_view>& tutti_i_segnaposti() {
    static const std::vector<std::string_view> tutti = [] {
        std::vector<std::string_view> elenco;
        for (const auto& riga : SEGNAPOSTI) {
            for (const auto s : riga) {
                if (std::ranges::find(elenco, s) == elenco.end()) elenco.push_back(s);
            }
        }
        std::ranges::stable_sort(elenco, std::ranges::greater{}, &std::string_view::size);
        return elenco;
    }();
    return tutti;
}

// Placeholders aside, no letter or digit is left.
bool solo_segnaposti(std::string_view nome) {
    const auto& segnaposti = tutti_i_segnaposti();
    for (std::size_t pos = 0; pos < nome.size();) {
        const auto resto = nome.substr(pos);
        const auto s = std::ranges::find_if(
            segnaposti, [&](std::string_view p) { return resto.starts_with(p); });
        if (s != segnaposti.end()) {
            pos += s->size();
            continue;
        }
        if (testo::e_alfanumerico(testo::prossimo_carattere(nome, pos))) return false;
    }
    return true;
}

}  // namespace

std::string_view segnaposto_nome_file(std::uint8_t classe, std::uint8_t lingua) {
    return SEGNAPOSTI[std::min(classe, CLASSE_ALTRO)][std::min<std::size_t>(lingua, LINGUE - 1)];
}

RisultatoPulizia anonymise_file_name(std::string_view nome,
                                     const std::vector<review::TermineNome>& termini,
                                     std::uint8_t lingua) {
    return anonymise_file_name(nome, ModelliTermini(termini), lingua);
}

RisultatoPulizia anonymise_file_name(std::string_view nome, const ModelliTermini& modelli,
                                     std::uint8_t lingua) {
    const auto decodificato = decodifica_nome(nome);
    const std::u32string_view caratteri = decodificato.caratteri;
    const auto semplice = piega_nome(caratteri, Dieresi::semplice);

    std::vector<TermineTrovato> trovati;
    modelli.cerca(caratteri, semplice, trovati);
    // Without an umlaut in the name both folded forms are one.
    if (semplice.dieresi) modelli.cerca(caratteri, piega_nome(caratteri, Dieresi::doppia), trovati);
    std::vector<IntervalloNome> rilevati;
    rileva_numeri(semplice, rilevati);
    rileva_iban(semplice, rilevati);
    rileva_uid(semplice, rilevati);
    rileva_targhe(caratteri, rilevati);
    rileva_email(caratteri, rilevati);
    for (const auto& r : rilevati)
        trovati.push_back({r, modelli.numero() + static_cast<std::uint32_t>(&r - rilevati.data())});
    if (trovati.empty()) return {std::string(nome), false, false};

    const auto intervalli = unisci_vicini(caratteri, risolvi_sovrapposizioni(std::move(trovati)));
    RisultatoPulizia risultato;
    const auto& byte = decodificato.byte_inizio;
    std::uint32_t copiato = 0;
    for (const auto& r : intervalli) {
        risultato.nome.append(nome.substr(byte[copiato], byte[r.inizio] - byte[copiato]));
        risultato.nome.append(segnaposto_nome_file(r.classe, lingua));
        copiato = r.fine;
    }
    risultato.nome.append(nome.substr(byte[copiato]));
    risultato.changed = true;
    risultato.only_data = solo_segnaposti(risultato.nome);
    return risultato;
}

}  // namespace velocarta::blocco
