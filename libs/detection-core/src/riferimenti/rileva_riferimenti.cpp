/*
 * Finds the reference numbers of a page line by line and hands each finding to emetti_riferimento.
 * The tokens of all lines are first glued into records; each line is then read with its own
 * records plus some borrowed from the line that carries it on. Three stages follow per line: rules
 * that need no label, rules that start from a label, and the column test. They share the set
 * `visti` and the output list, and their order matters: the first stage leaves a number alone when
 * a label before it would accept it.
 */
#include "riferimenti/rileva_riferimenti.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "localita/localita.hpp"
#include "riferimenti/cifra_controllo.hpp"
#include "riferimenti/colonne_riferimento.hpp"
#include "riferimenti/entita_riferimento.hpp"
#include "riferimenti/etichette_riferimento.hpp"
#include "riferimenti/forma_valore.hpp"
#include "riferimenti/forme_numero.hpp"
#include "riferimenti/sottotipi.hpp"
#include "riferimenti/token_riferimento.hpp"
#include "testo/classi_ascii.hpp"
#include "testo/elenchi_parole.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/motivi.hpp"
#include "testo/unicode.hpp"
#include "validators/npa.hpp"

namespace velocarta::riferimenti {

namespace {

using Record = std::span<const TokenRiferimento* const>;

// How far the rules look: the records borrowed from the continuation line, the look-back for a
// label, the fillers between a label and its value, the items of a list.
constexpr std::size_t RECORD_SEGUITO = 12;
constexpr std::size_t RITROSO_ETICHETTA = 8;
// A filler is skipped after a failed try, so four fillers allow five positions for the value after
// a label.
constexpr std::size_t RIEMPITIVE_MASSIME = 4;
constexpr std::size_t VOCI_ELENCO = 8;
// A place name of more than three words can be recognised by its first three at most.
constexpr std::size_t PAROLE_LOCALITA = 3;

// Confidence by kind of evidence. CERTA is for a check digit that holds without a label; a payment
// reference reached through a label gets CON_ETICHETTA, although its check digit is tested too.
constexpr float CERTA = 1.0F;
constexpr float CON_ETICHETTA = 0.85F;
constexpr float FORMA = 0.9F;

// These lists are compared with the normalised text of a record, which is lower case, so new
// entries must be lower case as well.
constexpr std::array<std::string_view, 5> PREPOSIZIONI_DATA{"du", "vom", "del", "dal", "datiert"};
constexpr std::array<std::string_view, 4> PAROLE_BANCA{"depot", "conto", "compte", "postfinance"};
// Words and signs that join two items of a list. A range such as "123 bis 456" gives its two ends,
// nothing in between.
constexpr std::array<std::string_view, 12> CONNETTORI{"&",  "+", ",",   "-",   "e", "ed",
                                                      "et", "à", "und", "bis", "–", "—"};

constexpr std::string_view MOTIVO_CHECKSUM = testo::testo_motivo("rif_checksum");
constexpr std::string_view MOTIVO_ETICHETTA = testo::testo_motivo("rif_etichetta");
constexpr std::string_view MOTIVO_FORMA = testo::testo_motivo("rif_forma");

// An absent core gives false, so a caller may read the core once this has returned true.
bool cifre_da(std::optional<std::string_view> nucleo, std::size_t massimo) {
    return nucleo && nucleo->size() <= massimo && testo::solo_cifre(*nucleo);
}

// A line that carries on line L: the line to its right at the same height, else the next line
// when it starts under L, a little below it.
std::optional<std::size_t> riga_seguente(std::span<const testo::RigaTesto> righe,
                                         const testo::GeometriaRighe& geometria, std::size_t l) {
    // A neighbour at the same height wins outright; the tests of page, indent and distance below
    // are for the next line alone.
    if (const auto accanto = geometria.stessa_altezza(l)) return accanto;
    // Both lines need a word, since front() on an empty list is undefined.
    if (l + 1 >= righe.size() || righe[l].parole.empty() || righe[l + 1].parole.empty())
        return std::nullopt;
    const auto& a = righe[l].parole.front()->riquadro;
    const auto& b = *righe[l + 1].parole.front();
    // Coordinates on different pages cannot be compared.
    if (righe[l].parole.front()->pagina != b.pagina) return std::nullopt;
    // The taller of the two first words is the unit for the tolerances. With h = 10 and a line
    // from x = 50 to 200, the next line must start between 40 and 200, with its centre more than 5
    // and at most 30 away.
    const double h = std::max(testo::altezza(a), testo::altezza(b.riquadro));
    double sinistra = INFINITY;
    double destra = -INFINITY;
    for (const auto* parola : righe[l].parole) {
        sinistra = std::min(sinistra, parola->riquadro.x0);
        destra = std::max(destra, parola->riquadro.x1);
    }
    const double distanza = std::abs(testo::centro_y(b.riquadro) - testo::centro_y(a));
    if (b.riquadro.x0 >= sinistra - h && b.riquadro.x0 <= destra && distanza > 0.5 * h &&
        distanza <= 3.0 * h)
        return l + 1;
    return std::nullopt;
}

// The records of one line with the texts the check-digit test reads, and the same for the
// joined list (the line's records, then those borrowed from its continuation line).
struct Riga {
    // `unite` begins with the same records as `proprie`, so an index below proprie.size() names
    // the same record in both. Each list of texts runs parallel to its list of records. All are
    // views, valid for one turn of the line loop.
    Record proprie;
    Record unite;
    std::span<const std::string_view> testi_proprie;
    std::span<const std::string_view> testi_unite;
    // cerca_etichetta at each own record, read once: the look-back for a label asks it of the
    // eight records before every record.
    std::span<const EtichettaTrovata> etichette_proprie;
};

// Which records a finding's range counts in.
enum class Elenco { proprie, unite };

// The range is half open, [primo, fine), and counts in the list named by `elenco`; reading it in
// the other list could run past the end.
struct Trovato {
    std::size_t primo = 0;
    std::size_t fine = 0;
    CandidatoRiferimento candidato;
    Elenco elenco = Elenco::proprie;
};

// Unlabelled rules, each for record i of the line's own records.

std::optional<Trovato> con_cifra_controllo(const Riga& riga, std::size_t i) {
    // Inside a run of digits the reference would have started earlier.
    if (i > 0 && cifre_da(nucleo_di(riga.proprie, i - 1), CIFRE_QR)) return std::nullopt;
    // Without a label the strict test is used, and on the line's own texts, so a reference is not
    // completed here with digits from the continuation line.
    const auto esito = riferimento_con_controllo(riga.testi_proprie, i, Rigore::rigoroso);
    if (esito.valido == Controllo::nessuno) return std::nullopt;
    return Trovato{i, i + esito.quanti, {MOTIVO_CHECKSUM, CERTA, TIPO_PAGAMENTO, esito.coda}};
}

// The shape alone proves little, so the check digit decides. Dates written with hyphens are turned
// away before it is computed.
std::optional<Trovato> conto_postale(const Riga& riga, std::size_t i) {
    const auto nucleo = nucleo_di(riga.proprie, i);
    if (!nucleo || !forma_conto_postale(*nucleo) || e_data(*nucleo)) return std::nullopt;
    // The middle group padded to six digits: 12-3456-7 is checked as 120034567.
    const std::size_t primo = nucleo->find('-');
    // Searching from both ends splits the core into its three groups; the shape test above has to
    // guarantee two separate hyphens.
    const std::size_t secondo = nucleo->rfind('-');
    const std::string_view medio = nucleo->substr(primo + 1, secondo - primo - 1);
    std::string cifre(nucleo->substr(0, primo));
    // The subtraction is unsigned: a middle group longer than six digits would wrap to a huge
    // count, so the shape test must come first.
    cifre.append(6 - medio.size(), '0');
    cifre.append(medio);
    cifre.append(nucleo->substr(secondo + 1));
    if (!mod10_ricorsivo(cifre)) return std::nullopt;
    return Trovato{i, i + 1, {MOTIVO_CHECKSUM, CERTA, TIPO_CONTO, false}};
}

// A label up to eight records before, with only fillers in between, will take record i.
bool riservato_a_etichetta(const Riga& riga, std::size_t i) {
    // The start is clamped to 0 because i - 8 would wrap for the first records of a line.
    for (std::size_t j = i > RITROSO_ETICHETTA ? i - RITROSO_ETICHETTA : 0; j < i; ++j) {
        const auto& etichetta = riga.etichette_proprie[j];
        // A label that reaches over record i cannot have it as its value; one that ends just
        // before i can, with no filler to check.
        if (etichetta.tipo == NESSUNA_ETICHETTA || j + etichetta.lunghezza > i) continue;
        bool solo_riempitive = true;
        for (std::size_t k = j + etichetta.lunghezza; k < i && solo_riempitive; ++k)
            solo_riempitive = parola_riempitiva(etichetta.tipo, riga.proprie[k]->normalizzato);
        // This is the value test that regole_con_etichetta uses, with the same label rules. If the
        // two drift apart, numbers are held back here that the labelled stage then refuses.
        if (solo_riempitive && forma_valore(riga.proprie.subspan(i), etichetta.regole).accettato)
            return true;
    }
    return false;
}

// Rechnung 123456 vom 01.02.2020.
std::optional<Trovato> prima_di_data(const Riga& riga, std::size_t i) {
    const auto nucleo = nucleo_di(riga.proprie, i);
    // Letters may be mixed in, but six digits are needed and any separator rules the core out.
    if (!nucleo || testo::conta_cifre(*nucleo) < 6 ||
        !std::ranges::all_of(*nucleo, testo::alfanumerico))
        return std::nullopt;
    if (i + 1 >= riga.proprie.size() ||
        !testo::in_elenco(PREPOSIZIONI_DATA, riga.proprie[i + 1]->normalizzato))
        return std::nullopt;
    // i + 2 may lie past the end of the line, where nucleo_di has to give nothing. The finding
    // covers the number alone, not the preposition or the date.
    const auto data = nucleo_di(riga.proprie, i + 2);
    if (!data || !e_data(*data)) return std::nullopt;
    return Trovato{i, i + 1, {MOTIVO_ETICHETTA, CON_ETICHETTA, TIPO_PRATICA, true}};
}

// Digits, then ".-" or a decimal part of two digits: a price, not a number.
bool importo(std::string_view nucleo) {
    // Thousands apostrophes are dropped first, character by character because the typographic one
    // takes several bytes. 1'234.50 becomes 1234.50: four digits, then ".50", so a price. In
    // 123.456-7 the rest is ".456-7", so it is not.
    std::string senza;
    for (std::size_t pos = 0; pos < nucleo.size();) {
        const std::size_t inizio = pos;
        const char32_t c = testo::prossimo_carattere(nucleo, pos);
        if (c != U'\'' && c != U'\u2019') senza.append(nucleo.substr(inizio, pos - inizio));
    }
    const std::size_t cifre =
        static_cast<std::size_t>(std::ranges::find_if_not(senza, testo::cifra) - senza.begin());
    // Without a leading digit there is no amount, whatever follows.
    if (cifre == 0) return false;
    const std::string_view resto = std::string_view(senza).substr(cifre);
    if (resto == ".-") return true;
    return resto.size() == 3 && (resto[0] == '.' || resto[0] == ',') && testo::cifra(resto[1]) &&
           testo::cifra(resto[2]);
}

// 30-1234-5 Konto, 123.456-7 Depot.
std::optional<Trovato> prima_di_banca(const Riga& riga, std::size_t i) {
    const auto nucleo = nucleo_di(riga.proprie, i);
    // The bounds test is on `unite`, since the next record may be a borrowed one.
    if (!nucleo || nucleo->size() < 6 || i + 1 >= riga.unite.size()) return std::nullopt;
    const std::string_view dopo = riga.unite[i + 1]->normalizzato;
    // The ending also takes German compounds such as Bankkonto.
    if (!dopo.ends_with("konto") && !testo::in_elenco(PAROLE_BANCA, dopo)) return std::nullopt;
    // A separator is required, so a plain run of digits before a bank word is left alone; dates
    // and prices have separators too and are excluded by name.
    if (!testo::ha_cifra_ascii(*nucleo) || e_data(*nucleo) ||
        nucleo->find_first_of("-.") == std::string_view::npos || importo(*nucleo))
        return std::nullopt;
    if (!std::ranges::all_of(*nucleo,
                             [](char c) { return testo::alfanumerico(c) || c == '-' || c == '.'; }))
        return std::nullopt;
    // The bank word may stand on the continuation line.
    return Trovato{i, i + 1, {MOTIVO_ETICHETTA, CON_ETICHETTA, TIPO_CONTO, true}, Elenco::unite};
}

// A line of just "B 2020 12" or "A 12 3": a file number in three groups.
std::optional<Trovato> riga_di_tre(const Riga& riga, std::size_t i) {
    // The rule speaks for the whole line, so it runs once, at its first record. It reads raw
    // texts, so a comma or bracket on any group defeats it.
    if (i != 0 || riga.proprie.size() != 3) return std::nullopt;
    const std::string_view r0 = riga.proprie[0]->testo;
    const std::string_view r1 = riga.proprie[1]->testo;
    const std::string_view r2 = riga.proprie[2]->testo;
    // The last group has one to three digits in both variants.
    const bool coda = !r2.empty() && r2.size() <= 3 && testo::solo_cifre(r2);
    // A capital with one digit, then a year from 2000 to 2099: B1 2020 12.
    const bool con_anno = r0.size() == 2 && testo::maiuscola(r0[0]) && testo::cifra(r0[1]) &&
                          r1.size() == 4 && testo::solo_cifre(r1) && r1.starts_with("20");
    // A lone capital, then exactly two digits: A 12 3.
    const bool breve =
        r0.size() == 1 && testo::maiuscola(r0[0]) && r1.size() == 2 && testo::solo_cifre(r1);
    if (!coda || !(con_anno || breve)) return std::nullopt;
    return Trovato{0, 3, {MOTIVO_FORMA, CON_ETICHETTA, TIPO_PRATICA, true}};
}

// The raw token is tested, and one record is enough. The last field of the candidate is false for
// the Federal court's shape and true for the others.
std::optional<Trovato> forma_di_causa(const Riga& riga, std::size_t i) {
    const FormaCausa forma = forma_causa(riga.proprie[i]->testo);
    if (forma == FormaCausa::nessuna) return std::nullopt;
    return Trovato{i, i + 1, {MOTIVO_FORMA, FORMA, TIPO_PRATICA, forma == FormaCausa::altra}};
}

using Regola = std::optional<Trovato> (*)(const Riga&, std::size_t);

// The unlabelled rules in their order, before and after the look-back for a label.
constexpr std::array<Regola, 2> REGOLE_PRIMA{con_cifra_controllo, conto_postale};
// prova_regole stops at the first hit, so the position in this array is a priority: context after
// the number is tried before the bare shapes.
constexpr std::array<Regola, 4> REGOLE_DOPO{prima_di_data, prima_di_banca, riga_di_tre,
                                            forma_di_causa};

// The first rule that finds something ends the turn of record i.
bool prova_regole(const PaginaRiferimenti& pagina, const Riga& riga, std::size_t i,
                  std::span<const Regola> regole) {
    for (const Regola regola : regole) {
        const auto t = regola(riga, i);
        if (!t) continue;
        emetti_riferimento(pagina, t->elenco == Elenco::unite ? riga.unite : riga.proprie, t->primo,
                           t->fine, t->candidato);
        return true;
    }
    return false;
}

// The loop advances by one record even after a finding of several, so the later records of that
// finding are tried as starting points too.
void regole_senza_etichetta(const PaginaRiferimenti& pagina, const Riga& riga) {
    for (std::size_t i = 0; i < riga.proprie.size(); ++i) {
        if (prova_regole(pagina, riga, i, REGOLE_PRIMA)) continue;
        // Left to the labelled rules, so a label's number is not first taken by its shape.
        if (riservato_a_etichetta(riga, i)) continue;
        prova_regole(pagina, riga, i, REGOLE_DOPO);
    }
}

// A registry postcode followed by one of its localities or by a place name ends a parcel list:
// "Parzelle 123 8001 Zürich" is a parcel and an address.
bool npa_con_localita(Record unite, std::size_t voce, std::string_view nucleo) {
    // Four digits keep the value at 9999 or less, so the cast to 16 bits loses nothing.
    if (nucleo.size() != 4 || !testo::solo_cifre(nucleo)) return false;
    const auto npa = static_cast<std::uint16_t>(testo::valore_cifre(nucleo));
    if (!validators::npa_in_registro(npa)) return false;
    std::array<std::string_view, PAROLE_LOCALITA> parole{};
    std::size_t n = 0;
    // The words after the postcode may come from the continuation line; near the end there may be
    // fewer than three, or none.
    for (std::size_t k = voce + 1; k < unite.size() && n < PAROLE_LOCALITA; ++k)
        parole[n++] = unite[k]->testo;
    const std::span<const std::string_view> dopo(parole.data(), n);
    // A match with this postcode's own localities settles it; otherwise any known place name will
    // do.
    if (localita::localita_di_npa(npa, dopo).corrisponde) return true;
    // The name grows a word at a time: for "La Chaux de" the tries are "La", "La Chaux" and "La
    // Chaux de".
    std::string nome;
    for (const auto parola : dopo) {
        if (!nome.empty()) nome.push_back(' ');
        nome.append(parola);
        if (localita::e_localita(nome)) return true;
    }
    return false;
}

// Parzellen-Nr. 123, 456 und 789: the items after a list label's first value.
void continua_elenco(const PaginaRiferimenti& pagina, Record unite, std::size_t q,
                     const EtichettaTrovata& etichetta) {
    // `q` is the record just after the last value. In "123, 456 und 789" it starts at 456: the
    // comma on "123," makes 456 the item. It then stands at "und", a connective, so the item is
    // the record after it, 789.
    const CandidatoRiferimento candidato{MOTIVO_ETICHETTA, CON_ETICHETTA, etichetta.tipo, false};
    const bool fondo = etichetta.tipo == TIPO_FONDO;
    // The limit counts the items after the first value, which the caller has already emitted.
    for (std::size_t voci = 0; voci < VOCI_ELENCO; ++voci) {
        const bool virgola =
            q > 0 && q <= unite.size() &&
            (unite[q - 1]->testo.ends_with(',') || unite[q - 1]->testo.ends_with(';'));
        const bool connettore =
            q < unite.size() && testo::in_elenco(CONNETTORI, unite[q]->normalizzato);
        const auto seguente = nucleo_di(unite, q);
        // Parcels often follow each other without a separator; a year does not belong to them.
        const bool numero_fondo = fondo && cifre_da(seguente, 5) && !testo::anno_moderno(*seguente);
        std::size_t voce = 0;
        // With a comma or a bare parcel number the item is record q itself; with a connective it
        // is the one after. With neither, the list is over.
        if (numero_fondo || virgola) {
            voce = q;
        } else if (connettore) {
            voce = q + 1;
        } else {
            return;
        }
        // A separator at the end of the records leads past them; no core there ends the list.
        const auto nucleo = nucleo_di(unite, voce);
        if (!nucleo) return;
        // For labels with this flag, a record that numero_elenco recognises closes the list
        // instead of joining it.
        if ((etichetta.regole & regola::maiuscola_non_elenco) != 0 &&
            numero_elenco(unite[voce]->testo))
            return;
        // An item needs a digit and must not be a date. Letters are allowed up to eight characters
        // in all: 123bis passes, 4A_123/2020 ends the list.
        if (!testo::ha_cifra_ascii(*nucleo) || e_data(*nucleo) ||
            (testo::ha_lettera_ascii(*nucleo) && nucleo->size() > 8))
            return;
        // This must come before the emission, or the postcode of an address would be reported as a
        // parcel.
        if (fondo && npa_con_localita(unite, voce, *nucleo)) return;
        emetti_riferimento(pagina, unite, voce, voce + 1, candidato);
        q = voce + 1;
    }
}

// A label must start in the line's own records, but it is searched in the joined list, so the
// value may stand on the continuation line. Labels that start in borrowed records are left to
// their own line's turn.
void regole_con_etichetta(const PaginaRiferimenti& pagina, const Riga& riga) {
    for (std::size_t p = 0; p < riga.proprie.size(); ++p) {
        const auto etichetta = cerca_etichetta(riga.unite, p);
        if (etichetta.tipo == NESSUNA_ETICHETTA) continue;
        std::size_t v = p + etichetta.lunghezza;
        std::optional<std::size_t> inizio;
        // For labels with this flag the finding begins at the label itself; otherwise it begins at
        // the value.
        if ((etichetta.regole & regola::dalla_etichetta) != 0) inizio = p;
        for (std::size_t salti = 0;; ++salti) {
            // The check digit is tried before the label's own value shape, so a payment reference
            // keeps its kind after any label. The label is evidence already, hence the tolerant
            // test.
            const auto esito = riferimento_con_controllo(riga.testi_unite, v, Rigore::tollerante);
            if (esito.valido != Controllo::nessuno) {
                emetti_riferimento(pagina, riga.unite, v, v + esito.quanti,
                                   {MOTIVO_ETICHETTA, CON_ETICHETTA, TIPO_PAGAMENTO, esito.coda});
                break;
            }
            // subspan past the end is undefined, so a label that closes the list gets an empty
            // value.
            const Record valore = v < riga.unite.size() ? riga.unite.subspan(v) : Record{};
            if (const auto forma = forma_valore(valore, etichetta.regole); forma.accettato) {
                emetti_riferimento(pagina, riga.unite, inizio.value_or(v), v + forma.lunghezza,
                                   {MOTIVO_ETICHETTA, CON_ETICHETTA, etichetta.tipo, false});
                // The list goes on from the end of the accepted value, which may cover several
                // records.
                if ((etichetta.regole & regola::elenco) != 0)
                    continua_elenco(pagina, riga.unite, v + forma.lunghezza, etichetta);
                break;
            }
            // The limit and the bounds are tested before unite[v] is read. A record that is
            // neither value nor filler ends the search for this label.
            if (salti == RIEMPITIVE_MASSIME || v >= riga.unite.size() ||
                !parola_riempitiva(etichetta.tipo, riga.unite[v]->normalizzato))
                break;
            // "Parzelle RF 123": the register's letters belong to the parcel number.
            if (etichetta.tipo == TIPO_FONDO && riga.unite[v]->normalizzato == "rf") inizio = v;
            // For "Parzelle RF 123" with the label at 0, v goes from 1 to 2 while `inizio` stays
            // at 1, so the finding covers "RF 123".
            ++v;
        }
    }
}

}  // namespace

// This overload cuts the lines before reading tokens, so those beyond `n` cost nothing.
void rileva_riferimenti(std::span<const testo::RigaTesto> righe, std::size_t n,
                        std::vector<testo::Entita>& entita) {
    righe = righe.first(std::min(n, righe.size()));
    rileva_riferimenti(righe, testo::token_righe(righe), righe.size(), entita);
}

void rileva_riferimenti(std::span<const testo::RigaTesto> righe, testo::TokenRighe token,
                        std::size_t n, std::vector<testo::Entita>& entita) {
    // first() with a count above the size is undefined, so all three limits apply; lines without
    // tokens are dropped.
    righe = righe.first(std::min({n, righe.size(), token.size()}));
    token = token.first(righe.size());
    // Pointers and views into `record` are kept below, so its inner lists must not change once
    // filled.
    std::vector<std::vector<TokenRiferimento>> record(righe.size());
    std::vector<std::vector<const TokenRiferimento*>> puntatori(righe.size());
    std::vector<std::vector<std::string_view>> testi(righe.size());
    // All lines are read before any rule runs, because a line may borrow from another.
    for (std::size_t l = 0; l < righe.size(); ++l) {
        record[l] = token_riferimento_riga(righe[l], token[l], l);
        for (const auto& r : record[l]) {
            puntatori[l].push_back(&r);
            testi[l].push_back(r.testo);
        }
    }

    // One set for the whole page, shared by all lines and stages.
    InsiemeVisti visti;
    const PaginaRiferimenti pagina{righe, token, puntatori, &visti, &entita};
    const testo::GeometriaRighe geometria(righe);
    // Declared outside the loop to reuse their memory; each turn overwrites them, so a Riga must
    // not outlive its turn.
    std::vector<const TokenRiferimento*> unite;
    std::vector<std::string_view> testi_unite;
    std::vector<EtichettaTrovata> etichette;
    for (std::size_t l = 0; l < righe.size(); ++l) {
        unite.assign(puntatori[l].begin(), puntatori[l].end());
        testi_unite.assign(testi[l].begin(), testi[l].end());
        if (const auto seguente = riga_seguente(righe, geometria, l)) {
            // Records and texts are borrowed in equal number to stay parallel.
            const std::size_t presi = std::min(RECORD_SEGUITO, puntatori[*seguente].size());
            unite.insert(unite.end(), puntatori[*seguente].begin(),
                         puntatori[*seguente].begin() + static_cast<std::ptrdiff_t>(presi));
            testi_unite.insert(testi_unite.end(), testi[*seguente].begin(),
                               testi[*seguente].begin() + static_cast<std::ptrdiff_t>(presi));
        }
        // One entry per own record, in order, since riservato_a_etichetta indexes this list by
        // record.
        etichette.clear();
        for (std::size_t j = 0; j < puntatori[l].size(); ++j)
            etichette.push_back(cerca_etichetta(puntatori[l], j));
        const Riga riga{puntatori[l], unite, testi[l], testi_unite, etichette};
        regole_senza_etichetta(pagina, riga);
        regole_con_etichetta(pagina, riga);
        // The column test comes last, when both other stages have dealt with this line, though not
        // yet with the lines after it.
        for (std::size_t k = 0; k < puntatori[l].size(); ++k) colonna_riferimenti(pagina, l, k);
    }
}

}  // namespace velocarta::riferimenti
