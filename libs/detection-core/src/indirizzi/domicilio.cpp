// Domicile, birth place and origin without a postcode: a domicile, birth or origin phrase with
// the place after it in the running text of the line or in the table cell beside the label, and
// a nationality clause closed by ", in" or ", à" with the place after it.
#include "indirizzi/pagina_indirizzi.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "indirizzi/contesto_indirizzo.hpp"
#include "indirizzi/emissione.hpp"
#include "indirizzi/forme_parola.hpp"
#include "indirizzi/lettori_localita.hpp"
#include "indirizzi/parole_indirizzo.hpp"
#include "indirizzi/regole_indirizzo.hpp"
#include "localita/localita.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/normalizza.hpp"

namespace velocarta::indirizzi {

namespace {

// Words stepped over between a trigger's words and before its locality, at most.
constexpr std::size_t parole_saltate_massime = 4;
// A record that skipped words is emitted only when it cuts at most this many tokens out of its
// page words.
constexpr std::size_t parti_fuori_massime = 12;
constexpr std::size_t token_finestra_sopra = 8;
constexpr std::size_t token_clausola_massimi = 4;

// The one word stepped over after a trigger: "domiciliato a", "wohnhaft in".
constexpr std::array<std::string_view, 7> CONNETTORI_INNESCO{"a",  "bei", "in", "à",
                                                             "en", "de",  "di"};
// A nationality noun after its qualifying words: "deutscher Staatsangehöriger, in ...".
constexpr std::array<std::string_view, 5> NAZIONALITA_DOPO{
    "staatsangehöriger", "staatsangehörige", "staatsangehörigen", "staatsbürger", "staatsbürgerin",
};
// A nationality noun before them: "cittadino italiano, in ...".
constexpr std::array<std::string_view, 4> NAZIONALITA_PRIMA{
    "cittadino",
    "cittadina",
    "ressortissant",
    "ressortissante",
};
constexpr std::array<std::string_view, 6> CONGIUNZIONI_CLAUSOLA{"o",  "e",    "et",
                                                                "ou", "oder", "und"};
// "Hans Muster, von Basel, in Zürich": the place of origin after these.
constexpr std::array<std::string_view, 3> ORIGINE{"de", "da", "von"};

struct Record {
    std::size_t inizio = 0;
    std::size_t fine = 0;
    bool parole_saltate = false;
    bool dubbio = false;
};

// The locality reader of the domicile rules: a run of locality words, doubtful when it is a
// single word that is no known locality.
std::optional<Record> leggi_localita(Parole parole, Token token, std::size_t inizio) {
    const auto tratto = tratto_localita(parole, token, inizio);
    if (tratto.esito == EsitoTratto::nessuno) return std::nullopt;
    const bool dubbio =
        tratto.fine - tratto.inizio == 1 && !localita::localita_nota(token[tratto.inizio].testo);
    return Record{tratto.inizio, tratto.fine, false, dubbio};
}

std::vector<Record> elenco_dopo(Parole parole, Token token, std::size_t posizione) {
    std::vector<Record> altre;
    for (const auto& tratto : elenco_localita(parole, token, posizione)) {
        if (auto r = leggi_localita(parole, token, tratto.inizio)) altre.push_back(*r);
    }
    return altre;
}

class Domicilio {
  public:
    Domicilio(PaginaIndirizzi& pagina, const RigaIndirizzi& riga)
        : pagina_(pagina), riga_(riga), token_(riga.token) {
        forme_.reserve(token_.size());
        for (const auto& t : token_) forme_.push_back(testo::pulisci_bordi_stretto(t.testo));
    }

    void esegui() {
        inneschi_nel_testo();
        if (cella_armata_) cella_accanto();
        clausola_nazionalita();
        for (const auto& r : record_) {
            if (r.parole_saltate && parti_fuori_intervallo(token_, riga_.parole, r.inizio, r.fine) >
                                        parti_fuori_massime)
                continue;
            emetti(LOCALITA_DOPO_DOMICILIO, riga_.parole, token_, r.inizio, r.fine,
                   r.dubbio ? Dubbio::si : Dubbio::no, pagina_.emessi);
        }
    }

  private:
    // The next position from k whose form is not empty.
    std::size_t non_vuota(std::size_t k) const {
        while (k < forme_.size() && forme_[k].empty()) ++k;
        return k;
    }

    // The end of the trigger's words matched from `posizione`, counting the words stepped over.
    std::optional<std::size_t> combacia(const Innesco& innesco, std::size_t posizione,
                                        std::size_t& saltate) const {
        const auto parole = innesco.parole();
        if (forme_[posizione] != parole[0]) return std::nullopt;
        std::size_t k = posizione + 1;
        for (const auto parola : parole.subspan(1)) {
            k = non_vuota(k);
            while (k < forme_.size() && forme_[k] != parola && saltate < parole_saltate_massime &&
                   parola_minuscola_o_cifre(token_[k].testo)) {
                ++saltate;
                k = non_vuota(k + 1);
            }
            if (k >= forme_.size() || forme_[k] != parola) return std::nullopt;
            ++k;
        }
        return k;
    }

    void inneschi_nel_testo() {
        std::size_t posizione = 0;
        while (posizione < token_.size()) {
            std::size_t dopo = posizione + 1;
            for (const auto& innesco : INNESCHI_DOMICILIO) {
                std::size_t saltate = 0;
                const auto fine = combacia(innesco, posizione, saltate);
                if (!fine) continue;
                dopo = leggi_dopo_innesco(innesco, *fine, saltate);
                break;
            }
            posizione = dopo;
        }
    }

    // Reads the place after a trigger ending at `k`; answers where the search goes on.
    std::size_t leggi_dopo_innesco(const Innesco& innesco, std::size_t k, std::size_t saltate) {
        const std::vector<std::string> parole(innesco.parole().begin(), innesco.parole().end());
        const bool origine = parola_origine(parole);
        k = non_vuota(k);
        if (k < forme_.size() && in_elenco(CONNETTORI_INNESCO, forme_[k])) k = non_vuota(k + 1);
        if (k >= forme_.size()) {
            cella_armata_ = true;
            cella_origine_ = origine;
            return k;
        }
        const bool saltate_prima = saltate > 0;
        while (k < forme_.size() && saltate < parole_saltate_massime &&
               parola_minuscola_o_cifre(token_[k].testo)) {
            ++saltate;
            ++k;
        }
        auto primo = leggi_localita(riga_.parole, token_, k);
        if (!primo) return k;
        primo->parole_saltate = saltate_prima || saltate > 0;
        record_.push_back(*primo);
        std::size_t fine = primo->fine;
        if (origine) {
            for (const auto& altra : elenco_dopo(riga_.parole, token_, primo->fine)) {
                record_.push_back(altra);
                fine = altra.fine;
            }
        }
        return std::max(fine, k);
    }

    // "Wohnort:" closing its cell, the place in the cell beside it.
    void cella_accanto() {
        const auto cella = pagina_.geometria.stessa_altezza(riga_.indice);
        if (!cella) return;
        const Parole parole = pagina_.righe[*cella].parole;
        const Token token = pagina_.token[*cella];
        const auto primo = leggi_localita(parole, token, 0);
        if (!primo) return;
        if (cella_origine_) {
            for (const auto& altra : elenco_dopo(parole, token, primo->fine))
                emetti(LOCALITA_DOPO_DOMICILIO_CELLA, parole, token, altra.inizio, altra.fine,
                       altra.dubbio ? Dubbio::si : Dubbio::no, pagina_.emessi);
        }
        emetti(LOCALITA_DOPO_DOMICILIO_CELLA, parole, token, primo->inizio, primo->fine,
               primo->dubbio ? Dubbio::si : Dubbio::no, pagina_.emessi);
    }

    struct Voce {
        std::string forma;
        bool maiuscola = false;      // capitalised, no digit
        bool fine_clausola = false;  // ends with , ; or :
        bool virgola = false;
        std::optional<std::size_t> nella_riga;  // its position on the line itself
    };

    void aggiungi_ultime(std::vector<Voce>& finestra, std::size_t riga) const {
        const auto& token = pagina_.token[riga];
        const std::size_t da =
            token.size() > token_finestra_sopra ? token.size() - token_finestra_sopra : 0;
        for (std::size_t k = da; k < token.size(); ++k)
            finestra.push_back(voce(token[k].testo, {}));
    }

    static Voce voce(std::string_view t, std::optional<std::size_t> nella_riga) {
        const auto pulita = testo::pulisci_bordi(t);
        return {
            testo::pulisci_bordi_stretto(t), inizia_maiuscola(pulita) && !ha_cifra_ascii(pulita),
            t.ends_with(',') || t.ends_with(';') || t.ends_with(':'), t.ends_with(','), nella_riga};
    }

    static bool in_o_a(std::string_view forma) { return forma == "in" || forma == "à"; }

    bool clausola_considerata() const {
        if (pagina_.segni_colonna[riga_.indice]) return true;
        if (!forme_.empty() && in_o_a(forme_[0])) return true;
        for (std::size_t k = 1; k < forme_.size(); ++k) {
            if (in_o_a(forme_[k]) && token_[k - 1].testo.ends_with(',')) return true;
        }
        return false;
    }

    // The qualifying words of a nationality noun: "deutscher", "schweizer", "italiano e svizzero".
    static bool qualificate(std::span<const Voce> parole) {
        if (parole.empty()) return false;
        const auto congiunzione = [](const Voce& v) {
            return in_elenco(CONGIUNZIONI_CLAUSOLA, v.forma);
        };
        if (congiunzione(parole.front()) || congiunzione(parole.back())) return false;
        bool una = false;
        for (const auto& v : parole) {
            const bool corpo = parola_corpo_nazionalita(v.forma, v.maiuscola);
            if (!corpo && !congiunzione(v)) return false;
            una = una || corpo;
        }
        return una;
    }

    static bool nazionalita(std::span<const Voce> clausola) {
        if (in_elenco(NAZIONALITA_DOPO, clausola.back().forma))
            return qualificate(clausola.first(clausola.size() - 1));
        if (in_elenco(NAZIONALITA_PRIMA, clausola.front().forma))
            return qualificate(clausola.subspan(1));
        return false;
    }

    // "Hans Muster, von Basel, in": a name, the place of origin, then the domicile.
    static bool origine(std::span<const Voce> finestra, std::size_t inizio, std::size_t fine) {
        if (inizio == 0) return false;
        const std::size_t lunghezza = fine - inizio;
        if (lunghezza < 2 || lunghezza > token_clausola_massimi) return false;
        if (!in_elenco(ORIGINE, finestra[inizio].forma)) return false;
        for (std::size_t k = inizio + 1; k < fine; ++k) {
            if (!finestra[k].maiuscola) return false;
        }
        // The name before: from after the clause end before it to the clause end closing it.
        const std::size_t chiusura = inizio - 1;
        std::size_t da = chiusura;
        while (da > 0 && !finestra[da - 1].fine_clausola) --da;
        if (chiusura + 1 - da > 3) return false;
        for (std::size_t k = da; k <= chiusura; ++k) {
            if (!finestra[k].maiuscola) return false;
        }
        return true;
    }

    void clausola_nazionalita() {
        if (!clausola_considerata()) return;
        std::vector<Voce> finestra;
        const auto segno = pagina_.segni_colonna[riga_.indice];
        if (segno) {
            if (const auto sopra = pagina_.geometria.colonna(*segno, testo::Direzione::sopra))
                aggiungi_ultime(finestra, *sopra);
            aggiungi_ultime(finestra, *segno);
        } else if (const auto sopra =
                       pagina_.geometria.colonna(riga_.indice, testo::Direzione::sopra)) {
            aggiungi_ultime(finestra, *sopra);
        }
        const std::size_t sopra = finestra.size();
        for (std::size_t k = 0; k < token_.size(); ++k)
            finestra.push_back(voce(token_[k].testo, k));

        for (std::size_t i = 1; i < finestra.size(); ++i) {
            if (!in_o_a(finestra[i].forma) || !finestra[i - 1].virgola) continue;
            // The locality is read on the line itself: after "in" there, or from its first token
            // when "in" closes the line above, which counts only for a marked line.
            std::size_t inizio_localita = 0;
            if (finestra[i].nella_riga) {
                inizio_localita = *finestra[i].nella_riga + 1;
            } else if (!(segno && i + 1 == sopra)) {
                continue;
            }
            std::size_t da = i - 1;
            while (da > 0 && !finestra[da - 1].fine_clausola) --da;
            const std::size_t lunghezza = i - da;
            if (lunghezza > token_clausola_massimi) continue;
            const auto clausola = std::span<const Voce>(finestra).subspan(da, lunghezza);
            if (!nazionalita(clausola) && !origine(finestra, da, i)) continue;
            const auto tratto = tratto_localita(riga_.parole, token_, inizio_localita);
            if (tratto.esito != EsitoTratto::trovato) continue;
            std::size_t fine = tratto.fine;
            // A canton code in brackets: "Zürich (ZH)", "Lugano ( TI )".
            if (fine < token_.size() && token_[fine].testo.starts_with('(')) {
                int aperte = 0;
                const auto conta = [&](std::string_view t) {
                    aperte += static_cast<int>(std::ranges::count(t, '(')) -
                              static_cast<int>(std::ranges::count(t, ')'));
                };
                conta(token_[fine].testo);
                ++fine;
                for (int altri = 0; altri < 2 && aperte > 0 && fine < token_.size(); ++altri) {
                    conta(token_[fine].testo);
                    ++fine;
                }
            }
            const bool presente = std::ranges::any_of(
                record_, [&](const Record& r) { return r.inizio == tratto.inizio; });
            if (!presente) record_.push_back({tratto.inizio, fine, false, false});
        }
    }

    PaginaIndirizzi& pagina_;
    const RigaIndirizzi& riga_;
    Token token_;
    std::vector<std::string> forme_;
    std::vector<Record> record_;
    bool cella_armata_ = false;
    bool cella_origine_ = false;
};

}  // namespace

void localita_dopo_domicilio(PaginaIndirizzi& pagina, const RigaIndirizzi& riga) {
    Domicilio(pagina, riga).esegui();
}

}  // namespace velocarta::indirizzi
