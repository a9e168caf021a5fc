/*
 * Writes the piece-count note onto a reason and reads stored reasons back into codes. Both readers
 * first find the base row that begins the text, and notes are looked for only in the remainder
 * after it.
 */
#include "testo/motivi.hpp"

#include <charconv>

namespace velocarta::testo {

std::string con_pezzi_separati(std::string_view base, std::size_t pezzi) {
    std::string testo(base);
    testo += " — scritto in ";
    testo += std::to_string(pezzi);
    testo += " pezzi di testo separati";
    return testo;
}

namespace {

std::optional<std::size_t> riga_base(std::string_view reason) {
    std::optional<std::size_t> migliore;
    for (std::size_t i = 0; i < numero_motivi_base; ++i) {
        const auto testo = MOTIVI[i].testo;
        if (!reason.starts_with(testo)) continue;
        // One base can begin another: a text starting with the iban_int wording also matches
        // iban_ch, and the longer match makes iban_int win.
        if (!migliore || testo.size() >= MOTIVI[*migliore].testo.size()) migliore = i;
    }
    return migliore;
}

}  // namespace

std::optional<std::string_view> codice_motivo(std::string_view reason) {
    const auto riga = riga_base(reason);
    if (!riga) return std::nullopt;
    return MOTIVI[*riga].codice;
}

NoteMotivo note_motivo(std::string_view reason) {
    NoteMotivo note;
    const auto riga = riga_base(reason);
    if (!riga) return note;
    const auto resto = reason.substr(MOTIVI[*riga].testo.size());
    for (std::size_t i = numero_motivi_base; i < MOTIVI.size(); ++i) {
        if (resto.find(MOTIVI[i].testo) != std::string_view::npos)
            note.suffissi.push_back(MOTIVI[i].codice);
    }
    // Must stay identical to the wording con_pezzi_separati writes, or counts are no longer found.
    static constexpr std::string_view segno = " — scritto in ";
    const auto pos = resto.find(segno);
    if (pos == std::string_view::npos) return note;
    const auto cifre = resto.substr(pos + segno.size());
    std::uint32_t n = 0;
    const auto [fine, errore] = std::from_chars(cifre.data(), cifre.data() + cifre.size(), n);
    // Parsing stops at the first non-digit, so "3 pezzi" gives 3.
    if (errore == std::errc() && fine != cifre.data()) note.pezzi = n;
    return note;
}

}  // namespace velocarta::testo
