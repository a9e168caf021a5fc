/*
 * Tests the words taken from a page's annotations: form field values, named after their field, and
 * free-text notes without a name. Each test builds a one-page PDF from annotation dictionaries,
 * opens it through parole_di and compares words, names and boxes. Page text comes first, then
 * fields, then free text, whatever the order of the annotations. Boxes are expected with y
 * measured down from the top of the page as shown, while the annotations give y up from the
 * bottom.
 */
#include "estrazione_parole/annotation_words.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "documenti_testo.hpp"
#include "estrazione_parole/text_extraction.hpp"
#include "riquadri_vicini.hpp"
#include "support/documenti_campione.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::estrazione_parole {
namespace {

using testo::DocumentRect;
using testo::ParolaPagina;

// Every kind of annotation the words depend on, in this order on the page.
const std::vector<prova::Annotazione>& annotazioni() {
    // Entries hold dictionary text and the rectangle as left, bottom, right, top. The /Ff values
    // are single PDF flag bits, for example 33554432 = 1 << 25 for rich text and 131072 = 1 << 17
    // for a combo box; 393216 adds 1 << 18, which makes the combo box editable. The first entry is
    // a free text, so that its place after the fields in the result proves a reordering.
    static const std::vector<prova::Annotazione> tutte = {
        {"/Subtype /FreeText /Contents (Nota libera) /DA (/Helv 10 Tf 0 g)", 300, 700, 500, 720},
        {"/Subtype /Widget /FT /Tx /T (nome) /V (Mario Rossi)", 72, 700, 272, 720},
        {"/Subtype /Widget /FT /Tx /T (vuoto) /V ()", 72, 670, 272, 690},
        {"/Subtype /Widget /FT /Tx /T (spazi) /V (   )", 72, 410, 272, 430},
        {"/Subtype /Widget /FT /Tx /T (ricco) /Ff 33554432 /V (semplice) /RV (<p>Ricco</p>)", 72,
         640, 272, 660},
        {"/Subtype /Widget /FT /Tx /T (non ricco) /Ff 67108864 /V (Valore) /RV (<p>Altro</p>)", 72,
         620, 272, 635},
        {"/Subtype /Widget /FT /Tx /Ff 33554432 /T (ricco senza RV) /V (Piano)", 72, 380, 272, 400},
        {"/Subtype /Widget /FT /Ch /T (citta) /Ff 131072 /Opt [(Bern) (Luzern)] /V (Luzern)", 72,
         590, 272, 610},
        {"/Subtype /Widget /FT /Ch /T (senza scelta) /Ff 131072 /Opt [(A) (B)]", 72, 560, 272, 580},
        {"/Subtype /Widget /FT /Ch /T (modificabile) /Ff 393216 /Opt [(Bern) (Luzern)]"
         " /V (Mario Rossi)",
         300, 460, 500, 480},
        {"/Subtype /Widget /FT /Ch /T (lista fuori) /Opt [(A) (B)] /V (Zeta)", 300, 350, 500, 390},
        {"/Subtype /Widget /FT /Ch /T (lingue) /Ff 2097152 /Opt [(Deutsch) (Francais) (Italiano)]"
         " /V [(Francais) (Italiano)] /I [1 2]",
         72, 500, 272, 550},
        {"/Subtype /Widget /FT /Btn /T (accetto) /V /Si /AS /Si", 72, 470, 90, 488, "Si"},
        {"/Subtype /Widget /FT /Btn /T (invia) /Ff 65536 /MK << /CA (Invia) >>", 72, 440, 150, 460},
        {"/Subtype /Widget /FT /Btn /T (sesso) /Ff 32768 /V /M /AS /M", 100, 470, 118, 488, "M"},
        {"/Subtype /Widget /FT /Sig /T (firma)", 300, 400, 500, 440},
        {"/Subtype /Widget /FT /Ch /T (scelta I) /Opt [(A) (Bx)] /I [1]", 300, 300, 500, 340},
        {"/Subtype /Widget /FT /Ch /T (coppie) /Opt [[(b1) (Alfa)] [(b2) (Beta)]] /V (b2)", 300,
         250, 500, 290},
        {"/Subtype /Widget /FT /Tx /T (ricco vuoto) /Ff 33554432 /V (Vuoto) /RV ()", 300, 220, 500,
         240},
        {"/Subtype /Widget /FT /Tx /T (ricco nome) /Ff 33554432 /V (x) /RV /Nome", 300, 190, 500,
         210},
        {"/Subtype /Text /Contents (Nota adesiva)", 300, 650, 320, 670},
        {"/Subtype /FreeText /Contents (  ) /DA (/Helv 10 Tf 0 g)", 300, 600, 500, 620},
        {"/Subtype /FreeText /Contents (Seconda nota) /DA (/Helv 10 Tf 0 g)", 300, 560, 500, 580},
    };
    return tutte;
}

std::vector<ParolaPagina> parole_di(const std::string& pdf) {
    // The folder is declared before the document, so it is destroyed after it and the file stays
    // in place while the document is open. The words are returned by value and outlast both.
    fixture::CartellaTemporanea cartella;
    const auto documento = prova::apri(cartella, pdf);
    return prova::parole_confrontate(documento, 0);
}

struct Attesa {
    std::string testo;
    std::optional<std::string> campo;
    // Top-left origin, in points: left, top, right, bottom.
    DocumentRect riquadro;
    const char* perche;
};

void confronta(const std::vector<ParolaPagina>& parole, const std::vector<Attesa>& attese) {
    // Equal sizes are required before the loop indexes both lists. A failed assertion leaves just
    // this function; the calling test goes on.
    ASSERT_EQ(parole.size(), attese.size()) << testing::PrintToString(prova::testi(parole));
    for (std::size_t i = 0; i < attese.size(); ++i) {
        const auto& p = parole[i];
        EXPECT_EQ(p.testo, attese[i].testo) << attese[i].perche;
        EXPECT_EQ(p.nome_campo, attese[i].campo) << attese[i].perche;
        EXPECT_TRUE(prova::vicino(attese[i].riquadro, p.riquadro)) << attese[i].perche;
        // A word from an annotation has one box and no pieces, unlike a word of the page text,
        // which carries a box for each token.
        EXPECT_TRUE(p.riquadri_pezzi.empty()) << attese[i].perche;
        EXPECT_TRUE(p.visibile) << attese[i].perche;
        EXPECT_FALSE(p.verticale) << attese[i].perche;
        EXPECT_FALSE(p.pezzi_ocr) << attese[i].perche;
        EXPECT_EQ(p.pagina, 0u) << attese[i].perche;
    }
}

TEST(AnnotationWordsTest, FieldValuesThenFreeTextAfterThePageText) {
    const auto parole = parole_di(
        prova::pagina_con_annotazioni(fixture::testo_in(72, 780, "Modulo"), annotazioni()));
    ASSERT_FALSE(parole.empty());
    EXPECT_EQ(parole[0].testo, "Modulo") << "the text layer comes first";
    const std::vector<ParolaPagina> annotate(parole.begin() + 1, parole.end());
    // Boxes are flipped on the 842-point page: a bottom of 700 and a top of 720 become 842 - 720 =
    // 122 and 842 - 700 = 142. Thirteen of the 23 annotations make a word. The others are empty or
    // blank values, a choice with nothing selected, a list value that is not among its options,
    // buttons, the signature, the sticky note and the blank free text.
    confronta(
        annotate,
        {
            {"Mario Rossi", "nome", {72, 122, 272, 142}, "a filled text field"},
            {"<p>Ricco</p>", "ricco", {72, 182, 272, 202}, "a rich-text field shows its /RV"},
            {"Valore", "non ricco", {72, 207, 272, 222}, "1 << 26 is not the rich-text flag"},
            {"Piano",
             "ricco senza RV",
             {72, 442, 272, 462},
             "a rich-text field without /RV shows its /V"},
            {"Luzern", "citta", {72, 232, 272, 252}, "a combo box gives its selected option"},
            {"Mario Rossi",
             "modificabile",
             {300, 362, 500, 382},
             "an editable combo box gives the value typed into it"},
            {"Francais",
             "lingue",
             {72, 292, 272, 342},
             "a list box gives its first selected option"},
            {"Bx", "scelta I", {300, 502, 500, 542}, "a list box selected by /I alone"},
            {"Beta", "coppie", {300, 552, 500, 592}, "the option's label, not its export value"},
            {"Vuoto", "ricco vuoto", {300, 602, 500, 622}, "an empty /RV leaves the /V shown"},
            {"Nome", "ricco nome", {300, 632, 500, 652}, "an /RV name counts as text"},
            {"Nota libera",
             std::nullopt,
             {300, 122, 500, 142},
             "free text after every field, though first on the page"},
            {"Seconda nota",
             std::nullopt,
             {300, 262, 500, 282},
             "free-text words in annotation order"},
        });
}

TEST(AnnotationWordsTest, AWidgetMissingFromTheFieldListIsReadBeforeAnyRender) {
    // "/Widge#74" is the name /Widget written with an escape, so the fixture leaves this widget
    // out of /AcroForm /Fields; PDFium learns of it only when the page joins the form environment.
    const std::vector<prova::Annotazione> due = {
        {"/Subtype /Widget /FT /Tx /T (nome) /V (Mario Rossi)", 72, 700, 272, 720},
        {"/Subtype /Widge#74 /FT /Tx /T (fuori elenco) /V (Anna Bianchi)", 72, 660, 272, 680},
    };
    // No text is drawn on the page, so both words can come from the widgets alone.
    const auto parole = parole_di(prova::pagina_con_annotazioni("", due));
    EXPECT_EQ(prova::testi(parole), (std::vector<std::string>{"Mario Rossi", "Anna Bianchi"}));
}

TEST(AnnotationWordsTest, WithoutAFormOnlyFreeTextWords) {
    // The annotations are the same as in the first test, but with no /AcroForm the widgets yield
    // nothing, even those with a value. The blank free text is skipped here too.
    const auto parole =
        parole_di(prova::pagina_con_annotazioni("", annotazioni(), prova::ConAcroForm::no));
    EXPECT_EQ(prova::testi(parole), (std::vector<std::string>{"Nota libera", "Seconda nota"}));
}

// A form whose field tree is too large to build is left out, and its filled field is read where
// the page draws it: a word of the page's text, with no field name, over the widget at
// (72, 600, 372, 624). The same form four levels deep gives the field's word with its name.
TEST(AnnotationWordsTest, AFormLeftOutIsReadAsThePageDrawsIt) {
    const auto piccolo = parole_di(fixture::pdf_campi_condivisi(3));
    ASSERT_EQ(prova::testi(piccolo), (std::vector<std::string>{"Modulo", "Mario Rossi"}));
    // The full name joins the names of the three parent levels and the field itself with dots.
    EXPECT_EQ(piccolo[1].nome_campo, "l0.l1.l2.nome");

    const auto lasciato = parole_di(fixture::pdf_campi_condivisi(26));
    // Words and order match the small form, so the name and the boxes are what tell the two ways
    // of reading apart.
    ASSERT_EQ(prova::testi(lasciato), (std::vector<std::string>{"Modulo", "Mario Rossi"}));
    const auto& campo = lasciato[1];
    EXPECT_EQ(campo.nome_campo, std::nullopt);
    EXPECT_EQ(campo.riquadri_pezzi.size(), 2u) << "a text word, with its tokens' boxes";
    // The widget's y range 600 to 624 becomes 842 - 624 = 218 to 842 - 600 = 242. The test asks
    // for containment, not equality, because the box of a text word follows the drawn text and not
    // the widget's rectangle.
    EXPECT_TRUE(campo.riquadro.x0 >= 72 && campo.riquadro.x1 <= 372 && campo.riquadro.y0 >= 218 &&
                campo.riquadro.y1 <= 242)
        << testing::PrintToString(campo.riquadro);
}

TEST(AnnotationWordsTest, BoxesTurnWithThePage) {
    const std::vector<prova::Annotazione> due = {
        {"/Subtype /Widget /FT /Tx /T (nome) /V (Mario Rossi)", 72, 700, 272, 720},
        {"/Subtype /FreeText /Contents (Nota libera) /DA (/Helv 10 Tf 0 g)", 300, 700, 500, 720},
    };
    struct Caso {
        int rotate;
        DocumentRect campo;
        DocumentRect nota;
        const char* perche;
    };
    // For the field, x 72 to 272 and y 700 to 720 on a 595 x 842 page. At 90 degrees x and y swap.
    // At 180, x becomes 595 - 272 = 323 to 595 - 72 = 523 and y keeps its values. At 270, x
    // becomes 842 - 720 = 122 to 142 and y becomes 323 to 523.
    const Caso casi[] = {
        {0, {72, 122, 272, 142}, {300, 122, 500, 142}, "an upright page"},
        {90, {700, 72, 720, 272}, {700, 300, 720, 500}, "a page turned a quarter"},
        {180, {323, 700, 523, 720}, {95, 700, 295, 720}, "a page upside down"},
        {270, {122, 323, 142, 523}, {122, 95, 142, 295}, "a page turned three quarters"},
    };
    for (const auto& caso : casi) {
        // The reasons passed to confronta are the same for each rotation, so the trace is what
        // names the failing one.
        SCOPED_TRACE(caso.perche);
        confronta(
            parole_di(prova::pagina_con_annotazioni("", due, prova::ConAcroForm::si, caso.rotate)),
            {
                {"Mario Rossi", "nome", caso.campo, "the field's rectangle turns"},
                {"Nota libera", std::nullopt, caso.nota, "the free text's rectangle turns"},
            });
    }
}

TEST(AnnotationWordsTest, ValuesKeptAsPdfiumGivesThem) {
    // The doubled backslash leaves an octal escape for the PDF reader: \340 is "à" and \374 is
    // "ü". The second value is UTF-16 with a byte order mark: "A", the high surrogate D800 without
    // its partner, then "B".
    const std::vector<prova::Annotazione> campi = {
        {"/Subtype /Widget /FT /Tx /T (citt\\340) /V ( Z\\374rich )", 72, 700, 272, 720},
        {"/Subtype /Widget /FT /Tx /T (utf16) /V <FEFF0041D8000042>", 72, 600, 272, 620},
    };
    const auto parole = parole_di(prova::pagina_con_annotazioni("", campi));
    ASSERT_EQ(parole.size(), 1u)
        << "a value with a lone surrogate does not decode and makes no word: "
        << testing::PrintToString(prova::testi(parole));
    // The outer spaces stay because the value has other characters; a value of spaces alone makes
    // no word, as the first test shows.
    EXPECT_EQ(parole[0].testo, " Z\u00FCrich ") << "not trimmed, PDFDocEncoding decoded";
    EXPECT_EQ(parole[0].nome_campo, "citt\u00E0");
}

}  // namespace
}  // namespace velocarta::estrazione_parole
