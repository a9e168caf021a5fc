/*
 * Builds small PDFs in memory, opens them through the real library and reads their words for the
 * text-extraction tests. The page builders return the bytes of a document as a string; apri writes
 * such a string to a folder and opens it, and parole_confrontate extracts a page from the opened
 * document by both lookups. Failures are recorded with EXPECT, which does not stop the test, so
 * the helpers hand back an empty document or list and the caller goes on.
 */
#include "documenti_testo.hpp"

#include <gtest/gtest.h>

#include "estrazione_parole/text_extraction.hpp"
#include "pdfium/library.hpp"

namespace velocarta::estrazione_parole::prova {

namespace {
// Numbers written as the fixture writer writes them.
constexpr auto numero = &fixture::numero_pdf;

// An entry has two bracketed codes, so the brackets are halved: "<66> <6600> <69> <6900>" has four
// and gives 2. The map needs this count in front of beginbfchar.
int conta_voci(std::string_view voci) {
    int parentesi = 0;
    for (const char c : voci) parentesi += c == '<' ? 1 : 0;
    return parentesi / 2;
}
}  // namespace

pdf::PdfDocument apri(const fixture::CartellaTemporanea& cartella, const std::string& pdf) {
    // Loading comes before opening. ASSERT is no choice in this function, since it returns a
    // value.
    const auto caricata = pdf::load_pdfium_library();
    EXPECT_TRUE(caricata.has_value()) << pdf::messaggio(caricata.error());
    // The name is fixed, so two documents opened from one folder would share a path; give each its
    // own folder.
    const auto percorso = cartella / "prova.pdf";
    fixture::scrivi_file(percorso, pdf);
    auto documento = pdf::open_pdf_file(percorso);
    EXPECT_TRUE(documento.has_value()) << pdf::messaggio(documento.error());
    return documento ? std::move(*documento) : pdf::PdfDocument{};
}

std::string pagina_con(std::string contenuto, int rotate) {
    fixture::PaginaFixture pagina;
    pagina.contenuto = std::move(contenuto);
    pagina.rotate = rotate;
    return fixture::pdf_semplice({pagina});
}

std::string pagina_con_mappa(std::string_view voci_bfchar, std::string contenuto) {
    fixture::CostruttorePdf costruttore;
    // Objects 1 and 2 are set aside for the catalogue and the page tree. The page can then name 2
    // 0 R as its parent before the tree exists, and the tree is written once the page has its
    // number.
    costruttore.imposta(1, "null");
    costruttore.imposta(2, "null");
    // The code space is one byte wide, so the source codes in the entries must be one byte each,
    // such as <66>.
    const std::string mappa =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Prova def "
        "/CMapType 2 def\n"
        "1 begincodespacerange <00> <FF> endcodespacerange\n" +
        std::to_string(conta_voci(voci_bfchar)) + " beginbfchar " + std::string(voci_bfchar) +
        " endbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end";
    const int verso_unicode = costruttore.aggiungi_stream("", mappa);
    const int font = costruttore.aggiungi(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding "
        "/ToUnicode " +
        std::to_string(verso_unicode) + " 0 R >>");
    // The page is written here rather than by pdf_semplice, whose font dictionary has no room
    // for a font of our own.
    const int flusso = costruttore.aggiungi_stream("", contenuto);
    const int pagina = costruttore.aggiungi(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F9 " +
        std::to_string(font) + " 0 R >> >> /Contents " + std::to_string(flusso) + " 0 R >>");
    costruttore.imposta(1, "<< /Type /Catalog /Pages 2 0 R >>");
    costruttore.imposta(2,
                        "<< /Type /Pages /Kids [" + std::to_string(pagina) + " 0 R] /Count 1 >>");
    return costruttore.costruisci(1);
}

std::string pagina_con_annotazioni(std::string contenuto,
                                   const std::vector<Annotazione>& annotazioni,
                                   ConAcroForm con_acroform, int rotate) {
    // Annotations, appearances and the form dictionary are added first, because the page and the
    // catalogue refer to them by number. The builder is then moved into pdf_semplice with those
    // objects already in it.
    fixture::CostruttorePdf costruttore;
    costruttore.imposta(1, "null");
    costruttore.imposta(2, "null");
    const int helv = costruttore.aggiungi("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string riferimenti;
    std::string campi;
    for (const auto& a : annotazioni) {
        const double larghezza = a.x1 - a.x0;
        const double altezza = a.y1 - a.y0;
        const int aspetto = costruttore.aggiungi_stream(
            "/Type /XObject /Subtype /Form /BBox [0 0 " + numero(larghezza) + " " +
                numero(altezza) + "]",
            "0 G 1 w 0.5 0.5 " + numero(larghezza - 1) + " " + numero(altezza - 1) + " re S");
        const std::string rettangolo =
            "[" + numero(a.x0) + " " + numero(a.y0) + " " + numero(a.x1) + " " + numero(a.y1) + "]";
        std::string aspetti = "/AP << /N " + std::to_string(aspetto) + " 0 R >>";
        // With two states, /N is a dictionary of appearances instead of a single stream. The
        // outline drawn above serves as /Off, and the on state has two diagonals without the
        // outline.
        if (!a.stato_acceso.empty()) {
            const int croce = costruttore.aggiungi_stream(
                "/Type /XObject /Subtype /Form /BBox [0 0 " + numero(larghezza) + " " +
                    numero(altezza) + "]",
                "0 G 1 w 0 0 m " + numero(larghezza) + " " + numero(altezza) + " l S 0 " +
                    numero(altezza) + " m " + numero(larghezza) + " 0 l S");
            aspetti = "/AP << /N << /" + a.stato_acceso + " " + std::to_string(croce) +
                      " 0 R /Off " + std::to_string(aspetto) + " 0 R >> >>";
        }
        // Flag value 4 is the Print bit.
        const int numero_annotazione = costruttore.aggiungi(
            "<< /Type /Annot " + a.voci + " /Rect " + rettangolo + " /F 4 " + aspetti + " >>");
        // The trailing blank keeps references apart when they are joined in /Annots and /Fields.
        const std::string riferimento = std::to_string(numero_annotazione) + " 0 R ";
        riferimenti += riferimento;
        // Widgets are recognised by the text of their entries, so /Subtype /Widget must be written
        // without a blank after the slash.
        if (a.voci.find("/Widget") != std::string::npos) campi += riferimento;
    }
    // Built in either case; with ConAcroForm::no the catalogue simply has no reference to it, and
    // the widgets remain page annotations.
    const int acroform = costruttore.aggiungi("<< /Fields [" + campi +
                                              "] /DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv " +
                                              std::to_string(helv) + " 0 R >> >> >>");
    fixture::PaginaFixture pagina;
    pagina.contenuto = std::move(contenuto);
    pagina.rotate = rotate;
    pagina.voci_extra = "/Annots [" + riferimenti + "]";
    const std::string catalogo = con_acroform == ConAcroForm::si
                                     ? "/AcroForm " + std::to_string(acroform) + " 0 R"
                                     : std::string();
    return fixture::pdf_semplice({pagina}, catalogo, std::move(costruttore));
}

std::vector<testo::ParolaPagina> parole_confrontate(const pdf::PdfDocument& documento,
                                                    std::uint32_t pagina) {
    auto indice = extract_page_text(documento, pagina, CharLookup::page_index);
    EXPECT_TRUE(indice.has_value()) << pdf::messaggio(indice.error());
    const auto pdfium = extract_page_text(documento, pagina, CharLookup::pdfium_scan);
    // Compares the whole results, errors included, and has to come before the words are moved out
    // below.
    EXPECT_EQ(indice, pdfium) << "the index reads page " << pagina << " otherwise than PDFium";
    return indice ? std::move(*indice) : std::vector<testo::ParolaPagina>{};
}

std::vector<std::string> testi(const std::vector<testo::ParolaPagina>& parole) {
    std::vector<std::string> uscita;
    for (const auto& parola : parole) uscita.push_back(parola.testo);
    return uscita;
}

}  // namespace velocarta::estrazione_parole::prova
