#include "nomi/nomi_due_righe.hpp"

#include <algorithm>

#include "nomi/elenchi_autori.hpp"
#include "nomi/emissione_nomi.hpp"
#include "nomi/parole_nome.hpp"
#include "nomi/titoli_nome.hpp"

namespace velocarta::nomi {

namespace {

bool trattino(std::string_view t) {
    return t == "-" || t == "\u2013" || t == "\u2014";
}

std::size_t parole_maiuscole(Token token, const CandidatoNome& c) {
    std::size_t n = 0;
    for (std::size_t k = c.inizio; k < c.fine && k < token.size(); ++k)
        n += parola_maiuscola_nome(token[k].testo) ? 1 : 0;
    return n;
}

// Line A already ends with a whole name (a title and two name words, say).
bool nome_completo_in_a(Parole parole, Token token, const MaiuscoleNome& maiuscole) {
    const std::size_t na = token.size();
    const auto candidati =
        titoli_nome(parole, token, maiuscole, ListaPubblicazioni::no, NotaDottrina::no);
    return std::ranges::any_of(candidati, [&](const CandidatoNome& c) {
        return c.fine == na && c.inizio < na && parole_maiuscole(token, c) >= 2;
    });
}

// The part on line A looks like the beginning of the name that continues on line B.
bool attraversa_bene(Token unite, std::size_t na, const CandidatoNome& c,
                     const std::vector<std::size_t>& cognomi) {
    const std::size_t s = c.inizio;
    const auto parte_a = unite.subspan(s, na - s);
    const auto primo_b = unite[na].testo;
    const auto testo_di = [](const testo::TokenParola& t) { return t.testo; };

    // First names and titles, perhaps with initials and particles (Frau Anna | Meier).
    const bool di_nome = std::ranges::all_of(parte_a, [&](const testo::TokenParola& t) {
        const auto w = testo_di(t);
        return nome_battesimo_non_maiuscolo(w) || titolo_cortesia(w) || iniziale_nome(w) ||
               particella_in_minuscolo(w);
    });
    if (di_nome && std::ranges::any_of(parte_a, [&](const testo::TokenParola& t) {
            return nome_battesimo_non_maiuscolo(t.testo) || titolo_cortesia(t.testo);
        }))
        return true;
    // A surname in capitals, the first name below (MEIER | Hans).
    const bool maiuscole = std::ranges::all_of(
        parte_a, [&](const testo::TokenParola& t) { return parola_tutta_maiuscola(t.testo); });
    if (maiuscole && nome_battesimo_non_maiuscolo(primo_b)) return true;
    if (parte_a.size() != 1) return false;
    // A list of surnames in capitals broken after a surname.
    if (parola_tutta_maiuscola(parte_a[0].testo) && std::ranges::find(cognomi, s) != cognomi.end())
        return true;
    // A dash-separated list of names (Anna Meier – Peter Keller – MÜLLER | Hans).
    if (s < 2) return false;
    bool coppia = false;
    for (std::size_t k = 0; k + 1 < s && !coppia; ++k) {
        const auto a = unite[k].testo;
        const auto b = unite[k + 1].testo;
        coppia = parola_maiuscola_nome(a) && parola_maiuscola_nome(b) && !punteggiatura_finale(a) &&
                 (nome_battesimo_non_maiuscolo(a) || nome_battesimo_non_maiuscolo(b));
    }
    const auto trattini = std::ranges::count_if(
        unite.first(na), [&](const testo::TokenParola& t) { return trattino(t.testo); });
    return coppia && trattini >= 2 && trattino(unite[s - 1].testo) &&
           parola_maiuscola_nome(unite[s].testo) && nome_battesimo_non_maiuscolo(primo_b);
}

}  // namespace

void nomi_due_righe(std::span<const testo::RigaTesto> righe, TokenRighe token,
                    std::vector<testo::Entita>& entita) {
    NomiNoti noti(entita);
    nomi_due_righe(righe, token, maiuscole_righe(token), entita, noti);
}

void nomi_due_righe(std::span<const testo::RigaTesto> righe, TokenRighe token,
                    std::span<const MaiuscoleNome> maiuscole, std::vector<testo::Entita>& entita,
                    NomiNoti& noti) {
    for (std::size_t i = 0; i < righe.size() && i < maiuscole.size(); ++i) {
        const auto sotto = riga_sotto(righe, i);
        if (!sotto) continue;
        const auto& ta = token[i];
        const auto& tb = token[*sotto];
        if (ta.empty() || tb.empty()) continue;
        const auto ultimo_a = ta.back().testo;
        const bool apre = titolo_cortesia(ultimo_a) ||
                          (parola_maiuscola_nome(ultimo_a) && !punteggiatura_finale(ultimo_a));
        if (!apre || !parola_maiuscola_nome(tb.front().testo) || *sotto >= maiuscole.size())
            continue;
        if (nome_completo_in_a(righe[i].parole, ta, maiuscole[i])) continue;

        std::vector<const testo::ParolaPagina*> parole(righe[i].parole);
        parole.insert(parole.end(), righe[*sotto].parole.begin(), righe[*sotto].parole.end());
        const auto unita = testo::nuova_riga(std::move(parole));
        const auto unite = testo::token_parole(unita.parole);
        const std::size_t na = ta.size();
        if (na >= unite.size()) continue;
        const auto cognomi = elenco_cognomi_maiuscoli(unite);
        // The joined line's tokens are line A's and then line B's.
        const MaiuscoleNome maiuscole_unite(maiuscole[i], maiuscole[*sotto]);
        auto candidati = titoli_nome(unita.parole, unite, maiuscole_unite, ListaPubblicazioni::no,
                                     NotaDottrina::no);
        // A title closing line A leaves its name wholly on line B (Herr | Müller): the name
        // stands after the join, and no line rule sees it on line B alone.
        const bool titolo_in_fondo = titolo_cortesia(ultimo_a);
        std::erase_if(candidati, [&](const CandidatoNome& c) {
            if (titolo_in_fondo && c.regola == RegolaNome::dopo_titolo && c.inizio == na)
                return false;
            return !(c.inizio < na && na < c.fine && attraversa_bene(unite, na, c, cognomi));
        });
        emetti_candidati(unita.parole, unite, candidati, entita, noti);
    }
}

}  // namespace velocarta::nomi
