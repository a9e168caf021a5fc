#pragma once
// A batch as the preparation leaves it, for the export and report tests: each row's PDF written
// by the fixture builder, opened with the real PDFium, analysed by the real analysis, switched
// to the frozen selection and fingerprinted, then `pronto` or `fermo` by its reasons. The user's
// folders point into the test's own folder (the batch fixture of the command tests).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "blocco/blocco.hpp"
#include "blocco_prova.hpp"
#include "runtime/request.hpp"
#include "state/selezione.hpp"
#include "state/state.hpp"

namespace velocarta::blocco::prova {

namespace fs = std::filesystem;

// A text document of `pagine` A4 pages, each with a person's name after a title, an e-mail
// address and an IBAN on it: findings the analysis covers by itself.
std::string documento_di_testo(int pagine = 1);
// What poppler reads in an exported file: its text and its images per page.
struct LetturaPoppler {
    std::string testo;                    // pdftotext, the whole document
    std::vector<std::uint32_t> immagini;  // pdfimages -list: the images of pages 1, 2, ...
    bool letto = false;                   // both programs ended with 0
};
LetturaPoppler leggi_con_poppler(const fs::path& pdf);

// Expects what every export must be, read by poppler: no text at all and exactly one image on
// each of its `pagine` pages.
void atteso_solo_immagini(const fs::path& pdf, std::uint32_t pagine);

// The entries of a folder by name, in byte order.
std::vector<std::string> voci(const fs::path& cartella);

class ProvaEsportazione : public velocarta::prova::BloccoProva {
  protected:
    ProvaEsportazione();

    // The folder the user chose for the export (made), and where the rows' files come from.
    fs::path destinazione() const { return cartella_ / "scelta"; }
    fs::path sorgenti() const { return cartella_ / "sorgenti"; }

    // Freezes `selezione` as the preparation would and saves it as the user's selection.
    void congela(const state::Selezione& selezione);

    // Writes the PDF as sorgenti()/`nome`, opens and analyses it and adds its row as prepared
    // with the frozen selection; answers the row id.
    std::uint32_t riga_preparata(const std::string& nome, const std::string& pdf);

    RigaBlocco& riga(std::uint32_t id);
    testo::Uuid documento(std::uint32_t id) { return *riga(id).id_documento; }

    // The code of a command error, a test failure otherwise.
    static std::string codice(const runtime::Answer& risposta);
};

}  // namespace velocarta::blocco::prova
