#include "indirizzi/ancore_npa.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "indirizzi/contesto_indirizzo.hpp"
#include "indirizzi/emissione.hpp"
#include "indirizzi/forme_parola.hpp"
#include "indirizzi/lettori_localita.hpp"
#include "indirizzi/parole_indirizzo.hpp"
#include "indirizzi/righe_indirizzo.hpp"
#include "indirizzi/vie.hpp"
#include "localita/localita.hpp"
#include "localita/sigle_cantoni.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/normalizza.hpp"
#include "validators/npa.hpp"

namespace velocarta::indirizzi {

namespace {

// The locality of a postcode spans at most three words after it.
constexpr std::size_t parole_localita = 3;
// How far before a house number a street word may stand for a postcode outside the register.
constexpr std::size_t parole_prima_del_civico = 6;
// A locality read by shape in the cell beside a postcode has at most five words.
constexpr std::size_t parole_tratto_cella = 5;

bool anno(std::uint16_t v) {
    return v >= 1900 && v <= 2100;
}

// The texts of up to `n` tokens from `da`.
std::array<std::string_view, parole_localita> testi(Token token, std::size_t da) {
    std::array<std::string_view, parole_localita> t{};
    for (std::size_t k = 0; k < parole_localita && da + k < token.size(); ++k)
        t[k] = token[da + k].testo;
    return t;
}

std::size_t localita_del_registro(std::uint16_t npa, Token token, std::size_t da) {
    const auto t = testi(token, da);
    const std::size_t n = da < token.size() ? std::min(parole_localita, token.size() - da) : 0;
    const auto esito = localita::localita_di_npa(npa, std::span(t).first(n));
    return esito.corrisponde ? esito.parole : 0;
}

// The known locality spelled by the first words from `da`, with a canton code after it. Every
// word must hold a letter: the name test drops digits and signs, so "Lausanne 25" or
// "Zürich - 3." would otherwise read as one locality.
std::size_t localita_per_nome(Token token, std::size_t da) {
    if (da >= token.size()) return 0;
    const auto dopo = token.subspan(da);
    for (std::size_t n = std::min(parole_localita, dopo.size()); n >= 1; --n) {
        const bool lettere =
            std::all_of(dopo.begin(), dopo.begin() + static_cast<std::ptrdiff_t>(n),
                        [](const testo::TokenParola& t) { return ha_lettera(t.testo); });
        if (!lettere || !localita_nei_token(dopo, n)) continue;
        if (n < dopo.size() && localita::sigla_cantone(testo::pulisci_bordi(dopo[n].testo)))
            return n + 1;
        return n;
    }
    return 0;
}

// A postcode outside the register stands in an address when a street word and a house number
// come right before it: "Rue du Lac 5 1001 Morges-Ouest".
bool via_e_civico_prima(Token token, std::size_t i) {
    if (i < 2 || !civico_senza_parentesi(token[i - 1].testo)) return false;
    const std::size_t basso = i - 1 > parole_prima_del_civico ? i - 1 - parole_prima_del_civico : 0;
    for (std::size_t k = i - 1; k-- > basso;) {
        if (!parola_piena(token[k].testo)) return false;
        if (parola_via(token[k].testo)) return true;
    }
    return false;
}

bool accettato_senza_localita(Token token, std::size_t i, std::uint16_t v) {
    if (!validators::npa_in_registro(v) && !via_e_civico_prima(token, i)) return false;
    if (i == 0) return !anno(v);
    const auto p = token[i - 1].testo;
    if (civico_senza_parentesi(p)) return true;
    const std::string w = testo::pulisci_bordi_stretto(p);
    if (!anno(v)) return finisce_con_virgola(p) || in_elenco(PREPOSIZIONI_LUOGO, w);
    return w == "à" || w == "au";
}

bool inizia_con_quattro_cifre(std::string_view parola) {
    const auto w = testo::pulisci_bordi(parola);
    return w.size() >= 4 &&
           std::all_of(w.begin(), w.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
}

// The locality read by shape in the cell to the right of a postcode whose street stands in the
// cell to its left; none when its first word cannot begin a locality.
std::optional<std::size_t> tratto_in_cella(Parole parole, Token token) {
    if (token.empty()) return std::nullopt;
    const auto primo = testo::pulisci_bordi(token[0].testo);
    if (!inizia_maiuscola(primo)) return std::nullopt;
    if (token.size() <= 2 && conta_lettere(primo) < 3) return std::nullopt;
    std::size_t k = 0;
    for (; k < token.size() && k < parole_tratto_cella; ++k) {
        const auto t = token[k].testo;
        if (k > 0 && salto_tra_token(parole, token, k - 1, k)) break;
        if (t.find('@') != std::string_view::npos || ha_cifra_ascii(t)) break;
        if (t.ends_with(':') || t == "|") break;
        if (k > 0 && inizia_minuscola(t)) {
            const bool seguito = k + 1 < token.size() && (candidata_localita(token[k + 1].testo) ||
                                                          parola_collegamento(token[k + 1].testo));
            if (!parola_collegamento(t) || !seguito) break;
        }
    }
    if (k == 0) return std::nullopt;
    return k;
}

}  // namespace

void PrintTo(const AncoraNpa& ancora, std::ostream* os) {
    *os << "(" << ancora.token << ", " << ancora.localita << ", "
        << (ancora.variante ? "variante" : "registro") << ")";
}
void PrintTo(const PosizioneRiga& posizione, std::ostream* os) {
    *os << "(riga " << posizione.riga << ", token " << posizione.token << ")";
}
void PrintTo(const LocalitaCella& localita, std::ostream* os) {
    *os << "(riga " << localita.riga << ", " << localita.token << " token, "
        << (localita.registro ? "registro" : "nome") << ")";
}

std::optional<std::uint16_t> leggi_npa(std::string_view parola) {
    auto w = testo::pulisci_bordi(parola);
    if (w.size() > 2 && w.starts_with("CH-")) w.remove_prefix(3);
    return validators::numero_npa(w);
}

std::vector<AncoraNpa> npa_nel_registro(Parole parole, Token token) {
    std::vector<AncoraNpa> ancore;
    std::array<std::string_view, 4> seguenti{};
    for (std::size_t i = 0; i < token.size(); ++i) {
        const auto t = token[i].testo;
        if (!validators::npa_nominale(testo::pulisci_bordi(t))) continue;
        const std::size_t quanti = std::min<std::size_t>(4, token.size() - i - 1);
        for (std::size_t k = 0; k < quanti; ++k) seguenti[k] = token[i + 1 + k].testo;
        const auto precedente =
            i > 0 ? std::optional<std::string_view>(token[i - 1].testo) : std::nullopt;
        if (contesto_non_indirizzo(precedente, t, std::span(seguenti).first(quanti))) continue;

        std::size_t n = localita_per_nome(token, i + 1);
        const auto v = leggi_npa(t);
        if (v) n = std::max(n, localita_del_registro(*v, token, i + 1));
        if (n > 0) {
            ancore.push_back({i, n, false});
            continue;
        }
        // No locality confirmed: the words after it are read by shape, when the number stands
        // where a postcode does.
        if (!v || finisce_con_virgola(t) || !accettato_senza_localita(token, i, *v)) continue;
        if (const auto fine = localita_variante(parole, token, i + 1))
            ancore.push_back({i, *fine - i - 1, true});
    }
    return ancore;
}

std::optional<PosizioneRiga> posizione_npa_riga(const testo::GeometriaRighe& geometria,
                                                std::size_t indice) {
    const auto sinistra = geometria.a_sinistra(indice);
    if (!sinistra) return std::nullopt;
    const auto& parole = geometria.righe()[*sinistra].parole;
    const auto token = testo::token_parole(parole);
    const auto inizio = inizio_via(parole, token, token.size());
    if (!inizio) return std::nullopt;
    // That cell ends in a number such as another postcode.
    if (inizia_con_quattro_cifre(token.back().testo)) return std::nullopt;
    const auto d = token[*inizio].testo;
    const bool via = parola_via_nel_tratto(token, *inizio, token.size()) || inizia_maiuscola(d) ||
                     civico_senza_parentesi(d);
    if (!via || parti_fuori_intervallo(token, parole, *inizio, token.size()) != 0)
        return std::nullopt;
    return PosizioneRiga{*sinistra, *inizio};
}

std::optional<LocalitaCella> localita_registro(const testo::GeometriaRighe& geometria,
                                               std::size_t indice, std::uint16_t npa,
                                               CivicoPrima civico, VirgolaDopo virgola) {
    const auto righe = geometria.righe();
    if (indice >= righe.size()) return std::nullopt;
    const bool via_a_sinistra = posizione_npa_riga(geometria, indice).has_value();
    const bool senza_virgola = virgola == VirgolaDopo::no;

    const auto per_nome = [&](std::size_t riga, Token token) -> std::optional<LocalitaCella> {
        // A registered postcode whose own localities are not there has no locality there.
        if (validators::npa_in_registro(npa)) return std::nullopt;
        const std::size_t n = localita_per_nome(token, 0);
        if (n == 0) return std::nullopt;
        return LocalitaCella{riga, n, false};
    };

    if (const auto riga = geometria.stessa_altezza(indice)) {
        const auto& parole = righe[*riga].parole;
        const auto token = testo::token_parole(parole);
        const std::size_t m = localita_del_registro(npa, token, 0);
        const auto tratto =
            via_a_sinistra && senza_virgola ? tratto_in_cella(parole, token) : std::nullopt;
        if (tratto) {
            if (m > 0) return LocalitaCella{*riga, std::max(m, *tratto), true};
            return LocalitaCella{*riga, *tratto, false};
        }
        if (m > 0) return LocalitaCella{*riga, m, true};
        if (senza_virgola) {
            if (auto trovata = per_nome(*riga, token)) return trovata;
        }
    }
    if (const auto riga = geometria.colonna(indice, testo::Direzione::sotto)) {
        const auto token = testo::token_parole(righe[*riga].parole);
        const std::size_t m = localita_del_registro(npa, token, 0);
        if (m > 0) return LocalitaCella{*riga, m, true};
        if (senza_virgola && civico == CivicoPrima::si) return per_nome(*riga, token);
    }
    return std::nullopt;
}

}  // namespace velocarta::indirizzi
