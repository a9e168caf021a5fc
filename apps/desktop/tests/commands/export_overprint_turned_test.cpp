// Documents as payment software and figures write them, analysed and exported through the
// commands and read back by engines other than the one that wrote the export: poppler's word
// boxes of the original say where each word stands, Tesseract reads the exported pixels. A slip
// printed twice over itself, and a slip set across an upright page beside a letter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "commands/comandi_prova.hpp"
#include "support/pdf_fixture.hpp"
#include "testo/rettangolo.hpp"

namespace velocarta::commands {
namespace {

namespace fs = std::filesystem;
using prova::con_documento;
using prova::json_di;
using prova::uscita_di;
using testo::DocumentRect;

constexpr int DPI = 200;
constexpr double PIXEL_PER_PUNTO = DPI / 72.0;

// A word of the original as poppler reads it, its box on the displayed page in points.
struct ParolaPoppler {
    std::string testo;
    DocumentRect riquadro;
};

std::vector<ParolaPoppler> parole_poppler(const fs::path& pdf) {
    const std::string xml = uscita_di("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
    static const std::regex parola(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<ParolaPoppler> parole;
    for (std::sregex_iterator it(xml.begin(), xml.end(), parola), fine; it != fine; ++it) {
        parole.push_back(
            {(*it)[5],
             {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])}});
    }
    return parole;
}

// The first page of a PDF as poppler renders it, grey, at DPI.
struct Grigia {
    int larghezza = 0;
    int altezza = 0;
    std::vector<unsigned char> pixel;
    unsigned char at(int x, int y) const {
        return pixel[static_cast<std::size_t>(y) * static_cast<std::size_t>(larghezza) +
                     static_cast<std::size_t>(x)];
    }
};

Grigia rendi_grigia(const fs::path& pdf, const fs::path& cartella) {
    const auto base = cartella / "pagina";
    const std::string comando = "pdftoppm -r " + std::to_string(DPI) + " -gray -f 1 -l 1 " +
                                "-singlefile '" + pdf.string() + "' '" + base.string() + "'";
    EXPECT_EQ(std::system(comando.c_str()), 0) << comando;
    std::ifstream file(base.string() + ".pgm", std::ios::binary);
    std::string magico;
    int massimo = 0;
    Grigia g;
    file >> magico >> g.larghezza >> g.altezza >> massimo;
    file.get();
    g.pixel.resize(static_cast<std::size_t>(g.larghezza) * static_cast<std::size_t>(g.altezza));
    file.read(reinterpret_cast<char*>(g.pixel.data()),
              static_cast<std::streamsize>(g.pixel.size()));
    EXPECT_EQ(magico, "P5");
    return g;
}

struct Pixel {
    int x0, y0, x1, y1;
};
Pixel in_pixel(const Grigia& g, const DocumentRect& r) {
    const auto limita = [](double v, int massimo) {
        return std::clamp(static_cast<int>(v * PIXEL_PER_PUNTO), 0, massimo);
    };
    return {limita(r.x0, g.larghezza), limita(r.y0, g.altezza), limita(r.x1, g.larghezza),
            limita(r.y1, g.altezza)};
}

// The share of the area painted black: glyphs darken a small part of it, a bar nearly all.
double quota_nera(const Grigia& g, const DocumentRect& r) {
    const auto p = in_pixel(g, r);
    std::size_t neri = 0;
    std::size_t tutti = 0;
    for (int y = p.y0; y < p.y1; ++y) {
        for (int x = p.x0; x < p.x1; ++x) {
            neri += g.at(x, y) < 64 ? 1 : 0;
            ++tutti;
        }
    }
    return tutti == 0 ? 0.0 : static_cast<double>(neri) / static_cast<double>(tutti);
}

// What Tesseract reads in the area, turned by `quarti_orari` quarter turns clockwise first so
// that its text stands upright: capitals, no blanks, the letter O read as the digit it resembles,
// so that digit groups compare.
std::string letto(const Grigia& g, const DocumentRect& area, int quarti_orari,
                  const fs::path& cartella) {
    const auto p = in_pixel(g, area);
    const int w = p.x1 - p.x0;
    const int h = p.y1 - p.y0;
    const bool girata = quarti_orari % 2 != 0;
    const int W = girata ? h : w;
    const int H = girata ? w : h;
    std::vector<unsigned char> uscita(static_cast<std::size_t>(W) * static_cast<std::size_t>(H));
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // The source pixel of (x, y) of the turned image.
            int sx = x;
            int sy = y;
            if (quarti_orari == 1) {
                sx = y;
                sy = h - 1 - x;
            } else if (quarti_orari == 3) {
                sx = w - 1 - y;
                sy = x;
            }
            uscita[static_cast<std::size_t>(y) * static_cast<std::size_t>(W) +
                   static_cast<std::size_t>(x)] = g.at(p.x0 + sx, p.y0 + sy);
        }
    }
    const auto immagine = cartella / "lettura.pgm";
    {
        std::ofstream file(immagine, std::ios::binary);
        file << "P5\n" << W << " " << H << "\n255\n";
        file.write(reinterpret_cast<const char*>(uscita.data()),
                   static_cast<std::streamsize>(uscita.size()));
    }
    const std::string testo =
        uscita_di("tesseract '" + immagine.string() + "' - -l deu --psm 6 --dpi " +
                  std::to_string(DPI) + " 2>/dev/null");
    std::string compatto;
    for (const unsigned char c : testo) {
        if (std::isspace(c)) continue;
        const char maiuscola = static_cast<char>(std::toupper(c));
        compatto += maiuscola == 'O' ? '0' : maiuscola;
    }
    return compatto;
}

DocumentRect riquadro_di(const nlohmann::json& r) {
    return {r["x0"].get<double>(), r["y0"].get<double>(), r["x1"].get<double>(),
            r["y1"].get<double>()};
}

DocumentRect cresciuto(const DocumentRect& r, double margine) {
    return {r.x0 - margine, r.y0 - margine, r.x1 + margine, r.y1 + margine};
}

// Boxes of text that runs down the page, seen along its lines (y) and across them (x). Poppler
// measures a word across by its font's height, PDFium by its glyphs: the two differ by a couple
// of points across a line, never along it.
constexpr double TOLLERANZA_LUNGO = 1.5;
constexpr double TOLLERANZA_ATTRAVERSO = 2.5;

// The word lies under the box: along the line within it, across it mostly.
bool sotto_il_riquadro(const DocumentRect& parola, const DocumentRect& r) {
    const double attraverso = std::min(parola.x1, r.x1) - std::max(parola.x0, r.x0);
    return parola.y0 >= r.y0 - TOLLERANZA_LUNGO && parola.y1 <= r.y1 + TOLLERANZA_LUNGO &&
           attraverso >= 0.5 * std::min(parola.x1 - parola.x0, r.x1 - r.x0);
}

// The box lies within the words' box: along their line and across it.
bool entro_le_righe(const DocumentRect& r, const DocumentRect& righe) {
    return r.y0 >= righe.y0 - TOLLERANZA_LUNGO && r.y1 <= righe.y1 + TOLLERANZA_LUNGO &&
           r.x0 >= righe.x0 - TOLLERANZA_ATTRAVERSO && r.x1 <= righe.x1 + TOLLERANZA_ATTRAVERSO;
}

class ExportOverprintTurnedTest : public ::testing::Test {
  protected:
    // Opens the document, analyses it and exports it with every finding covered; answers the
    // analysis' findings and the exported file.
    std::pair<nlohmann::json, fs::path> analizza_ed_esporta(const std::string& pdf) {
        const auto id = prova::registra_pdf(*comandi.stato, cartella, "originale.pdf", pdf);
        id_ = id;
        auto analisi = json_di(comandi.chiama("detect_entities", con_documento(id)));
        const auto destinazione = cartella / "redatto.pdf";
        comandi.shell->queue_dialog_answer(std::vector<shell::ChosenEntry>{destinazione});
        const auto esportato = runtime::answer_json(
            comandi.chiama("export_document", con_documento(id, "\"dpi\":" + std::to_string(DPI))));
        EXPECT_TRUE(esportato.has_value());
        EXPECT_TRUE(fs::exists(destinazione));
        return {analisi["entities"], destinazione};
    }

    std::vector<std::string> testi_della_pagina() {
        std::vector<std::string> testi;
        for (const auto& p :
             json_di(comandi.chiama("page_words", con_documento(id_, "\"page\":0"))))
            testi.push_back(p["text"].get<std::string>());
        return testi;
    }

    fixture::CartellaTemporanea cartella;
    prova::Comandi comandi;
    testo::Uuid id_{};
};

const nlohmann::json* trovata(const nlohmann::json& entita, std::string_view tipo,
                              std::string_view testo) {
    for (const auto& e : entita) {
        if (e["kind"] == tipo && e["text"] == testo) return &e;
    }
    return nullptr;
}

// A payment slip's lines, from the top of an A4 page.
const std::vector<std::string> CEDOLA = {"Konto / Zahlbar an",
                                         "IBAN CH44 3199 9123 0008 8901 2",
                                         "Referenz 21 00000 00003 13947 14300 09017",
                                         "Zahlbar durch",
                                         "Hans Muster",
                                         "Bahnhofstrasse 12",
                                         "8001 Zürich",
                                         "Betrag CHF 120.00",
                                         "Datum 12.03.2024"};

TEST_F(ExportOverprintTurnedTest, ASlipPrintedTwiceOverItselfIsFoundOnceAndCovered) {
    struct Caso {
        double scarto;
        fixture::Mostra mostra;
        const char* perche;
    };
    const Caso casi[] = {
        {0.0, fixture::Mostra::tj, "printed again exactly, one Tj a line"},
        {0.25, fixture::Mostra::tj_crenato, "printed again a quarter point off, kerned runs"},
    };
    for (const auto& caso : casi) {
        // The whole slip, then the whole slip again: PDFium keeps a copy that does not follow
        // its line within a few text objects.
        std::string contenuto;
        for (const double scarto : {0.0, caso.scarto}) {
            for (std::size_t i = 0; i < CEDOLA.size(); ++i) {
                contenuto +=
                    fixture::testo_girato(72 + scarto, 760 - 16.0 * static_cast<double>(i) + scarto,
                                          0, CEDOLA[i], caso.mostra, 11);
            }
        }
        const auto [entita, esportato] =
            analizza_ed_esporta(fixture::pdf_semplice({{.contenuto = contenuto}}));

        EXPECT_NE(trovata(entita, "iban_ch", "CH44 3199 9123 0008 8901 2"), nullptr)
            << caso.perche << ": " << entita;
        EXPECT_NE(trovata(entita, "riferimento_pagamento", "21 00000 00003 13947 14300 09017"),
                  nullptr)
            << caso.perche << ": " << entita;
        for (const auto& e : entita) {
            const auto t = e["text"].get<std::string>();
            EXPECT_EQ(t.find("2CH44"), std::string::npos) << caso.perche << ": " << t;
            EXPECT_EQ(t.find("MusterHans"), std::string::npos) << caso.perche << ": " << t;
        }
        const auto testi = testi_della_pagina();
        for (const char* parola : {"CH44", "Referenz", "Muster", "Datum"}) {
            EXPECT_EQ(std::count(testi.begin(), testi.end(), parola), 1)
                << caso.perche << ": the page words hold one copy of " << parola;
        }

        const auto pagina = rendi_grigia(esportato, cartella.percorso());
        const auto lettura = letto(pagina, {40, 60, 400, 240}, 0, cartella.percorso());
        EXPECT_EQ(lettura.find("31999123"), std::string::npos) << caso.perche << ": " << lettura;
        EXPECT_EQ(lettura.find("1394714300"), std::string::npos) << caso.perche << ": " << lettura;
        for (const char* leggibile : {"ZAHLBARDURCH", "BETRAG", "DATUM"}) {
            EXPECT_NE(lettura.find(leggibile), std::string::npos)
                << caso.perche << ": " << leggibile << " stays readable in " << lettura;
        }
    }
}

// A letter upright on the page and, beside it, a payment slip set across the page.
const std::vector<std::string> LETTERA = {"Sehr geehrter Herr Muster,",
                                          "wir bitten Sie, den Betrag von CHF 120.00",
                                          "bis am 30. April 2024 zu überweisen.",
                                          "Bei Fragen erreichen Sie uns unter",
                                          "Telefon 079 123 45 67.",
                                          "Freundliche Grüsse"};
const std::vector<std::string> CEDOLA_GIRATA = {"Zahlbar durch", "Herr Hans Muster",
                                                "Bahnhofstrasse 12", "8001 Zürich",
                                                "IBAN CH44 3199 9123 0008 8901 2"};

enum class Giro { matrice_testo, matrice_modulo, cm_prima };

// The slip turned `gradi` (90: it reads upwards, 270: downwards) by its text matrix, by the
// /Matrix of the form XObject that holds it upright, or by a cm before that form is drawn; its
// lines of 10 points, 14 apart, each one kerned run.
std::string lettera_e_cedola(Giro giro, int gradi) {
    std::string contenuto;
    for (std::size_t i = 0; i < LETTERA.size(); ++i) {
        contenuto += fixture::testo_girato(56, 760 - 16.0 * static_cast<double>(i), 0, LETTERA[i],
                                           fixture::Mostra::tj_crenato, 11);
    }
    // Where the slip's upright space lands on the page: its lines start at x 10 of that space
    // and stand from y 80 down.
    const auto posa = gradi == 90 ? fixture::matrice_girata(90, 500, 560)
                                  : fixture::matrice_girata(270, 420, 760);
    fixture::CostruttorePdf costruttore;
    costruttore.imposta(1, "null");
    costruttore.imposta(2, "null");
    fixture::PaginaFixture pagina;
    if (giro == Giro::matrice_testo) {
        for (std::size_t i = 0; i < CEDOLA_GIRATA.size(); ++i) {
            const double x = 10;
            const double y = 80 - 14.0 * static_cast<double>(i);
            contenuto += fixture::testo_girato(posa[0] * x + posa[2] * y + posa[4],
                                               posa[1] * x + posa[3] * y + posa[5], gradi,
                                               CEDOLA_GIRATA[i], fixture::Mostra::tj_crenato, 10);
        }
    } else {
        std::string dritta;
        for (std::size_t i = 0; i < CEDOLA_GIRATA.size(); ++i) {
            dritta += fixture::testo_girato(10, 80 - 14.0 * static_cast<double>(i), 0,
                                            CEDOLA_GIRATA[i], fixture::Mostra::tj_crenato, 10);
        }
        const bool nel_modulo = giro == Giro::matrice_modulo;
        const int modulo = fixture::aggiungi_form_xobject(
            costruttore, dritta, {0, 0, 220, 100}, nel_modulo ? posa : fixture::matrice_girata(0));
        contenuto +=
            fixture::disegna_form_xobject("Cedola", nel_modulo ? fixture::matrice_girata(0) : posa);
        pagina.risorse_extra = "/XObject << /Cedola " + std::to_string(modulo) + " 0 R >>";
    }
    pagina.contenuto = std::move(contenuto);
    return fixture::pdf_semplice({pagina}, "", std::move(costruttore));
}

TEST_F(ExportOverprintTurnedTest, ASlipTurnedOnTheLetterIsCoveredAlongItsLinesAndNoFurther) {
    struct Caso {
        Giro giro;
        int gradi;
        const char* perche;
    };
    const Caso casi[] = {
        {Giro::matrice_testo, 90, "text matrix, reading upwards"},
        {Giro::matrice_testo, 270, "text matrix, reading downwards"},
        {Giro::matrice_modulo, 90, "form /Matrix, reading upwards"},
        {Giro::matrice_modulo, 270, "form /Matrix, reading downwards"},
        {Giro::cm_prima, 90, "cm before the form, reading upwards"},
        {Giro::cm_prima, 270, "cm before the form, reading downwards"},
    };
    for (const auto& caso : casi) {
        const auto pdf = lettera_e_cedola(caso.giro, caso.gradi);
        const auto [entita, esportato] = analizza_ed_esporta(pdf);
        const bool in_su = caso.gradi == 90;

        // Where poppler reads the slip's words, line by line (a line is a column of the page),
        // and the letter beside it.
        std::vector<ParolaPoppler> della_cedola;
        DocumentRect lettera{1e9, 1e9, -1e9, -1e9};
        for (const auto& p : parole_poppler(cartella / "originale.pdf")) {
            if (p.riquadro.x0 > 380) {
                della_cedola.push_back(p);
            } else {
                lettera = testo::unione(lettera, p.riquadro);
            }
        }
        std::vector<DocumentRect> righe_cedola;
        for (const auto& p : della_cedola) {
            auto stessa = std::find_if(righe_cedola.begin(), righe_cedola.end(), [&](auto& r) {
                return std::abs(testo::centro_x(r) - testo::centro_x(p.riquadro)) < 3;
            });
            if (stessa == righe_cedola.end()) {
                righe_cedola.push_back(p.riquadro);
            } else {
                *stessa = testo::unione(*stessa, p.riquadro);
            }
        }
        ASSERT_EQ(righe_cedola.size(), CEDOLA_GIRATA.size()) << caso.perche;
        DocumentRect cedola = righe_cedola.front();
        for (const auto& r : righe_cedola) cedola = testo::unione(cedola, r);

        const auto iban = trovata(entita, "iban_ch", "CH44 3199 9123 0008 8901 2");
        const auto nome = trovata(entita, "nome_persona", "Hans Muster");
        ASSERT_NE(iban, nullptr) << caso.perche << ": " << entita;
        ASSERT_NE(nome, nullptr) << caso.perche << ": " << entita;
        bool indirizzo = false;
        for (const auto& e : entita) {
            const auto t = e["text"].get<std::string>();
            indirizzo = indirizzo || (e["kind"] == "indirizzo" &&
                                      t.find("Bahnhofstrasse 12") != std::string::npos &&
                                      t.find("8001 Zürich") != std::string::npos);
        }
        EXPECT_TRUE(indirizzo) << caso.perche << ": the slip's address block: " << entita;

        for (const auto& e : entita) {
            std::vector<DocumentRect> riquadri;
            for (const auto& r : e["rects"]) riquadri.push_back(riquadro_di(r));
            if (std::none_of(riquadri.begin(), riquadri.end(), [&](const DocumentRect& r) {
                    return testo::sovrapposti(r, cresciuto(cedola, 2));
                }))
                continue;
            const auto t = e["text"].get<std::string>();
            // Every word of the finding's text on the slip lies under its boxes.
            std::istringstream parole(t);
            for (std::string parola; parole >> parola;) {
                const bool coperta = std::any_of(
                    della_cedola.begin(), della_cedola.end(), [&](const ParolaPoppler& p) {
                        return p.testo == parola &&
                               std::any_of(riquadri.begin(), riquadri.end(), [&](auto& r) {
                                   return sotto_il_riquadro(p.riquadro, r);
                               });
                    });
                EXPECT_TRUE(coperta) << caso.perche << ": \"" << parola << "\" of \"" << t
                                     << "\" lies under its boxes";
            }
            // And no box reaches past the finding's own words under it: not over the label
            // before it or the words after it, not beyond the line's end, not into the slip's
            // margin or the letter.
            std::vector<std::string> sue_parole;
            std::istringstream di_nuovo(t);
            for (std::string parola; di_nuovo >> parola;) sue_parole.push_back(parola);
            for (const auto& r : riquadri) {
                DocumentRect proprie{1e9, 1e9, -1e9, -1e9};
                for (const auto& p : della_cedola) {
                    if (testo::sovrapposti(r, p.riquadro) &&
                        std::find(sue_parole.begin(), sue_parole.end(), p.testo) !=
                            sue_parole.end())
                        proprie = testo::unione(proprie, p.riquadro);
                }
                EXPECT_TRUE(entro_le_righe(r, proprie))
                    << caso.perche << ": a box of \"" << t << "\" runs past its words";
            }
        }

        const auto pagina = rendi_grigia(esportato, cartella.percorso());
        // The bars stop where the slip's text ends, and its start stays where it was.
        const double fine = in_su ? cedola.y0 : cedola.y1;
        const double inizio = in_su ? cedola.y1 : cedola.y0;
        const auto oltre = [&](double bordo, double verso) {
            return DocumentRect{cedola.x0, std::min(bordo + 3 * verso, bordo + 40 * verso),
                                cedola.x1, std::max(bordo + 3 * verso, bordo + 40 * verso)};
        };
        EXPECT_LT(quota_nera(pagina, oltre(fine, in_su ? -1 : 1)), 0.02)
            << caso.perche << ": no bar runs on past the end of the slip's lines";
        EXPECT_LT(quota_nera(pagina, oltre(inizio, in_su ? 1 : -1)), 0.02)
            << caso.perche << ": nor back before their start";
        EXPECT_LT(quota_nera(pagina, {lettera.x1 + 8, lettera.y0, cedola.x0 - 8, lettera.y1}), 0.02)
            << caso.perche << ": the letter's bars stay out of the gap beside the slip";

        // Read back, the slip's label and the letter stay; the values are gone.
        const auto cedola_letta =
            letto(pagina, cresciuto(cedola, 12), in_su ? 1 : 3, cartella.percorso());
        EXPECT_NE(cedola_letta.find("ZAHLBARDURCH"), std::string::npos)
            << caso.perche << ": " << cedola_letta;
        for (const char* coperto : {"31999123", "BAHNH0FSTRASSE", "MUSTER"}) {
            EXPECT_EQ(cedola_letta.find(coperto), std::string::npos)
                << caso.perche << ": " << coperto << " in " << cedola_letta;
        }
        const auto lettera_letta = letto(pagina, cresciuto(lettera, 8), 0, cartella.percorso());
        for (const char* leggibile : {"SEHRGEEHRTER", "FREUNDLICHEGR"}) {
            EXPECT_NE(lettera_letta.find(leggibile), std::string::npos)
                << caso.perche << ": " << leggibile << " in " << lettera_letta;
        }
        EXPECT_EQ(lettera_letta.find("0791234567"), std::string::npos)
            << caso.perche << ": " << lettera_letta;
    }
}

}  // namespace
}  // namespace velocarta::commands
