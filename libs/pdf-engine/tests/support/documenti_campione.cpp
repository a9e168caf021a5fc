/*
 * Builds small PDF files as strings for tests: form fields, redaction annotations, unusable page
 * boxes, a page tree without a page, a signature field. The form and signature builders first put
 * null in objects 1 and 2 to keep those numbers, add their own objects, refer to them by number
 * from the page's /Annots and the catalog, and hand the CostruttorePdf over to pdf_semplice.
 * aggiungi_redazione instead adds to a builder the caller owns.
 */
#include "support/documenti_campione.hpp"

#include <vector>

#include "support/pdf_fixture.hpp"

namespace velocarta::fixture {

namespace {
// Numbers written as the fixture writer writes them.
constexpr auto numero = &numero_pdf;
}  // namespace

// The re operator takes a corner with a width and a height, so the far corner is turned into
// differences: 10, 20, 60, 50 gives a width of 50 and a height of 30.
std::string rettangolo_nero(double x0, double y0, double x1, double y1) {
    return "0 g " + numero(x0) + " " + numero(y0) + " " + numero(x1 - x0) + " " + numero(y1 - y0) +
           " re f\n";
}

// The field's value is a name in plain text while its appearance draws nothing but a black
// rectangle, so the name is in the file without being seen on the page. The appearance starts at
// 0, 0 because /Rect places it.
std::string pdf_campo_testo(std::array<double, 4> r, ConAcroForm con_acroform) {
    CostruttorePdf costruttore;
    costruttore.imposta(1, "null");
    costruttore.imposta(2, "null");
    const double larghezza = r[2] - r[0];
    const double altezza = r[3] - r[1];
    const int aspetto = costruttore.aggiungi_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 " + numero(larghezza) + " " + numero(altezza) +
            "]",
        "/Tx BMC\n" + rettangolo_nero(0, 0, larghezza, altezza) + "EMC");
    const int campo = costruttore.aggiungi(
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (nome) /V (Mario Rossi) /F 4 /Rect [" +
        numero(r[0]) + " " + numero(r[1]) + " " + numero(r[2]) + " " + numero(r[3]) +
        "] /DA (/Helv 12 Tf 0 g) /AP << /N " + std::to_string(aspetto) + " 0 R >> >>");
    const int helv = costruttore.aggiungi("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const std::string campi = std::to_string(campo) + " 0 R";
    const int acroform = costruttore.aggiungi("<< /Fields [" + campi +
                                              "] /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv " +
                                              std::to_string(helv) + " 0 R >> >> >>");
    PaginaFixture pagina;
    pagina.contenuto = testo_in(72, 760, "Modulo");
    pagina.voci_extra = "/Annots [" + campi + "]";
    // The form dictionary is added either way; without this catalog entry the field is reached
    // only through the page's /Annots.
    const std::string catalogo = con_acroform == ConAcroForm::si
                                     ? "/AcroForm " + std::to_string(acroform) + " 0 R"
                                     : std::string();
    return pdf_semplice({pagina}, catalogo, std::move(costruttore));
}

int aggiungi_redazione(CostruttorePdf& costruttore, std::array<double, 4> r,
                       AspettoRedazione aspetto, int flag) {
    const std::string rettangolo =
        numero(r[0]) + " " + numero(r[1]) + " " + numero(r[2]) + " " + numero(r[3]);
    // Corners go upper left, upper right, lower left, lower right: 10, 20, 60, 50 gives 10 50 60
    // 50 10 20 60 20.
    const std::string quadrilatero = numero(r[0]) + " " + numero(r[3]) + " " + numero(r[2]) + " " +
                                     numero(r[3]) + " " + numero(r[0]) + " " + numero(r[1]) + " " +
                                     numero(r[2]) + " " + numero(r[1]);
    std::string voci = "/Type /Annot /Subtype /Redact /F " + std::to_string(flag) + " /Rect [" +
                       rettangolo + "] /QuadPoints [" + quadrilatero + "] /IC [0 0 0]";
    if (aspetto == AspettoRedazione::nero) {
        const double w = r[2] - r[0];
        const double h = r[3] - r[1];
        const int forma = costruttore.aggiungi_stream(
            "/Type /XObject /Subtype /Form /BBox [0 0 " + numero(w) + " " + numero(h) + "]",
            rettangolo_nero(0, 0, w, h));
        voci += " /AP << /N " + std::to_string(forma) + " 0 R >>";
    }
    // The annotation belongs to no page until the caller puts the returned object number into a
    // page's /Annots.
    return costruttore.aggiungi("<< " + voci + " >>");
}

// Each node but the last names the next one twice in /Kids, so livelli + 1 nodes give 2^livelli
// paths to the one field: 20 levels make 21 nodes and 1,048,576 paths. With livelli 0 the field
// has no parent and is itself the form's root. livelli must not be negative.
std::string pdf_campi_condivisi(int livelli, std::string_view valore) {
    CostruttorePdf costruttore;
    costruttore.imposta(1, "null");
    costruttore.imposta(2, "null");
    const int helv = costruttore.aggiungi("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const int aspetto = costruttore.aggiungi_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 300 24] /Resources << /Font << /Helv " +
            std::to_string(helv) + " 0 R >> >>",
        "/Tx BMC\nBT /Helv 18 Tf 2 6 Td (" + escape_pdf(valore) + ") Tj ET\nEMC");
    std::vector<int> nodi;
    // Numbers are reserved up front because parent and child refer to each other.
    for (int livello = 0; livello <= livelli; ++livello) nodi.push_back(costruttore.riserva());
    const auto riferimento = [](int numero) { return std::to_string(numero) + " 0 R"; };
    for (int livello = 0; livello < livelli; ++livello) {
        const std::string genitore =
            livello == 0 ? std::string() : " /Parent " + riferimento(nodi[livello - 1]);
        const std::string figlio = riferimento(nodi[livello + 1]);
        costruttore.imposta(nodi[livello], "<< /T (l" + std::to_string(livello) + ")" + genitore +
                                               " /Kids [" + figlio + " " + figlio + "] >>");
    }
    const std::string genitore_ultimo =
        livelli == 0 ? std::string() : " /Parent " + riferimento(nodi[livelli - 1]);
    costruttore.imposta(nodi[livelli],
                        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (nome) /V (" +
                            escape_pdf(valore) + ")" + genitore_ultimo +
                            " /F 4 /Rect [72 600 372 624] /DA (/Helv 18 Tf 0 g) /AP << /N " +
                            riferimento(aspetto) + " >> >>");
    const int acroform = costruttore.aggiungi("<< /Fields [" + riferimento(nodi[0]) +
                                              "] /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv " +
                                              riferimento(helv) + " >> >> >>");
    PaginaFixture pagina;
    pagina.contenuto = testo_in(72, 760, "Modulo");
    pagina.voci_extra = "/Annots [" + riferimento(nodi[livelli]) + "]";
    return pdf_semplice({pagina}, "/AcroForm " + riferimento(acroform), std::move(costruttore));
}

std::string pdf_riquadri_inutilizzabili(std::string_view testo) {
    // The box starts at 700, 900, so the line of text at 72, 300 lies outside it. The pages have a
    // zero size, this crop box, and both at once, each with the same text.
    const std::array<double, 4> fuori{700, 900, 900, 1100};
    const std::string riga = testo_in(72, 300, testo);
    return pdf_semplice({
        PaginaFixture{.larghezza = 0, .altezza = 0, .contenuto = riga},
        PaginaFixture{.contenuto = riga, .cropbox = fuori},
        PaginaFixture{.larghezza = 0, .altezza = 0, .contenuto = riga, .cropbox = fuori},
    });
}

// /Count promises one page, but its only kid, object 3, is null.
std::string pdf_pagina_rifiutata() {
    CostruttorePdf costruttore;
    costruttore.imposta(1, "<< /Type /Catalog /Pages 2 0 R >>");
    costruttore.imposta(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    costruttore.imposta(3, "null");
    return costruttore.costruisci(1);
}

std::string pdf_firmato(std::string_view testo) {
    CostruttorePdf costruttore;
    costruttore.imposta(1, "null");
    costruttore.imposta(2, "null");
    // Has the form of a signature but signs nothing: /Contents is two bytes long and /ByteRange is
    // fixed, whatever the length of the file.
    const int valore = costruttore.aggiungi(
        "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /ByteRange [0 10 20 "
        "30]"
        " /Contents <3082> /M (D:20260101120000Z) >>");
    // /F 132 is Print (4) plus Locked (128), and the empty /Rect keeps the field invisible.
    const int campo = costruttore.aggiungi(
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (firma) /F 132 /Rect [0 0 0 0] /V " +
        std::to_string(valore) + " 0 R >>");
    const std::string campi = std::to_string(campo) + " 0 R";
    // /SigFlags 3 says that signatures exist (1) and that the file may only be appended to (2).
    const int acroform = costruttore.aggiungi("<< /Fields [" + campi + "] /SigFlags 3 >>");
    PaginaFixture pagina;
    pagina.contenuto = testo_in(72, 760, testo);
    pagina.voci_extra = "/Annots [" + campi + "]";
    return pdf_semplice({pagina}, "/AcroForm " + std::to_string(acroform) + " 0 R",
                        std::move(costruttore));
}

}  // namespace velocarta::fixture
