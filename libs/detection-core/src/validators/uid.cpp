/*
 * Checks company UIDs and splits off the register suffix. uid_valido first looks for "CHE" outside
 * white space without allocating, then lets togli_suffisso_uid join the words and drop the suffix,
 * and computes the check digit over what is left.
 */
#include "validators/uid.hpp"

#include <algorithm>
#include <array>

#include "testo/normalizza.hpp"
#include "testo/unicode.hpp"

namespace velocarta::validators {

namespace {

constexpr std::array<std::string_view, 7> SUFFISSI_UID{"MWST",    "TVA",    "IVA",   "HR",
                                                       "HR/MWST", "HR/TVA", "HR/IVA"};
// One weight for each of the first eight digits; the ninth is the check digit and has none.
constexpr std::array<unsigned, 8> PESI_UID{5, 4, 3, 2, 7, 6, 5, 4};
constexpr std::size_t CIFRE_UID = 9;
constexpr std::string_view PREFISSO_UID = "CHE";

// The text's characters other than white space begin with "CHE", as its compact form must.
bool inizia_con_prefisso(std::string_view testo) {
    std::size_t letti = 0;
    for (std::size_t pos = 0; pos < testo.size() && letti < PREFISSO_UID.size();) {
        const char32_t c = testo::prossimo_carattere(testo, pos);
        // Blanks inside the prefix are passed over too, because the words are joined later: "C HE"
        // counts as "CHE".
        if (testo::e_spazio_bianco(c)) continue;
        if (c != static_cast<unsigned char>(PREFISSO_UID[letti++])) return false;
    }
    return letti == PREFISSO_UID.size();
}

}  // namespace

std::pair<std::string, std::string_view> togli_suffisso_uid(std::string_view testo) {
    const auto parole = testo::dividi_parole(testo);
    std::string_view suffisso;
    std::size_t tenute = parole.size();
    // A suffix needs a word before it, so a text that is just "HR" stays whole.
    if (parole.size() >= 2 &&
        std::ranges::find(SUFFISSI_UID, parole.back()) != SUFFISSI_UID.end()) {
        suffisso = parole.back();
        --tenute;
    }
    std::string compatto;
    compatto.reserve(testo.size());
    for (std::size_t i = 0; i < tenute; ++i) compatto += parole[i];
    return {std::move(compatto), suffisso};
}

bool uid_valido(std::string_view testo) {
    // Every UID begins with "CHE": spare other texts (CHF, IBANs, EGRIDs) the split.
    if (!inizia_con_prefisso(testo)) return false;
    const auto compatto = togli_suffisso_uid(testo).first;
    std::string_view numero = compatto;
    if (numero.size() > 3 && numero.starts_with("CHE-")) {
        numero.remove_prefix(4);
    } else if (numero.starts_with("CHE")) {
        numero.remove_prefix(3);
    } else {
        return false;
    }
    std::array<unsigned, CIFRE_UID> cifre{};
    std::size_t n = 0;
    for (const char c : numero) {
        if (c == '.') continue;
        if (c < '0' || c > '9' || n == CIFRE_UID)
            return false;  // a foreign character, or a 10th digit
        cifre[n++] = static_cast<unsigned>(c - '0');
    }
    if (n != CIFRE_UID) return false;
    unsigned somma = 0;
    for (std::size_t i = 0; i < PESI_UID.size(); ++i) somma += PESI_UID[i] * cifre[i];
    // For CHE-123.456.788 the sum is 168, which leaves 3, so m is 8 and matches the last digit. A
    // remainder of 0 gives m = 11, which stands for the check digit 0.
    const unsigned m = 11 - somma % 11;
    if (m == 10) return false;  // no check digit exists for this number
    return (m == 11 ? 0 : m) == cifre[CIFRE_UID - 1];
}

}  // namespace velocarta::validators
