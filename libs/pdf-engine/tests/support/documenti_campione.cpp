#include "support/documenti_campione.hpp"

#include "support/pdf_fixture.hpp"

namespace velocarta::fixture {

namespace {
// Numbers written as the fixture writer writes them.
constexpr auto numero = &numero_pdf;
}  // namespace

std::string rettangolo_nero(double x0, double y0, double x1, double y1) {
    return "0 g " + numero(x0) + " " + numero(y0) + " " + numero(x1 - x0) + " " + numero(y1 - y0) +
           " re f\n";
}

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
    const std::string catalogo = con_acroform == ConAcroForm::si
                                     ? "/AcroForm " + std::to_string(acroform) + " 0 R"
                                     : std::string();
    return pdf_semplice({pagina}, catalogo, std::move(costruttore));
}

int aggiungi_redazione(CostruttorePdf& costruttore, std::array<double, 4> r,
                       AspettoRedazione aspetto, int flag) {
    const std::string rettangolo =
        numero(r[0]) + " " + numero(r[1]) + " " + numero(r[2]) + " " + numero(r[3]);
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
    return costruttore.aggiungi("<< " + voci + " >>");
}

std::string pdf_firmato(std::string_view testo) {
    CostruttorePdf costruttore;
    costruttore.imposta(1, "null");
    costruttore.imposta(2, "null");
    const int valore = costruttore.aggiungi(
        "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /ByteRange [0 10 20 "
        "30]"
        " /Contents <3082> /M (D:20260101120000Z) >>");
    const int campo = costruttore.aggiungi(
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (firma) /F 132 /Rect [0 0 0 0] /V " +
        std::to_string(valore) + " 0 R >>");
    const std::string campi = std::to_string(campo) + " 0 R";
    const int acroform = costruttore.aggiungi("<< /Fields [" + campi + "] /SigFlags 3 >>");
    PaginaFixture pagina;
    pagina.contenuto = testo_in(72, 760, testo);
    pagina.voci_extra = "/Annots [" + campi + "]";
    return pdf_semplice({pagina}, "/AcroForm " + std::to_string(acroform) + " 0 R",
                        std::move(costruttore));
}

}  // namespace velocarta::fixture
