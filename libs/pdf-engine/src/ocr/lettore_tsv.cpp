/*
 * Turns Tesseract's TSV output into the words of a page. Each word row yields one or more
 * ParolaTsv, scaled by the caller's factors and kept in row order. That list then passes through
 * three repairs: split mail addresses are joined, misread house numbers corrected and boxes given
 * margins. At the end, close neighbours on a line are grouped into one ParolaPagina. All steps
 * compare a word with the entries next to it in the list, so the row order must survive until the
 * grouping.
 */
#include "ocr/lettore_tsv.hpp"

#include "testo/spazi.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "ocr/caratteri.hpp"
#include "ocr/parole_incollate.hpp"
#include "ocr/righe_tsv.hpp"
#include "testo/unicode.hpp"

namespace velocarta::ocr {

namespace {

using testo::DocumentRect;

// Compared with the lower-cased word, so entries must be lower case. Both spellings of the first
// suffix are needed, since ss and ß are different bytes.
constexpr std::string_view suffissi_via[] = {"strasse", "straße", "gasse", "weg",
                                             "platz",   "allee",  "rain"};

// A word, or a part of a glued word, between reading and grouping. Its box is already scaled; the
// three numbers together name its line.
struct ParolaTsv {
    std::string testo;
    DocumentRect riquadro;
    std::uint32_t blocco = 0;
    std::uint32_t paragrafo = 0;
    std::uint32_t riga = 0;
};

// Tesseract restarts line numbers in each paragraph and paragraph numbers in each block, so the
// line number alone would confuse lines of different paragraphs.
bool stessa_riga(const ParolaTsv& a, const ParolaTsv& b) {
    return a.blocco == b.blocco && a.paragrafo == b.paragrafo && a.riga == b.riga;
}

// Converting a double outside the range of the integer type is undefined, hence the two limits.
// The negated test also sends NaN to 0. Fractions are cut: 2.7 gives 2.
std::uint32_t intero_saturato(double valore) {
    if (!(valore > 0)) return 0;
    if (valore >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(valore);
}

// Trailing table rules and underscores go, unless nothing readable would remain.
std::string_view senza_barre_finali(std::string_view testo) {
    std::string_view ridotto = testo;
    while (!ridotto.empty() && (ridotto.back() == '|' || ridotto.back() == '_'))
        ridotto.remove_suffix(1);
    return contiene_alfanumerico(ridotto) ? ridotto : testo;
}

// Appends the words of one row, or nothing: a row that is no word row, has an unreadable number,
// no text or no area is dropped without an error, and reading goes on.
void leggi_riga(std::string_view riga, double scala_x, double scala_y,
                std::vector<ParolaTsv>& parole) {
    const auto campi = dividi_campi(riga);
    // Level 5 marks a word row. The text is the twelfth column, so a shorter row has none.
    if (campi.size() < 12 || campi[0] != "5") return;
    double numeri[7];
    // Block, paragraph and line, then left, top, width and height. The page number, word number
    // and confidence are not read.
    constexpr std::size_t colonne[7] = {2, 3, 4, 6, 7, 8, 9};
    for (std::size_t i = 0; i < 7; ++i) {
        const auto valore = leggi_numero(campi[colonne[i]]);
        if (!valore) return;
        numeri[i] = *valore;
    }
    const std::string_view testo_rifilato = testo::senza_spazi(campi[11]);
    if (testo_rifilato.empty()) return;
    const std::string_view testo = senza_barre_finali(testo_rifilato);
    const double sinistra = numeri[3];
    const double alto = numeri[4];
    const double larghezza = numeri[5];
    const double altezza = numeri[6];
    if (larghezza <= 0 || altezza <= 0) return;

    auto parti = dividi_parola_incollata(testo);
    std::size_t totale = 0;
    for (const auto& parte : parti) totale += parte.caratteri;
    // Keeps the divisions below from dividing by zero should the parts count no characters.
    totale = std::max<std::size_t>(totale, 1);
    std::size_t prima = 0;
    for (std::size_t i = 0; i < parti.size(); ++i) {
        auto& parte = parti[i];
        // Each part gets a share of the width by its number of characters. A box from 50 with
        // width 100 and parts of 3 and 7 characters splits into 50 to 80 and 80 to 150, so the
        // parts touch without a gap.
        const double x0 =
            sinistra + larghezza * static_cast<double>(prima) / static_cast<double>(totale);
        const double x1 = sinistra + larghezza * static_cast<double>(prima + parte.caratteri) /
                                         static_cast<double>(totale);
        prima += parte.caratteri;
        if (i == 1 && parti.size() == 2) {
            std::string_view primo = parti[0].testo;
            while (!primo.empty() &&
                   (primo.back() == ',' || primo.back() == ';' || primo.back() == '[' ||
                    primo.back() == ']' || primo.back() == '|')) {
                primo.remove_suffix(1);
            }
            const bool cifre = std::all_of(primo.begin(), primo.end(),
                                           [](char c) { return c >= '0' && c <= '9'; });
            std::size_t pos = 0;
            const std::string_view secondo = parte.testo;
            if (cifre && secondo.starts_with('0')) {
                pos = 1;
                const char32_t a =
                    pos < secondo.size() ? testo::prossimo_carattere(secondo, pos) : 0;
                const char32_t b =
                    pos < secondo.size() ? testo::prossimo_carattere(secondo, pos) : 0;
                if (testo::e_minuscola(a) && testo::e_minuscola(b)) parte.testo[0] = 'O';
            }
        }
        // Parts share the height and line numbers of the whole word, so the later steps see them
        // as neighbours on one line.
        parole.push_back({std::move(parte.testo),
                          testo::ordinato({x0 * scala_x, alto * scala_y, x1 * scala_x,
                                           (alto + altezza) * scala_y}),
                          intero_saturato(numeri[0]), intero_saturato(numeri[1]),
                          intero_saturato(numeri[2])});
    }
}

// Whether the text could stand before the @ of a mail address. Trailing @ signs are ignored, but
// one inside the text fails, and so does a text of nothing but @ signs.
bool simile_a_posta(std::string_view testo) {
    std::string_view base = testo;
    while (!base.empty() && base.back() == '@') base.remove_suffix(1);
    if (base.empty()) return false;
    for (std::size_t pos = 0; pos < base.size();) {
        const char32_t c = testo::prossimo_carattere(base, pos);
        if (!testo::e_alfanumerico(c) && c != '.' && c != '_' && c != '-' && c != '+') return false;
    }
    return true;
}

// Accepts a run such as "@@" as well as a single sign; unisci_posta later writes just one.
bool solo_chiocciole(std::string_view testo) {
    return !testo.empty() &&
           std::all_of(testo.begin(), testo.end(), [](char c) { return c == '@'; });
}

double altezza_di(const ParolaTsv& parola) {
    return parola.riquadro.y1 - parola.riquadro.y0;
}

// Expects a before b in reading order, as the gap is measured from a's right edge to b's left.
// Overlapping boxes give a negative gap and count as close. With heights 10 and 12 the gap may
// reach 18.
bool vicine(const ParolaTsv& a, const ParolaTsv& b) {
    return stessa_riga(a, b) &&
           b.riquadro.x0 - a.riquadro.x1 <= 1.5 * std::max(altezza_di(a), altezza_di(b));
}

// Joins a mail address that was read in pieces. Three layouts are known: a name and a word
// beginning with @, a name ending in @ and a domain, or a name, a word of @ signs and a domain.
// The joined word takes the line of its first piece, and the index jumps past all pieces used.
std::vector<ParolaTsv> unisci_posta(std::vector<ParolaTsv> parole) {
    std::vector<ParolaTsv> uscita;
    uscita.reserve(parole.size());
    std::size_t i = 0;
    while (i < parole.size()) {
        ParolaTsv& a = parole[i];
        const std::string_view t = a.testo;
        std::string_view base_testo = t;
        while (!base_testo.empty() && base_testo.back() == '@') base_testo.remove_suffix(1);
        const bool posta = simile_a_posta(t);
        if (posta && t.find('@') == std::string_view::npos && i + 1 < parole.size()) {
            const ParolaTsv& b = parole[i + 1];
            // looks_like_domain refuses a second @, so a word beginning with "@@" is not joined
            // here.
            if (b.testo.starts_with('@') &&
                looks_like_domain(std::string_view(b.testo).substr(1)) && vicine(a, b)) {
                ParolaTsv unita{std::string(base_testo) + b.testo,
                                testo::unione(a.riquadro, b.riquadro), a.blocco, a.paragrafo,
                                a.riga};
                uscita.push_back(std::move(unita));
                i += 2;
                continue;
            }
        }
        if (posta) {
            const bool chiocciole_dopo = i + 1 < parole.size() &&
                                         solo_chiocciole(parole[i + 1].testo) &&
                                         vicine(a, parole[i + 1]);
            if (t.ends_with('@') || chiocciole_dopo) {
                // The word that holds the last @. The domain must follow it directly and be close
                // to it, not to the name, so that a separate @ between them does not use up the
                // allowed gap.
                const std::size_t base = chiocciole_dopo ? i + 1 : i;
                const std::size_t dominio = base + 1;
                if (dominio < parole.size() && looks_like_domain(parole[dominio].testo) &&
                    vicine(parole[base], parole[dominio])) {
                    const ParolaTsv& c = parole[dominio];
                    // The name comes without its trailing @ signs and exactly one is put back, so
                    // a doubled sign shrinks to one.
                    ParolaTsv unita{std::string(base_testo) + "@" + c.testo,
                                    testo::unione(a.riquadro, c.riquadro), a.blocco, a.paragrafo,
                                    a.riga};
                    uscita.push_back(std::move(unita));
                    i = dominio + 1;
                    continue;
                }
            }
        }
        // The move empties the source entry, which is fine because later rounds only look from the
        // next index onwards.
        uscita.push_back(std::move(a));
        ++i;
    }
    return uscita;
}

// Bahnhofstrasse Ab: a 4 read as a capital A before the letter of a house number.
void ripara_numeri_civici(std::vector<ParolaTsv>& parole) {
    if (parole.size() < 2) return;
    for (std::size_t i = 1; i < parole.size(); ++i) {
        const ParolaTsv& p = parole[i - 1];
        ParolaTsv& w = parole[i];
        if (!stessa_riga(p, w)) continue;
        // Punctuation after the street name must not hide its ending: "Bahnhofstrasse," still
        // counts.
        std::string_view precedente = p.testo;
        while (!precedente.empty() && (precedente.back() == '.' || precedente.back() == ',')) {
            precedente.remove_suffix(1);
        }
        const std::string minuscolo = testo::minuscolo(precedente);
        const bool via =
            std::any_of(std::begin(suffissi_via), std::end(suffissi_via),
                        [&](std::string_view suffisso) { return minuscolo.ends_with(suffisso); });
        if (!via) continue;
        const std::string_view t = w.testo;
        // Only a capital A with one letter from a to h, and at most one dot or comma after it, is
        // changed: "Ab." becomes "4b.", while "Ai" and "Abc" stay. The size test comes first and
        // guards the indexing.
        const bool forma = (t.size() == 2 || (t.size() == 3 && (t[2] == '.' || t[2] == ','))) &&
                           t[0] == 'A' && t[1] >= 'a' && t[1] <= 'h';
        if (forma) w.testo[0] = '4';
    }
}

// Widens each box sideways by up to 0.3 of its height and trims 4 percent of the height at top and
// bottom. Margins are worked out from a copy of the boxes, because the left neighbour has already
// been widened when its right edge is needed.
void adatta_riquadri(std::vector<ParolaTsv>& parole) {
    std::vector<DocumentRect> originali;
    originali.reserve(parole.size());
    for (const auto& parola : parole) originali.push_back(parola.riquadro);
    for (std::size_t i = 0; i < parole.size(); ++i) {
        const DocumentRect& r = originali[i];
        const double h = r.y1 - r.y0;
        double margine_sinistro = 0.3 * h;
        if (i > 0 && stessa_riga(parole[i - 1], parole[i])) {
            // Each side takes half the gap less one unit, so widened neighbours keep at least two
            // units between them. A gap of 6 at height 20 gives min(6, 2) = 2 on each side. Gaps
            // of 2 or less, and overlaps, give no margin.
            margine_sinistro =
                std::max(0.0, std::min(0.3 * h, (r.x0 - originali[i - 1].x1) * 0.5 - 1));
        }
        double margine_destro = 0.3 * h;
        if (i + 1 < parole.size() && stessa_riga(parole[i + 1], parole[i])) {
            margine_destro =
                std::max(0.0, std::min(0.3 * h, (originali[i + 1].x0 - r.x1) * 0.5 - 1));
        }
        parole[i].riquadro = testo::ordinato(
            {r.x0 - margine_sinistro, r.y0 + 0.04 * h, r.x1 + margine_destro, r.y1 - 0.04 * h});
    }
}

// Makes one page word of a group, which must not be empty. The texts are joined with single spaces
// and the box encloses all members, while the members' own boxes are handed on as pieces.
testo::ParolaPagina parola_del_gruppo(std::span<const ParolaTsv> gruppo, std::uint32_t pagina) {
    testo::ParolaPagina parola;
    std::vector<DocumentRect> riquadri;
    riquadri.reserve(gruppo.size());
    parola.riquadro = gruppo.front().riquadro;
    for (const auto& membro : gruppo) {
        if (!parola.testo.empty()) parola.testo += ' ';
        parola.testo += membro.testo;
        parola.riquadro = testo::unione(parola.riquadro, membro.riquadro);
        riquadri.push_back(membro.riquadro);
    }
    parola.pagina = pagina;
    parola.visibile = true;
    parola = testo::nuova_parola(std::move(parola), std::move(riquadri));
    // Has to follow nuova_parola, which is given the piece boxes; the flag depends on whether the
    // finished word holds any.
    parola.pezzi_ocr = !parola.riquadri_pezzi.empty();
    return parola;
}

// Cuts the list where the line changes or the gap is wider than the taller of the two boxes. No
// group is ever empty, and an empty list gives an empty result.
std::vector<testo::ParolaPagina> raggruppa(const std::vector<ParolaTsv>& parole,
                                           std::uint32_t pagina) {
    std::vector<testo::ParolaPagina> risultato;
    std::size_t inizio = 0;
    // Runs one step past the last word to close the final group; the size test stands first in the
    // condition so that parole[i] is not read there.
    for (std::size_t i = 1; i <= parole.size(); ++i) {
        bool taglia = i == parole.size() || !stessa_riga(parole[i - 1], parole[i]);
        if (!taglia) {
            const auto& a = parole[i - 1].riquadro;
            const auto& b = parole[i].riquadro;
            // The boxes already have their margins. For two words of height 10 with a raw gap of
            // 15, margins of 3 leave 9 against a height of 9.2, so they stay together; a raw gap
            // of 16 leaves 10 and cuts.
            taglia = b.x0 - a.x1 > std::max(testo::altezza(a), testo::altezza(b));
        }
        if (taglia) {
            risultato.push_back(
                parola_del_gruppo(std::span(parole).subspan(inizio, i - inizio), pagina));
            inizio = i;
        }
    }
    return risultato;
}

}  // namespace

// A loose test: a dot, no @, and a letter or digit at both ends. "a.ch" passes, ".ch" and "a.ch,"
// do not. The empty text is refused first, so the dereferences below have a character to find.
bool looks_like_domain(std::string_view testo) {
    if (testo.empty() || testo.find('@') != std::string_view::npos ||
        testo.find('.') == std::string_view::npos) {
        return false;
    }
    return testo::e_alfanumerico(*testo::primo_carattere(testo)) &&
           testo::e_alfanumerico(*testo::ultimo_carattere(testo));
}

std::expected<std::vector<testo::ParolaPagina>, ErroreOcr> parse_tsv_words(std::string_view tsv,
                                                                           std::uint32_t pagina,
                                                                           double scala_x,
                                                                           double scala_y) {
    const auto righe = dividi_righe(tsv);
    // Plain text in place of a table is caught here. A header with no word rows is a valid answer
    // and gives an empty list.
    if (righe.empty() || !righe.front().starts_with("level\t")) {
        return std::unexpected(ocr_fallito("uscita senza intestazione TSV"));
    }
    std::vector<ParolaTsv> parole;
    for (std::size_t i = 1; i < righe.size(); ++i) leggi_riga(righe[i], scala_x, scala_y, parole);
    // Joining comes before the margins, as vicine has to measure the gaps that Tesseract reported;
    // grouping comes last, because its cut is made on the widened boxes.
    parole = unisci_posta(std::move(parole));
    ripara_numeri_civici(parole);
    adatta_riquadri(parole);
    return raggruppa(parole, pagina);
}

}  // namespace velocarta::ocr
