/*
 * Turns a line's name candidates into entities while keeping repeated findings out of the list.
 * emetti_candidati settles conflicts within the line and hands the winners to emetti_nome, which
 * compares them with names already in the list and appends the rest. NomiNoti reads that same list
 * and catches up before it answers, so one emitted name can suppress the next. The overloads
 * without an index build one for a single call and so read the list from its start.
 */
#include "nomi/emissione_nomi.hpp"

#include <algorithm>
#include <string>

#include "nomi/parole_nome.hpp"
#include "testo/classi_parole.hpp"
#include "testo/copertura.hpp"
#include "testo/intervalli_token.hpp"
#include "testo/motivi.hpp"

namespace velocarta::nomi {

namespace {

// A finding covered to this fraction by earlier person names of the page is not repeated.
constexpr double quota_gia_nota = 0.9;
// parola_autorita counts the authority word itself: an authority word and one more word.
constexpr std::size_t parole_nome_autorita = 2;

// The first word stands for the whole line, so all of `parole` must come from one page.
std::uint32_t pagina_di(Parole parole) {
    return parole.empty() ? 0 : parole.front()->pagina;
}

bool dentro(const testo::DocumentRect& r, double x, double y) {
    return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
}

}  // namespace

// indicizzate_ marks where the last call stopped, so each entity is read once: with 10 read and 2
// appended, only positions 10 and 11 are visited. Removing or changing an entity already read
// would not reach the index.
void NomiNoti::aggiorna() {
    for (; indicizzate_ < entita_.size(); ++indicizzate_) {
        const auto& e = entita_[indicizzate_];
        if (e.kind.valore != testo::Tipo::nome_persona) continue;
        auto& pagina = pagine_[e.page];
        for (const auto& r : e.rects) pagina.aggiungi(r);
    }
}

bool NomiNoti::con_nomi(std::uint32_t pagina) {
    aggiorna();
    const auto trovata = pagine_.find(pagina);
    // The second test is needed because a name without boxes still creates an entry for its page.
    return trovata != pagine_.end() && !trovata->second.vuoto();
}

std::vector<testo::DocumentRect> NomiNoti::vicini(std::uint32_t pagina,
                                                  const testo::DocumentRect& regione) {
    aggiorna();
    const auto trovata = pagine_.find(pagina);
    if (trovata == pagine_.end()) return {};
    return trovata->second.incontrati(testo::ordinato(regione));
}

void emetti_nome(Parole parole, Token token, const CandidatoNome& candidato,
                 std::vector<testo::Entita>& entita) {
    NomiNoti noti(entita);
    emetti_nome(parole, token, candidato, entita, noti);
}

// `noti` must have been built over this same `entita`; otherwise names appended here would stay
// unknown to it.
void emetti_nome(Parole parole, Token token, const CandidatoNome& candidato,
                 std::vector<testo::Entita>& entita, NomiNoti& noti) {
    auto intervallo =
        testo::testo_riquadri_intervallo(parole, token, candidato.inizio, candidato.fine);
    if (!intervallo) return;
    const std::uint32_t pagina = pagina_di(parole);
    const auto riquadri = testo::token_intervallo(parole, token, candidato.inizio, candidato.fine);
    // With no person name on the page nothing is covered, not even a box of no extent. Only the
    // names' boxes that meet a token's box can cover any of it.
    if (!riquadri.empty() && noti.con_nomi(pagina) &&
        std::ranges::all_of(riquadri, [&](const testo::RiquadroToken& r) {
            // Each token has to reach the fraction alone. If one token is fully covered and the
            // other only half, the whole name is still emitted.
            return testo::quota_coperta(r, noti.vicini(pagina, r.riquadro)) >= quota_gia_nota;
        }))
        return;
    // A first name inside an authority's name (Comune di Bellinzona) is no person.
    if (candidato.regola == RegolaNome::di_battesimo &&
        testo::parola_autorita(intervallo->testo, parole_nome_autorita))
        return;
    const auto& esito = esito_regola(candidato.regola);
    std::string motivo(testo::testo_motivo(esito.codice_motivo));
    if (!intervallo->visibile) motivo += testo::testo_motivo("invisibile");
    auto nome =
        testo::nuova_entita(testo::Tipo::nome_persona, pagina, std::move(intervallo->riquadri),
                            intervallo->testo, intervallo->testo, std::string(esito.codice_regola),
                            std::move(motivo), esito.confidenza, intervallo->visibile);
    nome.needs_confirmation = esito.dubbio;
    entita.push_back(std::move(nome));
}

void emetti_candidati(Parole parole, Token token, std::vector<CandidatoNome>& candidati,
                      std::vector<testo::Entita>& entita) {
    NomiNoti noti(entita);
    emetti_candidati(parole, token, candidati, entita, noti);
}

void emetti_candidati(Parole parole, Token token, std::vector<CandidatoNome>& candidati,
                      std::vector<testo::Entita>& entita, NomiNoti& noti) {
    // For one start, [2, 5) comes before [2, 4), so the longer span wins in the loop below. Equal
    // spans go to the rule declared first in RegolaNome.
    std::ranges::stable_sort(candidati, [](const CandidatoNome& a, const CandidatoNome& b) {
        if (a.inizio != b.inizio) return a.inizio < b.inizio;
        // An inverted span counts as length 0, since the unsigned subtraction would otherwise make
        // it the longest.
        const std::size_t la = a.fine > a.inizio ? a.fine - a.inizio : 0;
        const std::size_t lb = b.fine > b.inizio ? b.fine - b.inizio : 0;
        if (la != lb) return la > lb;
        return a.regola < b.regola;
    });
    std::size_t fine_tenuta = 0;
    for (const auto& candidato : candidati) {
        // After [0, 3) is kept, [2, 4) is dropped and [3, 5) passes, because the end is exclusive.
        if (candidato.inizio < fine_tenuta) continue;
        // Müller AG, Studio Rossi: a company's or an office's name, not a person's.
        if (parola_organizzazione(token, candidato.inizio, candidato.fine)) continue;
        emetti_nome(parole, token, candidato, entita, noti);
        // The span is blocked even if emetti_nome appended nothing, so a shorter overlapping
        // candidate is not tried in its place. A candidate refused for an organisation word has
        // not moved this mark and blocks nothing.
        fine_tenuta = candidato.fine;
    }
    // Emptied so that the caller can fill the same vector again.
    candidati.clear();
}

bool nome_gia_coperto(Parole parole, Token token, std::size_t inizio, std::size_t fine,
                      const std::vector<testo::Entita>& entita) {
    NomiNoti noti(entita);
    return nome_gia_coperto(parole, token, inizio, fine, noti);
}

// Looser than the check in emetti_nome: only the centre of each token counts, not its covered
// share, and different tokens may lie in boxes of different names. Without token boxes or with an
// empty list the answer is false.
bool nome_gia_coperto(Parole parole, Token token, std::size_t inizio, std::size_t fine,
                      NomiNoti& noti) {
    const auto riquadri = testo::token_intervallo(parole, token, inizio, fine);
    if (riquadri.empty() || noti.vuoto()) return false;
    const std::uint32_t pagina = pagina_di(parole);
    return std::ranges::all_of(riquadri, [&](const testo::RiquadroToken& r) {
        const double x = testo::centro_x(r.riquadro);
        const double y = testo::centro_y(r.riquadro);
        return std::ranges::any_of(noti.vicini(pagina, {x, y, x, y}),
                                   [&](const testo::DocumentRect& n) { return dentro(n, x, y); });
    });
}

}  // namespace velocarta::nomi
