/*
 * Recognises Swiss phone numbers by their shape and returns them as "+41" and nine digits.
 * telefono_svizzero sends text without a dot straight to telefono_normalizzato, which refuses
 * dots; dotted text is matched against three fixed shapes, of which the slash form builds its
 * result itself and the other two are rewritten with blanks and passed on. telefono_normalizzato
 * collects digit groups, takes off the country or trunk prefix, and then checks the digit count,
 * the grouping and the network code.
 */
#include "validators/telefono.hpp"

#include <algorithm>
#include <span>

#include "testo/classi_ascii.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

namespace velocarta::validators {

namespace {

constexpr std::size_t CIFRE_NAZIONALI = 9;
// Digit groups beyond this are no phone number; the free "+41" grouping allows five.
constexpr std::size_t GRUPPI_MASSIMI = 16;
// Longer than any written form: "0041 (0)79 ..." has at most 14 digits with its prefixes.
constexpr std::size_t CARATTERI_GRUPPI = 32;

bool tutte_cifre(std::string_view testo) {
    return std::ranges::all_of(testo, testo::cifra);
}

enum class Prefisso { nazionale, internazionale };

// The callers pass all nine national digits, without the trunk zero: "079 ..." is looked up as
// "79".
bool prefisso_rete(std::string_view nazionali) {
    return std::ranges::find(PREFISSI_RETE, nazionali.substr(0, 2)) != PREFISSI_RETE.end();
}

bool numero_servizio(std::string_view nazionali) {
    return std::ranges::any_of(PREFISSI_SERVIZIO,
                               [&](std::string_view p) { return nazionali.starts_with(p); });
}

std::string normalizzato(std::string_view nazionali) {
    std::string numero = "+41";
    numero += nazionali;
    return numero;
}

// The digit groups of a text, in a fixed buffer: the groups' characters back to back.
struct Gruppi {
    // No offsets are stored: a group starts at the sum of the lengths before it, so the groups
    // must be closed in the order they were written.
    std::array<char, CARATTERI_GRUPPI> caratteri{};
    std::array<std::size_t, GRUPPI_MASSIMI> lunghezze{};
    std::size_t numero = 0;
    std::size_t usati = 0;
};

// The lengths are those left after the prefix is gone: "079 123 45 67" arrives as 2, 3, 2, 2 and
// "0800 800 800" as 3, 3, 3.
bool raggruppamento_ammesso(std::span<const std::size_t> g, Prefisso prefisso, bool servizio,
                            bool libero_41) {
    const auto forma = [&](std::initializer_list<std::size_t> attesa) {
        return std::ranges::equal(g, attesa);
    };
    if (forma({9}) || forma({2, 7}) || forma({2, 3, 4}) || forma({2, 3, 2, 2})) return true;
    // Matters for "0041 79 12 345 67", or for "+41" with a hyphen or slash, since plain "+41"
    // texts have free grouping anyway.
    if (prefisso == Prefisso::internazionale && forma({2, 2, 3, 2})) return true;
    if (servizio && forma({3, 3, 3})) return true;
    return libero_41 && g.size() >= 2 && g.size() <= 5;
}

// After leading white space it begins "+41" and holds no "-" or "/": groups are then free.
bool forma_libera_41(std::string_view testo) {
    return testo::senza_spazi(testo).starts_with("+41") &&
           testo.find_first_of("-/") == std::string_view::npos;
}

// Slash form: "0dd" / "ddd" "dd" "dd" (the three parts split by white space and ".").
std::optional<std::string> forma_barra(std::string_view testo) {
    const auto barra = testo.find('/');
    if (barra == std::string_view::npos) return std::nullopt;
    const auto prima = testo::senza_spazi(testo.substr(0, barra));
    if (prima.size() != 3 || prima[0] != '0' || !tutte_cifre(prima.substr(1))) return std::nullopt;
    const auto dopo = testo::senza_spazi(testo.substr(barra + 1));
    constexpr std::array<std::size_t, 3> attese{3, 2, 2};
    std::array<std::string_view, 3> parti;
    std::size_t n = 0;
    std::size_t inizio = 0;
    // Runs one step past the last character, so that the end of the text closes the last part as a
    // separator would.
    for (std::size_t pos = 0; pos <= dopo.size();) {
        const std::size_t qui = pos;
        bool separatore = true;
        if (pos < dopo.size()) {
            const char32_t c = testo::prossimo_carattere(dopo, pos);
            separatore = c == '.' || testo::e_spazio_bianco(c);
        } else {
            ++pos;
        }
        if (!separatore) continue;
        if (n == parti.size()) return std::nullopt;  // empty parts count: a fourth part
        // Two separators in a row give an empty part: "123. 45.67" splits into "123", "", "45" and
        // "67" and fails on the fourth.
        parti[n++] = dopo.substr(inizio, qui - inizio);
        inizio = pos;
    }
    if (n != parti.size()) return std::nullopt;
    std::string nazionali(prima.substr(1));
    for (std::size_t i = 0; i < parti.size(); ++i) {
        if (parti[i].size() != attese[i] || !tutte_cifre(parti[i])) return std::nullopt;
        nazionali += parti[i];
    }
    if (!prefisso_rete(nazionali)) return std::nullopt;  // no service-number exception here
    return normalizzato(nazionali);
}

// "ddd.dd.dd" at the end of t, rewritten with blanks after the prefix before it.
std::optional<std::string> forma_punti_finali(std::string_view t) {
    // Three digits, a dot, two digits, a dot, two digits.
    constexpr std::size_t coda = 9;
    if (t.size() < coda) return std::nullopt;
    const auto fine = t.substr(t.size() - coda);
    if (!tutte_cifre(fine.substr(0, 3)) || fine[3] != '.' || !tutte_cifre(fine.substr(4, 2)) ||
        fine[6] != '.' || !tutte_cifre(fine.substr(7, 2))) {
        return std::nullopt;
    }
    auto prefisso = testo::senza_spazi(t.substr(0, t.size() - coda));
    if (prefisso.empty()) return std::nullopt;
    // One hyphen may join the prefix to the tail, as in "079-123.45.67".
    if (prefisso.ends_with('-')) prefisso.remove_suffix(1);
    if (prefisso.empty() || prefisso.find('.') != std::string_view::npos ||
        !testo::cifra(prefisso.back())) {
        return std::nullopt;
    }
    // "+41 79 123.45.67" becomes "+41 79 123 45 67". The prefix comes first, so its "+" stays on
    // the first byte, where telefono_normalizzato requires it.
    std::string riscritto(prefisso);
    riscritto += ' ';
    riscritto += fine.substr(0, 3);
    riscritto += ' ';
    riscritto += fine.substr(4, 2);
    riscritto += ' ';
    riscritto += fine.substr(7, 2);
    return telefono_normalizzato(riscritto);
}

}  // namespace

std::optional<std::string> telefono_svizzero(std::string_view testo) {
    // telefono_normalizzato refuses a dot, so the dotted shapes below must be recognised before
    // anything reaches it.
    if (testo.find('.') == std::string_view::npos) return telefono_normalizzato(testo);
    if (auto numero = forma_barra(testo)) return numero;
    const auto t = testo::senza_spazi(testo);
    // 0dd.ddd.dd.dd
    if (t.size() == 13 && t[0] == '0' && tutte_cifre(t.substr(1, 2)) && t[3] == '.' &&
        tutte_cifre(t.substr(4, 3)) && t[7] == '.' && tutte_cifre(t.substr(8, 2)) && t[10] == '.' &&
        tutte_cifre(t.substr(11, 2))) {
        std::string riscritto(t);
        // The test above has fixed all 13 characters, so this touches just the three dots at 3, 7
        // and 10.
        std::ranges::replace(riscritto, '.', ' ');
        return telefono_normalizzato(riscritto);
    }
    return forma_punti_finali(t);
}

// Works in two passes: the first copies the digits and notes the group lengths, the second strips
// the prefix from views into that copy. The separators are lost in the first pass, which is why
// forma_libera_41 is asked about the original text at the end.
std::optional<std::string> telefono_normalizzato(std::string_view testo) {
    Gruppi gruppi;
    std::size_t corrente = 0;  // characters of the open group
    // With no open group there is nothing to close, so repeated separators or one at the end add
    // no empty group. False means a seventeenth group.
    const auto chiudi = [&] {
        if (corrente == 0) return true;
        if (gruppi.numero == gruppi.lunghezze.size()) return false;
        gruppi.lunghezze[gruppi.numero++] = corrente;
        corrente = 0;
        return true;
    };
    const auto aggiungi = [&](char c) {
        if (gruppi.usati == gruppi.caratteri.size()) return false;
        gruppi.caratteri[gruppi.usati++] = c;
        ++corrente;
        return true;
    };
    for (std::size_t pos = 0; pos < testo.size();) {
        const std::size_t qui = pos;
        const char32_t c = testo::prossimo_carattere(testo, pos);
        if (testo::e_spazio_bianco(c) || c == '-' || c == '/') {
            if (!chiudi()) return std::nullopt;
        } else if (c >= '0' && c <= '9') {
            if (!aggiungi(static_cast<char>(c))) return std::nullopt;
        } else if (c == '+' && qui == 0) {
            // The buffer is still empty at the first byte, so the result needs no check. A "+"
            // further on is refused by the next branch. Brackets are skipped without closing the
            // group, so "(0)79" is the single group "079".
            aggiungi('+');
        } else if (c != '(' && c != ')') {
            return std::nullopt;
        }
    }
    if (!chiudi() || gruppi.numero == 0) return std::nullopt;

    // The groups as views into the buffer; the first may lose its prefix.
    std::array<std::string_view, GRUPPI_MASSIMI> g;
    // inizio must grow by the length of group i before i moves on; swapping the two steps would
    // shift the views.
    for (std::size_t i = 0, inizio = 0; i < gruppi.numero; inizio += gruppi.lunghezze[i], ++i) {
        g[i] = std::string_view(gruppi.caratteri.data() + inizio, gruppi.lunghezze[i]);
    }
    std::size_t primo = 0;
    Prefisso prefisso = Prefisso::nazionale;
    // "0041" has to be tried before the plain "0", which it also begins with.
    if (g[0].starts_with("+41")) {
        g[0].remove_prefix(3);
        prefisso = Prefisso::internazionale;
    } else if (g[0].size() >= 4 && g[0].starts_with("0041")) {
        g[0].remove_prefix(4);
        prefisso = Prefisso::internazionale;
    } else if (g[0].starts_with('0')) {
        g[0].remove_prefix(1);
    } else {
        return std::nullopt;
    }
    // "+41 79 ..." leaves an empty first group, which must not count in the grouping; "+4179..."
    // keeps its digits in the same group.
    if (g[0].empty()) ++primo;
    // Reads primo afresh at each call, so the later loops see the groups skipped in between.
    const auto restanti = [&] {
        return std::span<std::string_view>(g).subspan(primo, gruppi.numero - primo);
    };
    std::size_t totale = 0;
    for (const auto gruppo : restanti()) totale += gruppo.size();
    // "+41 (0)79 ...": the trunk zero written after the country code.
    if (totale == 10 && primo < gruppi.numero && g[primo].starts_with('0')) {
        // "+41 (0)79 123 45 67" gives ten digits, and "079" becomes "79". With the zero on its
        // own, as in "+41 0 79 ...", the emptied group is skipped.
        g[primo].remove_prefix(1);
        --totale;
        if (g[primo].empty()) ++primo;
    }
    // Also keeps the writes into cifre below within its nine places.
    if (totale != CIFRE_NAZIONALI) return std::nullopt;
    std::array<char, CIFRE_NAZIONALI> cifre{};
    std::array<std::size_t, GRUPPI_MASSIMI> lunghezze{};
    std::size_t n = 0;
    std::size_t k = 0;
    for (const auto gruppo : restanti()) {
        lunghezze[k++] = gruppo.size();
        for (const char c : gruppo) {
            if (!testo::cifra(c)) return std::nullopt;  // a "+" that is not the prefix
            cifre[n++] = c;
        }
    }
    const std::string_view nazionali(cifre.data(), n);
    const bool servizio = numero_servizio(nazionali);
    if (!raggruppamento_ammesso(std::span<const std::size_t>(lunghezze).first(k), prefisso,
                                servizio, forma_libera_41(testo))) {
        return std::nullopt;
    }
    // Service numbers need the exception: "800" begins with "80", which is no entry of
    // PREFISSI_RETE.
    if (!prefisso_rete(nazionali) && !servizio) return std::nullopt;
    return normalizzato(nazionali);
}

}  // namespace velocarta::validators
