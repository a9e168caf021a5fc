#include "blocco/modelli_termini.hpp"

#include <algorithm>
#include <tuple>

#include "testo/unicode.hpp"

namespace velocarta::blocco {
namespace {

constexpr std::uint8_t CLASSE_NOME = 0;
constexpr std::uint8_t CLASSE_INDIRIZZO = 8;
constexpr std::uint8_t CLASSE_AZIENDA = 9;
constexpr std::uint8_t CLASSE_ALTRO = 10;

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

std::uint64_t chiave(char32_t primo, char32_t secondo) {
    return (std::uint64_t{primo} << 32) | secondo;
}

// The words of a term, between separators.
void parole_termine(std::u32string_view termine, std::vector<std::u32string_view>& parole) {
    parole.clear();
    for (std::size_t i = 0; i < termine.size();) {
        if (separatore_nome(termine[i])) {
            ++i;
            continue;
        }
        const std::size_t inizio = i;
        while (i < termine.size() && !separatore_nome(termine[i])) ++i;
        parole.push_back(termine.substr(inizio, i - inizio));
    }
}

bool confine_prima(std::u32string_view nome, std::uint32_t inizio) {
    return inizio == 0 || confine_parola(nome[inizio - 1], nome[inizio]);
}
bool confine_dopo(std::u32string_view nome, std::uint32_t fine) {
    return fine == nome.size() || confine_parola(nome[fine - 1], nome[fine]);
}

}  // namespace

ModelliTermini::ModelliTermini(const std::vector<review::TermineNome>& termini) {
    std::u32string caratteri;
    std::vector<std::u32string_view> parole;
    // The term's words folded one after the other, and where each ends: separators vanish in
    // the folded form, so the whole term is the folded words in order, the reversed term the
    // folded words back to front.
    std::u32string piegate;
    std::vector<std::size_t> fini;
    std::u32string rovescio;
    for (const auto& termine : termini) {
        const auto classe = std::min(termine.classe, CLASSE_ALTRO);
        caratteri.clear();
        for (std::size_t pos = 0; pos < termine.testo.size();)
            caratteri.push_back(testo::prossimo_carattere(termine.testo, pos));
        parole_termine(caratteri, parole);
        const std::size_t minimo = classe == CLASSE_NOME ? 3 : 4;
        for (const auto dieresi : {Dieresi::semplice, Dieresi::doppia}) {
            piegate.clear();
            fini.clear();
            bool con_dieresi = false;
            for (const auto parola : parole) {
                con_dieresi = aggiungi_piegato(piegate, parola, dieresi) || con_dieresi;
                fini.push_back(piegate.size());
            }
            const auto parola = [&](std::size_t k) {
                const auto inizio = k == 0 ? 0 : fini[k - 1];
                return std::u32string_view(piegate).substr(inizio, fini[k] - inizio);
            };
            aggiungi(piegate, classe, minimo);
            if (anche_al_contrario(classe) && parole.size() > 1) {
                rovescio.clear();
                for (std::size_t k = parole.size(); k-- > 0;) rovescio += parola(k);
                aggiungi(rovescio, classe, minimo);
            }
            // A person is often named by surname alone.
            if (classe == CLASSE_NOME) {
                for (std::size_t k = 0; k < parole.size(); ++k) aggiungi(parola(k), classe, 3);
            }
            // Without an umlaut both spellings are one.
            if (!con_dieresi) break;
        }
    }
    const auto testo_di = [&](const Modello& m) {
        return std::u32string_view(testo_).substr(m.inizio, m.lunghezza);
    };
    std::ranges::sort(modelli_, [&](const Modello& a, const Modello& b) {
        return std::tuple(a.chiave, testo_di(a), a.classe, a.ordine) <
               std::tuple(b.chiave, testo_di(b), b.classe, b.ordine);
    });
    // A pattern that recurs in one class (both umlaut spellings of "Hans", a name in two terms)
    // is looked for once, as its first occurrence.
    const auto doppi = std::ranges::unique(modelli_, [&](const Modello& a, const Modello& b) {
        return a.classe == b.classe && testo_di(a) == testo_di(b);
    });
    modelli_.erase(doppi.begin(), doppi.end());
}

void ModelliTermini::aggiungi(std::u32string_view modello, std::uint8_t classe,
                              std::size_t minimo) {
    if (modello.size() < minimo) return;
    const auto inizio = testo_.size();
    testo_ += modello;
    modelli_.push_back({chiave(modello[0], modello[1]), static_cast<std::uint32_t>(inizio),
                        static_cast<std::uint32_t>(modello.size()), ordini_++, classe});
}

void ModelliTermini::cerca(std::u32string_view nome, const NomePiegato& piegato,
                           std::vector<TermineTrovato>& trovati) const {
    const std::u32string_view t = piegato.caratteri;
    const std::u32string_view modelli = testo_;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        const auto candidati =
            std::ranges::equal_range(modelli_, chiave(t[i], t[i + 1]), {}, &Modello::chiave);
        for (const auto& m : candidati) {
            if (t.substr(i, m.lunghezza) != modelli.substr(m.inizio, m.lunghezza)) continue;
            const auto intervallo = intervallo_nel_nome(piegato, i, i + m.lunghezza, m.classe);
            if (su_confini(m.classe) &&
                (!confine_prima(nome, intervallo.inizio) || !confine_dopo(nome, intervallo.fine)))
                continue;
            trovati.push_back({intervallo, m.ordine});
        }
    }
}

}  // namespace velocarta::blocco
