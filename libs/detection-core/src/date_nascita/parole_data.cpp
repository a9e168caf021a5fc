/*
 * Decides, word by word, whether text reads as a birth trigger, a connector, or a piece of a date,
 * whole or masked. Raw text goes through pulisci_parola_data first, since the tables hold
 * lower-case words without quotes or brackets at their ends. innesco_nascita then reports how many
 * words a trigger took, so that reading can go on right after it with the connector and article
 * tests. A date written as one word goes to data_numerica, which builds on the same day, month,
 * year and mask tests that serve dates spread over several words. The functions share constant
 * tables and keep no state between calls.
 */
#include "date_nascita/parole_data.hpp"

#include <algorithm>

#include "testo/classi_ascii.hpp"
#include "testo/elenchi_parole.hpp"
#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::date_nascita {

using testo::in_elenco;
using testo::senza_punti_finali;

namespace {

// The month table reads by byte length, which also catches a name typed in decomposed form.
constexpr bool per_lunghezza(const auto& nomi) {
    // A decomposed "mär" takes 5 bytes instead of 4, so the "juni" after it would be shorter and
    // the build would stop here.
    for (std::size_t i = 1; i < nomi.size(); ++i) {
        if (nomi[i].size() < nomi[i - 1].size()) return false;
    }
    return nomi.front().size() == 3 && nomi.back().size() == 9;
}
static_assert(per_lunghezza(NOMI_MESI));
// A table given fewer words than its size would fill the rest with empty words.
constexpr auto vuota = [](std::string_view parola) { return parola.empty(); };
static_assert(std::ranges::none_of(NOMI_MESI, vuota));
static_assert(std::ranges::none_of(PAROLE_RACCORDO_DATA, vuota));

// The period is left out on purpose: "geb.", "d.o.b." and "naiss." are matched with theirs, and
// the day, month and year tests drop trailing periods themselves.
constexpr testo::InsiemeBordi bordi_parola_data{U"()[]\"'\u00AB\u00BB\u201C\u201D,;:"};
constexpr std::u32string_view caratteri_maschera = U"*._x\u2026";

// Suffixes of an ordinal day, the longer "ère" before "er".
constexpr std::array<std::string_view, 9> suffissi_ordinali{"ère", "er", "ᵉʳ", "st", "nd",
                                                            "rd",  "th", "º",  "°"};

// Birth words: they open a trigger with their article (née le, nato il), alone only after a
// place. The cleaning takes the closing parenthesis off né(e), so both spellings stand here.
constexpr std::array<std::string_view, 5> nati_fr{"né", "nee", "née", "né(e)", "né(e"};
constexpr std::array<std::string_view, 3> nati_it{"nato", "nata", "nato/a"};

// After a birth word these name a place first (nato a Lugano il ..., geboren in Bern am ...).
constexpr std::array<std::string_view, 8> preposizioni_luogo{"a", "aux", "bei", "in",
                                                             "à", "at",  "au",  "zu"};
// Ordinals written apart from their day (1 er mars).
constexpr std::array<std::string_view, 3> parole_ordinali{"er", "ère", "ᵉʳ"};
constexpr std::array<std::string_view, 4> giorni_mascherati{"tt", "dd", "jj", "xx"};

// One or two digits with a value in [minimo, massimo].
bool due_cifre_fra(std::string_view parte, int minimo, int massimo) {
    // numero_breve takes up to four digits, so the length is limited here: "012" is refused
    // although its value is 12. "00" passes this line but falls below the minimum of 1 that both
    // callers set.
    if (parte.empty() || parte.size() > 2) return false;
    const auto valore = numero_breve(parte);
    return valore && *valore >= minimo && *valore <= massimo;
}

bool giorno_valido(std::string_view parte) {
    return due_cifre_fra(parte, 1, 31);
}
bool mese_valido(std::string_view parte) {
    return due_cifre_fra(parte, 1, 12);
}

bool separatore(char c) {
    return c == '-' || c == '.' || c == '/';
}

// The year-first form: 1980-03-12, 1980/3/12, one kind of separator exactly twice.
bool data_anno_prima(std::string_view testo) {
    testo = senza_punti_finali(testo);
    // A single hyphen anywhere makes the hyphen the separator, so the mixed "1980-03/12" counts
    // only one and is refused. The count of exactly two also guarantees that both searches below
    // succeed. For "1980-3-12" they give 4 and 6, hence the parts "1980", "3" and "12".
    const char sep = testo.find('-') != std::string_view::npos ? '-' : '/';
    if (std::ranges::count(testo, sep) != 2) return false;
    const auto primo = testo.find(sep);
    const auto secondo = testo.find(sep, primo + 1);
    return anno_valido(testo.substr(0, primo)) &&
           mese_valido(testo.substr(primo + 1, secondo - primo - 1)) &&
           giorno_valido(testo.substr(secondo + 1));
}

}  // namespace

std::string pulisci_parola_data(std::string_view testo) {
    return testo::minuscolo(testo::togli_ai_bordi(testo, bordi_parola_data, bordi_parola_data));
}

Innesco innesco_nascita(std::span<const std::string_view> parole) {
    // Missing words read as empty, which equals none of the trigger words, so the rules below can
    // look past the end without a length check.
    const auto parola = [&](std::size_t i) {
        return i < parole.size() ? parole[i] : std::string_view();
    };
    const std::string_view w0 = parola(0);
    const std::string_view w1 = parola(1);
    const std::string_view w2 = parola(2);

    // Geburtsdatum/-ort is a trigger of one word; the suffix counts for this rule only.
    std::string_view senza_ort = w0;
    // "geburtsdatum/-ort" loses 5 of its 17 bytes and leaves "geburtsdatum". w0 itself keeps the
    // suffix for the later rules.
    for (const std::string_view ort : {"/-ort", "/ort"}) {
        if (senza_ort.ends_with(ort)) {
            senza_ort.remove_suffix(ort.size());
            break;
        }
    }
    if (senza_ort == "geburtstag" || senza_ort == "geburtsdat." || senza_ort == "geburtsdatum")
        return {true, 1};

    constexpr std::array<std::string_view, 8> parole_uniche{
        "geb", "dob", "geb.", "born", "d.o.b.", "geboren", "birthdate", "jahrgang"};
    // The prefixes accept whatever follows, as in "geb.-datum", but plain "geb" must match whole,
    // or "gebäude" would count as a trigger.
    if (w0.starts_with("geburtsjahr") || w0.starts_with("geb.-") || w0.starts_with("geb-") ||
        in_elenco(parole_uniche, w0))
        return {true, 1};

    // The second word is required: "né à Lausanne" is no trigger here, and parola_nascita lets a
    // caller handle a birth word followed by a place.
    if ((in_elenco(nati_fr, w0) && (w1 == "le" || w1 == "en")) ||
        (in_elenco(nati_it, w0) && (w1 == "il" || w1 == "nel")) ||
        (w0 == "birth" && w1 == "date") || (w0 == "data" && w1 == "nascita") ||
        (w0 == "date" && w1 == "naissance"))
        return {true, 2};

    if (w0 == "date" && w1 == "et" && w2 == "lieu" && parola(3) == "de" && parola(4) == "naissance")
        return {true, 5};

    if ((w1 == "de" && (w0 == "date" || w0 == "annee" || w0 == "année") &&
         (w2 == "naissance" || w2 == "naiss.")) ||
        (w1 == "di" && (w0 == "data" || w0 == "anno") && w2 == "nascita") ||
        (w1 == "of" && (w0 == "date" || w0 == "year") && w2 == "birth"))
        return {true, 3};

    return {};
}

bool parola_nascita(std::string_view parola) {
    return in_elenco(nati_fr, parola) || in_elenco(nati_it, parola);
}

bool preposizione_luogo(std::string_view parola) {
    return in_elenco(preposizioni_luogo, parola);
}

bool parola_ordinale(std::string_view parola) {
    return in_elenco(parole_ordinali, parola);
}

bool giorno_mascherato(std::string_view parola) {
    return in_elenco(giorni_mascherati, parola) || tutto_mascherato(parola);
}

bool parola_raccordo(std::string_view parola) {
    return in_elenco(PAROLE_RACCORDO_DATA, parola);
}

bool articolo_data(std::span<const std::string_view> parole, std::size_t posizione) {
    if (posizione >= parole.size()) return false;
    constexpr std::array<std::string_view, 6> articoli{"am", "le", "il", "on", "den", "nel"};
    const std::string_view parola = parole[posizione];
    // senza_elisione returns a different text only when it removed an article before a digit, so
    // the comparison detects "l'8" without repeating that test.
    return in_elenco(articoli, parola) || senza_elisione(parola) != parola;
}

std::string_view senza_elisione(std::string_view parola) {
    for (const std::string_view articolo : {"l\u2019", "l'"}) {
        // The size test must come before the index, because a bare "l'" has no character after the
        // article. "l'an" stays whole, as no digit follows.
        if (parola.starts_with(articolo) && parola.size() > articolo.size() &&
            testo::cifra(parola[articolo.size()]))
            return parola.substr(articolo.size());
    }
    return parola;
}

bool parola_di_raccordo(std::string_view parola) {
    bool qualcuna = false;
    std::size_t inizio = 0;
    // The bound includes the size itself, so an empty last part is visited and skipped. "und/ort"
    // gives "und" and "ort"; "-ort" gives an empty part and "ort". A lone "-" has only empty parts
    // and returns false, although parola_raccordo accepts it.
    while (inizio <= parola.size()) {
        const auto fine = std::min(parola.find_first_of("-/", inizio), parola.size());
        const std::string_view parte = parola.substr(inizio, fine - inizio);
        if (!parte.empty()) {
            if (!in_elenco(PAROLE_RACCORDO_DATA, parte)) return false;
            qualcuna = true;
        }
        inizio = fine + 1;
    }
    return qualcuna;
}

std::optional<int> numero_breve(std::string_view testo) {
    // Four digits keep the value at 9999 or less, so the sum below cannot overflow. Leading zeros
    // are allowed: "03" gives 3.
    if (testo.empty() || testo.size() > 4 || !testo::solo_cifre(testo)) return std::nullopt;
    int valore = 0;
    for (const char c : testo) valore = valore * 10 + (c - '0');
    return valore;
}

bool giorno_del_mese(std::string_view parola) {
    // Periods go first, so that "21st." ends in its suffix; at most one suffix is then removed,
    // leaving "21". A lone "º" is two bytes long, becomes empty and is refused by giorno_valido.
    parola = senza_punti_finali(parola);
    if (parola.size() > 1) {
        for (const std::string_view suffisso : suffissi_ordinali) {
            if (parola.ends_with(suffisso)) {
                parola.remove_suffix(suffisso.size());
                break;
            }
        }
    }
    return giorno_valido(parola);
}

bool nome_mese(std::string_view parola) {
    return in_elenco(NOMI_MESI, senza_punti_finali(parola));
}

bool anno_valido(std::string_view parola) {
    if (parola.size() != 4) return false;
    const auto valore = numero_breve(parola);
    return valore && *valore >= 1850 && *valore <= 2099;
}

bool anno_data(std::string_view parola) {
    return anno_valido(senza_punti_finali(parola));
}

bool tutto_mascherato(std::string_view parola) {
    // Characters are counted, not bytes: a single "…" is three bytes long but still too short to
    // be a mask.
    std::size_t caratteri = 0;
    for (std::size_t pos = 0; pos < parola.size(); ++caratteri) {
        if (caratteri_maschera.find(testo::prossimo_carattere(parola, pos)) ==
            std::u32string_view::npos)
            return false;
    }
    return caratteri >= 2;
}

bool anno_segnaposto(std::string_view parola) {
    constexpr std::array<std::string_view, 7> maschere{"jj",   "yy",   "aa",  "jjjj",
                                                       "yyyy", "aaaa", "xxxx"};
    if (in_elenco(maschere, parola) || tutto_mascherato(parola)) return true;
    // 19xx, 1__: one or two digits, then only * . _ x.
    const auto cifre = std::min(parola.find_first_not_of("0123456789"), parola.size());
    // "19xx" has two leading digits and passes; "198x" has three and fails, and "19" fails because
    // nothing masked follows.
    if (cifre < 1 || cifre > 2 || cifre == parola.size()) return false;
    return parola.find_first_not_of("*._x", cifre) == std::string_view::npos;
}

bool parte_segnaposto(std::string_view parte, PosizioneParte posizione) {
    // Position matters: "mm" masks only a month and "jj" only a day. Unlike tutto_mascherato, one
    // masking character is enough, "?" counts, and the period does not, being a separator here.
    if (posizione == PosizioneParte::giorno && (parte == "tt" || parte == "dd" || parte == "jj"))
        return true;
    if (posizione == PosizioneParte::mese && parte == "mm") return true;
    return !parte.empty() && parte.find_first_not_of("?_x*") == std::string_view::npos;
}

bool data_giorno_mese_anno(std::string_view testo) {
    // Only the first two separators split the text. Anything later stays in the year, so
    // "12.03.1980." has the year "1980." and fails until its period is removed.
    const auto primo = std::ranges::find_if(testo, separatore);
    if (primo == testo.end()) return false;
    const auto secondo = std::find_if(primo + 1, testo.end(), separatore);
    if (secondo == testo.end()) return false;
    const std::string_view giorno(testo.begin(), primo);
    const std::string_view mese(primo + 1, secondo);
    const std::string_view anno(secondo + 1, testo.end());

    const bool giorno_ok = giorno_valido(giorno);
    const bool mese_ok = mese_valido(mese);
    if (!giorno_ok && !parte_segnaposto(giorno, PosizioneParte::giorno)) return false;
    if (!mese_ok && !parte_segnaposto(mese, PosizioneParte::mese)) return false;

    if (anno.size() == 2 && testo::solo_cifre(anno)) return giorno_ok && mese_ok;  // 12.03.80
    // With day and month both masked only a real year makes it a date (dd.mm.1980, not
    // dd.mm.yyyy).
    if (!giorno_ok && !mese_ok) return anno_valido(anno);
    // At least one of day and month is real here, so the year may be masked too: "12.mm.yyyy" is
    // accepted.
    return anno_valido(anno) || anno_segnaposto(anno);
}

bool data_numerica(std::string_view testo) {
    // Both readings are needed. "12.03.1980." matches only without its last period, while
    // "12.03....", whose year is masked by periods, would shrink to "12.03" and lose its second
    // separator.
    return data_giorno_mese_anno(testo) || data_giorno_mese_anno(senza_punti_finali(testo)) ||
           data_anno_prima(testo);
}

}  // namespace velocarta::date_nascita
