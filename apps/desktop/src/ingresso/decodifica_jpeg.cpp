// JPEG photos through libjpeg's own interface (libjpeg-turbo): it is the one of the library's two
// interfaces that caps the decoder's memory (`max_memory_to_use` bounds the whole-image buffers
// that progressive and multi-scan files need; everything else it allocates is a few rows). Its
// errors end with a longjmp, so every call into it sits in a member function of DecoderJpeg that
// sets the jump target first and holds no object with a destructor: the jump skips nothing.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "ingresso/decodifica_foto.hpp"

namespace velocarta::ingresso {
namespace {

// A progressive file can repeat scans without end, each one a pass over the whole image; real
// photos have about ten.
constexpr int MASSIMO_SCANSIONI = 500;

struct ErroriJpeg {
    jpeg_error_mgr base;
    std::jmp_buf salto;
};

[[noreturn]] void esci(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErroriJpeg*>(info->err)->salto, 1);
}

// Warnings are left unprinted. Those that say the image data ended early (at the file's end or
// at a marker) or holds a code its tables do not have mean pixels made up by the decoder:
// broken data, not a photo. The others (stray bytes between segments) leave the image whole.
void messaggio(j_common_ptr info, int livello) {
    if (livello >= 0) return;
    const int codice = info->err->msg_code;
    if (codice == JWRN_JPEG_EOF || codice == JWRN_HIT_MARKER || codice == JWRN_HUFF_BAD_CODE) {
        esci(info);
    }
}

void nessuna_uscita(j_common_ptr) {}

void conta_scansioni(j_common_ptr info) {
    const auto* decompressione = reinterpret_cast<j_decompress_ptr>(info);
    if (decompressione->input_scan_number > MASSIMO_SCANSIONI) esci(info);
}

constexpr std::string_view INTESTAZIONE_EXIF{"Exif\0\0", 6};

class DecoderJpeg {
  public:
    DecoderJpeg() {
        std::memset(&info_, 0, sizeof info_);
        info_.err = jpeg_std_error(&errori_.base);
        errori_.base.error_exit = esci;
        errori_.base.emit_message = messaggio;
        errori_.base.output_message = nessuna_uscita;
        progresso_.progress_monitor = conta_scansioni;
    }
    DecoderJpeg(const DecoderJpeg&) = delete;
    DecoderJpeg& operator=(const DecoderJpeg&) = delete;
    ~DecoderJpeg() { jpeg_destroy_decompress(&info_); }

    // Reads the markers up to the first scan, keeping the APP1 segments.
    bool intestazione(std::span<const std::uint8_t> byte, long memoria) {
        if (setjmp(errori_.salto) != 0) return false;
        jpeg_create_decompress(&info_);
        info_.mem->max_memory_to_use = memoria;
        info_.progress = &progresso_;
        jpeg_mem_src(&info_, byte.data(), static_cast<unsigned long>(byte.size()));
        jpeg_save_markers(&info_, JPEG_APP0 + 1, 0xFFFF);
        return jpeg_read_header(&info_, TRUE) == JPEG_HEADER_OK;
    }

    std::uint32_t larghezza() const { return info_.image_width; }
    std::uint32_t altezza() const { return info_.image_height; }
    bool cmyk() const {
        return info_.jpeg_color_space == JCS_CMYK || info_.jpeg_color_space == JCS_YCCK;
    }
    bool adobe() const { return info_.saw_Adobe_marker != 0; }

    // The TIFF structure of the first EXIF APP1 segment; empty when there is none.
    std::span<const std::uint8_t> exif() const {
        for (jpeg_saved_marker_ptr m = info_.marker_list; m != nullptr; m = m->next) {
            if (m->marker == JPEG_APP0 + 1 && m->data_length >= INTESTAZIONE_EXIF.size() &&
                std::memcmp(m->data, INTESTAZIONE_EXIF.data(), INTESTAZIONE_EXIF.size()) == 0) {
                return {m->data + INTESTAZIONE_EXIF.size(),
                        m->data_length - INTESTAZIONE_EXIF.size()};
            }
        }
        return {};
    }

    // Decodes every row into `pixel` (`canali` bytes a pixel: 3 RGB, 4 CMYK as stored).
    bool decodifica(std::uint8_t* pixel, int canali) {
        if (setjmp(errori_.salto) != 0) return false;
        info_.out_color_space = canali == 4 ? JCS_CMYK : JCS_RGB;
        if (!jpeg_start_decompress(&info_)) return false;
        if (info_.output_components != canali || info_.output_width != info_.image_width ||
            info_.output_height != info_.image_height) {
            return false;
        }
        const std::size_t riga = std::size_t{info_.output_width} * static_cast<std::size_t>(canali);
        while (info_.output_scanline < info_.output_height) {
            JSAMPROW righe[1] = {pixel + riga * info_.output_scanline};
            if (jpeg_read_scanlines(&info_, righe, 1) != 1) return false;
        }
        return true;
    }

  private:
    jpeg_decompress_struct info_;
    ErroriJpeg errori_{};
    jpeg_progress_mgr progresso_{};
};

// CMYK as Adobe writes it (inverted: 255 is no ink) or as the standard has it, to RGB in place.
void cmyk_in_rgb(BytePixel& pixel, bool invertito) {
    const std::size_t n = pixel.size() / 4;
    std::uint8_t* p = pixel.data();
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t v[4];
        for (int c = 0; c < 4; ++c) {
            v[c] = invertito ? p[4 * i + c] : 255u - p[4 * i + c];
        }
        for (int c = 0; c < 3; ++c) {
            p[3 * i + c] = static_cast<std::uint8_t>((v[c] * v[3] + 127) / 255);
        }
    }
    pixel.riduci(3 * n);
}

}  // namespace

std::expected<FotoDecodificata, ErroreFoto> decodifica_jpeg(std::span<const std::uint8_t> byte,
                                                            const LimitiFoto& limiti) {
    DecoderJpeg decoder;
    const long memoria = static_cast<long>(limiti.memoria_decodificatore);
    if (!decoder.intestazione(byte, memoria)) return std::unexpected(ErroreFoto::non_leggibile);
    if (!dimensioni_ammesse(decoder.larghezza(), decoder.altezza(), limiti)) {
        return std::unexpected(ErroreFoto::troppo_grande);
    }
    const auto orientamento = orientamento_exif(decoder.exif());
    if (!orientamento) return std::unexpected(orientamento.error());

    FotoDecodificata foto;
    foto.larghezza = decoder.larghezza();
    foto.altezza = decoder.altezza();
    foto.orientamento = *orientamento;
    const int canali = decoder.cmyk() ? 4 : 3;
    foto.rgb =
        BytePixel(std::size_t{foto.larghezza} * foto.altezza * static_cast<std::size_t>(canali));
    if (!decoder.decodifica(foto.rgb.data(), canali)) {
        return std::unexpected(ErroreFoto::non_leggibile);
    }
    if (canali == 4) cmyk_in_rgb(foto.rgb, decoder.adobe());
    return foto;
}

}  // namespace velocarta::ingresso
