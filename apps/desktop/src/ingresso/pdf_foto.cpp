#include "ingresso/pdf_foto.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

#include "esportazione/numero_pdf.hpp"

namespace velocarta::ingresso {
namespace {

constexpr std::string_view INTESTAZIONE{"%PDF-1.7\n%\x80\x80\x80\x80\n\n", 16};
// Photos are noisy: on a 24-megapixel photo levels 3 and 6 took 13 and 35 per cent longer for
// at most 3 per cent less; run-length or Huffman-only coding is faster but twice the size.
constexpr int LIVELLO_FLATE = 1;
// Output rows turned upright per pass: the columns of a turned photo are read in runs this long.
constexpr std::uint32_t RIGHE_BLOCCO = 64;
constexpr std::size_t USCITA_ZLIB = 256 * 1024;
// The image's /Length is written once the stream is done, into room kept for ten digits.
constexpr std::size_t CIFRE_LUNGHEZZA = 10;

std::string punti(std::uint32_t pixel) {
    std::string testo;
    esportazione::aggiungi_reale(testo, static_cast<float>(pixel) * 72.0f / 300.0f);
    return testo;
}

// Fills `uscita` with output rows [y0, y0 + n) of the image as drawn, 3 x W bytes each.
using RigheImmagine = std::function<void(std::uint32_t y0, std::uint32_t n, std::uint8_t* uscita)>;

class Compressore {
  public:
    Compressore() = default;
    Compressore(const Compressore&) = delete;
    Compressore& operator=(const Compressore&) = delete;
    ~Compressore() {
        if (avviato_) deflateEnd(&flusso_);
    }

    bool avvia() {
        avviato_ = deflateInit(&flusso_, LIVELLO_FLATE) == Z_OK;
        return avviato_;
    }

    // Compresses `byte` (the last piece when `fine`) onto the end of `uscita`, stopping once
    // `uscita` holds more than `massimo` bytes.
    std::expected<void, ErrorePdfFoto> aggiungi(std::span<const std::uint8_t> byte, bool fine,
                                                std::string& uscita, std::uint64_t massimo) {
        flusso_.next_in = const_cast<Bytef*>(byte.data());
        flusso_.avail_in = static_cast<uInt>(byte.size());
        const int scarico = fine ? Z_FINISH : Z_NO_FLUSH;
        while (true) {
            flusso_.next_out = buffer_.data();
            flusso_.avail_out = static_cast<uInt>(buffer_.size());
            const int esito = deflate(&flusso_, scarico);
            if (esito == Z_STREAM_ERROR) return std::unexpected(ErrorePdfFoto::non_scrivibile);
            uscita.append(reinterpret_cast<const char*>(buffer_.data()),
                          buffer_.size() - flusso_.avail_out);
            if (uscita.size() > massimo) return std::unexpected(ErrorePdfFoto::oltre_massimo);
            if (fine ? esito == Z_STREAM_END : flusso_.avail_in == 0 && flusso_.avail_out != 0) {
                return {};
            }
        }
    }

  private:
    z_stream flusso_{};
    bool avviato_ = false;
    std::vector<Bytef> buffer_ = std::vector<Bytef>(USCITA_ZLIB);
};

std::expected<std::string, ErrorePdfFoto> scrivi_pdf(std::uint32_t larghezza, std::uint32_t altezza,
                                                     const RigheImmagine& righe,
                                                     std::uint64_t massimo) {
    if (larghezza == 0 || altezza == 0) return std::unexpected(ErrorePdfFoto::non_scrivibile);
    const std::uint64_t byte_riga = 3 * std::uint64_t{larghezza};
    const std::uint64_t byte_immagine = byte_riga * altezza;

    std::string pdf;
    // Room for the whole file, or for the most it may take and one more piece of the
    // compressor's output: the text is never moved while it grows, which would hold it twice.
    const std::uint64_t stima = 2048 + compressBound(static_cast<uLong>(std::min<std::uint64_t>(
                                           byte_immagine, std::numeric_limits<uLong>::max())));
    pdf.reserve(static_cast<std::size_t>(
        massimo >= stima ? stima : std::min(stima, massimo + USCITA_ZLIB)));
    std::array<std::uint64_t, 5> posizioni{};
    const auto apri = [&](int numero) {
        posizioni[static_cast<std::size_t>(numero - 1)] = pdf.size();
        esportazione::aggiungi_intero(pdf, static_cast<std::uint64_t>(numero));
        pdf += " 0 obj\n";
    };

    pdf += INTESTAZIONE;
    apri(1);
    pdf += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    apri(2);
    pdf += "<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n";
    const std::string w = punti(larghezza);
    const std::string h = punti(altezza);
    apri(3);
    pdf += "<< /Type /Page /MediaBox [0 0 " + w + " " + h +
           "] /Parent 2 0 R /Contents 4 0 R /Resources << /XObject << /Foto 5 0 R >> >> >>\n"
           "endobj\n";
    const std::string contenuto = "q\n" + w + " 0 0 " + h + " 0 0 cm\n/Foto Do\nQ";
    apri(4);
    pdf += "<< /Length ";
    esportazione::aggiungi_intero(pdf, contenuto.size());
    pdf += " >>\nstream\n" + contenuto + "\nendstream\nendobj\n";

    apri(5);
    pdf += "<< /Length ";
    const std::size_t posto_lunghezza = pdf.size();
    pdf.append(CIFRE_LUNGHEZZA, ' ');
    pdf += " /Type /XObject /Subtype /Image /Filter /FlateDecode /Width ";
    esportazione::aggiungi_intero(pdf, larghezza);
    pdf += " /Height ";
    esportazione::aggiungi_intero(pdf, altezza);
    pdf += " /ColorSpace /DeviceRGB /BitsPerComponent 8 >>\nstream\n";

    Compressore compressore;
    if (!compressore.avvia()) return std::unexpected(ErrorePdfFoto::non_scrivibile);
    const std::size_t inizio_dati = pdf.size();
    std::vector<std::uint8_t> blocco(static_cast<std::size_t>(byte_riga) * RIGHE_BLOCCO);
    for (std::uint32_t y = 0; y < altezza; y += RIGHE_BLOCCO) {
        const std::uint32_t n = std::min(RIGHE_BLOCCO, altezza - y);
        righe(y, n, blocco.data());
        const std::span<const std::uint8_t> parte(blocco.data(),
                                                  static_cast<std::size_t>(byte_riga) * n);
        // Past the most it may take, the rest is not compressed.
        if (auto aggiunta = compressore.aggiungi(parte, y + n == altezza, pdf, massimo);
            !aggiunta) {
            return std::unexpected(aggiunta.error());
        }
    }
    const std::uint64_t lunghezza = pdf.size() - inizio_dati;
    std::string cifre;
    esportazione::aggiungi_intero(cifre, lunghezza);
    if (cifre.size() > CIFRE_LUNGHEZZA) return std::unexpected(ErrorePdfFoto::non_scrivibile);
    pdf.replace(posto_lunghezza, cifre.size(), cifre);
    pdf += "\nendstream\nendobj\n";

    esportazione::aggiungi_coda(pdf, posizioni, pdf.size());
    if (pdf.size() > massimo) return std::unexpected(ErrorePdfFoto::oltre_massimo);
    return pdf;
}

}  // namespace

std::expected<std::string, ErrorePdfFoto> photo_to_pdf(std::uint32_t larghezza,
                                                       std::uint32_t altezza,
                                                       std::span<const std::uint8_t> rgb,
                                                       std::uint64_t massimo) {
    const std::size_t riga = 3 * std::size_t{larghezza};
    if (rgb.size() != riga * altezza) return std::unexpected(ErrorePdfFoto::non_scrivibile);
    return scrivi_pdf(
        larghezza, altezza,
        [&](std::uint32_t y0, std::uint32_t n, std::uint8_t* uscita) {
            std::memcpy(uscita, rgb.data() + riga * y0, riga * n);
        },
        massimo);
}

std::expected<std::string, ErrorePdfFoto> pdf_foto(const FotoDecodificata& foto,
                                                   std::uint64_t massimo) {
    const std::uint32_t w = foto.larghezza;
    const std::uint32_t h = foto.altezza;
    const std::size_t riga_sorgente = 3 * std::size_t{w};
    if (foto.rgb.size() != riga_sorgente * h) return std::unexpected(ErrorePdfFoto::non_scrivibile);
    const std::uint8_t o = foto.orientamento;
    const std::uint8_t* sorgente = foto.rgb.data();
    if (o <= 4) {
        // Rows stay rows: taken from the top or the bottom, copied as they are or mirrored.
        const bool dal_basso = o == 3 || o == 4;
        const bool specchiata = o == 2 || o == 3;
        return scrivi_pdf(
            w, h,
            [&](std::uint32_t y0, std::uint32_t n, std::uint8_t* uscita) {
                for (std::uint32_t i = 0; i < n; ++i) {
                    const std::uint32_t y = dal_basso ? h - 1 - (y0 + i) : y0 + i;
                    const std::uint8_t* da = sorgente + riga_sorgente * y;
                    std::uint8_t* a = uscita + riga_sorgente * i;
                    if (!specchiata) {
                        std::memcpy(a, da, riga_sorgente);
                        continue;
                    }
                    for (std::uint32_t x = 0; x < w; ++x)
                        std::memcpy(a + 3 * x, da + 3 * (w - 1 - x), 3);
                }
            },
            massimo);
    }
    // Orientations 5 to 8 swap the sides: output column X is source row y (from the top for 5
    // and 8, from the bottom for 6 and 7), output row Y is source column x (from the left for 5
    // and 6, from the right for 7 and 8).
    const bool riga_dal_basso = o == 6 || o == 7;
    const bool colonna_da_destra = o == 7 || o == 8;
    const std::uint32_t larghezza_uscita = h;
    const std::size_t riga_uscita = 3 * std::size_t{larghezza_uscita};
    return scrivi_pdf(
        larghezza_uscita, w,
        [&](std::uint32_t y0, std::uint32_t n, std::uint8_t* uscita) {
            for (std::uint32_t x_uscita = 0; x_uscita < larghezza_uscita; ++x_uscita) {
                const std::uint32_t y = riga_dal_basso ? h - 1 - x_uscita : x_uscita;
                const std::uint8_t* da = sorgente + riga_sorgente * y;
                for (std::uint32_t i = 0; i < n; ++i) {
                    const std::uint32_t y_uscita = y0 + i;
                    const std::uint32_t x = colonna_da_destra ? w - 1 - y_uscita : y_uscita;
                    std::memcpy(uscita + riga_uscita * i + 3 * std::size_t{x_uscita},
                                da + 3 * std::size_t{x}, 3);
                }
            }
        },
        massimo);
}

}  // namespace velocarta::ingresso
