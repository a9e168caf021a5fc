/*
 * Turns the person names already found into word lists and looks for those lists again on every
 * page. forme_nomi builds the forms, nomi_ripetuti drops surname forms whose word is also written
 * in lower case, then walks page by page, line by line and token by token, with forma_combacia
 * deciding each match. An occurrence becomes a new entity unless the person-name boxes of its page
 * already cover it. Those boxes grow as entities are added, so the outcome depends on the order of
 * the walk. Each form refers to its source by position, so forms and entity list must belong
 * together.
 */
#include "nomi/nomi_ripetuti.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "localita/cerca_localita_mappa.hpp"
#include "nomi/nomi_testo.hpp"
#include "nomi/parole_nome.hpp"
#include "nomi/vocabolari_nome.hpp"
#include "testo/classi_parole.hpp"
#include "testo/copertura.hpp"
#include "testo/elenchi_parole.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/indice_riquadri.hpp"
#include "testo/intervalli_token.hpp"
#include "testo/motivi.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::nomi {

namespace {

// Before these the surname alone is a common noun or a place (der Müller, la Rosa).
constexpr std::array<std::string_view, 25> ARTICOLI_PRIMA_DI_NOME{
    "der",   "die",   "das",   "dem", "den", "des", "ein", "eine", "einen",
    "einem", "einer", "eines", "le",  "la",  "les", "l",   "un",   "une",
    "il",    "lo",    "gli",   "i",   "uno", "una", "the",
};
// A name of one word becomes a form in forme_nomi only under this rule code; other one-word names
// are dropped there.
constexpr std::string_view regola_autore_citato = "ch_nome_autore_citato";
constexpr std::string_view regola_ripetuto = "ch_nome_ripetuto";
// A surname alone is searched for only when it has more letters than this.
constexpr std::size_t lettere_massime_non_cognome = 4;
// A cited author of one word is searched for when it has at least this many characters.
constexpr std::size_t caratteri_autore = 5;
// parola_autorita counts the authority word itself: an authority word and one more word.
constexpr std::size_t parole_nome_autorita = 2;
// Share of each token's box that known names must cover: with one token at 0.95 and the other at
// 0.85 the occurrence still counts as new.
constexpr double quota_gia_nota = 0.9;

// False for empty text too, since at least one letter is required; one digit anywhere rejects the
// word, as in "muster2". The loop has no step of its own because prossimo_carattere moves pos.
bool lettere_senza_cifre(std::string_view parola) {
    bool lettera = false;
    for (std::size_t pos = 0; pos < parola.size();) {
        const char32_t c = testo::prossimo_carattere(parola, pos);
        if ((c >= U'0' && c <= U'9') || testo::e_numerico(c)) return false;
        lettera = lettera || testo::e_alfabetico(c);
    }
    return lettera;
}

// Characters before the first letter are passed over, so "(Muster" is true, while "von Muster" is
// false because the v decides.
bool prima_lettera_maiuscola(std::string_view testo_) {
    for (std::size_t pos = 0; pos < testo_.size();) {
        const char32_t c = testo::prossimo_carattere(testo_, pos);
        if (testo::e_alfabetico(c)) return testo::e_maiuscola(c);
    }
    return false;
}

// Each part between hyphens must begin with a capital: "Meier-Huber" passes, "Meier-huber" does
// not.
bool trattini_maiuscoli(std::string_view nucleo) {
    return std::ranges::all_of(testo::dividi_su_carattere(nucleo, U'-'), testo::inizia_maiuscola);
}

// Compares only the beginning, so a reason that goes on after the fixed text still matches.
bool blocco_indirizzo(std::string_view reason) {
    return reason.starts_with(testo::testo_motivo("nome_blocco_registro")) ||
           reason.starts_with(testo::testo_motivo("nome_blocco_nominale"));
}

// The forms made so far and the word lists already used, so each list is made into one form
// only (the first source wins).
class Forme {
  public:
    void aggiungi(std::vector<std::string> parole, std::size_t indice, bool dubbio) {
        // The list is copied into the set before it is moved below. A list met again changes
        // nothing, so a form first made from a doubtful name stays doubtful even if a sure name
        // yields it later.
        if (!fatte_.insert(parole).second) return;
        forme_.push_back({std::move(parole), indice, dubbio, false});
    }
    // A surname alone is always a doubtful form.
    void aggiungi_cognome(std::string nucleo, std::size_t indice) {
        std::vector<std::string> parole{std::move(nucleo)};
        // The set is shared with aggiungi: a word already there as a cited author keeps da_cognome
        // false, and so escapes the lower-case filter and the article test.
        if (!fatte_.insert(parole).second) return;
        forme_.push_back({std::move(parole), indice, true, true});
    }
    // Moves the list out but leaves the set filled, so this is the last call on the object.
    std::vector<FormaNome> prendi() { return std::move(forme_); }

  private:
    std::vector<FormaNome> forme_;
    std::set<std::vector<std::string>> fatte_;
};

struct Cognome {
    std::string nucleo;
    std::size_t indice;
};

// The surnames of a name that holds a known first name: long capitalised words that are no
// first name, particle, initial, common noun or locality, and do not follow a comma.
void cognomi_di(std::string_view senza_titoli, std::size_t indice, std::vector<Cognome>& cognomi) {
    const auto parole = parole_con_nucleo(senza_titoli);
    // Without a known first name among the words nothing tells which of them is the surname, so
    // none is taken.
    if (std::ranges::none_of(parole,
                             [](const auto& p) { return testo::nucleo_in_elenco(p.second); }))
        return;
    for (std::size_t k = 0; k < parole.size(); ++k) {
        const auto& [parola, minuscolo] = parole[k];
        const auto nucleo = testo::nucleo(parola);
        // Five letters are the least that pass: "Meier" is kept, "Graf" is not.
        if (nucleo.empty() || testo::conta_lettere(nucleo) <= lettere_massime_non_cognome) continue;
        if (!trattini_maiuscoli(nucleo) || testo::nucleo_in_elenco(minuscolo)) continue;
        if (particella_in_minuscolo(parola) || iniziale_nome(parola) || parola_non_nome(parola))
            continue;
        // Tested on the raw word, since the core has lost the brackets at its edges.
        if (parola.find_first_of("()") != std::string_view::npos) continue;
        // What follows a comma is often a place or a first name: in "Hans Keller, Zug" the last
        // word is skipped, while in "Keller, Hans" the first word has nothing before it and stays
        // eligible.
        if (k > 0 && (parole[k - 1].first.ends_with(',') || parole[k - 1].first.ends_with(';')))
            continue;
        const std::string_view solo[] = {nucleo};
        if (localita::cerca_localita_mappa(solo, 1) != 0) continue;  // Bern is never a surname
        cognomi.push_back({minuscolo, indice});
    }
}

// The lower-case words of the document (a surname also written in lower case is a common noun).
std::unordered_set<std::string> parole_minuscole(Pagine pagine) {
    std::unordered_set<std::string> insieme;
    for (const auto& pagina : pagine) {
        for (const auto& parola : pagina) {
            // One page word can hold several blank-separated tokens, so each is judged separately.
            for (const auto pezzo : testo::dividi_parole(parola.testo)) {
                const auto nucleo = testo::nucleo(pezzo);
                if (!testo::inizia_minuscola(nucleo)) continue;
                // Only letters and hyphens count as a plain word; "muster24" in a user name or
                // code must not rule out the surname Muster.
                bool parola_sola = true;
                for (std::size_t pos = 0; pos < nucleo.size() && parola_sola;) {
                    const char32_t c = testo::prossimo_carattere(nucleo, pos);
                    parola_sola = c == U'-' || testo::e_alfabetico(c);
                }
                if (parola_sola) insieme.insert(testo::minuscolo(nucleo));
            }
        }
    }
    return insieme;
}

}  // namespace

std::string nome_senza_titoli(std::string_view testo_) {
    const auto parole = testo::dividi_parole(testo_);
    std::size_t k = 0;
    // Stops at the first word that is no title, so a title further on stays in the name. Text made
    // only of titles gives an empty string, which forme_nomi then drops for having no words.
    while (k < parole.size() && (titolo_cortesia(parole[k]) ||
                                 in_elenco(PARTI_TITOLO_ACCADEMICO, minuscola_pulita(parole[k]))))
        ++k;
    std::string risultato;
    for (; k < parole.size(); ++k) {
        if (!risultato.empty()) risultato.push_back(' ');
        risultato += parole[k];
    }
    return risultato;
}

std::vector<std::string> nuclei_minuscoli(std::string_view testo_) {
    std::vector<std::string> nuclei;
    for (const auto parola : testo::dividi_parole(testo_)) {
        const auto nucleo = testo::nucleo(parola);
        // Skipping empty cores means positions here may not line up with the words of the text;
        // parole_con_nucleo keeps them aligned.
        if (!nucleo.empty()) nuclei.push_back(testo::minuscolo(nucleo));
    }
    return nuclei;
}

// The views point into the text passed in, which must outlive the result.
std::vector<std::pair<std::string_view, std::string>> parole_con_nucleo(std::string_view testo_) {
    std::vector<std::pair<std::string_view, std::string>> parole;
    for (const auto parola : testo::dividi_parole(testo_))
        parole.emplace_back(parola, testo::minuscolo(testo::nucleo(parola)));
    return parole;
}

std::vector<FormaNome> forme_nomi(std::span<const testo::Entita> entita) {
    Forme forme;
    std::vector<Cognome> cognomi;
    for (std::size_t i = 0; i < entita.size(); ++i) {
        const auto& e = entita[i];
        if (e.kind.valore != testo::Tipo::nome_persona) continue;
        // Names known only by their place above an address are never searched for elsewhere.
        if (blocco_indirizzo(e.reason)) continue;
        if (testo::parola_autorita(e.text, parole_nome_autorita)) continue;
        const auto senza_titoli = nome_senza_titoli(e.text);
        auto parole = nuclei_minuscoli(senza_titoli);
        const std::size_t c = parole.size();
        // Counted after titles are removed: "Dr. Hans Muster" has two words and qualifies, a name
        // of five does not.
        const bool intero = c >= 2 && c <= 4;
        const bool autore = c == 1 && e.rule_code == regola_autore_citato &&
                            testo::conta_caratteri(parole[0]) >= caratteri_autore &&
                            prima_lettera_maiuscola(e.text);
        if (!intero && !autore) continue;
        // One word with a digit drops the whole name, not just that word.
        if (!std::ranges::all_of(parole,
                                 [](const std::string& p) { return lettere_senza_cifre(p); }))
            continue;
        // Only two words have an unambiguous swap: "Hans Muster" gives {hans, muster} and {muster,
        // hans}, three or four words give their own order only. The first call copies the list
        // because the second still reads it.
        if (c == 2) {
            forme.aggiungi(parole, i, e.needs_confirmation);
            forme.aggiungi({parole[1], parole[0]}, i, e.needs_confirmation);
        } else {
            forme.aggiungi(std::move(parole), i, e.needs_confirmation);
        }
        // A doubtful name gives no surname form, which would be a weaker guess built on an unsure
        // one.
        if (e.needs_confirmation || !intero) continue;
        cognomi_di(senza_titoli, i, cognomi);
    }
    // Surnames go in after the forms of all entities, so a cited author's one-word form takes
    // precedence whatever the entity order.
    for (auto& cognome : cognomi) forme.aggiungi_cognome(std::move(cognome.nucleo), cognome.indice);
    return forme.prendi();
}

bool forma_combacia(const FormaNome& forma, std::size_t p, const RigaForme& riga) {
    const std::size_t n = forma.parole.size();
    // A form may end exactly at the line's end: with five tokens and two words the last possible p
    // is 3. An empty form never matches.
    if (n == 0 || p + n > riga.token.size() || p + n > riga.normalizzati.size()) return false;
    for (std::size_t j = 0; j < n; ++j) {
        if (riga.normalizzati[p + j] != forma.parole[j]) return false;
    }
    // A word alone counts only when capitalised: muster in running text is a common noun.
    if (n == 1 && !testo::inizia_maiuscola(testo::pulisci_bordi(riga.token[p].testo))) return false;
    // In "H. Muster" the surname alone would leave out the initial, so it is refused. The article
    // is compared in lower case, so "Der" at the start of a sentence counts too.
    if (forma.da_cognome && p > 0 &&
        (iniziale_nome(riga.token[p - 1].testo) ||
         in_elenco(ARTICOLI_PRIMA_DI_NOME, riga.normalizzati[p - 1])))
        return false;
    // Neighbouring words further apart than twice the taller box are taken as separate columns:
    // heights 10 and 12 allow a gap of 24. Tokens of the same page word have no gap to measure.
    for (std::size_t j = p; j + 1 < p + n; ++j) {
        const std::size_t a = riga.token[j].indice_parola;
        const std::size_t b = riga.token[j + 1].indice_parola;
        if (a == b || a >= riga.parole.size() || b >= riga.parole.size()) continue;
        const auto& ra = riga.parole[a]->riquadro;
        const auto& rb = riga.parole[b]->riquadro;
        if (rb.x0 - ra.x1 > 2.0 * std::max(testo::altezza(ra), testo::altezza(rb))) return false;
    }
    return true;
}

// The pointers returned lead into the caller's entities, which must stay in place while they are
// used; the pointers in `elenco` must not be null.
std::vector<const testo::Entita*> entita_di_tipo_in_pagina(
    const testo::TipoEntita& tipo, std::uint32_t pagina,
    std::span<const testo::Entita* const> elenco, std::span<const testo::Entita> altre,
    std::span<const std::size_t> posizioni) {
    const auto dello_stesso = [&](const testo::Entita& e) {
        if (e.page != pagina || e.kind.valore != tipo.valore) return false;
        return tipo.valore != testo::Tipo::cercato_da_te || e.kind.search_id == tipo.search_id;
    };
    std::vector<const testo::Entita*> trovate;
    for (const auto* e : elenco) {
        if (dello_stesso(*e)) trovate.push_back(e);
    }
    for (const std::size_t k : posizioni) {
        if (k < altre.size() && dello_stesso(altre[k])) trovate.push_back(&altre[k]);
    }
    return trovate;
}

std::vector<testo::Entita> nomi_ripetuti(Pagine pagine, std::span<const testo::Entita> entita) {
    auto forme = forme_nomi(entita);
    if (std::ranges::any_of(forme, &FormaNome::da_cognome)) {
        // Reading every word of the document is only worth it when a surname form exists, as no
        // other form is filtered by it.
        const auto minuscole = parole_minuscole(pagine);
        std::erase_if(forme, [&](const FormaNome& f) {
            return f.da_cognome && minuscole.contains(f.parole.front());
        });
    }
    std::vector<testo::Entita> nuove;
    if (forme.empty()) return nuove;

    // The keys are views into the strings of forme, so forme must not change from here on; the
    // filter above has to run first.
    std::unordered_map<std::string_view, std::vector<std::size_t>> per_prima_parola;
    for (std::size_t k = 0; k < forme.size(); ++k)
        per_prima_parola[forme[k].parole.front()].push_back(k);
    std::map<std::uint32_t, std::vector<const testo::Entita*>> note_per_pagina;
    for (const auto& e : entita) note_per_pagina[e.page].push_back(&e);
    // The boxes of each page's person names, known and new, in the order the walk over them
    // read them; made when the page's first occurrence is weighed.
    std::map<std::uint32_t, testo::RiquadriInOrdine> nomi_per_pagina;
    // Known names are loaded once per page, and later calls return the same growing set.
    // References into a std::map stay valid when other pages are added.
    const auto nomi_della_pagina = [&](std::uint32_t numero) -> testo::RiquadriInOrdine& {
        auto [voce, nuova] = nomi_per_pagina.try_emplace(numero);
        if (nuova) {
            for (const auto* e : entita_di_tipo_in_pagina(testo::Tipo::nome_persona, numero,
                                                          note_per_pagina[numero], {}, {}))
                for (const auto& r : e->rects) voce->second.aggiungi(r);
        }
        return voce->second;
    };

    for (const auto& pagina : pagine) {
        // Rejoins words split into pieces before lines are built. The result is kept in a local
        // because the lines refer to its words by pointer.
        const auto riparate = unisci_pezzi(pagina);
        for (const auto& riga : testo::costruisci_righe(riparate.parole())) {
            const auto token = testo::token_parole(riga.parole);
            std::vector<std::string> normalizzati;
            normalizzati.reserve(token.size());
            // One entry per token, even if it comes out empty, so that both lists share the same
            // index.
            for (const auto& t : token) normalizzati.push_back(minuscola_pulita(t.testo));
            const RigaForme dati{riga.parole, token, normalizzati};
            const std::uint32_t numero = testo::pagina_riga(riga);

            std::size_t p = 0;
            while (p < token.size()) {
                const auto candidate = per_prima_parola.find(normalizzati[p]);
                std::optional<std::size_t> migliore;
                if (candidate != per_prima_parola.end()) {
                    for (const std::size_t k : candidate->second) {
                        if (!forma_combacia(forme[k], p, dati)) continue;
                        // The longest form wins; on equal length the later one.
                        if (!migliore || forme[k].parole.size() >= forme[*migliore].parole.size())
                            migliore = k;
                    }
                }
                if (!migliore) {
                    ++p;
                    continue;
                }
                const auto& forma = forme[*migliore];
                const std::size_t n = forma.parole.size();
                auto intervallo = testo::testo_riquadri_intervallo(riga.parole, token, p, p + n);
                if (!intervallo) {
                    ++p;
                    continue;
                }
                const auto riquadri = testo::token_intervallo(riga.parole, token, p, p + n);
                // Only the names' boxes that meet a token's box can cover any of it.
                auto& noti = nomi_della_pagina(numero);
                // Every token must be covered: if only "Muster" of "Hans Muster" is known, the
                // full name is still added. No boxes at all counts as not covered.
                const bool coperta =
                    !riquadri.empty() && std::ranges::all_of(riquadri, [&](const auto& r) {
                        return testo::quota_coperta(r,
                                                    noti.incontrati(testo::ordinato(r.riquadro))) >=
                               quota_gia_nota;
                    });
                if (!coperta) {
                    const auto& sorgente = entita[forma.indice_entita];
                    auto nuova = testo::nuova_entita(
                        testo::Tipo::nome_persona, numero, std::move(intervallo->riquadri),
                        intervallo->testo, intervallo->testo, std::string(regola_ripetuto),
                        sorgente.reason, sorgente.confidence, intervallo->visibile);
                    // Doubt comes from the form, not the source: a surname found alone needs
                    // confirmation even when the full name did not.
                    nuova.needs_confirmation = forma.dubbio;
                    // Makes this occurrence count as known for the rest of the page, so another
                    // match over the same boxes is not added twice.
                    for (const auto& r : nuova.rects) noti.aggiungi(r);
                    nuove.push_back(std::move(nuova));
                }
                // Covered or not, the whole match is passed over: from p = 3 with two words the
                // walk goes on at 5, so "Muster" inside "Hans Muster" is not tried again alone.
                p += n;
            }
        }
    }
    return nuove;
}

}  // namespace velocarta::nomi
