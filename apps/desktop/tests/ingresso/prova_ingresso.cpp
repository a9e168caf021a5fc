/*
 * Builds the test inputs in memory and reads results back. Archives go through a temporary file
 * because libzip is used on a path here, while images are collected straight into strings. EXIF
 * data is made in two steps, tiff_orientamento for the structure and con_exif to put it into a
 * finished JPEG. Failures reported by the ZIP and JPEG calls are mostly thrown, so a test does not
 * go on with a broken input.
 */
#include "prova_ingresso.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velocarta::ingresso::prova {
namespace {

// Low byte first, whatever the host's order, as the little-endian TIFF header "II" announces.
void metti_u16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
void metti_u32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// libpng calls this with each run of output bytes; the pointer it carries is the string given to
// png_set_write_fn.
void scrivi_png(png_structp png, png_bytep dati, png_size_t lunghezza) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<char*>(dati), lunghezza);
}
// A flush that does nothing has to be given: with null libpng would use its default, which takes
// the pointer for a FILE.
void nessuno_scarico(png_structp) {}

// Samples per pixel, needed to size the rows. Palette images are refused, as they would need a
// palette chunk that png_di does not write.
int canali_png(int colore) {
    switch (colore) {
        case PNG_COLOR_TYPE_GRAY:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        default:
            throw std::invalid_argument("tipo di colore non previsto");
    }
}

// Makes the folder and returns its path in one call, so that it can be used in the initialiser
// list of LavoroProva.
std::filesystem::path crea_cartella_lavoro(const fixture::CartellaTemporanea& radice) {
    auto cartella = radice / "g00000";
    std::filesystem::create_directory(cartella);
    return cartella;
}

}  // namespace

std::string zip_di(const std::vector<VoceZip>& voci) {
    fixture::CartellaTemporanea cartella;
    const auto percorso = cartella / "prova.zip";
    int errore = 0;
    zip_t* archivio = zip_open(percorso.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    if (archivio == nullptr) throw std::runtime_error("zip_open");
    for (const VoceZip& voce : voci) {
        zip_int64_t indice = -1;
        // A name ending in a slash becomes a folder entry, and its `dati` are not used.
        if (voce.nome.ends_with('/')) {
            indice = zip_dir_add(archivio, voce.nome.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
            // the entries must stay alive until then, which the reference to `voci` ensures.
            zip_source_t* sorgente =
                zip_source_buffer(archivio, voce.dati.data(), voce.dati.size(), 0);
            indice = zip_file_add(archivio, voce.nome.c_str(), sorgente, ZIP_FL_ENC_UTF_8);
        }
        if (indice < 0) throw std::runtime_error(zip_strerror(archivio));
        const auto i = static_cast<zip_uint64_t>(indice);
        zip_set_file_compression(archivio, i, voce.compressa ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 voce.compressa ? 9 : 0);
        if (voce.cifratura == VoceZip::Cifratura::tradizionale) {
            zip_file_set_encryption(archivio, i, ZIP_EM_TRAD_PKWARE, "segreto");
        } else if (voce.cifratura == VoceZip::Cifratura::aes256) {
            zip_file_set_encryption(archivio, i, ZIP_EM_AES_256, "segreto");
        }
        if (voce.fatta_su_windows) {
            zip_file_set_external_attributes(archivio, i, 0, ZIP_OPSYS_WINDOWS_NTFS, 0x20);
        }
        // A Unix mode sits in the upper 16 bits of the external attributes: 0100644, or 0x81A4,
        // becomes 0x81A40000. As this runs after the Windows step, an entry with both set ends up
        // as made on Unix.
        if (voce.modo_unix) {
            zip_file_set_external_attributes(archivio, i, 0, ZIP_OPSYS_UNIX, *voce.modo_unix << 16);
        }
    }
    // Compression, encryption and writing happen here, so the file can be read only afterwards,
    // and before `cartella` goes out of scope.
    if (zip_close(archivio) != 0) throw std::runtime_error(zip_strerror(archivio));
    return leggi_file(percorso);
}

// The marker stands in a PDF comment, so it must hold no line break. There are no objects and no
// cross-reference table: the bytes begin like a PDF but hold no page.
std::string pdf_finto(std::string_view marca) {
    return "%PDF-1.4\n% " + std::string(marca) + "\n%%EOF\n";
}

std::string png_di(std::uint32_t larghezza, std::uint32_t altezza, int colore, int bit,
                   const std::vector<std::uint16_t>& campioni, std::string_view exif) {
    const int canali = canali_png(colore);
    const std::size_t per_riga = std::size_t{larghezza} * static_cast<std::size_t>(canali);
    // Without this check the row loop would read past the end of a short list.
    if (campioni.size() != per_riga * altezza) throw std::invalid_argument("campioni");
    std::string uscita;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &uscita, scrivi_png, nessuno_scarico);
    png_set_IHDR(png, info, larghezza, altezza, bit, colore, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // png_set_eXIf_1 takes a pointer to writable bytes, which a string_view cannot give.
    std::string copia_exif(exif);
    if (!exif.empty()) {
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(copia_exif.size()),
                       reinterpret_cast<png_bytep>(copia_exif.data()));
    }
    png_write_info(png, info);
    const std::size_t byte_campione = bit == 16 ? 2 : 1;
    std::vector<png_byte> riga(per_riga * byte_campione);
    for (std::uint32_t y = 0; y < altezza; ++y) {
        for (std::size_t i = 0; i < per_riga; ++i) {
            const std::uint16_t v = campioni[y * per_riga + i];
            // PNG stores 16-bit samples high byte first: 0x1234 goes out as 0x12, 0x34. At 8 bits
            // only the low byte of the value is kept.
            if (bit == 16) {
                riga[2 * i] = static_cast<png_byte>(v >> 8);
                riga[2 * i + 1] = static_cast<png_byte>(v & 0xFF);
            } else {
                riga[i] = static_cast<png_byte>(v);
            }
        }
        png_write_row(png, riga.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return uscita;
}

namespace {

std::string comprimi_jpeg(std::uint32_t larghezza, std::uint32_t altezza,
                          const std::vector<std::uint8_t>& pixel, int formato, int opzioni) {
    tjhandle compressore = tjInitCompress();
    // A null buffer with length 0 makes TurboJPEG allocate the output itself, so it is copied out
    // and then released with tjFree.
    unsigned char* dati = nullptr;
    unsigned long lunghezza = 0;
    // The 0 after the width means rows without padding, so `pixel` must hold width * height pixels
    // of the given format, 3 bytes each for RGB and 4 for CMYK.
    if (tjCompress2(compressore, pixel.data(), static_cast<int>(larghezza), 0,
                    static_cast<int>(altezza), formato, &dati, &lunghezza, TJSAMP_444, 100,
                    opzioni) != 0) {
        throw std::runtime_error(tjGetErrorStr2(compressore));
    }
    std::string uscita(reinterpret_cast<char*>(dati), lunghezza);
    tjFree(dati);
    tjDestroy(compressore);
    return uscita;
}

}  // namespace

std::string jpeg_di(std::uint32_t larghezza, std::uint32_t altezza,
                    const std::vector<std::uint8_t>& rgb, Scansione scansione) {
    return comprimi_jpeg(larghezza, altezza, rgb, TJPF_RGB,
                         scansione == Scansione::progressiva ? TJFLAG_PROGRESSIVE : 0);
}

std::string jpeg_cmyk_di(std::uint32_t larghezza, std::uint32_t altezza,
                         const std::vector<std::uint8_t>& cmyk) {
    return comprimi_jpeg(larghezza, altezza, cmyk, TJPF_CMYK, 0);
}

std::string con_exif(const std::string& jpeg, std::string_view tiff) {
    // The segment length counts its own 2 bytes, the 6 of the "Exif" header and the TIFF data, but
    // not the marker. The 26 bytes of tiff_orientamento give 34, written high byte first as 00 22,
    // the opposite order to the TIFF inside. Two bytes hold at most 65535.
    const std::size_t lunghezza = 2 + 6 + tiff.size();
    std::string segmento = "\xFF\xE1";
    segmento.push_back(static_cast<char>(lunghezza >> 8));
    segmento.push_back(static_cast<char>(lunghezza & 0xFF));
    segmento.append("Exif\0\0", 6);
    segmento.append(tiff);
    return jpeg.substr(0, 2) + segmento + jpeg.substr(2);
}

std::string tiff_orientamento(std::uint32_t valore, std::uint16_t tipo, std::uint32_t conteggio) {
    std::string tiff("II*\0", 4);
    metti_u32(tiff, 8);       // the first IFD follows the header
    metti_u16(tiff, 1);       // one entry
    metti_u16(tiff, 0x0112);  // Orientation
    metti_u16(tiff, tipo);
    // The count is written as given and adds no data, so a test can claim a count that does not
    // fit the value.
    metti_u32(tiff, conteggio);
    // The value field is 4 bytes wide whatever the type. A SHORT fills its first two bytes in this
    // byte order and the rest is zero; other types get the value as 32 bits.
    if (tipo == 3) {
        metti_u16(tiff, static_cast<std::uint16_t>(valore));
        metti_u16(tiff, 0);
    } else {
        metti_u32(tiff, valore);
    }
    metti_u32(tiff, 0);  // no next IFD
    return tiff;
}

Uscita esegui(const std::vector<std::string>& argomenti) {
    std::string comando;
    for (const auto& argomento : argomenti) {
        // Each argument goes in single quotes, so the shell expands nothing in it. A quote inside
        // closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
        comando += '\'';
        for (const char c : argomento) {
            if (c == '\'') {
                comando += "'\\''";
            } else {
                comando += c;
            }
        }
        comando += "' ";
    }
    comando += "2>&1";
    Uscita uscita;
    FILE* processo = ::popen(comando.c_str(), "r");
    if (processo == nullptr) return uscita;
    char blocco[4096];
    std::size_t letti = 0;
    // Reads to the end before pclose, since a command with much output would block on a full pipe
    // while being waited for.
    while ((letti = std::fread(blocco, 1, sizeof blocco, processo)) > 0)
        uscita.testo.append(blocco, letti);
    const int stato = ::pclose(processo);
    // -1 also stands for a command that could not be started through popen; a program the shell
    // does not find gives the shell's own code 127.
    uscita.codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    return uscita;
}

// Copies by length, so NUL bytes inside the view are kept.
std::vector<std::uint8_t> byte_di(std::string_view testo) {
    return {reinterpret_cast<const std::uint8_t*>(testo.data()),
            reinterpret_cast<const std::uint8_t*>(testo.data()) + testo.size()};
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an exception.
std::string leggi_file(const std::filesystem::path& percorso) {
    std::ifstream file(percorso, std::ios::binary);
    std::ostringstream contenuto;
    contenuto << file.rdbuf();
    return contenuto.str();
}

std::vector<std::string> nomi_in(const std::filesystem::path& cartella) {
    std::vector<std::string> nomi;
    for (const auto& voce : std::filesystem::directory_iterator(cartella)) {
        nomi.push_back(voce.path().filename().string());
    }
    // directory_iterator promises no order, so sorting makes the list comparable. Subfolders
    // appear by name and are not entered.
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

// Members are built in the order they are declared, so `radice` and `ferma` exist before `lavoro`
// uses them; declaring `lavoro` earlier would break this.
LavoroProva::LavoroProva(LimitiIngresso limiti)
    : lavoro(crea_cartella_lavoro(radice), ferma, limiti) {}

}  // namespace velocarta::ingresso::prova
