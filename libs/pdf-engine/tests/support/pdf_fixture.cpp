/*
 * Builds small PDF files in memory from numbered object bodies, together with the page content
 * that goes into them. Objects are collected in a CostruttorePdf, where the position in a vector
 * fixes the number, and costruisci writes them in that order while noting byte offsets for the
 * cross-reference table. Text and drawing helpers return content-stream fragments that are placed
 * in a page or a form. pdf_semplice wraps pages in a catalog, a page tree and a shared font
 * dictionary, embedding the ligature font when some page's content names it. Helpers for deflate
 * data, files and a temporary folder complete the set.
 */
#include "support/pdf_fixture.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "testo/unicode.hpp"

namespace velocarta::fixture {

// The slot starts as nullopt, and its number is the vector's size after the push, so the first
// object is 1 and slot i holds object i + 1.
int CostruttorePdf::riserva() {
    oggetti_.emplace_back();
    return static_cast<int>(oggetti_.size());
}

// Takes the next number even if earlier reserved slots are still unfilled.
int CostruttorePdf::aggiungi(std::string corpo) {
    const int numero = riserva();
    imposta(numero, std::move(corpo));
    return numero;
}

// Replaces whatever body the number had. A number past the end extends the vector with empty
// slots: with two objects present, setting 5 leaves 3 and 4 unfilled, and the next riserva()
// answers 6.
void CostruttorePdf::imposta(int numero, std::string corpo) {
    if (numero < 1) throw std::invalid_argument("object numbers start at 1");
    if (static_cast<std::size_t>(numero) > oggetti_.size())
        oggetti_.resize(static_cast<std::size_t>(numero));
    oggetti_[static_cast<std::size_t>(numero - 1)] = std::move(corpo);
}

namespace {
std::string comprimi(std::string_view dati) {
    // compressBound gives the worst-case size, so the output cannot run out of room; compress2
    // then overwrites lunghezza with the size really used, and the string is cut to it.
    uLongf lunghezza = compressBound(static_cast<uLong>(dati.size()));
    std::string uscita(lunghezza, '\0');
    if (compress2(reinterpret_cast<Bytef*>(uscita.data()), &lunghezza,
                  reinterpret_cast<const Bytef*>(dati.data()), static_cast<uLong>(dati.size()),
                  6) != Z_OK) {
        throw std::runtime_error("zlib compress2 failed");
    }
    uscita.resize(lunghezza);
    return uscita;
}
}  // namespace

void CostruttorePdf::imposta_stream(int numero, std::string_view dizionario, std::string_view dati,
                                    Compressione compressione) {
    // Kept in a variable because /Length must count the bytes as stored, after compression, and
    // not the size of `dati`.
    const std::string corpo_dati =
        compressione == Compressione::flate ? comprimi(dati) : std::string(dati);
    std::string corpo = "<< ";
    corpo += dizionario;
    corpo += " /Length " + std::to_string(corpo_dati.size());
    if (compressione == Compressione::flate) corpo += " /Filter /FlateDecode";
    corpo += " >>\nstream\n";
    corpo += corpo_dati;
    // The newline before endstream is not part of the data and so is left out of /Length.
    corpo += "\nendstream";
    imposta(numero, std::move(corpo));
}

int CostruttorePdf::aggiungi_stream(std::string_view dizionario, std::string_view dati,
                                    Compressione compressione) {
    const int numero = riserva();
    imposta_stream(numero, dizionario, dati, compressione);
    return numero;
}

// Offsets are taken from the growing string just before each object's header is appended, so
// nothing may later be inserted ahead of them. `radice` must be the number of the catalog object.
std::string CostruttorePdf::costruisci(int radice, std::string_view trailer_extra) const {
    // The comment line of four bytes above 127 tells tools that the file is binary, so they do not
    // treat it as text.
    std::string pdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> posizioni;
    for (std::size_t i = 0; i < oggetti_.size(); ++i) {
        posizioni.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n";
        // An unfilled slot still gets an object, which keeps the numbers contiguous and lets one
        // xref section cover them all.
        pdf += oggetti_[i].value_or("null");
        pdf += "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // Entry 0 is the head of the free list, with generation 65535; it is why the count, like /Size
    // below, is one more than the number of objects.
    pdf += "xref\n0 " + std::to_string(oggetti_.size() + 1) + "\n0000000000 65535 f \n";
    for (const auto posizione : posizioni) {
        char riga[24];
        // Readers find an xref entry by its position, so each must be exactly 20 bytes: ten
        // digits, a blank, five digits, a blank, the letter n, a blank and the newline. Offset 15
        // becomes "0000000015 00000 n " and the newline.
        std::snprintf(riga, sizeof riga, "%010zu 00000 n \n", posizione);
        pdf += riga;
    }
    pdf += "trailer\n<< /Size " + std::to_string(oggetti_.size() + 1) + " /Root " +
           std::to_string(radice) + " 0 R ";
    pdf += trailer_extra;
    pdf += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

namespace {
// The fonts of every fixture page, and of the form XObjects drawn on them.
constexpr std::string_view FONT_PAGINA =
    "<< /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
    " /F2 << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>"
    " /F3 << /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>";

// The ligature font: DejaVu Sans embedded whole, the way TeX, layout programs and office
// suites embed a font set with ligatures: the glyphs ff, fi, fl, ffi and ffl at codes 11 to 15,
// where TeX's text encodings have them, and each mapped by the /ToUnicode map to its two or three
// letters, beside the plain letters.
constexpr std::string_view LEGATURE_PROGRAMMA = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Codes are one byte wide and the targets are UTF-16BE, so <0C> gives 0066 0069, the letters f and
// i. The range maps printable ASCII onto itself: code 41 is 21 (hex) past 20 and so gives U+0041.
// The five codes must agree with /Differences in font_legature and with the table in con_legature.
constexpr std::string_view LEGATURE_MAPPA =
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
    "/CMapName /Velocarta-Legature def /CMapType 2 def\n"
    "1 begincodespacerange <00> <FF> endcodespacerange\n"
    "5 beginbfchar\n<0B> <00660066>\n<0C> <00660069>\n<0D> <0066006C>\n"
    "<0E> <006600660069>\n<0F> <00660066006C>\nendbfchar\n"
    "1 beginbfrange\n<20> <7E> <0020>\nendbfrange\n"
    "endcmap CMapName currentdict /CMap defineresource pop end end";

// Uses istreambuf_iterator because it hands over the raw bytes, where istream_iterator would skip
// whitespace and damage a font program.
std::string leggi_file(std::string_view percorso) {
    std::ifstream file{std::string(percorso), std::ios::binary};
    if (!file) throw std::runtime_error("the ligature font needs " + std::string(percorso));
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The ligature font's dictionary entry, its objects added to `costruttore`. Without /Widths the
// glyphs keep the font's own advances.
std::string font_legature(CostruttorePdf& costruttore) {
    // Read from disk once per process, on first use. If the file is missing the exception leaves
    // the static uninitialised, so the next call tries again.
    static const std::string programma = leggi_file(LEGATURE_PROGRAMMA);
    // /Length1 is the size of the font program before compression; the stream's own /Length counts
    // the compressed bytes.
    const int file = costruttore.aggiungi_stream("/Length1 " + std::to_string(programma.size()),
                                                 programma, Compressione::flate);
    const int descrittore = costruttore.aggiungi(
        "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 "
        "1232] /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 /FontFile2 " +
        std::to_string(file) + " 0 R >>");
    const int mappa = costruttore.aggiungi_stream("", LEGATURE_MAPPA);
    // Answers a bare entry with a leading blank, to be appended to FONT_PAGINA before its
    // dictionary is closed. /Differences names consecutive codes from 11, so /ff is 11 and /ffi is
    // 14.
    return " /" + std::string(FONT_LEGATURE) +
           " << /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding << /BaseEncoding "
           "/WinAnsiEncoding /Differences [11 /ff /fi /fl /ffi /ffl] >> /FontDescriptor " +
           std::to_string(descrittore) + " 0 R /ToUnicode " + std::to_string(mappa) + " 0 R >>";
}

// Whether a content stream shows text in the ligature font.
bool usa_legature(std::string_view contenuto) {
    // The blank after the name keeps a longer name such as /F40 from matching. The search needs
    // the content uncompressed, as the callers pass it.
    return contenuto.find("/" + std::string(FONT_LEGATURE) + " ") != std::string_view::npos;
}

// The fonts' dictionary; the ligature font, whose program is large, only where it is used.
std::string font_pagina(CostruttorePdf& costruttore, bool con_legature) {
    // FONT_PAGINA is deliberately an open dictionary; its closing brackets are added in the return
    // below, after the optional entry.
    std::string font(FONT_PAGINA);
    if (con_legature) font += font_legature(costruttore);
    return font + " >>";
}
}  // namespace

// %g keeps six significant digits: 841.89 is written as it is, 1234.567 becomes 1234.57. Sizes
// from 0.0001 up to below 999999 are written without an exponent, a notation PDF numbers do not
// have.
std::string numero_pdf(double valore) {
    char testo[32];
    std::snprintf(testo, sizeof testo, "%g", valore);
    return testo;
}

// The builder is taken by value, so a caller passing a named one keeps its own unchanged. Slots 1
// and 2 are overwritten whatever they held, so a caller reserves them before adding objects of its
// own. Starting from an empty builder, the fonts are object 3, the first page has content 4 and
// page object 5, the second 6 and 7.
std::string pdf_semplice(const std::vector<PaginaFixture>& pagine, std::string_view catalogo_extra,
                         CostruttorePdf costruttore) {
    // Objects 1 and 2 are the catalog and the page tree; anything the caller added before
    // starts at 3, so the fixed numbers are claimed here if still free.
    costruttore.imposta(1, "null");
    costruttore.imposta(2, "null");
    // The fonts' object keeps its number; the ligature font's objects, added once the pages are,
    // come last, so the numbers of every other object stay as they were.
    const int font = costruttore.riserva();
    std::string kids;
    for (const auto& pagina : pagine) {
        // The content is stored first because the page dictionary must name its number.
        const int contenuto = costruttore.aggiungi_stream("", pagina.contenuto);
        std::string corpo = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
                            numero_pdf(pagina.larghezza) + " " + numero_pdf(pagina.altezza) + "]";
        if (pagina.cropbox) {
            const auto& c = *pagina.cropbox;
            corpo += " /CropBox [" + numero_pdf(c[0]) + " " + numero_pdf(c[1]) + " " +
                     numero_pdf(c[2]) + " " + numero_pdf(c[3]) + "]";
        }
        if (pagina.rotate != 0) corpo += " /Rotate " + std::to_string(pagina.rotate);
        // Refers to the font object while it is still unfilled; a PDF reference needs the number
        // alone, and the body is set after the loop.
        corpo +=
            " /Resources << /Font " + std::to_string(font) + " 0 R " + pagina.risorse_extra + " >>";
        corpo += " /Contents " + std::to_string(contenuto) + " 0 R " + pagina.voci_extra + " >>";
        kids += std::to_string(costruttore.aggiungi(std::move(corpo))) + " 0 R ";
    }
    // A single page using the ligature font puts it in the dictionary that all pages share. The
    // embedded objects are added while this argument is evaluated, before the font slot is filled.
    costruttore.imposta(
        font, font_pagina(costruttore, std::any_of(pagine.begin(), pagine.end(), [](const auto& p) {
                              return usa_legature(p.contenuto);
                          })));
    // The placeholders in 1 and 2 get their real bodies now that the list of kids is complete.
    costruttore.imposta(1, "<< /Type /Catalog /Pages 2 0 R " + std::string(catalogo_extra) + " >>");
    costruttore.imposta(
        2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pagine.size()) + " >>");
    return costruttore.costruisci(1);
}

// Works byte by byte, so the text must already be in the font's single-byte encoding. "a(b)"
// becomes "a\(b\)".
std::string escape_pdf(std::string_view testo) {
    std::string uscita;
    for (const char c : testo) {
        if (c == '(' || c == ')' || c == '\\') uscita.push_back('\\');
        uscita.push_back(c);
    }
    return uscita;
}

// `testo` is taken as bytes of the font's encoding; UTF-8 text goes through testo_latino instead.
std::string testo_in(double x, double y, std::string_view testo, double dimensione,
                     std::string_view font) {
    return "BT /" + std::string(font) + " " + numero_pdf(dimensione) + " Tf " + numero_pdf(x) +
           " " + numero_pdf(y) + " Td (" + escape_pdf(testo) + ") Tj ET\n";
}

namespace {
// The show operator of testo_tj: "[(Seh) -12 (r) 8 ( geh) ...] TJ".
std::string mostra_crenato(std::string_view testo) {
    // Collects glyphs in `pezzo` and moves them to the array at each cut. "Sehr geehrte" gives
    // [(Seh) -12 (r) 8 ( gee) -12 (hrt) 8 (e)] TJ; an empty text gives [] TJ.
    std::string array;
    std::string pezzo;
    int crenature = 0;
    const auto chiudi = [&] {
        if (pezzo.empty()) return;
        // The first piece gets no number before it. TJ subtracts these values, so -12 widens the
        // gap slightly and 8 narrows it.
        if (!array.empty()) array += (crenature++ % 2 == 0) ? " -12 " : " 8 ";
        array += "(" + escape_pdf(pezzo) + ")";
        pezzo.clear();
    };
    std::size_t nella_parola = 0;
    for (const char c : testo) {
        // A space is written with the glyphs after it, as writers put a space before a word.
        if (c == ' ') {
            chiudi();
            // The blank does not count towards the three characters, which is why " gee" holds
            // four. In a row of blanks, each one but the last becomes a piece of its own.
            nella_parola = 0;
            pezzo.push_back(c);
            continue;
        }
        // Without the test for zero, the first letter of a word would be cut off from the blank
        // written before it.
        if (nella_parola > 0 && nella_parola % 3 == 0) chiudi();
        pezzo.push_back(c);
        ++nella_parola;
    }
    chiudi();
    return "[" + array + "] TJ";
}

std::string mostra(std::string_view testo, Mostra modo) {
    return modo == Mostra::tj ? "(" + escape_pdf(testo) + ") Tj" : mostra_crenato(testo);
}
}  // namespace

std::string testo_tj(double x, double y, std::string_view testo, double dimensione,
                     std::string_view font) {
    return "BT /" + std::string(font) + " " + numero_pdf(dimensione) + " Tf " + numero_pdf(x) +
           " " + numero_pdf(y) + " Td " + mostra_crenato(testo) + " ET\n";
}

std::array<double, 6> matrice_girata(int gradi, double x, double y) {
    // Exact quarter turns: a cosine of 90 degrees computed as 6e-17 would tilt the text.
    static constexpr std::array<std::array<double, 2>, 4> coseno_seno{
        {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    // The double modulo brings negative and larger angles into 0 to 3: -90 gives -1, then 3, the
    // row for 270 degrees; 450 gives 5, then 1.
    const auto quarto = static_cast<std::size_t>(((gradi / 90) % 4 + 4) % 4);
    // Needed because the division above truncates: 100 degrees would otherwise pass as 90.
    if (gradi % 90 != 0) throw std::invalid_argument("fixtures turn text by quarter turns");
    const auto [c, s] = coseno_seno[quarto];
    // At 90 degrees this is 0 1 -1 0 x y, so text runs upwards. At 0 degrees -s is a negative
    // zero, which numero_pdf writes as "-0" and a reader takes as 0.
    return {c, s, -s, c, x, y};
}

std::string numeri_pdf(std::span<const double> numeri) {
    std::string testo;
    for (const double n : numeri) {
        if (!testo.empty()) testo += ' ';
        testo += numero_pdf(n);
    }
    return testo;
}

// The text becomes single bytes before mostra escapes and cuts it, so a kerned run never splits a
// UTF-8 sequence.
std::string testo_girato(double x, double y, int gradi, std::string_view testo_utf8, Mostra modo,
                         double dimensione, std::string_view font) {
    return "BT /" + std::string(font) + " " + numero_pdf(dimensione) + " Tf " +
           numeri_pdf(matrice_girata(gradi, x, y)) + " Tm " + mostra(in_latino(testo_utf8), modo) +
           " ET\n";
}

int aggiungi_form_xobject(CostruttorePdf& costruttore, std::string_view contenuto,
                          const std::array<double, 4>& riquadro,
                          const std::array<double, 6>& matrice) {
    // The dictionary is built before aggiungi_stream reserves a number, so a form using the
    // ligature font comes after that font's three objects: with two objects in the builder, the
    // form is number 6. Use the returned number rather than predicting it.
    return costruttore.aggiungi_stream(
        "/Type /XObject /Subtype /Form /BBox [" + numeri_pdf(riquadro) + "] /Matrix [" +
            numeri_pdf(matrice) + "] /Resources << /Font " +
            font_pagina(costruttore, usa_legature(contenuto)) + " >>",
        contenuto);
}

std::string disegna_form_xobject(std::string_view nome, const std::array<double, 6>& cm) {
    // q and Q confine the matrix to this drawing; without them, the cm would also move whatever
    // the page draws next.
    return "q " + numeri_pdf(cm) + " cm /" + std::string(nome) + " Do Q\n";
}

std::string testo_parole(double x, double y, std::string_view testo, double dimensione,
                         std::string_view font) {
    std::string disegni;
    std::size_t pos = 0;
    while (pos < testo.size()) {
        const bool spazio = testo[pos] == ' ';
        // The character at `pos` meets the loop's condition by definition, so each pass takes at
        // least one character and the outer loop ends. "Sehr geehrte" splits at 0 to 4, 4 to 5 and
        // 5 to 12; several blanks together form one Tj.
        std::size_t fine = pos;
        while (fine < testo.size() && (testo[fine] == ' ') == spazio) ++fine;
        disegni += "(" + escape_pdf(testo.substr(pos, fine - pos)) + ") Tj ";
        pos = fine;
    }
    // One Td is enough, since each Tj leaves the text position at the end of what it showed.
    return "BT /" + std::string(font) + " " + numero_pdf(dimensione) + " Tf " + numero_pdf(x) +
           " " + numero_pdf(y) + " Td " + disegni + "ET\n";
}

std::string in_latino(std::string_view testo_utf8) {
    std::string latino;
    for (std::size_t pos = 0; pos < testo_utf8.size();) {
        // The loop has no step of its own and relies on this call to move `pos` past the character
        // it read.
        const char32_t c = testo::prossimo_carattere(testo_utf8, pos);
        // U+00E9 becomes the byte E9, while U+20AC is above the limit and becomes '?'.
        latino.push_back(c < 0x100 ? static_cast<char>(c) : '?');
    }
    return latino;
}

std::string testo_latino(double x, double y, std::string_view testo_utf8, double dimensione,
                         std::string_view font) {
    return testo_in(x, y, in_latino(testo_utf8), dimensione, font);
}

std::string testo_tj_latino(double x, double y, std::string_view testo_utf8, double dimensione,
                            std::string_view font) {
    return testo_tj(x, y, in_latino(testo_utf8), dimensione, font);
}

std::string testo_parole_latino(double x, double y, std::string_view testo_utf8, double dimensione,
                                std::string_view font) {
    return testo_parole(x, y, in_latino(testo_utf8), dimensione, font);
}

namespace {
std::string dizionario_immagine(std::uint32_t larghezza, std::uint32_t altezza) {
    return "/Type /XObject /Subtype /Image /Width " + std::to_string(larghezza) + " /Height " +
           std::to_string(altezza);
}
}  // namespace

// `pixel` must hold larghezza * altezza bytes, since the dictionary promises that many samples;
// PDF rows of 8-bit grey need no padding.
int aggiungi_immagine_grigia(CostruttorePdf& costruttore, std::uint32_t larghezza,
                             std::uint32_t altezza, std::span<const std::uint8_t> pixel) {
    const std::string_view dati(reinterpret_cast<const char*>(pixel.data()), pixel.size());
    return costruttore.aggiungi_stream(
        dizionario_immagine(larghezza, altezza) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
        dati, Compressione::flate);
}

int aggiungi_maschera(CostruttorePdf& costruttore, std::uint32_t larghezza, std::uint32_t altezza,
                      std::span<const std::uint8_t> pixel) {
    // One bit a sample, rows padded to whole bytes; a 0 bit is painted.
    const std::size_t byte_riga = (std::size_t{larghezza} + 7) / 8;
    // Starts with every bit unpainted, so the loop clears bits for dark pixels alone and the
    // padding at a row's end stays 1.
    std::string bit(byte_riga * altezza, '\xff');
    for (std::size_t riga = 0; riga < altezza; ++riga) {
        for (std::size_t colonna = 0; colonna < larghezza; ++colonna) {
            // 127 is painted, 128 is not. `pixel` is read row by row without padding, unlike the
            // packed output.
            if (pixel[riga * larghezza + colonna] >= 128) continue;
            auto& byte = bit[riga * byte_riga + colonna / 8];
            // The leftmost pixel is the highest bit: column 10 falls in the row's second byte with
            // mask 80 >> 2 = 20 (hex), turning FF into DF.
            byte = static_cast<char>(static_cast<unsigned char>(byte) & ~(0x80U >> (colonna % 8)));
        }
    }
    return costruttore.aggiungi_stream(
        dizionario_immagine(larghezza, altezza) + " /ImageMask true /BitsPerComponent 1", bit,
        Compressione::flate);
}

// An image fills the unit square of its own space, so the matrix w 0 0 h x y stretches it to the
// box with its bottom-left corner at (x, y).
std::string disegna_immagine(std::string_view nome, double x, double y, double w, double h) {
    return "q " + numero_pdf(w) + " 0 0 " + numero_pdf(h) + " " + numero_pdf(x) + " " +
           numero_pdf(y) + " cm /" + std::string(nome) + " Do Q\n";
}

// Feeds deflate in pieces, so memory holds one piece of input and the compressed result. With a
// 10-byte `inizio` and `byte` 2500000, the pieces are 1048586, 1048576 and 402838 bytes, the last
// one sent with Z_FINISH.
std::string flate_riempito(std::string_view inizio, std::uint64_t byte) {
    z_stream flusso{};
    if (deflateInit(&flusso, Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib deflateInit failed");
    std::string uscita;
    std::string pezzo(std::size_t{1} << 20, ' ');
    char blocco[1 << 16];
    std::uint64_t restanti = byte;
    bool primo = true;
    for (;;) {
        std::string_view ingresso;
        std::string testa;
        if (primo) {
            testa = std::string(inizio);
            // The ternary avoids unsigned wraparound when `inizio` is longer than `byte`. In that
            // case no blanks are added and `inizio` is still written whole, so the data inflates
            // to more than `byte`.
            const std::uint64_t spazi = std::min<std::uint64_t>(
                restanti > testa.size() ? restanti - testa.size() : 0, pezzo.size());
            testa.append(static_cast<std::size_t>(spazi), ' ');
            ingresso = testa;
            primo = false;
        } else {
            ingresso = std::string_view(pezzo).substr(
                0, static_cast<std::size_t>(std::min<std::uint64_t>(restanti, pezzo.size())));
        }
        // Taking the smaller value stops the counter at zero when `inizio` alone exceeds the
        // total.
        restanti -= std::min<std::uint64_t>(restanti, ingresso.size());
        // Decided after the subtraction, so the piece that uses up the count is the one that
        // closes the stream.
        const int modo = restanti == 0 ? Z_FINISH : Z_NO_FLUSH;
        // The cast satisfies zlib's non-const field; deflate reads the input and does not write to
        // it. `testa` is declared outside the branch so that it outlives this use.
        flusso.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(ingresso.data()));
        flusso.avail_in = static_cast<uInt>(ingresso.size());
        int esito = Z_OK;
        // A full output block may mean more is pending, so deflate is called again until it leaves
        // room, which also means it has taken all its input. The last piece must go on to
        // Z_STREAM_END, or the stream would lack its end.
        do {
            flusso.next_out = reinterpret_cast<Bytef*>(blocco);
            flusso.avail_out = sizeof blocco;
            esito = deflate(&flusso, modo);
            uscita.append(blocco, sizeof blocco - flusso.avail_out);
        } while (flusso.avail_out == 0 || (modo == Z_FINISH && esito != Z_STREAM_END));
        if (restanti == 0) break;
    }
    deflateEnd(&flusso);
    return uscita;
}

// Binary mode keeps the bytes, and with them a PDF's offsets, unchanged. A failed open makes the
// write fail too, so the one check below covers both.
void scrivi_file(const std::filesystem::path& percorso, std::string_view contenuto) {
    std::ofstream file(percorso, std::ios::binary | std::ios::trunc);
    file.write(contenuto.data(), static_cast<std::streamsize>(contenuto.size()));
    if (!file) throw std::runtime_error("cannot write fixture " + percorso.string());
}

CartellaTemporanea::CartellaTemporanea() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the six X in place, so it needs this
    // writable string, which afterwards holds the real path.
    std::string modello = std::string(base && *base ? base : "/tmp") + "/velocarta-test-XXXXXX";
    if (::mkdtemp(modello.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    percorso_ = modello;
}

CartellaTemporanea::~CartellaTemporanea() {
    std::error_code errore;
    // The error_code overload keeps a failed removal from throwing out of the destructor; the
    // folder is then left behind without notice.
    std::filesystem::remove_all(percorso_, errore);
}

std::string con_legature(std::string_view testo) {
    // Longest first, as a typesetter forms them: "ffi" is one glyph, not "ff" and an "i".
    static constexpr std::pair<std::string_view, char> LEGATURE[] = {
        {"ffi", '\x0E'}, {"ffl", '\x0F'}, {"ff", '\x0B'}, {"fi", '\x0C'}, {"fl", '\x0D'}};
    std::string scritto;
    for (std::size_t pos = 0; pos < testo.size();) {
        // find_if stops at the first match, so the order of the table decides. "office" becomes
        // four bytes: o, 0E, c, e.
        const auto* trovata =
            std::find_if(std::begin(LEGATURE), std::end(LEGATURE),
                         [&](const auto& l) { return testo.substr(pos).starts_with(l.first); });
        if (trovata != std::end(LEGATURE)) {
            scritto.push_back(trovata->second);
            pos += trovata->first.size();
        } else {
            scritto.push_back(testo[pos++]);
        }
    }
    return scritto;
}

std::string testo_tj_legature(double x, double y, std::string_view testo, double dimensione) {
    // The ligatures are formed before the run is cut, so each counts as one character: "office" is
    // shown as the piece o, 0E, c and then e. The "/F4 " this writes is what usa_legature looks
    // for.
    return testo_tj(x, y, con_legature(testo), dimensione, FONT_LEGATURE);
}

}  // namespace velocarta::fixture
