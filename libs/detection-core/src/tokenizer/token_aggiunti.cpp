/*
 * Cuts a text into stretches, each either a match of an added token or the plain text around it.
 * One left-to-right pass tries the candidates at the current byte, checks the word boundaries of a
 * match, then widens it over white space where the token asks for it. Two positions drive the
 * pass, where the search resumes and how much text has been given out; keeping them apart is what
 * prevents overlaps.
 */
#include "tokenizer/token_aggiunti.hpp"

#include "testo/spazi.hpp"
#include "testo/unicode.hpp"

#include <unicode/uchar.h>

namespace velocarta::tokenizer {

namespace {

// \w of the regular expressions the file's library uses: Alphabetic, marks, decimal digits,
// connector punctuation and Join_Control.
bool carattere_di_parola(char32_t carattere) {
    const auto c = static_cast<UChar32>(carattere);
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || u_hasBinaryProperty(c, UCHAR_JOIN_CONTROL))
        return true;
    const auto categoria = u_charType(c);
    return categoria == U_NON_SPACING_MARK || categoria == U_ENCLOSING_MARK ||
           categoria == U_COMBINING_SPACING_MARK || categoria == U_DECIMAL_DIGIT_NUMBER ||
           categoria == U_CONNECTOR_PUNCTUATION;
}

std::size_t fine_spazi_iniziali(std::string_view testo, std::size_t inizio) {
    std::size_t fine = inizio;
    while (fine < testo.size()) {
        // prossimo_carattere moves past what it decodes, so it works on a copy and `fine` stays
        // before a character that is not white space.
        std::size_t pos = fine;
        if (!testo::e_spazio_bianco(testo::prossimo_carattere(testo, pos))) break;
        fine = pos;
    }
    return fine;
}

}  // namespace

std::vector<Tratto> dividi_su_token(std::string_view testo, const std::vector<TokenAggiunto>& token,
                                    const std::vector<std::size_t>& candidati) {
    std::vector<Tratto> tratti;
    if (testo.empty()) {
        tratti.push_back({0, 0, -1});
        return tratti;
    }
    std::size_t coperto = 0;  // end of the last stretch emitted
    std::size_t pos = 0;      // where the search goes on
    while (pos < testo.size()) {
        std::ptrdiff_t migliore = -1;
        std::size_t lunghezza_migliore = 0;
        for (const std::size_t indice : candidati) {
            const std::string& cercato = token[indice].cercato;
            // The strict comparison keeps the first candidate when lengths are equal, and rules
            // out an empty `cercato`, which would match without advancing.
            if (cercato.size() > lunghezza_migliore && testo.substr(pos).starts_with(cercato)) {
                migliore = static_cast<std::ptrdiff_t>(indice);
                lunghezza_migliore = cercato.size();
            }
        }
        if (migliore < 0) {
            ++pos;
            continue;
        }
        const TokenAggiunto& trovato = token[static_cast<std::size_t>(migliore)];
        std::size_t inizio = pos;
        std::size_t fine = pos + lunghezza_migliore;
        // Set before the word check, so a rejected match is skipped whole; its text stays
        // uncovered and joins the next stretch.
        pos = fine;
        if (trovato.parola_singola) {
            const bool libero_prima =
                inizio == 0 ||
                !carattere_di_parola(*testo::ultimo_carattere(testo.substr(0, inizio)));
            std::size_t dopo = fine;
            const bool libero_dopo = fine == testo.size() ||
                                     !carattere_di_parola(testo::prossimo_carattere(testo, dopo));
            if (!libero_prima || !libero_dopo) continue;
        }
        // The white space before may already belong to the previous token. In "A  B", if A took
        // both spaces, `coperto` is 3 while the trimmed prefix ends at 1, so B starts at 3.
        if (trovato.togli_sinistra)
            inizio = std::max(testo::senza_spazi_finali(testo.substr(0, inizio)).size(), coperto);
        if (trovato.togli_destra) fine = fine_spazi_iniziali(testo, fine);
        // Adjacent matches leave no empty stretch between them. "a[X]b" with [X] at index 0 gives
        // {0,1,-1}, {1,4,0} and {4,5,-1}.
        if (coperto < inizio) tratti.push_back({coperto, inizio, -1});
        tratti.push_back({inizio, fine, migliore});
        coperto = fine;
        // The search itself goes on right after the token; white space taken by rstrip is already
        // covered and a later match inside it cannot start before `coperto`.
        if (pos < fine) pos = fine;
    }
    if (coperto != testo.size()) tratti.push_back({coperto, testo.size(), -1});
    return tratti;
}

}  // namespace velocarta::tokenizer
