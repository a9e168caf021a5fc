/*
 * Decides which identifier, if any, a candidate text is, and returns it with a normalised value, a
 * rule code, a reason and a confidence. validate_patterns looks at the candidate alone and runs
 * the validators one after another until one accepts. riconosci_con_contesto calls it first and
 * only on failure reads the preceding tokens for an AVS or telephone label. Token offsets come
 * from the caller, so they are checked against the text before use. The rules are compile-time
 * constants, and the functions share no mutable state.
 */
#include "validators/classificatore.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>

#include "testo/classi_ascii.hpp"
#include "testo/motivi.hpp"
#include "testo/unicode.hpp"
#include "validators/avs.hpp"
#include "validators/carta.hpp"
#include "validators/compatto.hpp"
#include "validators/egrid.hpp"
#include "validators/email.hpp"
#include "validators/iban.hpp"
#include "validators/npa.hpp"
#include "validators/targa.hpp"
#include "validators/telefono.hpp"
#include "validators/uid.hpp"

namespace velocarta::validators {

namespace {

using testo::Tipo;

// What a rule stores beside its value.
struct Regola {
    std::string_view codice;
    std::string_view motivo;
    float confidenza;
    Tipo tipo;
};

// The confidence follows how much a rule proves: AVS, EGRID and card numbers pass a check digit or
// sum and get 1.0, while an e-mail address or an old AVS number shows only its shape and stays
// lower.
constexpr Regola EMAIL{"email", testo::testo_motivo("email_forma"), 0.85F, Tipo::email};
constexpr Regola IBAN_QR{"ch_iban_qr", testo::testo_motivo("iban_qr"), 1.0F, Tipo::iban_ch};
constexpr Regola IBAN_CH{"ch_iban", testo::testo_motivo("iban_ch"), 1.0F, Tipo::iban_ch};
constexpr Regola IBAN_INT{"iban_internazionale", testo::testo_motivo("iban_int"), 1.0F, Tipo::iban};
constexpr Regola AVS{"ch_avs", testo::testo_motivo("avs"), 1.0F, Tipo::avs};
constexpr Regola AVS_VECCHIO{"ch_avs_vecchio", testo::testo_motivo("avs_vecchio"), 0.7F, Tipo::avs};
// The label lifts the old AVS number from 0.7 to 0.85. The reason text is that of AVS_VECCHIO, so
// the assertion below covers it without naming this rule.
constexpr Regola AVS_ETICHETTA{"ch_avs_vecchio_etichetta", testo::testo_motivo("avs_vecchio"),
                               0.85F, Tipo::avs};
constexpr Regola UID{"ch_uid", testo::testo_motivo("uid"), 1.0F, Tipo::uid};
constexpr Regola EGRID{"ch_egrid", testo::testo_motivo("egrid"), 1.0F, Tipo::egrid};
constexpr Regola CARTA{"carta_luhn", testo::testo_motivo("carta"), 1.0F, Tipo::carta_credito};
constexpr Regola TARGA_SPECIALE{"ch_targa_speciale", testo::testo_motivo("targa_speciale"), 0.6F,
                                Tipo::targa_ch};
constexpr Regola TARGA{"ch_targa", testo::testo_motivo("targa"), 0.6F, Tipo::targa_ch};
constexpr Regola TELEFONO{"ch_telefono", testo::testo_motivo("telefono"), 0.5F, Tipo::telefono};
// The two postcode rules share one code; only the reason and the confidence tell whether the
// registry knew the number.
constexpr Regola NPA_REGISTRO{"ch_npa", testo::testo_motivo("npa_registro"), 0.75F, Tipo::npa_ch};
constexpr Regola NPA_NOMINALE{"ch_npa", testo::testo_motivo("npa_nominale"), 0.5F, Tipo::npa_ch};

// A reason code missing from MOTIVI would give an empty text; catch it here.
static_assert(!EMAIL.motivo.empty() && !IBAN_QR.motivo.empty() && !IBAN_CH.motivo.empty() &&
              !IBAN_INT.motivo.empty() && !AVS.motivo.empty() && !AVS_VECCHIO.motivo.empty() &&
              !UID.motivo.empty() && !EGRID.motivo.empty() && !CARTA.motivo.empty() &&
              !TARGA_SPECIALE.motivo.empty() && !TARGA.motivo.empty() && !TELEFONO.motivo.empty() &&
              !NPA_REGISTRO.motivo.empty() && !NPA_NOMINALE.motivo.empty());

// The bank numbers of QR-IBANs (the five digits after "CHdd").
constexpr std::uint32_t IID_QR_MINIMO = 30000;
constexpr std::uint32_t IID_QR_MASSIMO = 31999;

// The tokens around an old AVS number searched for its label.
constexpr std::size_t DISTANZA_ETICHETTA_AVS = 4;
constexpr std::size_t CIFRE_AVS_VECCHIO = 11;

// Compared with a token that is already in lower case and without its final colons, so entries
// must be lower case and hold no colon. A final dot is not removed, hence the forms with and
// without it.
constexpr std::array<std::string_view, 8> ETICHETTE_TELEFONO{"f",    "t",   "tel",  "fax",
                                                             "tel.", "tél", "tél.", "telefon"};
// Held as code points rather than bytes because the degree sign takes two bytes in UTF-8.
constexpr std::u32string_view BORDI_ETICHETTA_AVS = U",;:()[]'.\u00B0\"";

// Only the value is owned by the result; the reason and the code remain views of the rule's static
// text.
Riconoscimento risultato(const Regola& regola, std::string valore) {
    return {std::move(valore), regola.motivo, regola.codice, regola.confidenza, regola.tipo, false};
}

// The compact form of a candidate that an IBAN check has just accepted, so it fits.
std::string iban_compatto(std::string_view candidato) {
    return std::string(Compatto<IBAN_MASSIMO>::da(candidato)->testo());
}

std::string maiuscolo_ascii(std::string_view testo) {
    std::string risultato(testo);
    for (auto& c : risultato) c = testo::in_maiuscolo(c);
    return risultato;
}

// Expects the compact form, where the bank number fills positions 4 to 8. Both limits are
// inclusive: 31999 marks a QR-IBAN, 32000 does not. The number must use up all five characters, so
// a letter among them gives false.
bool iid_qr(std::string_view iban) {
    if (iban.size() < 9) return false;
    std::uint32_t iid = 0;
    const auto cifre = iban.substr(4, 5);
    const auto [fine, errore] = std::from_chars(cifre.data(), cifre.data() + cifre.size(), iid);
    if (errore != std::errc() || fine != cifre.data() + cifre.size()) return false;
    return iid >= IID_QR_MINIMO && iid <= IID_QR_MASSIMO;
}

// "CH-8000" becomes "8000"; a text without the prefix comes back unchanged. The result is a view
// into the candidate.
std::string_view senza_ch(std::string_view candidato) {
    if (candidato.size() >= 3 && candidato.starts_with("CH-")) candidato.remove_prefix(3);
    return candidato;
}

// UTF-8 continuation bytes have the form 10xxxxxx, so any other byte starts a character, and the
// end of the text counts as a boundary. `pos` must not exceed the size.
bool confine_carattere(std::string_view testo, std::size_t pos) {
    return pos == testo.size() || (static_cast<unsigned char>(testo[pos]) & 0xC0) != 0x80;
}

// The text of token i, when its range lies within the text on character boundaries.
std::optional<std::string_view> testo_token(std::string_view testo,
                                            std::span<const IntervalloToken> token, std::size_t i) {
    if (i >= token.size()) return std::nullopt;
    const auto [inizio, fine] = token[i];
    // The range is tested before the boundaries, because confine_carattere indexes the text
    // without a check of its own.
    if (inizio > fine || fine > testo.size()) return std::nullopt;
    if (!confine_carattere(testo, inizio) || !confine_carattere(testo, fine)) return std::nullopt;
    return testo.substr(inizio, fine - inizio);
}

// Trims whole characters from both ends: "(AVS):" becomes "AVS", and a text made only of border
// characters becomes empty.
std::string_view pulisci_etichetta_avs(std::string_view testo) {
    std::size_t inizio = 0;
    while (inizio < testo.size()) {
        std::size_t pos = inizio;
        if (BORDI_ETICHETTA_AVS.find(testo::prossimo_carattere(testo, pos)) ==
            std::u32string_view::npos)
            break;
        inizio = pos;
    }
    std::size_t fine = testo.size();
    while (fine > inizio) {
        // Steps back over continuation bytes to the start of the last character, so that a
        // two-byte border character is decoded and removed whole.
        std::size_t ultimo = fine - 1;
        while (ultimo > inizio && !confine_carattere(testo, ultimo)) --ultimo;
        std::size_t pos = ultimo;
        if (BORDI_ETICHETTA_AVS.find(testo::prossimo_carattere(testo, pos)) ==
            std::u32string_view::npos)
            break;
        fine = ultimo;
    }
    return testo.substr(inizio, fine - inizio);
}

// Accepts spaces as well as dots between the groups, and eleven digits with no separator. These
// looser shapes count only beside a label; without one, validate_patterns takes the dotted shape
// alone.
bool candidato_avs_vecchio(std::string_view candidato) {
    if (avs_vecchio_forma(candidato, ". ")) return true;
    return candidato.size() == CIFRE_AVS_VECCHIO &&
           std::ranges::all_of(candidato, [](char c) { return c >= '0' && c <= '9'; });
}

// Reads only the token directly before the candidate. "Tel.:" loses its colon and is lowered to
// "tel.", which is listed; a token made only of colons is no label.
bool etichetta_telefono(std::string_view testo, std::span<const IntervalloToken> token,
                        std::size_t indice) {
    if (indice == 0) return false;
    auto prima = testo_token(testo, token, indice - 1);
    if (!prima) return false;
    while (prima->ends_with(':')) prima->remove_suffix(1);
    if (prima->empty()) return false;
    return std::ranges::find(ETICHETTE_TELEFONO, testo::minuscolo(*prima)) !=
           ETICHETTE_TELEFONO.end();
}

}  // namespace

std::string estrai_cifre(std::string_view testo) {
    std::string cifre;
    std::ranges::copy_if(testo, std::back_inserter(cifre), testo::cifra);
    return cifre;
}

std::string senza_punti(std::string_view testo) {
    std::string risultato;
    risultato.reserve(testo.size());
    std::ranges::copy_if(testo, std::back_inserter(risultato), [](char c) { return c != '.'; });
    return risultato;
}

std::optional<Riconoscimento> validate_patterns(std::string_view candidato) {
    // Every rule but the e-mail address reads ASCII digits, and an address has its at sign: the
    // passes ask for every window of every page word, most of them plain words.
    if (std::ranges::none_of(candidato, [](char c) { return (c >= '0' && c <= '9') || c == '@'; }))
        return std::nullopt;
    if (auto email = email_forma(candidato)) return risultato(EMAIL, std::move(*email));
    // The Swiss check comes before the general one, so a number that both accept is stored under a
    // Swiss rule.
    if (iban_ch_valido(candidato)) {
        auto iban = iban_compatto(candidato);
        const bool qr = iid_qr(iban);
        return risultato(qr ? IBAN_QR : IBAN_CH, std::move(iban));
    }
    if (iban_valido(candidato)) return risultato(IBAN_INT, iban_compatto(candidato));
    if (avs_valido(candidato)) return risultato(AVS, senza_punti(candidato));
    if (avs_vecchio_forma(candidato, ".")) return risultato(AVS_VECCHIO, estrai_cifre(candidato));
    if (uid_valido(candidato)) {
        return risultato(UID, maiuscolo_ascii(senza_punti(togli_suffisso_uid(candidato).first)));
    }
    if (egrid_valido(candidato)) return risultato(EGRID, maiuscolo_ascii(candidato));
    if (auto carta = carta_valida(candidato)) return risultato(CARTA, std::move(*carta));
    if (targa_speciale(candidato)) return risultato(TARGA_SPECIALE, maiuscolo_ascii(candidato));
    if (targa_cantonale(candidato)) return risultato(TARGA, maiuscolo_ascii(candidato));
    if (auto telefono = telefono_svizzero(candidato))
        return risultato(TELEFONO, std::move(*telefono));
    if (npa_nominale(candidato)) {
        const auto npa = senza_ch(candidato);
        // A value over 65535 cannot be a registry postcode.
        const auto numero = numero_npa(npa);
        // A postcode of the right form that the registry lacks, or whose number cannot be read, is
        // still accepted, but at 0.5 instead of 0.75.
        const bool registro = numero && npa_in_registro(*numero);
        return risultato(registro ? NPA_REGISTRO : NPA_NOMINALE, std::string(npa));
    }
    return std::nullopt;
}

// Distance 0 would be the candidate itself, and a distance beyond `indice` would wrap the unsigned
// subtraction, so both give false. "AHV-Nr.:" is trimmed and lowered to "ahv-nr", which matches;
// "A.H.V." is cut at its first dot to "a", which does not.
bool etichetta_avs_prima(std::string_view testo, std::span<const IntervalloToken> token,
                         std::size_t indice, std::size_t distanza) {
    if (distanza == 0 || distanza > indice) return false;
    const auto parola = testo_token(testo, token, indice - distanza);
    if (!parola) return false;
    const std::string minuscola = testo::minuscolo(pulisci_etichetta_avs(*parola));
    const std::string_view prima_del_punto =
        std::string_view(minuscola).substr(0, minuscola.find('.'));
    return prima_del_punto.size() >= 3 &&
           (prima_del_punto.starts_with("ahv") || prima_del_punto.starts_with("avs"));
}

// Context is only a fallback: a candidate that validates alone keeps that result, with
// con_etichetta false, even when a label precedes it. A dotted old AVS number therefore keeps the
// rule it matched without the label.
std::optional<Riconoscimento> riconosci_con_contesto(std::string_view testo,
                                                     std::span<const IntervalloToken> token,
                                                     std::size_t indice,
                                                     std::string_view candidato) {
    if (auto trovato = validate_patterns(candidato)) return trovato;

    if (indice >= 1 && candidato_avs_vecchio(candidato)) {
        // Goes back from the nearest token, at most four places; the minimum stops the search at
        // the first token of the text.
        for (std::size_t d = 1; d <= std::min(indice, DISTANZA_ETICHETTA_AVS); ++d) {
            if (!etichetta_avs_prima(testo, token, indice, d)) continue;
            auto trovato = risultato(AVS_ETICHETTA, estrai_cifre(candidato));
            trovato.con_etichetta = true;
            return trovato;
        }
    }

    // "Tel.: 41 79 123 45 67": the country code written without its "+".
    if (!candidato.starts_with("41 ") || !etichetta_telefono(testo, token, indice))
        return std::nullopt;
    // "41 79 123 45 67" is tried again as "+41 79 123 45 67", through the same ordered rules as
    // any candidate.
    std::string internazionale = "+";
    internazionale += candidato;
    auto trovato = validate_patterns(internazionale);
    // Another rule might accept the rewritten text, and a telephone label supports nothing but a
    // telephone number.
    if (!trovato || trovato->tipo.valore != Tipo::telefono) return std::nullopt;
    trovato->con_etichetta = true;
    return trovato;
}

void PrintTo(const Riconoscimento& r, std::ostream* os) {
    *os << "{" << testo::codice(r.tipo) << " \"" << r.valore << "\" " << r.codice << " "
        << r.confidenza << (r.con_etichetta ? " con etichetta" : "") << "}";
}

}  // namespace velocarta::validators
