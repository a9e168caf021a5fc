/*
 * Runs the preflight on PDFs built in memory and checks which text lies under flat, dark areas. A
 * page builder draws text and shapes, misura_documento puts the pages in one document and measures
 * it, and filtra_zone_prevolo picks the zones to flag. A case's place in its list is its page
 * number, so the order of pages and cases must agree. Covered pages must give one flagged zone in
 * the right place, and clean pages must give no zone even before filtering. Both tests run once
 * for each way of writing the text, because kerning moves the letters and the boxes drawn over
 * them.
 */
#include "prevolo/prevolo.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "support/documenti_analisi.hpp"
#include "support/documenti_campione.hpp"
#include "support/pdf_fixture.hpp"
#include "support/sessione_prova.hpp"

namespace velocarta::prevolo {
namespace {

constexpr std::uint32_t DPI = 150;

// The font advances 6 points a character at this size, so widths can be read off the text: five
// letters make 30 points, seven make 42.
std::string courier(double x, double y, std::string_view testo) {
    return fixture::testo_in(x, y, testo, 10, "F3") + "\n";
}

// A filled rectangle in the colour given as PDF colour components, drawn over what is there.
std::string riempito(std::string_view colore, double x0, double y0, double x1, double y1) {
    // PDF's re operator takes a corner, a width and a height, hence the differences. The q and Q
    // pair restores the fill colour, so text written afterwards is not painted in this one.
    return "q " + std::string(colore) + " rg " + fixture::numero_pdf(x0) + " " +
           fixture::numero_pdf(y0) + " " + fixture::numero_pdf(x1 - x0) + " " +
           fixture::numero_pdf(y1 - y0) + " re f Q\n";
}

// The channels differ by 16, too much to pass as grey on a narrow zone, while the colour is still
// dark enough for its box to count as dark. That makes the zone's width the deciding factor in the
// two grey cases.
constexpr std::string_view GRIGIO = "0.470588 0.501961 0.533333";  // 120, 128, 136

// A zone that is measured but not flagged counts in `zone` alone, so a case can tell a filtered
// zone from one that was not found.
struct Caso {
    std::string contenuto;
    std::size_t zone;                  // zones measured on the page
    std::size_t segnalate;             // of which flagged
    std::uint64_t riquadri_segnalati;  // boxes of the flagged zones
    const char* perche;
};

TEST(PrevoloTest, FlatDarkAreasOverTextAreFlagged) {
    // Four letters from x = 100 end at 124. A second run at 127 leaves a gap of 3 points and joins
    // the first; one at 129 leaves 5 and stays apart. The single H is 6 points wide, below the 10
    // points a zone needs to be flagged, and render mode 3 draws no ink, so that text yields no
    // box to measure.
    const std::vector<Caso> casi = {
        {fixture::testo_in(100, 700, "Mario Rossi Bellinzona") + "\n" +
             fixture::rettangolo_nero(95, 690, 230, 715),
         1, 1, 3, "a black box over three words: one zone"},
        {fixture::testo_in(100, 700, "Mario Rossi Bellinzona"), 0, 0, 0,
         "black text on white is never flat"},
        {courier(100, 600, "HHHHH") + riempito(GRIGIO, 95, 590, 140, 615), 1, 0, 0,
         "grey 30 points wide: too coloured to flag"},
        {courier(100, 600, "HHHHHHH") + riempito(GRIGIO, 95, 590, 152, 615), 1, 1, 1,
         "grey 42 points wide is flagged"},
        {courier(100, 600, "HHHH") + courier(127, 600, "HHHH") +
             fixture::rettangolo_nero(95, 590, 160, 615),
         1, 1, 2, "boxes 3 points apart join"},
        {courier(100, 600, "HHHH") + courier(129, 600, "HHHH") +
             fixture::rettangolo_nero(95, 590, 160, 615),
         2, 2, 2, "boxes 5 points apart stay two zones"},
        {"BT 3 Tr /F1 12 Tf 100 700 Td (Mario Rossi) Tj ET\n" +
             fixture::rettangolo_nero(95, 690, 230, 715),
         0, 0, 0, "hidden text gives no box"},
        {courier(100, 600, "H") + fixture::rettangolo_nero(95, 590, 140, 615), 1, 0, 0,
         "a dark zone 6 points wide is never flagged"},
    };
    std::vector<fixture::PaginaFixture> pagine;
    // One page for each case, in table order, so that z.page can be used as an index into the
    // table below.
    for (const auto& caso : casi) pagine.push_back({.contenuto = caso.contenuto});

    auto stato = state::app_state_new();
    fixture::CartellaTemporanea cartella;
    const auto id =
        prova::registra_pdf(*stato, cartella, "prevolo.pdf", fixture::pdf_semplice(pagine));
    const auto misura = esegui_prevolo(*stato, id, DPI);
    ASSERT_TRUE(misura.has_value());
    EXPECT_EQ(misura->pages, casi.size());
    EXPECT_EQ(misura->pages_failed, 0U);
    // The filter returns references into misura->zones, so `misura` has to outlive `segnalate`.
    const auto segnalate = filtra_zone_prevolo(misura->zones);

    for (std::uint32_t pagina = 0; pagina < casi.size(); ++pagina) {
        const auto& caso = casi[pagina];
        std::size_t zone = 0;
        // Counts the zones before the filter. The loop after it counts those that passed.
        for (const auto& z : misura->zones) zone += z.page == pagina ? 1 : 0;
        std::size_t segnalate_qui = 0;
        std::uint64_t riquadri = 0;
        for (const ZonaMisurata& z : segnalate) {
            if (z.page != pagina) continue;
            ++segnalate_qui;
            // Boxes are summed over the page's flagged zones, so two separate zones of one box
            // give the same 2 as one joined zone of two. The zone counts above tell these apart.
            riquadri += z.boxes;
            EXPECT_EQ(z.dark_boxes, z.boxes) << caso.perche;
        }
        EXPECT_EQ(zone, caso.zone) << caso.perche;
        EXPECT_EQ(segnalate_qui, caso.segnalate) << caso.perche;
        EXPECT_EQ(riquadri, caso.riquadri_segnalati) << caso.perche;
    }
}

using prova::Scrittura;
using Riquadro = std::array<double, 4>;

// Kerned runs shift letters along the line, so a rectangle computed for one way of writing need
// not fit the other.
constexpr Scrittura scritture[] = {Scrittura::tj, Scrittura::tj_crenato};

const char* nome(Scrittura scrittura) {
    return scrittura == Scrittura::tj ? "one Tj a line" : "one kerned run a line";
}

// Court text as the fixtures write it, 12 points, 21 points apart from the top of the page, with
// further lines below it.
std::vector<prova::Riga> atto(std::vector<std::string> altre = {}) {
    auto righe = prova::testo_denso(70, 6, 12);
    double y = righe.back().y;
    // PDF's y grows upwards, so subtracting 21 moves down a line. The assignment inside the
    // initializer carries y on to the next line.
    for (auto& testo : altre) righe.push_back({56, y -= 21, std::move(testo), 12});
    return righe;
}

// The four values are left, bottom, right and top in PDF coordinates.
std::string riempito(std::string_view colore, const Riquadro& r) {
    return riempito(colore, r[0], r[1], r[2], r[3]);
}

// A page is built into the document's builder, which holds its XObjects and annotations.
using Pagina = std::function<fixture::PaginaFixture(Scrittura, fixture::CostruttorePdf&)>;

fixture::PaginaFixture con(const std::vector<prova::Riga>& righe, Scrittura scrittura,
                           std::string disegno = {}) {
    // The drawing follows the text in the content stream and so is painted over it. A page that
    // needs a background passes no lines and puts both background and text into `disegno`, in that
    // order.
    return {.contenuto = prova::contenuto(righe, scrittura) + disegno};
}

// The text of `righe` with a box drawn by `disegna` tight over `coperto` in line `riga`.
Pagina coperta(std::vector<prova::Riga> righe, std::size_t riga, std::string coperto,
               std::function<std::string(const Riquadro&)> disegna) {
    // Captures by value because the page is built later, once for each way of writing, when the
    // arguments of this call are gone. The rectangle is computed inside for the same reason: it
    // depends on `scrittura`.
    return [=](Scrittura scrittura, fixture::CostruttorePdf&) {
        return con(righe, scrittura,
                   disegna(prova::riquadro_sulle_lettere(righe[riga], coperto, scrittura)));
    };
}

std::string nero(const Riquadro& r) {
    return fixture::rettangolo_nero(r[0], r[1], r[2], r[3]);
}

// The preflight of a document of those pages, each line written as `scrittura` says.
std::optional<MisuraPrevolo> misura_documento(const std::vector<Pagina>& pagine,
                                              Scrittura scrittura) {
    // Pages may add objects to this builder and refer to them by number. They therefore have to be
    // built against the same builder that is then moved into the finished PDF, and before that
    // move.
    auto costruttore = prova::costruttore_documento();
    std::vector<fixture::PaginaFixture> fatte;
    for (const auto& pagina : pagine) fatte.push_back(pagina(scrittura, costruttore));
    auto stato = state::app_state_new();
    fixture::CartellaTemporanea cartella;
    const auto id = prova::registra_pdf(*stato, cartella, "prevolo.pdf",
                                        fixture::pdf_semplice(fatte, "", std::move(costruttore)));
    return esegui_prevolo(*stato, id, DPI);
}

// The court text with a redaction annotation over the name in its first line.
Pagina con_redazione(fixture::AspettoRedazione aspetto, int flag = 4) {
    // The flag is the annotation's /F value: 4 is the print bit, 2 the hidden bit. A hidden
    // annotation is not drawn, so the same black appearance covers the name with the default and
    // leaves it visible with 2.
    return [=](Scrittura scrittura, fixture::CostruttorePdf& costruttore) {
        const auto righe = atto();
        const int redazione = fixture::aggiungi_redazione(
            costruttore, prova::riquadro_sulle_lettere(righe[0], "Hans Muster", scrittura), aspetto,
            flag);
        auto pagina = con(righe, scrittura);
        // The annotation is reached through the page's /Annots entry; the content stream holds
        // nothing but the text.
        pagina.voci_extra = "/Annots [" + std::to_string(redazione) + " 0 R]";
        return pagina;
    };
}

// `coperto` and `segnalato` differ when the box also hides punctuation that the zone is not
// expected to span. The test takes the horizontal extent and the box count from `segnalato`, and
// the vertical extent from `coperto`.
struct Coperta {
    const char* perche;
    std::vector<prova::Riga> righe;
    std::size_t riga;
    std::string coperto;    // what the box is drawn over
    std::string segnalato;  // the letters the flagged zone spans, one measured box a word
    Pagina pagina;
};

std::vector<Coperta> pagine_coperte() {
    const auto righe = atto();
    std::vector<Coperta> casi;
    const auto caso = [&](const char* perche, std::vector<prova::Riga> r, std::size_t riga,
                          std::string coperto, std::string segnalato,
                          std::function<std::string(const Riquadro&)> disegna = nero) {
        // The builder gets copies of the lines and the covered text. It must be made before the
        // next statement moves both into the case.
        auto pagina = coperta(r, riga, coperto, std::move(disegna));
        casi.push_back({perche, std::move(r), riga, std::move(coperto), std::move(segnalato),
                        std::move(pagina)});
    };
    caso("a box over a whole line of words", atto({"Mario Rossi Bellinzona"}), 6,
         "Mario Rossi Bellinzona", "Mario Rossi Bellinzona");
    caso("a box over a name inside a line", righe, 0, "Hans Muster", "Hans Muster");
    caso("a box over three letters of a long word", righe, 0, "hof", "hof");
    // The box hides the quotation marks as well, but the zone is expected to span the letters of
    // Muster alone, as one box.
    caso("a box over a quoted word that leaves its full stop",
         atto({"Die Beklagte firmiert als «Muster»."}), 6, "«Muster»", "Muster");
    // Six groups of characters make six boxes, which must join into a single zone across the
    // spaces between them.
    caso("a box over an IBAN", atto({"Konto IBAN CH93 0076 2011 6238 5295 7."}), 6,
         "CH93 0076 2011 6238 5295 7", "CH93 0076 2011 6238 5295 7");
    // 0.3 in each channel is about 77 of 255 with no spread, so this box is dark and grey without
    // being black.
    caso("a dark grey box", righe, 0, "Hans Muster", "Hans Muster",
         [](const Riquadro& r) { return riempito("0.3 0.3 0.3", r); });

    // The same box drawn by a form XObject, and as the appearance of a redaction that was
    // marked and never applied: the preflight's image shows annotations' appearances.
    casi.push_back(
        {"a box drawn in a form XObject", righe, 0, "Hans Muster", "Hans Muster",
         [righe](Scrittura scrittura, fixture::CostruttorePdf& costruttore) {
             // The form's BBox is the whole page, so the rectangle can be given in page
             // coordinates and is not clipped.
             const auto forma = costruttore.aggiungi_stream(
                 "/Type /XObject /Subtype /Form /BBox [0 0 595 842]",
                 nero(prova::riquadro_sulle_lettere(righe[0], "Hans Muster", scrittura)));
             // The form is invoked after the text and so lands on top of it. The page's own stream
             // holds no rectangle, just the call.
             auto pagina = con(righe, scrittura, "q /Fx Do Q\n");
             pagina.risorse_extra = "/XObject << /Fx " + std::to_string(forma) + " 0 R >>";
             return pagina;
         }});
    casi.push_back({"an unapplied redaction whose appearance is black", righe, 0, "Hans Muster",
                    "Hans Muster", con_redazione(fixture::AspettoRedazione::nero)});
    // PDFium draws a square annotation that has no appearance of its own from its colours.
    casi.push_back(
        {"a black square annotation", righe, 0, "Hans Muster", "Hans Muster",
         [righe](Scrittura scrittura, fixture::CostruttorePdf& costruttore) {
             const auto r = prova::riquadro_sulle_lettere(righe[0], "Hans Muster", scrittura);
             // /IC fills the inside, and a border width of 0 keeps the square to exactly its
             // /Rect, so its edges match the rectangle computed from the letters.
             const int quadrato = costruttore.aggiungi(
                 "<< /Type /Annot /Subtype /Square /F 4 /Rect [" + fixture::numero_pdf(r[0]) + " " +
                 fixture::numero_pdf(r[1]) + " " + fixture::numero_pdf(r[2]) + " " +
                 fixture::numero_pdf(r[3]) + "] /IC [0 0 0] /C [0 0 0] /BS << /W 0 >> >>");
             auto pagina = con(righe, scrittura);
             pagina.voci_extra = "/Annots [" + std::to_string(quadrato) + " 0 R]";
             return pagina;
         }});
    return casi;
}

// Where the letters of `parola` lie on the displayed page, across: PDF x is the page's x.
std::pair<double, double> inchiostro(const prova::Riga& riga, std::string_view parola,
                                     Scrittura scrittura) {
    const auto r = prova::riquadro_sulle_lettere(riga, parola, scrittura);
    return {r[0], r[2]};
}

// Counts the starts of runs of characters other than spaces, so repeated spaces add nothing and an
// empty text gives 0. "CH93 0076 2011 6238 5295 7" gives 6, the number of boxes expected in its
// zone.
std::uint64_t parole_in(std::string_view testo) {
    std::uint64_t n = 0;
    bool in_parola = false;
    for (const char c : testo) {
        if (c != ' ' && !in_parola) ++n;
        in_parola = c != ' ';
    }
    return n;
}

TEST(PrevoloTest, TextUnderABoxDrawnTightToItsLettersIsFlagged) {
    const auto casi = pagine_coperte();
    std::vector<Pagina> costruttori;
    for (const auto& caso : casi) costruttori.push_back(caso.pagina);
    for (const Scrittura scrittura : scritture) {
        const auto misura = misura_documento(costruttori, scrittura);
        ASSERT_TRUE(misura.has_value());
        // Stops here if a page failed, since its missing zones would otherwise look like text that
        // was not found under its box.
        ASSERT_EQ(misura->pages_failed, 0U);
        const auto segnalate = filtra_zone_prevolo(misura->zones);

        for (std::uint32_t pagina = 0; pagina < casi.size(); ++pagina) {
            const auto& caso = casi[pagina];
            const std::string perche = std::string(caso.perche) + ", " + nome(scrittura);
            std::vector<ZonaMisurata> qui;
            for (const ZonaMisurata& z : segnalate) {
                if (z.page == pagina) qui.push_back(z);
            }
            // An assertion, not an expectation, because qui[0] is read next.
            ASSERT_EQ(qui.size(), 1U) << perche;
            const ZonaMisurata& zona = qui[0];
            EXPECT_EQ(zona.boxes, parole_in(caso.segnalato)) << perche;
            EXPECT_EQ(zona.dark_boxes, zona.boxes) << perche;
            // The zone stands for the flagged letters' cells: their ink plus the font's side
            // bearings across, the font's ascent and descent up and down.
            const auto [da, a] = inchiostro(caso.righe[caso.riga], caso.segnalato, scrittura);
            // The 1.5 points leave room for the space a glyph's cell has beside its ink, yet are
            // small enough to catch a zone that takes in a neighbouring letter of ordinary width.
            EXPECT_NEAR(zona.rect.x0, da, 1.5) << perche;
            EXPECT_NEAR(zona.rect.x1, a, 1.5) << perche;
            const auto riquadro =
                prova::riquadro_sulle_lettere(caso.righe[caso.riga], caso.coperto, scrittura);
            // The page is 842 points high and zones count y downwards from its top, so PDF's y is
            // flipped: a box from 690 to 715 would lie from 127 to 152. The zone must reach at
            // least as far up and down as the drawn box.
            EXPECT_LE(zona.rect.y0, 842 - riquadro[3]) << perche;
            EXPECT_GE(zona.rect.y1, 842 - riquadro[1]) << perche;
        }
    }
}

// Pages where nothing covers any text, drawn the ways that put flat or dark areas next to,
// under or inside letters.
std::vector<std::pair<const char*, Pagina>> pagine_pulite() {
    std::vector<std::pair<const char*, Pagina>> casi;
    const auto caso = [&](const char* perche, Pagina pagina) {
        casi.emplace_back(perche, std::move(pagina));
    };
    caso("black text on white",
         [](Scrittura s, fixture::CostruttorePdf&) { return con(prova::testo_denso(), s); });
    // The letters of a ligature share its glyph's box: each is measured, none is flat.
    caso("text set with ligatures", [](Scrittura, fixture::CostruttorePdf&) {
        // The way of writing is fixed to ligatures, so the parameter is ignored and both passes
        // measure the same page.
        return con(prova::righe_di_testo({"Zeuge: Steffen Keller, Pfeifferstrasse 14",
                                          "Partei: Jeffrey Brunner, Schaffhausen",
                                          "Kontakt: max.hoffmann@example.ch, offizielle Auskunft"}),
                   Scrittura::legature);
    });
    caso("white text on a dark band", [](Scrittura s, fixture::CostruttorePdf&) {
        // The band has to be painted before the letters, so no lines go to `con` directly. "1 g"
        // turns the fill white for the text and "0 g" sets it back to black.
        return con({}, s,
                   riempito("0.1 0.1 0.3", 40, 600, 560, 780) + "1 g " +
                       prova::contenuto(atto(), s) + "0 g\n");
    });
    caso("light grey text on black", [](Scrittura s, fixture::CostruttorePdf&) {
        return con({}, s,
                   riempito("0 0 0", 40, 600, 560, 780) + "0.8 g " + prova::contenuto(atto(), s) +
                       "0 g\n");
    });
    caso("text on a yellow highlight", [](Scrittura s, fixture::CostruttorePdf&) {
        const auto righe = atto();
        auto r = prova::riquadro_sulle_lettere(righe[0], "Hans Muster", s);
        // The highlight reaches slightly beyond the name on each side and lies beneath it. The ink
        // inside the word's box keeps the area from being flat.
        return con(
            {}, s,
            riempito("1 1 0", r[0] - 2, r[1] - 1, r[2] + 2, r[3] + 2) + prova::contenuto(righe, s));
    });
    caso("a table with thick black rules close to its text",
         [](Scrittura s, fixture::CostruttorePdf&) {
             std::vector<prova::Riga> righe;
             std::string regole;
             for (int i = 0; i < 10; ++i) {
                 // Rows are 18 points apart, each with a rule 2 points thick that starts 3.5
                 // points below the baseline. The vertical rules end 3 or 4 points before the text
                 // of their column, so dark areas come close to the letters without touching them.
                 const double y = 700 - 18 * i;
                 righe.push_back({62, y, "Illi Hans Muster", 12});
                 righe.push_back({200, y, "III lll Il 1975", 12});
                 righe.push_back({330, y, "CHF 1'200.00", 12});
                 regole += nero({56, y - 5.5, 460, y - 3.5});
             }
             for (const double x : {56.0, 195.0, 325.0, 458.0})
                 regole += nero({x, 515, x + 2, 720});
             return con(righe, s, regole);
         });
    caso("a rule drawn right under the letters", [](Scrittura s, fixture::CostruttorePdf&) {
        std::string regole;
        // The rule is 1 point thick and begins half a point under the baseline, so it runs through
        // the space where descenders lie.
        for (const auto& riga : atto()) regole += nero({riga.x, riga.y - 1.5, 540, riga.y - 0.5});
        return con(atto(), s, regole);
    });
    caso("a dark logo beside a letterhead", [](Scrittura s, fixture::CostruttorePdf&) {
        // Three nested squares form a black frame with a black core. The frame ends at x = 96, 4
        // points before the letterhead begins.
        return con({{100, 760, "Kanzlei Muster & Partner AG", 14},
                    {100, 742, "Bahnhofstrasse 12, 8001 Zürich", 10}},
                   s,
                   nero({56, 738, 96, 778}) + riempito("1 1 1", 60, 742, 92, 774) +
                       nero({64, 746, 88, 770}));
    });
    caso("a dark image beside the text", [](Scrittura s, fixture::CostruttorePdf& costruttore) {
        const std::vector<std::uint8_t> pixel(64 * 64, 20);
        const int immagine = fixture::aggiungi_immagine_grigia(costruttore, 64, 64, pixel);
        auto righe = atto();
        // The image spans x from 56 to 176, so moving the lines to 180 puts them right beside it
        // without any overlap.
        for (auto& riga : righe) riga.x = 180;
        auto pagina = con(righe, s, fixture::disegna_immagine("Im", 56, 620, 120, 120));
        pagina.risorse_extra = "/XObject << /Im " + std::to_string(immagine) + " 0 R >>";
        return pagina;
    });
    caso("small print, bullets, dashes, underscores and hairlines at every size",
         [](Scrittura s, fixture::CostruttorePdf&) {
             // Picks the writer that matches the pass, since these lines bypass prova::contenuto.
             const auto scrivi = s == Scrittura::tj ? &fixture::testo_in : &fixture::testo_tj;
             std::string contenuto = prova::contenuto(prova::testo_denso(300, 20, 6), s);
             // The ten lines grow from 6 to 24 points, each with a hairline a quarter of a point
             // wide 4 points below its baseline.
             for (int i = 0; i < 10; ++i) {
                 const double y = 800 - 22 * i;
                 // WinAnsi: 0x95 bullet, 0x96 en dash, 0x97 em dash.
                 contenuto += scrivi(60, y, "\x95 Punkt \x97\x97 eins \x96 ____ \x95\x95 III \x97",
                                     6 + 2 * i, "F1");
                 contenuto += "0 G 0.25 w 56 " + fixture::numero_pdf(y - 4) + " m 540 " +
                              fixture::numero_pdf(y - 4) + " l S\n";
             }
             return fixture::PaginaFixture{.contenuto = contenuto};
         });
    caso("headings of letters that are solid bars", [](Scrittura s, fixture::CostruttorePdf&) {
        return con({{56, 760, "III. Illinois", 36},
                    {56, 700, "I", 48},
                    {56, 640, "Teil III", 24},
                    {56, 600, "lll  III  Ill", 28}},
                   s);
    });
    caso("a scanned page with its OCR text layer",
         [](Scrittura s, fixture::CostruttorePdf& costruttore) {
             const auto righe = atto();
             auto pagina = prova::pagina_scansionata(costruttore, righe);
             // Render mode 3 makes the OCR layer invisible over the scanned image, and Q ends that
             // mode. The visible letters are pixels of the image.
             pagina.contenuto += "q 3 Tr " + prova::contenuto(righe, s) + "Q\n";
             return pagina;
         });
    caso("a redaction marked without an appearance: nothing is drawn over the text",
         con_redazione(fixture::AspettoRedazione::nessuno));
    caso("a hidden redaction: its appearance is not drawn",
         con_redazione(fixture::AspettoRedazione::nero, 2));
    return casi;
}

TEST(PrevoloTest, NothingIsMeasuredFlatOnPagesWhereNothingCoversText) {
    const auto casi = pagine_pulite();
    std::vector<Pagina> costruttori;
    for (const auto& caso : casi) costruttori.push_back(caso.second);
    for (const Scrittura scrittura : scritture) {
        const auto misura = misura_documento(costruttori, scrittura);
        ASSERT_TRUE(misura.has_value());
        EXPECT_EQ(misura->pages, casi.size());
        EXPECT_EQ(misura->pages_failed, 0U);
        // Looks at the zones before the filter, which is stricter than asking that none is
        // flagged: a pale or narrow zone fails here too. Each failure names its page through
        // zona.page, the index into `casi`.
        for (const auto& zona : misura->zones) {
            ADD_FAILURE() << casi[zona.page].first << ", " << nome(scrittura) << ": a zone of "
                          << zona.boxes << " boxes at " << testo::larghezza(zona.rect)
                          << " points wide";
        }
    }
}

TEST(PrevoloTest, AZoneKeepsTheColourAndBoxesItWasMeasuredWith) {
    auto stato = state::app_state_new();
    fixture::CartellaTemporanea cartella;
    const std::string contenuto = courier(100, 600, "HHHHH") + riempito(GRIGIO, 95, 590, 140, 615);
    const auto id = prova::registra_pdf(*stato, cartella, "grigio.pdf",
                                        fixture::pdf_semplice({{.contenuto = contenuto}}));
    // With a single box the colour sums equal that box's mean colour. Five letters of 6 points
    // give the exact width of 30, and `wide` is the rectangle grown by 2 points on each side.
    const auto misura = esegui_prevolo(*stato, id, DPI);
    ASSERT_TRUE(misura.has_value());
    ASSERT_EQ(misura->zones.size(), 1U);
    const ZonaMisurata& zona = misura->zones[0];
    EXPECT_EQ(zona.boxes, 1U);
    EXPECT_EQ(zona.dark_boxes, 1U);  // luminance 126.5
    EXPECT_NEAR(zona.red_sum, 120, 1);
    EXPECT_NEAR(zona.green_sum, 128, 1);
    EXPECT_NEAR(zona.blue_sum, 136, 1);
    EXPECT_DOUBLE_EQ(testo::larghezza(zona.rect), 30);
    EXPECT_EQ(zona.wide, (testo::DocumentRect{zona.rect.x0 - 2, zona.rect.y0 - 2, zona.rect.x1 + 2,
                                              zona.rect.y1 + 2}));
}

TEST(PrevoloTest, FormFieldValuesAreLeftOut) {
    auto stato = state::app_state_new();
    fixture::CartellaTemporanea cartella;
    // The field's value lies under its black appearance, but it is no page text to hide.
    const auto id = prova::registra_pdf(*stato, cartella, "modulo.pdf",
                                        fixture::pdf_campo_testo({100, 600, 300, 640}));
    const auto misura = esegui_prevolo(*stato, id, DPI);
    ASSERT_TRUE(misura.has_value());
    // The page count shows that the page was measured, so the empty list is a result and not a
    // failure.
    EXPECT_EQ(misura->pages, 1U);
    EXPECT_TRUE(misura->zones.empty());
}

TEST(PrevoloTest, AnUnknownDocumentHasNoResult) {
    auto stato = state::app_state_new();
    EXPECT_FALSE(
        esegui_prevolo(*stato, *testo::leggi_uuid("00000000-0000-4000-8000-000000000000"), DPI));
    // The counter of pending requests must be back at 0 even when the call ends early without a
    // result.
    EXPECT_EQ(stato->pending_requests.load(), 0U);
}

}  // namespace
}  // namespace velocarta::prevolo
