// Sentences that hold a value, drawn as the common writers draw a line (one kerned TJ run a line
// as a browser prints it, one Tj a line as an office suite writes it, and one Tj a word), through
// the real analysis and the real export. Every finding's boxes stay within its own text, and the
// exported page, rendered by poppler and read back by Tesseract, shows the value black and the
// rest of its sentence readable. The bar reaches up to the word that follows the value (under
// maximum privacy to the end of the line) and, with its margin, to within a point of the word
// before it: Tesseract misreads a word that touches a black area, so for those two words the
// rendered pixels show that the bar leaves them alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analyze_document.hpp"
#include "estrazione_parole/ocr_tokens.hpp"
#include "estrazione_parole/text_extraction.hpp"
#include "pdfium/document.hpp"
#include "redazione/esporta.hpp"
#include "review/review_decisions.hpp"
#include "support/comando.hpp"
#include "support/documenti_analisi.hpp"
#include "support/pdf_fixture.hpp"
#include "support/sessione_prova.hpp"
#include "testo/normalizza.hpp"
#include "testo/tipo_entita.hpp"

namespace velocarta::analysis {
namespace {

using prova::Scrittura;
using testo::DocumentRect;

// A sentence and the value in it, as written (with a label glued to it).
struct Frase {
    std::string_view testo;
    std::string_view valore;
    // Found when the value is drawn word by word too: the rules join no payment card and no
    // licence plate across words.
    bool tra_parole = true;
};

// Every identifier kind and an address, in the middle of a sentence, at its start and at its
// end, and with a label glued to the value. The dates, amounts and citations around them are
// what a court keeps readable.
constexpr Frase FRASI[] = {
    {"Die Klagerin ist unter 044 123 45 67 erreichbar, Frist bis 12. Juni 2024.", "044 123 45 67"},
    {"Zahlungen auf CH93 0076 2011 6238 5295 7 gemass Urteil vom 3. Mai 2023.",
     "CH93 0076 2011 6238 5295 7"},
    {"Die Versicherte mit 756.1234.5678.97 erhielt am 9. Juli 2021 Fr. 800.", "756.1234.5678.97"},
    {"Die Schuldnerin mit CHE-109.179.325 haftet nach Art. 41 OR solidarisch.", "CHE-109.179.325"},
    {"Das Grundstuck CH707512345690 liegt gemass Plan Nr. 7 am See.", "CH707512345690"},
    {"Bezahlt wurde mit 4111 1111 1111 1111 am Schalter der Post am 2. Mai.", "4111 1111 1111 1111",
     false},
    {"Das Fahrzeug ZH 123456 wurde am 4. April 2024 nach Art. 90 SVG kontrolliert.", "ZH 123456",
     false},
    {"Die Eingabe von anna.muster@example.ch ging am 15. Januar 2024 fristgerecht ein.",
     "anna.muster@example.ch"},
    {"Die Beklagte wohnt an der Seestrasse 5, 8002 Zurich, seit dem Jahr 2021.",
     "Seestrasse 5, 8002 Zurich,"},
    {"044 987 65 43 ist laut Eingabe vom 3. Mai die Nummer der Kanzlei.", "044 987 65 43"},
    {"CH56 0483 5012 3456 7800 9 ist das Konto fur den Vorschuss von Fr. 900.",
     "CH56 0483 5012 3456 7800 9"},
    {"anna.beispiel@example.ch erhalt die Verfugung vom 8. Marz 2024 elektronisch.",
     "anna.beispiel@example.ch"},
    {"Den Vorschuss von Fr. 1500 leisten Sie bis 30. Juni auf CH93 0076 2011 6238 5295 7",
     "CH93 0076 2011 6238 5295 7"},
    {"Fur Ruckfragen zur Verfugung vom 5. Mai erreichen Sie uns unter 044 555 12 34",
     "044 555 12 34"},
    {"Kontakt Tel.+41 44 321 54 76 bis Freitag, 14. Juni, jeweils vormittags.",
     "Tel.+41 44 321 54 76"},
    {"Zahlung an IBAN:CH56 0483 5012 3456 7800 9 innert 30 Tagen ab Zustellung.",
     "IBAN:CH56 0483 5012 3456 7800 9"},
};

// The text pages, one per writer; a scanned page of the same lines follows them, read by OCR
// into one page word a line with a piece box a word.
constexpr Scrittura SCRITTURE[] = {Scrittura::tj_crenato, Scrittura::tj, Scrittura::parole};
constexpr std::uint32_t SCANSIONE = std::size(SCRITTURE);
constexpr const char* NOMI_PAGINE[] = {"one kerned TJ run a line", "one Tj a line", "one Tj a word",
                                       "a scan read by OCR"};

// The export's resolution, and the one its pages are read back at.
constexpr std::uint32_t DPI = 200;

std::vector<prova::Riga> righe_di(std::span<const std::string_view> testi) {
    std::vector<prova::Riga> righe;
    double y = 800;
    for (const auto t : testi) {
        righe.push_back({56, y, std::string(t), 11});
        y -= 22;
    }
    return righe;
}

// The sentences on one page per writer, in the order of SCRITTURE, then scanned.
std::string documento(std::span<const std::string_view> testi) {
    auto costruttore = prova::costruttore_documento();
    std::vector<fixture::PaginaFixture> pagine;
    for (const auto scrittura : SCRITTURE)
        pagine.push_back(prova::pagina_di_righe(righe_di(testi), scrittura));
    pagine.push_back(prova::pagina_scansionata(costruttore, righe_di(testi)));
    return fixture::pdf_semplice(pagine, "", std::move(costruttore));
}

std::vector<std::string_view> testi_frasi() {
    std::vector<std::string_view> testi;
    for (const auto& frase : FRASI) testi.push_back(frase.testo);
    return testi;
}

// A word as a reader compares it: without the punctuation at its ends.
std::string_view nucleo(std::string_view parola) {
    constexpr std::string_view bordi = ".,;:!?()";
    while (!parola.empty() && bordi.find(parola.front()) != std::string_view::npos)
        parola.remove_prefix(1);
    while (!parola.empty() && bordi.find(parola.back()) != std::string_view::npos)
        parola.remove_suffix(1);
    return parola;
}

// A token of the page as the engine reads it, with its box.
struct TokenPagina {
    std::string testo;
    DocumentRect riquadro;
};

// The tokens of page words in reading order: on a text page the sentences' words, one after
// the other.
std::vector<TokenPagina> token_di(std::span<const testo::ParolaPagina> parole) {
    std::vector<TokenPagina> token;
    for (const auto& parola : parole) {
        for (const auto& t : estrazione_parole::word_token_boxes(parola)) {
            for (const auto pezzo : testo::dividi_parole(t.text))
                token.push_back({std::string(pezzo), t.box});
        }
    }
    return token;
}

// One sentence on the page: its tokens, and where its value lies among them.
struct FraseLetta {
    std::span<const TokenPagina> token;
    std::size_t inizio = 0;  // the value's first token
    std::size_t fine = 0;    // past its last
};

std::vector<FraseLetta> frasi_lette(std::span<const TokenPagina> token,
                                    std::span<const Frase> frasi) {
    std::vector<FraseLetta> lette;
    std::size_t k = 0;
    for (const auto& frase : frasi) {
        const auto parole = testo::dividi_parole(frase.testo);
        const auto valore = testo::dividi_parole(frase.valore);
        EXPECT_LE(k + parole.size(), token.size()) << frase.testo;
        if (k + parole.size() > token.size()) break;
        FraseLetta letta{token.subspan(k, parole.size())};
        while (letta.inizio + valore.size() <= parole.size() &&
               !std::equal(valore.begin(), valore.end(), parole.begin() + letta.inizio))
            ++letta.inizio;
        letta.fine = letta.inizio + valore.size();
        EXPECT_LE(letta.fine, parole.size()) << frase.testo;
        lette.push_back(letta);
        k += parole.size();
    }
    return lette;
}

// The page tokens a finding's box reaches that hold one of its words, or end in the first part
// of one behind a glued label: its own text.
std::vector<const TokenPagina*> token_propri(const DocumentRect& r, std::string_view testo_entita,
                                             std::span<const TokenPagina> token) {
    const auto parole_entita = testo::dividi_parole(testo_entita);
    std::vector<const TokenPagina*> propri;
    for (const auto& t : token) {
        const auto& b = t.riquadro;
        const double sopra = std::min(b.y1, r.y1) - std::max(b.y0, r.y0);
        const double lungo = std::min(b.x1, r.x1) - std::max(b.x0, r.x0);
        if (sopra < 0.5 * testo::altezza(b) || lungo <= 0) continue;
        const auto n = nucleo(t.testo);
        const bool suo = std::ranges::any_of(parole_entita, [&](std::string_view e) {
            const auto a = nucleo(e);
            if (a.empty() || n.empty()) return false;
            if (n.find(a) != std::string_view::npos || a.find(n) != std::string_view::npos)
                return true;
            for (std::size_t l = n.size(); l >= 2; --l) {
                if (a.starts_with(n.substr(n.size() - l))) return true;
            }
            return false;
        });
        if (suo) propri.push_back(&t);
    }
    return propri;
}

// How far a finding's box runs past its own text on its line.
double sporgenza(const DocumentRect& r, std::string_view testo_entita,
                 std::span<const TokenPagina> token) {
    std::optional<DocumentRect> proprio;
    for (const auto* t : token_propri(r, testo_entita, token))
        proprio = proprio ? testo::unione(*proprio, t->riquadro) : t->riquadro;
    if (!proprio) return testo::larghezza(r);
    return std::max({0.0, proprio->x0 - r.x0, r.x1 - proprio->x1});
}

// A page of the export as poppler renders it, in grey.
struct Immagine {
    std::uint32_t larghezza = 0;
    std::uint32_t altezza = 0;
    std::vector<std::uint8_t> pixel;

    bool scuro(std::uint32_t x, std::uint32_t y) const {
        return pixel[std::size_t{y} * larghezza + x] < 128;
    }
};

Immagine leggi_pgm(const std::filesystem::path& percorso) {
    std::ifstream in(percorso, std::ios::binary);
    std::string magia;
    int massimo = 0;
    Immagine immagine;
    in >> magia >> immagine.larghezza >> immagine.altezza >> massimo;
    in.get();
    EXPECT_EQ(magia, "P5");
    immagine.pixel.resize(std::size_t{immagine.larghezza} * immagine.altezza);
    in.read(reinterpret_cast<char*>(immagine.pixel.data()),
            static_cast<std::streamsize>(immagine.pixel.size()));
    return immagine;
}

// The pixels of a box, shrunk by half a point so that anti-aliasing at its edges is left out.
struct Pixel {
    std::uint32_t x0, y0, x1, y1;
};
Pixel pixel_di(const DocumentRect& r, const Immagine& immagine) {
    const double s = DPI / 72.0;
    const auto dentro = [](double v, std::uint32_t limite) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0, static_cast<double>(limite)));
    };
    return {
        dentro((r.x0 + 0.5) * s, immagine.larghezza), dentro((r.y0 + 0.5) * s, immagine.altezza),
        dentro((r.x1 - 0.5) * s, immagine.larghezza), dentro((r.y1 - 0.5) * s, immagine.altezza)};
}

// Black all over: under a bar.
bool annerito(const DocumentRect& r, const Immagine& immagine) {
    const auto p = pixel_di(r, immagine);
    for (auto y = p.y0; y < p.y1; ++y) {
        for (auto x = p.x0; x < p.x1; ++x) {
            if (!immagine.scuro(x, y)) return false;
        }
    }
    return p.x1 > p.x0 && p.y1 > p.y0;
}

// No band of columns of the box dark from its top to its bottom, as a bar makes it: a letter's
// stroke is a point wide at most, and a word box read by OCR is fitted to its ink, so a single
// dark column says nothing.
bool senza_barra(const DocumentRect& r, const Immagine& immagine) {
    const auto p = pixel_di(r, immagine);
    const std::uint32_t colonne_barra = 6;  // 2.2 points at 200 dpi
    std::uint32_t di_fila = 0;
    for (auto x = p.x0; x < p.x1; ++x) {
        std::uint32_t scuri = 0;
        for (auto y = p.y0; y < p.y1; ++y) scuri += immagine.scuro(x, y) ? 1 : 0;
        di_fila = 10 * scuri >= 9 * (p.y1 - p.y0) ? di_fila + 1 : 0;
        if (di_fila >= colonne_barra) return false;
    }
    return true;
}

// One page of an exported file: its pixels as poppler renders them and the words Tesseract
// reads there, without the punctuation at their ends.
struct PaginaEsportata {
    Immagine immagine;
    std::multiset<std::string> lette;

    bool letta(std::string_view parola) const {
        return lette.contains(std::string(nucleo(parola)));
    }
};

PaginaEsportata leggi_esportata(const std::filesystem::path& pdf, std::uint32_t pagina) {
    using esportazione::prova::esegui;
    const auto prefisso = pdf.parent_path() / (pdf.stem().string() + "-" + std::to_string(pagina));
    const auto resa = esegui({"pdftoppm", "-r", std::to_string(DPI), "-gray", "-singlefile", "-f",
                              std::to_string(pagina + 1), "-l", std::to_string(pagina + 1),
                              pdf.string(), prefisso.string()});
    EXPECT_EQ(resa.uscita, 0) << "pdftoppm";
    PaginaEsportata letta{leggi_pgm(prefisso.string() + ".pgm"), {}};
    // One thread, as the program runs it: OpenMP's threads crawl on a loaded machine.
    const auto ocr = esegui({"env", "OMP_THREAD_LIMIT=1", "tesseract", prefisso.string() + ".pgm",
                             "stdout", "-l", "deu", "--dpi", std::to_string(DPI)});
    EXPECT_EQ(ocr.uscita, 0) << "tesseract";
    for (const auto p : testo::dividi_parole(ocr.output)) letta.lette.emplace(nucleo(p));
    return letta;
}

// An analysed session of the sentences, shared by the tests of a suite.
struct Analizzato {
    template <typename F>
    auto con_sessione(F&& f) {
        state::SessionLock blocco(*stato);
        state::DocumentSession* sessione = blocco.data().find(id);
        EXPECT_NE(sessione, nullptr);
        return f(*sessione);
    }

    explicit Analizzato(std::span<const std::string_view> testi)
        : stato(state::app_state_new()),
          id(velocarta::prova::registra_pdf(*stato, cartella, "frasi.pdf", documento(testi))) {
        const auto esito = analyze_document(*stato, id, ProgressSlot::document_screen);
        EXPECT_TRUE(esito.has_value()) << messaggio(esito.error());
        con_sessione([&](state::DocumentSession& s) {
            for (std::uint32_t p = 0; p < SCANSIONE; ++p) {
                const auto parole = estrazione_parole::extract_page_text(s.pdf, p);
                EXPECT_TRUE(parole.has_value());
                token.push_back(parole ? token_di(*parole) : std::vector<TokenPagina>{});
            }
            const auto ocr = s.ocr_words.find(SCANSIONE);
            EXPECT_NE(ocr, s.ocr_words.end()) << "the scan is read by OCR";
            token.push_back(ocr != s.ocr_words.end() ? token_di(ocr->second)
                                                     : std::vector<TokenPagina>{});
        });
    }

    // The session exported as `nome`.
    std::filesystem::path esporta(std::string_view nome, bool privacy_massima = false) {
        const auto destinazione = cartella / nome;
        con_sessione([&](state::DocumentSession& s) {
            const esportazione::ExportOptions opzioni{.privacy_massima = privacy_massima,
                                                      .no_clobber = false};
            const auto esito = redazione::export_redacted_pdf(
                s.pdf, s.ocr_words, s.path, s.redactions, DPI, opzioni, destinazione);
            EXPECT_TRUE(esito.has_value());
        });
        return destinazione;
    }

    fixture::CartellaTemporanea cartella;
    std::shared_ptr<state::AppState> stato;
    testo::Uuid id;
    // The tokens of each page in reading order: OCR's words on the scan.
    std::vector<std::vector<TokenPagina>> token;
};

class RigheIntereTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { frasi_ = std::make_unique<Analizzato>(testi_frasi()); }
    static void TearDownTestSuite() { frasi_.reset(); }
    static inline std::unique_ptr<Analizzato> frasi_;
};

TEST(RigheIntereAiutiTest, ThePixelTestsTellABarFromLetters) {
    // A white 100 x 40 pixel image (36 x 14.4 points at 200 dpi) with a bar over its left half
    // and a one-pixel stroke, as a letter's, in the right half.
    Immagine immagine{100, 40, std::vector<std::uint8_t>(100 * 40, 255)};
    for (std::uint32_t y = 0; y < 40; ++y) {
        for (std::uint32_t x = 0; x < 50; ++x) immagine.pixel[y * 100 + x] = 0;
        immagine.pixel[y * 100 + 80] = 0;
    }
    const double punto = 72.0 / DPI;
    const DocumentRect sinistra{0, 0, 50 * punto, 40 * punto};
    const DocumentRect destra{50 * punto, 0, 100 * punto, 40 * punto};
    EXPECT_TRUE(annerito(sinistra, immagine));
    EXPECT_FALSE(senza_barra(sinistra, immagine));
    EXPECT_FALSE(annerito(destra, immagine));
    EXPECT_TRUE(senza_barra(destra, immagine)) << "a stroke is no bar";
    EXPECT_FALSE(senza_barra({40 * punto, 0, 100 * punto, 40 * punto}, immagine))
        << "a box the bar reaches into";
}

TEST_F(RigheIntereTest, EveryBoxLiesWithinItsOwnText) {
    frasi_->con_sessione([&](state::DocumentSession& s) {
        ASSERT_FALSE(s.entities.empty());
        for (const auto& e : s.entities) {
            ASSERT_LT(e.page, frasi_->token.size());
            for (const auto& r : e.rects) {
                EXPECT_LE(sporgenza(r, e.text, frasi_->token[e.page]), 1.0)
                    << NOMI_PAGINE[e.page] << ": " << testo::codice(e.kind) << " \"" << e.text
                    << "\" runs past its text";
            }
        }
    });
}

TEST_F(RigheIntereTest, TheExportBlackensTheValueAndLeavesItsSentenceReadable) {
    const auto pdf = frasi_->esporta("redatto.pdf");
    for (std::uint32_t p = 0; p < std::size(SCRITTURE); ++p) {
        SCOPED_TRACE(NOMI_PAGINE[p]);
        const auto esportata = leggi_esportata(pdf, p);
        const auto lette = frasi_lette(frasi_->token[p], FRASI);
        ASSERT_EQ(lette.size(), std::size(FRASI));
        for (std::size_t f = 0; f < lette.size(); ++f) {
            const auto& [token, inizio, fine] = lette[f];
            SCOPED_TRACE(FRASI[f].testo);
            if (SCRITTURE[p] != Scrittura::parole || FRASI[f].tra_parole) {
                for (std::size_t k = inizio; k < fine; ++k) {
                    EXPECT_TRUE(annerito(token[k].riquadro, esportata.immagine)) << token[k].testo;
                    EXPECT_FALSE(nucleo(token[k].testo).size() >= 3 &&
                                 esportata.letta(token[k].testo))
                        << token[k].testo << " is readable";
                }
            }
            // The words next to the bar are clear of it; the others Tesseract reads.
            for (std::size_t k = 0; k < token.size(); ++k) {
                if (k >= inizio && k < fine) continue;
                if (k + 1 == inizio || k == fine) {
                    EXPECT_TRUE(senza_barra(token[k].riquadro, esportata.immagine))
                        << token[k].testo << " is under the bar";
                } else {
                    EXPECT_TRUE(esportata.letta(token[k].testo))
                        << token[k].testo << " is not read";
                }
            }
        }
    }

    // The scan, whose words are what OCR read: its findings' words are black and no bar lies on
    // any other word. Tesseract reads a scan of a scan too poorly to tell more.
    SCOPED_TRACE(NOMI_PAGINE[SCANSIONE]);
    const auto esportata = leggi_esportata(pdf, SCANSIONE);
    const auto& token = frasi_->token[SCANSIONE];
    std::set<const TokenPagina*> dei_valori;
    frasi_->con_sessione([&](state::DocumentSession& s) {
        for (const auto& e : s.entities) {
            if (e.page != SCANSIONE) continue;
            for (const auto& r : e.rects) {
                for (const auto* t : token_propri(r, e.text, token)) dei_valori.insert(t);
            }
        }
    });
    EXPECT_GE(dei_valori.size(), std::size(FRASI)) << "every sentence's value is found";
    for (const auto& t : token) {
        if (dei_valori.contains(&t)) {
            EXPECT_TRUE(annerito(t.riquadro, esportata.immagine)) << t.testo;
        } else {
            EXPECT_TRUE(senza_barra(t.riquadro, esportata.immagine))
                << t.testo << " is under a bar";
        }
    }
}

// The words before the value are read from the pixels: beside long black blocks Tesseract's
// layout analysis leaves whole lines out.
TEST_F(RigheIntereTest, UnderMaximumPrivacyTheBarRunsToTheEndOfTheLine) {
    const auto pdf = frasi_->esporta("massima.pdf", true);
    const auto esportata = leggi_esportata(pdf, 0);
    for (const auto& [token, inizio, fine] : frasi_lette(frasi_->token[0], FRASI)) {
        SCOPED_TRACE(std::string(token.front().testo) + " ...");
        for (std::size_t k = 0; k < inizio; ++k)
            EXPECT_TRUE(senza_barra(token[k].riquadro, esportata.immagine)) << token[k].testo;
        for (std::size_t k = inizio; k < token.size(); ++k)
            EXPECT_TRUE(annerito(token[k].riquadro, esportata.immagine)) << token[k].testo;
    }
}

// A phone number and an e-mail address on one line: with the phone numbers switched off, the
// e-mail address's bar leaves the number readable.
TEST(RigheIntereKindTest, ASwitchedOffKindStaysReadableBesideAnotherFindingsBar) {
    constexpr std::string_view testi[] = {
        "Telefon 044 222 33 44 oder per Mail an hans.muster@example.ch bis Freitag.",
        "Mail hans.muster@example.ch oder Telefon 044 222 33 44 am Vormittag.",
    };
    Analizzato analizzato(testi);
    analizzato.con_sessione([](state::DocumentSession& s) {
        review::session_set_type_enabled(s, testo::etichetta(testo::Tipo::telefono), false);
    });
    const auto pdf = analizzato.esporta("senza-telefono.pdf");
    for (std::uint32_t p = 0; p < analizzato.token.size(); ++p) {
        SCOPED_TRACE(NOMI_PAGINE[p]);
        const auto esportata = leggi_esportata(pdf, p);
        for (const auto& t : analizzato.token[p]) {
            if (t.testo.find('@') != std::string::npos) {
                EXPECT_TRUE(annerito(t.riquadro, esportata.immagine)) << t.testo;
            } else if (t.testo.find_first_of("0123456789") != std::string::npos) {
                EXPECT_TRUE(senza_barra(t.riquadro, esportata.immagine)) << t.testo;
                EXPECT_TRUE(esportata.letta(t.testo)) << t.testo << " is not read";
            }
        }
    }
}

}  // namespace
}  // namespace velocarta::analysis
