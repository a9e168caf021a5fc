// PNG photos through libpng. Every block libpng allocates goes through our allocator, which
// refuses past the decoder's memory cap; its errors end with a longjmp, so every call into it
// sits in a member function of DecoderPng that sets the jump target first and holds no object
// with a destructor. The image is read after the header's sides are checked, as 8-bit RGB or
// RGBA whatever the file's layout and depth.
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ingresso/decodifica_foto.hpp"

namespace velocarta::ingresso {
namespace {

// Each block carries its size in front, so freeing can count it back; 16 bytes keep the
// block's alignment.
constexpr std::size_t TESTA_BLOCCO = 16;

struct MemoriaPng {
    std::uint64_t limite = 0;
    std::uint64_t usata = 0;
};

png_voidp alloca_png(png_structp png, png_alloc_size_t dimensione) {
    auto* memoria = static_cast<MemoriaPng*>(png_get_mem_ptr(png));
    if (dimensione > memoria->limite - memoria->usata) return nullptr;
    auto* blocco = static_cast<unsigned char*>(std::malloc(dimensione + TESTA_BLOCCO));
    if (blocco == nullptr) return nullptr;
    std::memcpy(blocco, &dimensione, sizeof dimensione);
    memoria->usata += dimensione;
    return blocco + TESTA_BLOCCO;
}

void libera_png(png_structp png, png_voidp dati) {
    if (dati == nullptr) return;
    auto* memoria = static_cast<MemoriaPng*>(png_get_mem_ptr(png));
    unsigned char* blocco = static_cast<unsigned char*>(dati) - TESTA_BLOCCO;
    png_alloc_size_t dimensione = 0;
    std::memcpy(&dimensione, blocco, sizeof dimensione);
    memoria->usata -= dimensione;
    std::free(blocco);
}

[[noreturn]] void errore_png(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void avviso_png(png_structp, png_const_charp) {}

struct SorgentePng {
    const std::uint8_t* dati = nullptr;
    std::size_t dimensione = 0;
    std::size_t posizione = 0;
};

void leggi_png(png_structp png, png_bytep destinazione, std::size_t lunghezza) {
    auto* sorgente = static_cast<SorgentePng*>(png_get_io_ptr(png));
    if (lunghezza > sorgente->dimensione - sorgente->posizione) png_error(png, "dati finiti");
    std::memcpy(destinazione, sorgente->dati + sorgente->posizione, lunghezza);
    sorgente->posizione += lunghezza;
}

class DecoderPng {
  public:
    DecoderPng(std::span<const std::uint8_t> byte, std::uint64_t memoria) {
        memoria_.limite = memoria;
        sorgente_.dati = byte.data();
        sorgente_.dimensione = byte.size();
    }
    DecoderPng(const DecoderPng&) = delete;
    DecoderPng& operator=(const DecoderPng&) = delete;
    ~DecoderPng() {
        if (png_ != nullptr)
            png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr);
    }

    // Reads the chunks up to the image data.
    bool intestazione() {
        png_ = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, errore_png, avviso_png,
                                        &memoria_, alloca_png, libera_png);
        if (png_ == nullptr) return false;
        if (setjmp(png_jmpbuf(png_)) != 0) return false;
        info_ = png_create_info_struct(png_);
        if (info_ == nullptr) return false;
        // The sides are judged by our own limits, whose refusal has its own reason.
        png_set_user_limits(png_, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        png_set_read_fn(png_, &sorgente_, leggi_png);
        png_read_info(png_, info_);
        return true;
    }

    std::uint32_t larghezza() const { return png_get_image_width(png_, info_); }
    std::uint32_t altezza() const { return png_get_image_height(png_, info_); }

    // The eXIf chunk met before the image data; empty when there is none.
    std::span<const std::uint8_t> exif() const {
        png_uint_32 lunghezza = 0;
        png_bytep dati = nullptr;
        if (png_get_eXIf_1(png_, info_, &lunghezza, &dati) == 0 || dati == nullptr) return {};
        return {dati, lunghezza};
    }

    // Sets the conversions to 8-bit RGB, with alpha when the file has any; answers 3 or 4
    // bytes a pixel, 0 on a failure.
    int prepara() {
        if (setjmp(png_jmpbuf(png_)) != 0) return 0;
        const int colore = png_get_color_type(png_, info_);
        const int profondita = png_get_bit_depth(png_, info_);
        if (colore == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png_);
        if (colore == PNG_COLOR_TYPE_GRAY && profondita < 8) png_set_expand_gray_1_2_4_to_8(png_);
        if (png_get_valid(png_, info_, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(png_);
        if (profondita == 16) png_set_scale_16(png_);
        if (colore == PNG_COLOR_TYPE_GRAY || colore == PNG_COLOR_TYPE_GRAY_ALPHA) {
            png_set_gray_to_rgb(png_);
        }
        png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        const int canali = png_get_channels(png_, info_);
        if (png_get_bit_depth(png_, info_) != 8 || (canali != 3 && canali != 4)) return 0;
        if (png_get_rowbytes(png_, info_) !=
            std::size_t{larghezza()} * static_cast<std::size_t>(canali)) {
            return 0;
        }
        return canali;
    }

    bool decodifica(png_bytepp righe) {
        if (setjmp(png_jmpbuf(png_)) != 0) return false;
        png_read_image(png_, righe);
        return true;
    }

  private:
    MemoriaPng memoria_;
    SorgentePng sorgente_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

}  // namespace

std::expected<FotoDecodificata, ErroreFoto> decodifica_png(std::span<const std::uint8_t> byte,
                                                           const LimitiFoto& limiti) {
    DecoderPng decoder(byte, limiti.memoria_decodificatore);
    if (!decoder.intestazione()) return std::unexpected(ErroreFoto::non_leggibile);
    if (!dimensioni_ammesse(decoder.larghezza(), decoder.altezza(), limiti)) {
        return std::unexpected(ErroreFoto::troppo_grande);
    }
    const auto orientamento = orientamento_exif(decoder.exif());
    if (!orientamento) return std::unexpected(orientamento.error());
    const int canali = decoder.prepara();
    if (canali == 0) return std::unexpected(ErroreFoto::non_leggibile);

    FotoDecodificata foto;
    foto.larghezza = decoder.larghezza();
    foto.altezza = decoder.altezza();
    foto.orientamento = *orientamento;
    const std::size_t riga = std::size_t{foto.larghezza} * static_cast<std::size_t>(canali);
    foto.rgb = BytePixel(riga * foto.altezza);
    std::vector<png_bytep> righe(foto.altezza);
    for (std::size_t y = 0; y < righe.size(); ++y) righe[y] = foto.rgb.data() + y * riga;
    if (!decoder.decodifica(righe.data())) return std::unexpected(ErroreFoto::non_leggibile);
    if (canali == 4) appiattisci_su_bianco(foto.rgb);
    return foto;
}

}  // namespace velocarta::ingresso
