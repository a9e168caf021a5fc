#pragma once
// A small PDF writer for test fixtures: each test shows exactly which objects, content streams
// and dictionaries it feeds in. Bodies are written as given; offsets and the classic
// cross-reference table are computed here.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velocarta::fixture {

enum class Compressione { nessuna, flate };

class CostruttorePdf {
  public:
    // Reserves the next object number, to be filled later (for objects that refer to each other).
    int riserva();
    // Adds an object whose body is written as given, e.g. "<< /Type /Catalog /Pages 2 0 R >>".
    int aggiungi(std::string corpo);
    void imposta(int numero, std::string corpo);
    // Adds a stream object: "<< {dizionario} /Length n [/Filter /FlateDecode] >> stream ...
    // endstream".
    int aggiungi_stream(std::string_view dizionario, std::string_view dati,
                        Compressione compressione = Compressione::nessuna);
    void imposta_stream(int numero, std::string_view dizionario, std::string_view dati,
                        Compressione compressione = Compressione::nessuna);

    // The whole file: header, objects in number order, xref, trailer with /Root and /Size plus
    // `trailer_extra` (e.g. "/Info 9 0 R"). Unfilled reserved objects are written as null.
    std::string costruisci(int radice, std::string_view trailer_extra = "") const;

  private:
    std::vector<std::optional<std::string>> oggetti_;
};

// One page of pdf_semplice. The page has the fonts /F1 Helvetica, /F2 Times-Roman and
// /F3 Courier (WinAnsiEncoding), the ligature font /F4 (FONT_LEGATURE) and the resources given
// in `risorse_extra` (dictionary entries such as "/XObject << /Im1 7 0 R >>", written inside
// /Resources).
struct PaginaFixture {
    double larghezza = 595;
    double altezza = 842;
    std::string contenuto{};  // the content stream
    int rotate = 0;
    std::optional<std::array<double, 4>> cropbox{};
    std::string risorse_extra{};
    std::string voci_extra{};  // further page dictionary entries, e.g. "/Annots [8 0 R]"
};

// A complete document of the given pages; `catalogo_extra` adds catalog entries
// (e.g. "/AcroForm 9 0 R"). Objects 1 (catalog) and 2 (page tree) are fixed; the caller's own
// objects come from `costruttore`, which may already hold objects numbered from 3.
std::string pdf_semplice(const std::vector<PaginaFixture>& pagine,
                         std::string_view catalogo_extra = "", CostruttorePdf costruttore = {});

// A text content stream: "BT /F1 {size} Tf {x} {y} Td ({text}) Tj ET" with the text escaped.
std::string testo_in(double x, double y, std::string_view testo, double dimensione = 12,
                     std::string_view font = "F1");

// The text as one text run of positioned glyphs, as web browsers' print to PDF and office suites
// write a whole line: "BT /F1 {size} Tf {x} {y} Td [(Seh) -12 (r) 8 ( geh) -12 (rte) ...] TJ ET".
// The spaces stay glyphs of the run, each before its word; inside the words the glyphs are cut
// into runs of up to three characters with a small kerning between them (alternately -12 and 8
// thousandths of an em).
std::string testo_tj(double x, double y, std::string_view testo, double dimensione = 12,
                     std::string_view font = "F1");

// The six numbers a b c d e f of a matrix that turns by `gradi` degrees counter-clockwise (0, 90,
// 180 or 270, written exactly) and then moves to (x, y), for a Tm, a cm or a form's /Matrix.
std::array<double, 6> matrice_girata(int gradi, double x = 0, double y = 0);
// The numbers as a PDF writes them, blank-separated.
std::string numeri_pdf(std::span<const double> numeri);

// How a line's glyphs are shown: one Tj, or one kerned TJ run as testo_tj writes it.
enum class Mostra { tj, tj_crenato };

// A UTF-8 text (written in WinAnsi) turned by its text matrix, as figures, stamps and margin
// notes set text across the page: "BT /F1 {size} Tf {matrice_girata(gradi, x, y)} Tm ... ET",
// starting at (x, y) and running `gradi` degrees counter-clockwise from the right.
std::string testo_girato(double x, double y, int gradi, std::string_view testo_utf8,
                         Mostra mostra = Mostra::tj, double dimensione = 12,
                         std::string_view font = "F1");

// A form XObject of `contenuto` (a figure, a payment slip, a stamp), its own space mapped onto
// the page by `matrice` (its /Matrix), clipped to `riquadro` (its /BBox, x0 y0 x1 y1 in its own
// space), with the fonts /F1 to /F3 of the fixtures' pages as its resources.
int aggiungi_form_xobject(CostruttorePdf& costruttore, std::string_view contenuto,
                          const std::array<double, 4>& riquadro,
                          const std::array<double, 6>& matrice = {1, 0, 0, 1, 0, 0});
// Content that draws the XObject `nome` through `cm` concatenated to the page's matrix:
// "q {cm} cm /{nome} Do Q".
std::string disegna_form_xobject(std::string_view nome,
                                 const std::array<double, 6>& cm = {1, 0, 0, 1, 0, 0});

// The text word by word, as writers that place each word draw it: one Tj a word and one a blank
// between them, "BT /F1 {size} Tf {x} {y} Td (Sehr) Tj ( ) Tj (geehrte) Tj ET"; PDFium reads one
// page word a word.
std::string testo_parole(double x, double y, std::string_view testo, double dimensione = 12,
                         std::string_view font = "F1");

// A UTF-8 text in WinAnsi, as the fixtures' fonts read it: Latin-1 characters as their byte,
// any other as '?'.
std::string in_latino(std::string_view testo_utf8);
// testo_in of a UTF-8 text, written in WinAnsi.
std::string testo_latino(double x, double y, std::string_view testo_utf8, double dimensione = 12,
                         std::string_view font = "F1");
// testo_tj of a UTF-8 text, written in WinAnsi.
std::string testo_tj_latino(double x, double y, std::string_view testo_utf8, double dimensione = 12,
                            std::string_view font = "F1");
// testo_parole of a UTF-8 text, written in WinAnsi.
std::string testo_parole_latino(double x, double y, std::string_view testo_utf8,
                                double dimensione = 12, std::string_view font = "F1");

// An image XObject of grey pixels (one byte a pixel, rows top to bottom), Flate-compressed.
int aggiungi_immagine_grigia(CostruttorePdf& costruttore, std::uint32_t larghezza,
                             std::uint32_t altezza, std::span<const std::uint8_t> pixel);
// A stencil mask of the same pixels: those darker than mid grey are painted in the fill colour,
// the others leave what lies under them visible, as the ink of a stamp over text.
int aggiungi_maschera(CostruttorePdf& costruttore, std::uint32_t larghezza, std::uint32_t altezza,
                      std::span<const std::uint8_t> pixel);
// Content that draws the XObject `nome` (a name of the page's /XObject resources) over the box
// of width w and height h whose bottom-left corner is (x, y), in PDF points.
std::string disegna_immagine(std::string_view nome, double x, double y, double w, double h);

// A number as the fixtures write it into PDF syntax (printf's %g: 595, 841.89, 0.5).
std::string numero_pdf(double valore);

// A PDF literal string body with ( ) and \ escaped (no surrounding parentheses).
std::string escape_pdf(std::string_view testo);

// Flate data that inflates to `inizio` followed by blanks up to `byte` bytes in all, made a
// piece at a time, so a stream that decodes to a gigabyte costs the test only its megabyte. With
// "/Filter /FlateDecode" in the stream's dictionary (Compressione::nessuna) it is a content
// stream that PDFium would decode whole.
std::string flate_riempito(std::string_view inizio, std::uint64_t byte);

void scrivi_file(const std::filesystem::path& percorso, std::string_view contenuto);

// A fresh folder under the system's temporary folder, removed by the destructor.
class CartellaTemporanea {
  public:
    CartellaTemporanea();
    ~CartellaTemporanea();
    CartellaTemporanea(const CartellaTemporanea&) = delete;
    CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;
    const std::filesystem::path& percorso() const { return percorso_; }
    std::filesystem::path operator/(std::string_view nome) const { return percorso_ / nome; }

  private:
    std::filesystem::path percorso_;
};

// The ligature font of the fixtures' pages and forms: DejaVu Sans (the system's file) embedded
// in WinAnsi with the glyphs ff, fi, fl, ffi and ffl at codes 11 to 15, each mapped by the
// font's /ToUnicode map to the two or three letters it stands for, as TeX, layout programs and
// office suites embed a font set with ligatures. Written only into documents that use it.
inline constexpr std::string_view FONT_LEGATURE = "F4";
// The text for FONT_LEGATURE: every ffi, ffl, ff, fi and fl (longest first) one ligature code.
std::string con_legature(std::string_view testo);
// testo_tj of the text in FONT_LEGATURE, its ligatures one glyph each.
std::string testo_tj_legature(double x, double y, std::string_view testo, double dimensione = 12);

}  // namespace velocarta::fixture
