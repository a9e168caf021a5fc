#pragma once
// Decoding a photo for the intake: JPEG (libjpeg-turbo) or PNG (libpng), told from the content,
// within fixed limits. The sides are read from the header and checked before any pixel is
// decoded, the decoder's own memory is capped, and the result is always 8-bit RGB: grey and
// 16-bit samples are widened or scaled, transparency is flattened onto white. The EXIF
// orientation is read but not applied: the PDF writer applies it while it compresses the rows.
#include <algorithm>
#include <cstdint>
#include <expected>
#include <iterator>
#include <memory>
#include <span>

namespace velocarta::ingresso {

struct LimitiFoto {
    std::uint64_t byte = std::uint64_t{256} << 20;
    // For all of the decoder's allocations (libjpeg's image buffers, libpng's every block).
    std::uint64_t memoria_decodificatore = std::uint64_t{512} << 20;
    std::uint64_t pixel = 100'000'000;
    std::uint32_t lato = 40'000;
};

// The bytes of an image, allocated without being written: a decoder overwrites every pixel, and
// a header that announces a large image which then fails to decode costs no touched memory.
class BytePixel {
  public:
    BytePixel() = default;
    explicit BytePixel(std::size_t dimensione)
        : dati_(std::make_unique_for_overwrite<std::uint8_t[]>(dimensione)),
          dimensione_(dimensione) {}
    template <typename Iteratore>
    BytePixel(Iteratore inizio, Iteratore fine)
        : BytePixel(static_cast<std::size_t>(std::distance(inizio, fine))) {
        std::copy(inizio, fine, dati_.get());
    }

    std::uint8_t* data() { return dati_.get(); }
    const std::uint8_t* data() const { return dati_.get(); }
    std::size_t size() const { return dimensione_; }
    const std::uint8_t* begin() const { return dati_.get(); }
    const std::uint8_t* end() const { return dati_.get() + dimensione_; }
    std::uint8_t operator[](std::size_t i) const { return dati_[i]; }

    // Keeps the first `dimensione` bytes; the storage stays as it is (giving it back would copy).
    void riduci(std::size_t dimensione) { dimensione_ = std::min(dimensione, dimensione_); }
    void libera() {
        dati_.reset();
        dimensione_ = 0;
    }

  private:
    std::unique_ptr<std::uint8_t[]> dati_;
    std::size_t dimensione_ = 0;
};

// EXIF orientation 1 to 8: 1 upright, 2 mirrored left to right, 3 turned 180 degrees, 4 mirrored
// top to bottom, 5 mirrored along the main diagonal, 6 to be turned 90 degrees clockwise,
// 7 mirrored along the other diagonal, 8 to be turned 90 degrees anticlockwise.
using Orientamento = std::uint8_t;

struct FotoDecodificata {
    std::uint32_t larghezza = 0;  // as stored, before the orientation
    std::uint32_t altezza = 0;
    BytePixel rgb;  // 3 bytes a pixel, rows top to bottom, no padding
    Orientamento orientamento = 1;
};

enum class ErroreFoto {
    troppo_grande,  // over the byte, pixel or side limit
    non_leggibile,  // unknown or broken data, decoder memory over its cap, bad orientation data
};

std::expected<FotoDecodificata, ErroreFoto> decodifica_foto(std::span<const std::uint8_t> byte,
                                                            const LimitiFoto& limiti = {});

// The format-specific halves, for a content already known to be of their format.
std::expected<FotoDecodificata, ErroreFoto> decodifica_jpeg(std::span<const std::uint8_t> byte,
                                                            const LimitiFoto& limiti);
std::expected<FotoDecodificata, ErroreFoto> decodifica_png(std::span<const std::uint8_t> byte,
                                                           const LimitiFoto& limiti);

// True when the sides pass the side and pixel limits (the product taken in 64 bits).
bool dimensioni_ammesse(std::uint32_t larghezza, std::uint32_t altezza, const LimitiFoto& limiti);

// The orientation of an EXIF block: `tiff` is the TIFF structure ("II*\0" or "MM\0*" ...), as a
// JPEG's APP1 segment holds it after "Exif\0\0" and a PNG's eXIf chunk holds it alone. 1 when
// the block has no orientation tag; an error when the tag is not one SHORT of 1 to 8.
std::expected<Orientamento, ErroreFoto> orientamento_exif(std::span<const std::uint8_t> tiff);

// Flattens 8-bit RGBA onto white, in place: the result is the RGB pixels in the first three
// quarters of `rgba`, which is then cut to them (keeping its storage). c' = (c a + 255 (255 - a) +
// 127) / 255.
void appiattisci_su_bianco(BytePixel& rgba);

}  // namespace velocarta::ingresso
