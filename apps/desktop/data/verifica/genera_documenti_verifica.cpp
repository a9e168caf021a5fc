// Build-time generator of the self-check's built-in data: the three one-page test documents,
// written here from their description as minimal PDF 1.4 files with a classic cross-reference
// table, and the name model's expected fingerprint list, checked and carried along. The scanned
// page's image comes from scansione.png (drawn once by genera_scansione.py beside it). Anything
// that does not match what the self-check relies on stops the build.
//   genera_documenti_verifica <output.cpp> <scansione.png> <gliner-split-v2.sha256>
#include <png.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t LARGHEZZA_SCANSIONE = 1240;
constexpr std::uint32_t ALTEZZA_SCANSIONE = 1754;
constexpr std::array<std::string_view, 3> FILE_MODELLO = {"encoder.onnx", "testa.onnx",
                                                          "tokenizer.json"};

[[noreturn]] void fallisci(std::string_view perche) {
    std::cerr << "genera_documenti_verifica: " << perche << "\n";
    std::exit(1);
}

// A PDF literal string body: the text's characters in WinAnsi (ASCII and U+00A0 to U+00FF, the
// letters the documents need), with ( ) and \ escaped.
std::string stringa_pdf(std::string_view utf8) {
    std::string fuori;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            if (byte == '(' || byte == ')' || byte == '\\') fuori += '\\';
            fuori += static_cast<char>(byte);
        } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < utf8.size()) {
            const auto seguito = static_cast<unsigned char>(utf8[++i]);
            fuori += static_cast<char>(((byte & 0x03U) << 6U) | (seguito & 0x3FU));
        } else {
            fallisci("a document text holds a character outside WinAnsi's Latin-1 letters");
        }
    }
    return '(' + fuori + ')';
}

struct Pagina {
    std::string risorse;    // the page's /Resources dictionary
    std::string contenuto;  // its content stream, not compressed
    std::string oggetto_5;  // the font or image object's body (dictionary, and stream)
};

std::string flusso(std::string_view dizionario, std::string_view dati) {
    return "<< " + std::string(dizionario) + (dizionario.empty() ? "" : " ") + "/Length " +
           std::to_string(dati.size()) + " >>\nstream\n" + std::string(dati) + "\nendstream";
}

std::string dieci_cifre(std::size_t numero) {
    std::array<char, 16> testo{};
    std::snprintf(testo.data(), testo.size(), "%010zu", numero);
    return testo.data();
}

// Header, objects 1 to 5 separated by line feeds, the cross-reference table and the trailer; no
// document information, metadata or encryption.
std::string documento(const Pagina& pagina) {
    const std::array<std::string, 5> corpi = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources " + pagina.risorse +
            " /Contents 4 0 R >>",
        flusso("", pagina.contenuto),
        pagina.oggetto_5,
    };
    std::string pdf = "%PDF-1.4\n";
    std::array<std::size_t, corpi.size()> posizioni{};
    for (std::size_t i = 0; i < corpi.size(); ++i) {
        posizioni[i] = pdf.size();
        pdf += std::to_string(i + 1) + " 0 obj\n" + corpi[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(corpi.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t posizione : posizioni) pdf += dieci_cifre(posizione) + " 00000 n \n";
    pdf += "trailer\n<< /Size " + std::to_string(corpi.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string righe(std::initializer_list<std::string> parti) {
    std::string testo;
    for (const auto& parte : parti) testo += (testo.empty() ? "" : "\n") + parte;
    return testo;
}

// 14 pt Helvetica from 72 pt left and 760 pt up, each further line 20 pt lower.
std::string testo_helvetica(std::initializer_list<std::string> linee) {
    std::string contenuto = righe({"BT", "/F1 14 Tf", "72 760 Td", "20 TL"});
    bool prima = true;
    for (const auto& linea : linee) {
        contenuto += "\n" + std::string(prima ? "" : "T* ") + stringa_pdf(linea) + " Tj";
        prima = false;
    }
    return contenuto + "\nET";
}

std::string pdf_verifica() {
    return documento({
        .risorse = "<< /Font << /F1 5 0 R >> >>",
        .contenuto = testo_helvetica({"Velocarta - documento di verifica dell'installazione",
                                      "Numero AVS: 756.1234.5678.97"}),
        .oggetto_5 = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    });
}

// The surname pair joined by an underscore is one word that the name rules do not take in, so
// only the model can find it; the given name before it is one of the given-name list, because a
// span of the model becomes a person name only when a known given name (or a surname seen beside
// one) confirms it, and an underscore rules out the shape test.
std::string pdf_nomi() {
    return documento({
        .risorse = "<< /Font << /F1 5 0 R >> >>",
        .contenuto = testo_helvetica({"Mme Hülya Vavoza_Doderu a signé"}),
        .oggetto_5 =
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    });
}

// The grey samples of the committed scan, rows from the top, one byte a pixel.
std::string campioni_scansione(const char* percorso) {
    png_image immagine{};
    immagine.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&immagine, percorso) == 0)
        fallisci(std::string("cannot read ") + percorso + ": " + immagine.message);
    if ((immagine.format &
         (PNG_FORMAT_FLAG_COLOR | PNG_FORMAT_FLAG_ALPHA | PNG_FORMAT_FLAG_LINEAR)) != 0) {
        png_image_free(&immagine);
        fallisci("the scan must be an 8-bit grey image without alpha");
    }
    if (immagine.width != LARGHEZZA_SCANSIONE || immagine.height != ALTEZZA_SCANSIONE) {
        png_image_free(&immagine);
        fallisci("the scan must be 1240 x 1754 pixels (A4 at 150 dpi)");
    }
    immagine.format = PNG_FORMAT_GRAY;
    std::string campioni(std::size_t{LARGHEZZA_SCANSIONE} * ALTEZZA_SCANSIONE, '\0');
    if (png_image_finish_read(&immagine, nullptr, campioni.data(), 0, nullptr) == 0)
        fallisci(std::string("cannot decode ") + percorso + ": " + immagine.message);
    return campioni;
}

std::string flate(std::string_view dati) {
    uLongf dimensione = compressBound(static_cast<uLong>(dati.size()));
    std::string compressi(dimensione, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressi.data()), &dimensione,
                  reinterpret_cast<const Bytef*>(dati.data()), static_cast<uLong>(dati.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        fallisci("zlib could not compress the scan");
    compressi.resize(dimensione);
    return compressi;
}

std::string pdf_scansione(const char* png) {
    return documento({
        .risorse = "<< /XObject << /Im0 5 0 R >> >>",
        .contenuto = "q 595 0 0 842 0 0 cm /Im0 Do Q",
        .oggetto_5 = flusso("/Type /XObject /Subtype /Image /Width 1240 /Height 1754 "
                            "/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                            flate(campioni_scansione(png))),
    });
}

bool esadecimale_minuscolo(std::string_view testo) {
    for (const char c : testo) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Three lines "<64 lower-case hex digits>  <file name>\n" for the model's files, in their order.
std::string lista_impronte(const char* percorso) {
    std::ifstream file(percorso, std::ios::binary);
    if (!file) fallisci(std::string("cannot read ") + percorso);
    const std::string testo((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::istringstream linee(testo);
    std::size_t numero = 0;
    for (std::string linea; std::getline(linee, linea); ++numero) {
        if (numero >= FILE_MODELLO.size()) fallisci("the fingerprint list has more than 3 lines");
        const std::string attesa = std::string(64, 'x') + "  " + std::string(FILE_MODELLO[numero]);
        if (linea.size() != attesa.size() || !esadecimale_minuscolo(linea.substr(0, 64)) ||
            linea.substr(64) != attesa.substr(64))
            fallisci("fingerprint line " + std::to_string(numero + 1) + " is not \"<sha256>  " +
                     std::string(FILE_MODELLO[numero]) + "\"");
    }
    if (numero != FILE_MODELLO.size() || testo.empty() || testo.back() != '\n')
        fallisci("the fingerprint list must be 3 lines, each ending with a line feed");
    return testo;
}

void scrivi_byte(std::ostream& fuori, std::string_view nome, std::string_view byte) {
    fuori << "constexpr unsigned char " << nome << "[] = {";
    for (std::size_t i = 0; i < byte.size(); ++i) {
        if (i % 16 == 0) fuori << "\n   ";
        std::array<char, 8> cifra{};
        std::snprintf(cifra.data(), cifra.size(), " 0x%02x,", static_cast<unsigned char>(byte[i]));
        fuori << cifra.data();
    }
    fuori << "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: genera_documenti_verifica <output.cpp> <scansione.png> "
                     "<gliner-split-v2.sha256>\n";
        return 2;
    }
    const std::array<std::pair<std::string_view, std::string>, 4> dati = {{
        {"verifica", pdf_verifica()},
        {"scansione", pdf_scansione(argv[2])},
        {"nomi", pdf_nomi()},
        {"impronte", lista_impronte(argv[3])},
    }};

    std::ostringstream fuori;
    fuori
        << "// Generated by genera_documenti_verifica (apps/desktop/data/verifica): do not edit.\n"
           "#include \"verifica/documenti_verifica.hpp\"\n\n"
           "namespace velocarta::verifica {\nnamespace {\n\n";
    for (const auto& [nome, byte] : dati) scrivi_byte(fuori, std::string(nome) + "_byte", byte);
    fuori << "\ntemplate <std::size_t N>\nstd::string_view come_testo(const unsigned char "
             "(&byte)[N]) "
             "{\n    return {reinterpret_cast<const char*>(byte), N};\n}\n\n}  // namespace\n\n";
    fuori << "std::string_view pdf_verifica() {\n    return come_testo(verifica_byte);\n}\n"
             "std::string_view pdf_scansione() {\n    return come_testo(scansione_byte);\n}\n"
             "std::string_view pdf_nomi() {\n    return come_testo(nomi_byte);\n}\n"
             "std::string_view impronte_gliner_v2() {\n    return come_testo(impronte_byte);\n}\n\n"
             "}  // namespace velocarta::verifica\n";

    std::ofstream file(argv[1], std::ios::binary);
    file << fuori.str();
    if (!file.flush()) fallisci(std::string("cannot write ") + argv[1]);
    return 0;
}
