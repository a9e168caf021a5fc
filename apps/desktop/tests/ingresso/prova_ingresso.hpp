#pragma once
// What the intake tests feed in, written by the tests themselves: ZIP archives (libzip, with
// traditional and AES encryption and Unix modes), PNG and JPEG images (libpng, libjpeg-turbo)
// with EXIF blocks made by hand, and a job over a temporary work folder.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ingresso/lavoro_ingresso.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::ingresso::prova {

// One entry of a test archive.
struct VoceZip {
    enum class Cifratura { nessuna, tradizionale, aes256 };
    std::string nome;
    std::string dati;
    Cifratura cifratura = Cifratura::nessuna;
    std::optional<std::uint32_t> modo_unix{};  // st_mode bits, made on Unix
    bool compressa = true;                     // deflated at the best level, else stored
    bool fatta_su_windows = false;             // made on Windows (NTFS), not on Unix as libzip says
};

// The bytes of a ZIP archive with these entries in this order.
std::string zip_di(const std::vector<VoceZip>& voci);

// A PDF's worth of bytes: "%PDF-1.4" and a marker that makes the content unique.
std::string pdf_finto(std::string_view marca);

// PNG of 8 or 16 bits a sample; `colore` is libpng's colour type (PNG_COLOR_TYPE_*), `campioni`
// the samples row by row (as 16-bit values when `bit` is 16). `exif` adds an eXIf chunk.
std::string png_di(std::uint32_t larghezza, std::uint32_t altezza, int colore, int bit,
                   const std::vector<std::uint16_t>& campioni, std::string_view exif = {});

// JPEG of RGB pixels (4:4:4, quality 100), progressive on request.
enum class Scansione { base, progressiva };
std::string jpeg_di(std::uint32_t larghezza, std::uint32_t altezza,
                    const std::vector<std::uint8_t>& rgb, Scansione scansione = Scansione::base);

// JPEG of CMYK pixels (4 bytes each, as TurboJPEG takes them), which it stores as YCCK.
std::string jpeg_cmyk_di(std::uint32_t larghezza, std::uint32_t altezza,
                         const std::vector<std::uint8_t>& cmyk);

// The JPEG with an APP1 "Exif\0\0" segment holding `tiff` right after its SOI marker.
std::string con_exif(const std::string& jpeg, std::string_view tiff);

// A little-endian TIFF structure whose first IFD holds one entry: the orientation tag with this
// TIFF type (3 SHORT, 4 LONG, 2 ASCII), count and value.
std::string tiff_orientamento(std::uint32_t valore, std::uint16_t tipo = 3,
                              std::uint32_t conteggio = 1);

// Runs a command, answering its exit code and its standard output and error.
struct Uscita {
    int codice = -1;
    std::string testo;
};
Uscita esegui(const std::vector<std::string>& argomenti);

std::vector<std::uint8_t> byte_di(std::string_view testo);
std::string leggi_file(const std::filesystem::path& percorso);

// The names in a folder, sorted.
std::vector<std::string> nomi_in(const std::filesystem::path& cartella);

// A job over a fresh work folder (inside a temporary folder), with its own stop flag.
struct LavoroProva {
    explicit LavoroProva(LimitiIngresso limiti = {});
    fixture::CartellaTemporanea radice;
    std::atomic<bool> ferma{false};
    LavoroIngresso lavoro;
};

}  // namespace velocarta::ingresso::prova
