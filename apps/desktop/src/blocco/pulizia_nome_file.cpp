#include "blocco/pulizia_nome_file.hpp"

#include <algorithm>
#include <array>

#include "blocco/piega_nome_file.hpp"
#include "blocco/rilevatori_nome_file.hpp"
#include "testo/unicode.hpp"

namespace velocarta::blocco {
namespace {

constexpr std::size_t LINGUE = 4;
constexpr std::uint8_t CLASSE_NOME = 0;
constexpr std::uint8_t CLASSE_INDIRIZZO = 8;
constexpr std::uint8_t CLASSE_AZIENDA = 9;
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

// Names, addresses and companies are words: "Anna" must not eat the start of "Annahme". The
// numbers and codes of the other classes stand inside longer runs ("Scan756...").
bool su_confini(std::uint8_t classe) {
    return classe == CLASSE_NOME || classe == CLASSE_INDIRIZZO || classe == CLASSE_AZIENDA ||
           classe == CLASSE_ALTRO;
}

// Names, addresses and companies are also written in reverse ("Müller Hans").
bool anche_al_contrario(std::uint8_t classe) {
    return classe == CLASSE_NOME || classe == CLASSE_INDIRIZZO || classe == CLASSE_AZIENDA;
}

// The words of a term, between separators.
std::vector<std::u32string_view> parole_termine(std::u32string_view termine) {
    std::vector<std::u32string_view> parole;
    for (std::size_t i = 0; i < termine.size();) {
        if (separatore_nome(termine[i])) {
            ++i;
            continue;
        }
        const std::size_t inizio = i;
        while (i < termine.size() && !separatore_nome(termine[i])) ++i;
        parole.push_back(termine.substr(inizio, i - inizio));
    }
    return parole;
}

void aggiungi_modello(std::vector<std::u32string>& modelli, std::u32string modello,
                      std::size_t minimo) {
    if (modello.size() < minimo) return;
    if (std::ranges::find(modelli, modello) != modelli.end()) return;
    modelli.push_back(std::move(modello));
}

// The folded forms a term is looked for in, each in both umlaut spellings: the whole term, its
// words reversed, and for a person every single word (a name is often written by surname alone).
std::vector<std::u32string> modelli_termine(const review::TermineNome& termine) {
    const auto caratteri = decodifica_nome(termine.testo).caratteri;
    const auto parole = parole_termine(caratteri);
    const std::size_t minimo = termine.classe == CLASSE_NOME ? 3 : 4;
    std::vector<std::u32string> modelli;
    for (const auto dieresi : {Dieresi::semplice, Dieresi::doppia}) {
        aggiungi_modello(modelli, piega_testo(caratteri, dieresi), minimo);
        // Separators vanish in the folded form, so the reversed words are the folded words
        // joined back to front.
        if (anche_al_contrario(termine.classe) && parole.size() > 1) {
            std::u32string rovescio;
            for (auto parola = parole.rbegin(); parola != parole.rend(); ++parola)
                rovescio += piega_testo(*parola, dieresi);
            aggiungi_modello(modelli, std::move(rovescio), minimo);
        }
        if (termine.classe == CLASSE_NOME) {
            for (const auto parola : parole)
                aggiungi_modello(modelli, piega_testo(parola, dieresi), 3);
        }
    }
    return modelli;
}

bool confine_prima(std::u32string_view nome, std::uint32_t inizio) {
    return inizio == 0 || confine_parola(nome[inizio - 1], nome[inizio]);
}
bool confine_dopo(std::u32string_view nome, std::uint32_t fine) {
    return fine == nome.size() || confine_parola(nome[fine - 1], nome[fine]);
}

// Every occurrence, overlapping ones too, of every pattern of every term in both folded forms.
void cerca_termini(std::u32string_view nome, const std::array<NomePiegato, 2>& piegati,
                   const std::vector<review::TermineNome>& termini,
                   std::vector<IntervalloNome>& trovati) {
    for (const auto& termine : termini) {
        const auto classe = std::min(termine.classe, CLASSE_ALTRO);
        for (const auto& modello : modelli_termine(termine)) {
            for (const auto& piegato : piegati) {
                const std::u32string_view testo = piegato.caratteri;
                for (auto pos = testo.find(modello); pos != std::u32string_view::npos;
                     pos = testo.find(modello, pos + 1)) {
                    const auto intervallo =
                        intervallo_nel_nome(piegato, pos, pos + modello.size(), classe);
                    if (su_confini(classe) && (!confine_prima(nome, intervallo.inizio) ||
                                               !confine_dopo(nome, intervallo.fine)))
                        continue;
                    trovati.push_back(intervallo);
                }
            }
        }
    }
}

bool sovrapposti(const IntervalloNome& a, const IntervalloNome& b) {
    return a.inizio < b.fine && b.inizio < a.fine;
}

// Longest first; a range that overlaps a kept one is dropped, and one of the same class widens
// the kept one. The widening stops at a kept range of another class, and two kept ranges of one
// class that meet through it become one, so the kept ranges never overlap.
std::vector<IntervalloNome> risolvi_sovrapposizioni(std::vector<IntervalloNome> trovati) {
    std::ranges::stable_sort(trovati, [](const IntervalloNome& a, const IntervalloNome& b) {
        const auto lunghezza_a = a.fine - a.inizio;
        const auto lunghezza_b = b.fine - b.inizio;
        if (lunghezza_a != lunghezza_b) return lunghezza_a > lunghezza_b;
        return a.inizio < b.inizio;
    });
    std::vector<IntervalloNome> tenuti;
    for (const auto& nuovo : trovati) {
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
    const auto decodificato = decodifica_nome(nome);
    const std::u32string_view caratteri = decodificato.caratteri;
    const std::array<NomePiegato, 2> piegati{piega_nome(caratteri, Dieresi::semplice),
                                             piega_nome(caratteri, Dieresi::doppia)};

    // In the order found, which settles ties of length and start: terms, then the detectors.
    std::vector<IntervalloNome> trovati;
    cerca_termini(caratteri, piegati, termini, trovati);
    rileva_numeri(piegati[0], trovati);
    rileva_iban(piegati[0], trovati);
    rileva_uid(piegati[0], trovati);
    rileva_targhe(caratteri, trovati);
    rileva_email(caratteri, trovati);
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
