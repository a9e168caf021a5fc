#include "aziende/aziende.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "aziende/parole_azienda.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/intervalli_token.hpp"
#include "testo/motivi.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::aziende {

namespace {

using testo::Parole;
using testo::Token;

constexpr std::size_t massimo_parole_nome = 5;
constexpr std::size_t massimo_token_in_una_parola = 8;

constexpr std::array<std::string_view, 2> PRIMA_DI_LIQUIDAZIONE{"in", "en"};
constexpr std::array<std::string_view, 2> LIQUIDAZIONE{"liquidation", "liquidazione"};
constexpr std::array<std::string_view, 6> ARTICOLI_ELISI{"l'", "d'",      "L'",
                                                         "D'", "l\u2019", "d\u2019"};

// The characters trimmed from both ends of a reported name, beside white space.
constexpr std::u32string_view bordi_nome = U"()[]\"'\u00AB\u00BB\u201C\u201D\u201E,;:";
// A final period after these closes a quotation, not an abbreviation.
constexpr std::u32string_view chiusure_prima_del_punto = U"'\"\u00BB\u201D)";

struct NomeTrovato {
    std::size_t inizio = 0;
    std::size_t parole = 0;
    bool irregolare = false;
};

bool contiene_trattino_o_maiuscola(std::string_view parola) {
    for (std::size_t pos = 0; pos < parola.size();) {
        const char32_t c = testo::prossimo_carattere(parola, pos);
        if (c == '-' || testo::e_maiuscola(c)) return true;
    }
    return false;
}

// The first and the last token of the line that come from the same page word as token i.
std::pair<std::size_t, std::size_t> stessa_parola(Token token, std::size_t i) {
    std::size_t f = i;
    while (f > 0 && token[f - 1].indice_parola == token[i].indice_parola) --f;
    std::size_t g = i;
    while (g + 1 < token.size() && token[g + 1].indice_parola == token[i].indice_parola) ++g;
    return {f, g};
}

// One line's tokens with what the rules ask of them again and again, worked out once: each
// token without its closing punctuation, and its class on first use.
class RigaAzienda {
  public:
    RigaAzienda(Parole parole, Token token)
        : parole(parole), token(token), chiuse_(token.size()), classi_(token.size()) {
        for (std::size_t i = 0; i < token.size(); ++i) chiuse_[i] = senza_chiusura(token[i].testo);
    }

    std::size_t size() const { return token.size(); }
    std::string_view testo(std::size_t i) const { return token[i].testo; }
    std::string_view chiusa(std::size_t i) const { return chiuse_[i]; }
    ClasseParola classe(std::size_t i) {
        if (!classi_[i]) classi_[i] = classe_parola(token[i].testo);
        return *classi_[i];
    }
    bool staccate(std::size_t a, std::size_t b) const {
        return parole_staccate(parole, token[a], token[b]);
    }

    const Parole parole;
    const Token token;

  private:
    std::vector<std::string_view> chiuse_;
    std::vector<std::optional<ClasseParola>> classi_;
};

// "Banque de la Gare": an article right after a preposition, with nothing between them.
bool articolo_dopo_preposizione(const RigaAzienda& riga, std::size_t j) {
    if (j < 1 || !in_elenco(ARTICOLI_AZIENDA, minuscolo_senza_virgolette(riga.testo(j))))
        return false;
    return in_elenco(PREPOSIZIONI_ARTICOLO, minuscolo_senza_virgolette(riga.testo(j - 1))) &&
           !chiude_elenco(riga.testo(j - 1)) && !riga.staccate(j - 1, j);
}

// The name words before the legal form at token i, read backwards up to five name words.
std::optional<NomeTrovato> nome_prima_della_forma(RigaAzienda& riga, std::size_t i) {
    std::size_t inizio = i;
    std::size_t conta = 0;
    for (std::size_t j = i; j-- > 0;) {
        const std::string_view t = riga.testo(j);
        if (chiude_elenco(t) || riga.staccate(j, j + 1) || fine_frase(t)) break;
        // Another company ends there.
        if (forma_una_parola(riga.chiusa(j))) break;
        const ClasseParola classe = riga.classe(j);
        if (classe == ClasseParola::arresto) {
            if (!articolo_dopo_preposizione(riga, j)) break;
            inizio = j;
            continue;
        }
        inizio = j;
        if (classe == ClasseParola::nome && ++conta == massimo_parole_nome) break;
    }
    // A name starts with neither a connector nor a number (gemäss 12 Muster AG).
    while (inizio < i) {
        const ClasseParola classe = riga.classe(inizio);
        if (classe == ClasseParola::congiunzione) {
            ++inizio;
        } else if (classe == ClasseParola::nome &&
                   comincia_con_cifra(senza_virgolette(riga.testo(inizio)))) {
            ++inizio;
            --conta;
        } else {
            break;
        }
    }
    // "Muster und AG": the form belongs to no name.
    if (i > 0 && riga.classe(i - 1) == ClasseParola::congiunzione) return std::nullopt;
    bool con_lettera = false;
    for (std::size_t j = inizio; j < i && !con_lettera; ++j) {
        con_lettera = riga.classe(j) == ClasseParola::nome &&
                      comincia_con_lettera(senza_virgolette(riga.testo(j)));
    }
    if (conta == 0 || !con_lettera) return std::nullopt;
    return NomeTrovato{inizio, conta, conta < 2};
}

// Tokens f .. i-1 of one page word before its legal form, as a form field or a merged word holds
// a whole name: judged as one name, without the gap and class rules of the backward scan.
std::optional<NomeTrovato> nome_in_una_parola(const RigaAzienda& riga, std::size_t f,
                                              std::size_t i) {
    const Token token = riga.token;
    for (std::size_t k = f; k < i; ++k) {
        if (forma_una_parola(riga.chiusa(k))) return std::nullopt;
    }
    std::size_t conta = 0;
    bool minuscola = false;
    for (std::size_t k = f; k < i; ++k) {
        const std::string_view t = token[k].testo;
        if (interrompe_nome(t)) return std::nullopt;
        const std::string l = minuscolo_senza_virgolette(t);
        if (in_elenco(CONGIUNZIONI_AZIENDA, l)) continue;
        if (in_elenco(PAROLE_ARRESTO_AZIENDA, l) || in_elenco(VERBI_FRASE, l)) return std::nullopt;
        if (in_elenco(ARTICOLI_AZIENDA, l)) {
            if (k == f ||
                in_elenco(PREPOSIZIONI_ARTICOLO, minuscolo_senza_virgolette(token[k - 1].testo)))
                continue;
            return std::nullopt;
        }
        if (non_maiuscola(t)) {
            // eBay, e-Bau: a lower-case start only with a capital or a hyphen inside.
            if (!contiene_trattino_o_maiuscola(t)) return std::nullopt;
            minuscola = true;
        }
        ++conta;
    }
    if (!non_maiuscola(token[f].testo)) {
        if (conta == 0) return std::nullopt;
        return NomeTrovato{f, conta, minuscola || conta < 2};
    }
    // Only one name word may start in lower case, and only alone; a lone connector ("- AG") is
    // no name.
    if (i - f == 1 && conta == 1) return NomeTrovato{f, 1, true};
    return std::nullopt;
}

// A legal form with its name before it.
void forme_dopo_il_nome(RigaAzienda& riga, std::vector<CandidatoAzienda>& candidati) {
    for (std::size_t i = 0; i < riga.size(); ++i) {
        const auto numero_forma = forma_giuridica(riga.token, i);
        if (!numero_forma) continue;
        // "Art. 12 AG": a number before the letters makes them no company form.
        if (i > 0 && e_numero(riga.testo(i - 1))) continue;
        auto nome = nome_prima_della_forma(riga, i);

        std::size_t fine = i + *numero_forma;
        if (fine + 1 < riga.size() &&
            in_elenco(PRIMA_DI_LIQUIDAZIONE, testo::minuscolo(riga.testo(fine))) &&
            in_elenco(LIQUIDAZIONE, testo::minuscolo(riga.chiusa(fine + 1))) &&
            !riga.staccate(fine - 1, fine)) {
            fine += 2;
        }

        const auto [f, g] = stessa_parola(riga.token, i);
        if (f < i && i - f <= massimo_token_in_una_parola && fine == g + 1) {
            if (auto intera = nome_in_una_parola(riga, f, i)) nome = intera;
        }
        if (!nome) continue;
        if (riga.chiusa(i) == "AG" && ag_non_societa(riga.token, nome->inizio, i, nome->parole))
            continue;
        candidati.push_back({std::nullopt, nome->inizio, fine, nome->parole, nome->irregolare});
    }
}

// A leading form (Stiftung, Verein ...) with up to five name words after it.
void nomi_dopo_forma_iniziale(const RigaAzienda& riga, std::vector<CandidatoAzienda>& candidati) {
    for (std::size_t k = 0; k + 1 < riga.size(); ++k) {
        if (!forma_iniziale(riga.chiusa(k)) || chiude_elenco(riga.testo(k))) continue;
        std::size_t conta = 0;
        std::size_t fine = k + 1;
        bool nessun_nome = false;
        for (std::size_t m = k + 1; m < riga.size(); ++m) {
            if (conta == massimo_parole_nome) break;
            if (riga.staccate(m - 1, m)) {
                nessun_nome = conta == 0;
                break;
            }
            const std::string_view t = riga.testo(m);
            // The comma of "Stiftung Sonnenhalde, Bern" ends the name after the word; it does
            // not make the word itself a stop.
            const ClasseParola classe = classe_parola(senza_punteggiatura_elenco(t));
            if (classe == ClasseParola::nome) {
                ++conta;
                fine = m + 1;
            } else if (conta == 0) {
                nessun_nome = true;
                break;
            } else if (classe == ClasseParola::arresto) {
                break;
            }
            if (chiude_elenco(t) || fine_frase(t)) break;
        }
        if (nessun_nome || conta == 0) continue;
        if (!comincia_con_lettera(senza_virgolette(riga.testo(k + 1)))) continue;
        candidati.push_back({std::nullopt, k, fine, conta, conta == 1});
    }
}

// The word after senza_virgolette without a leading elided article (l'Etoile, d'Arve).
std::string_view senza_articolo_eliso(std::string_view parola) {
    for (const auto articolo : ARTICOLI_ELISI) {
        if (parola.starts_with(articolo)) return parola.substr(articolo.size());
    }
    return parola;
}

// A leading form inside one page word (Fondation Les Oliviers as one form field).
void forme_iniziali_in_una_parola(RigaAzienda& riga, std::vector<CandidatoAzienda>& separati) {
    const Token token = riga.token;
    for (std::size_t k = 0; k < token.size(); ++k) {
        if (!forma_iniziale(riga.chiusa(k))) continue;
        const auto [f, g] = stessa_parola(token, k);
        if (k - f > 2 || g <= k || g + 1 - f > 7) continue;
        bool valido = true;
        for (std::size_t j = f; j < k && valido; ++j) {
            const std::string_view t = token[j].testo;
            valido =
                riga.classe(j) == ClasseParola::nome && !non_maiuscola(t) && !interrompe_nome(t);
        }
        for (std::size_t j = k + 1; j <= g && valido; ++j) {
            const std::string_view t = token[j].testo;
            if (interrompe_nome(t)) {
                valido = false;
                break;
            }
            const std::string l = minuscolo_senza_virgolette(t);
            if (in_elenco(CONGIUNZIONI_AZIENDA, l) || in_elenco(ARTICOLI_AZIENDA, l) ||
                in_elenco(LEGAMI_FORMA_INIZIALE, l))
                continue;
            const std::string_view w = senza_articolo_eliso(senza_virgolette(t));
            const auto primo = testo::primo_carattere(w);
            valido = primo && (testo::e_maiuscola(*primo) || comincia_con_cifra(w));
        }
        if (!valido || riga.classe(g) == ClasseParola::congiunzione ||
            !comincia_con_lettera(senza_virgolette(token[k + 1].testo)))
            continue;
        separati.push_back({std::nullopt, f, g + 1, g - f, true});
    }
}

void aggiungi_se_non_coperto(std::vector<CandidatoAzienda>& candidati,
                             const std::vector<CandidatoAzienda>& separati) {
    for (const auto& c : separati) {
        const bool coperto = std::ranges::any_of(candidati, [&](const CandidatoAzienda& e) {
            return e.inizio <= c.inizio && c.fine <= e.fine;
        });
        if (!coperto) candidati.push_back(c);
    }
}

// A line above that can hold the name of a legal form standing on the next line: not a heading
// in capitals, and a short name line. Its count of name words.
std::optional<std::size_t> nome_sopra(std::span<const testo::RigaTesto> righe,
                                      std::span<const std::vector<testo::TokenParola>> token,
                                      std::size_t sopra) {
    if (!testo::ha_minuscola(righe[sopra].testo)) return std::nullopt;
    return riga_nome_azienda(righe[sopra].parole, token[sopra]);
}

// The line below a lone leading form: one to five name words and connectors, the first
// capitalised, the last a name word, close together.
bool nome_sotto(Parole parole, Token token) {
    if (token.empty() || token.size() > massimo_parole_nome) return false;
    if (!testo::inizia_maiuscola(senza_virgolette(token.front().testo))) return false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const std::string_view t = token[i].testo;
        if (classe_parola(t) == ClasseParola::arresto || forma_iniziale(senza_chiusura(t)) ||
            chiude_elenco(t))
            return false;
        if (i > 0 && parole_staccate(parole, token[i - 1], token[i])) return false;
    }
    return classe_parola(token.back().testo) == ClasseParola::nome;
}

// Names broken over two lines, once every line has its own candidates.
void nomi_su_due_righe(std::span<const testo::RigaTesto> righe,
                       std::span<const std::vector<testo::TokenParola>> token,
                       std::vector<std::vector<CandidatoAzienda>>& candidati) {
    const testo::GeometriaRighe geometria(righe);
    for (std::size_t l = 0; l < righe.size(); ++l) {
        const Token riga = token[l];
        auto& lista = candidati[l];
        // The line above is looked for only when a rule needs it.
        std::optional<std::optional<std::size_t>> cercata;
        const auto riga_sopra = [&] {
            if (!cercata) cercata = geometria.colonna(l, testo::Direzione::sopra);
            return *cercata;
        };

        // A legal form alone on its line, the name on the line above.
        if (const auto n = forma_giuridica(riga, 0); n) {
            const bool sola = riga.size() == *n ||
                              (riga.size() == *n + 2 &&
                               in_elenco(PRIMA_DI_LIQUIDAZIONE, testo::minuscolo(riga[*n].testo)));
            const auto sopra = sola ? riga_sopra() : std::nullopt;
            if (sopra) {
                const auto c = nome_sopra(righe, token, *sopra);
                const bool ag_valida =
                    senza_chiusura(riga[0].testo) != "AG" || !ag_non_societa(riga, 0, 0, 0);
                if (c && ag_valida) {
                    lista.push_back({AltraRiga{*sopra, 0, token[*sopra].size(), true}, 0,
                                     riga.size(), *c, true});
                }
            }
        }

        // A one-word name before its form, more of the name on the line above.
        const auto una_parola = std::ranges::find_if(lista, [](const CandidatoAzienda& c) {
            return !c.altra_riga && c.inizio == 0 && c.parole == 1;
        });
        const auto sopra = una_parola != lista.end() ? riga_sopra() : std::nullopt;
        if (sopra) {
            const auto c = nome_sopra(righe, token, *sopra);
            if (c && *c >= 2) {
                una_parola->altra_riga = AltraRiga{*sopra, 0, token[*sopra].size(), true};
                una_parola->parole = *c + 1;
                una_parola->irregolare = true;
            }
        }

        // A leading form alone on its line, the name on the line below.
        if (riga.size() == 1 && forma_iniziale(senza_chiusura(riga[0].testo))) {
            const auto sotto = geometria.colonna(l, testo::Direzione::sotto);
            if (sotto && nome_sotto(righe[*sotto].parole, token[*sotto])) {
                const std::size_t n = token[*sotto].size();
                lista.push_back({AltraRiga{*sotto, 0, n, false}, 0, 1, n, true});
            }
        }
    }
}

std::vector<CandidatoAzienda> unisci_candidati(std::vector<CandidatoAzienda> candidati) {
    std::ranges::stable_sort(candidati, [](const CandidatoAzienda& a, const CandidatoAzienda& b) {
        return std::pair(a.inizio, a.fine) < std::pair(b.inizio, b.fine);
    });
    std::vector<CandidatoAzienda> uniti;
    for (auto& c : candidati) {
        if (uniti.empty() || c.inizio >= uniti.back().fine) {
            uniti.push_back(std::move(c));
            continue;
        }
        auto& ultimo = uniti.back();
        ultimo.fine = std::max(ultimo.fine, c.fine);
        ultimo.parole += c.parole;
        ultimo.irregolare = ultimo.irregolare || c.irregolare;
        if (!ultimo.altra_riga) ultimo.altra_riga = c.altra_riga;
    }
    return uniti;
}

// The name as reported: a period after a closing quote or bracket goes (a final period
// otherwise stays, as in S.A.), then quotes, brackets, list punctuation and white space at
// both ends.
std::string pulisci_nome(std::string_view nome) {
    const std::string_view senza_punti = nome.substr(0, nome.find_last_not_of('.') + 1);
    if (senza_punti.size() < nome.size()) {
        const auto prima = testo::ultimo_carattere(senza_punti);
        if (prima && chiusure_prima_del_punto.find(*prima) != std::u32string_view::npos)
            nome = senza_punti;
    }
    while (true) {
        const auto pulito = testo::togli_ai_bordi(testo::senza_spazi(nome), bordi_nome, bordi_nome);
        if (pulito.size() == nome.size()) return std::string(nome);
        nome = pulito;
    }
}

void aggiungi_entita(std::span<const testo::RigaTesto> righe,
                     std::span<const std::vector<testo::TokenParola>> token, std::size_t l,
                     const CandidatoAzienda& c, std::vector<testo::Entita>& entita) {
    auto parte = testo::testo_riquadri_intervallo(righe[l].parole, token[l], c.inizio, c.fine);
    if (!parte) return;
    std::string testo_nome = std::move(parte->testo);
    std::vector<testo::DocumentRect> riquadri = std::move(parte->riquadri);
    bool visibile = parte->visibile;
    if (c.altra_riga) {
        const auto& altra = *c.altra_riga;
        auto resto = testo::testo_riquadri_intervallo(righe[altra.riga].parole, token[altra.riga],
                                                      altra.inizio, altra.fine);
        if (!resto) return;
        if (altra.prima) {
            testo_nome = resto->testo + " " + testo_nome;
            resto->riquadri.insert(resto->riquadri.end(), riquadri.begin(), riquadri.end());
            riquadri = std::move(resto->riquadri);
        } else {
            testo_nome += " " + resto->testo;
            riquadri.insert(riquadri.end(), resto->riquadri.begin(), resto->riquadri.end());
        }
        visibile = visibile || resto->visibile;
    }

    std::string nome = pulisci_nome(testo_nome);
    const bool irregolare = c.irregolare || c.parole < 2;
    std::string motivo(testo::testo_motivo("azienda"));
    if (irregolare) motivo += testo::testo_motivo("azienda_irregolare");
    if (!visibile) motivo += testo::testo_motivo("invisibile");
    const std::uint32_t pagina = testo::pagina_riga(righe[l]);
    auto trovata =
        testo::nuova_entita(testo::Tipo::nome_azienda, pagina, std::move(riquadri), nome, nome,
                            "ch_aziende", std::move(motivo), irregolare ? 0.5F : 0.8F, visibile);
    trovata.needs_confirmation = irregolare;
    entita.push_back(std::move(trovata));
}

}  // namespace

void rileva_aziende(std::span<const testo::RigaTesto> righe, std::size_t numero_righe,
                    std::vector<testo::Entita>& entita) {
    righe = righe.first(std::min(numero_righe, righe.size()));
    rileva_aziende(righe, testo::token_righe(righe), righe.size(), entita);
}

void rileva_aziende(std::span<const testo::RigaTesto> righe, testo::TokenRighe token,
                    std::size_t numero_righe, std::vector<testo::Entita>& entita) {
    righe = righe.first(std::min({numero_righe, righe.size(), token.size()}));
    token = token.first(righe.size());

    std::vector<std::vector<CandidatoAzienda>> candidati(righe.size());
    std::vector<CandidatoAzienda> separati;
    for (std::size_t l = 0; l < righe.size(); ++l) {
        RigaAzienda riga(righe[l].parole, token[l]);
        forme_dopo_il_nome(riga, candidati[l]);
        nomi_dopo_forma_iniziale(riga, candidati[l]);
        separati.clear();
        forme_iniziali_in_una_parola(riga, separati);
        aggiungi_se_non_coperto(candidati[l], separati);
    }
    nomi_su_due_righe(righe, token, candidati);

    for (std::size_t l = 0; l < righe.size(); ++l) {
        for (const auto& c : unisci_candidati(std::move(candidati[l])))
            aggiungi_entita(righe, token, l, c, entita);
    }
}

}  // namespace velocarta::aziende
