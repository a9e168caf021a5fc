/*
 * Checks how decodifica_foto turns PNG and JPEG bytes into 8-bit RGB, and which error it gives
 * when it refuses them. Images come from the prova encoders or from the helpers below, which build
 * or patch bytes so that a header can promise sides its data does not have. The two errors tell
 * the refusals apart: troppo_grande for a photo beyond the byte, side or pixel limits,
 * non_leggibile for broken data, bad orientation or a decoder that reaches its memory cap.
 */
#include "ingresso/decodifica_foto.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <string>

#include "prova_ingresso.hpp"

namespace velocarta::ingresso {
namespace {

using namespace std::string_literals;

std::expected<FotoDecodificata, ErroreFoto> decodifica(const std::string& byte,
                                                       const LimitiFoto& limiti = {}) {
    return decodifica_foto(prova::byte_di(byte), limiti);
}

std::vector<std::uint8_t> rgb_di(const FotoDecodificata& foto) {
    return {foto.rgb.begin(), foto.rgb.end()};
}

// Most significant byte first, the order PNG uses: 10,000 is 0x2710 and goes in as 00 00 27 10.
void metti_u32_be(std::string& s, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The length counts the data alone, while the CRC covers type and data but not the length. With
// both correct, a refusal comes from the contents and not from the chunk's framing.
void metti_chunk(std::string& png, std::string_view tipo, std::string_view dati) {
    metti_u32_be(png, static_cast<std::uint32_t>(dati.size()));
    const std::string corpo = std::string(tipo) + std::string(dati);
    png += corpo;
    metti_u32_be(png, static_cast<std::uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(corpo.data()), corpo.size())));
}

// A PNG whose header announces the sides and whose image data is garbage: only the header can
// be read.
std::string png_solo_intestazione(std::uint32_t larghezza, std::uint32_t altezza) {
    std::string png = "\x89PNG\r\n\x1A\n";
    std::string ihdr;
    metti_u32_be(ihdr, larghezza);
    metti_u32_be(ihdr, altezza);
    // The s suffix keeps the three zero bytes: as a plain C string the append would stop after 08
    // 02, leaving a header of 10 bytes instead of 13.
    ihdr += "\x08\x02\x00\x00\x00"s;  // 8-bit RGB, no interlacing
    metti_chunk(png, "IHDR", ihdr);
    metti_chunk(png, "IDAT", "not a zlib stream");
    metti_chunk(png, "IEND", "");
    return png;
}

// A JPEG whose frame header is rewritten to announce other sides; its scan stays that of a
// small image, so decoding it could not succeed.
std::string jpeg_con_lati(std::uint32_t larghezza, std::uint32_t altezza) {
    std::string jpeg = prova::jpeg_di(16, 16, std::vector<std::uint8_t>(3 * 16 * 16, 90));
    const std::size_t sof = jpeg.find("\xFF\xC0");
    EXPECT_NE(sof, std::string::npos);
    // Marker (2 bytes), length (2) and precision (1) come before the sides, so height sits at
    // offset 5 and width at 7. Each takes 16 bits: 40,001 is 0x9C41, written as 9C 41.
    jpeg[sof + 5] = static_cast<char>(altezza >> 8);
    jpeg[sof + 6] = static_cast<char>(altezza & 0xFF);
    jpeg[sof + 7] = static_cast<char>(larghezza >> 8);
    jpeg[sof + 8] = static_cast<char>(larghezza & 0xFF);
    return jpeg;
}

TEST(DecodificaFoto, TransparencyIsFlattenedOntoWhite) {
    // The first pixel has a colour under its zero alpha, so merely dropping the alpha channel
    // would give 10, 20, 30 there instead of white.
    const auto png = prova::png_di(3, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8,
                                   {10, 20, 30, 0, 0, 0, 0, 128, 200, 100, 50, 255});
    const auto foto = decodifica(png);
    ASSERT_TRUE(foto.has_value());
    EXPECT_EQ(rgb_di(*foto),
              (std::vector<std::uint8_t>{255, 255, 255, 127, 127, 127, 200, 100, 50}))
        << "fully transparent is white; alpha 128 over black is (255 x 127 + 127) / 255";
}

TEST(DecodificaFoto, EveryLayoutBecomes8BitRgb) {
    struct Caso {
        std::string png;
        std::vector<std::uint8_t> rgb;
        std::string_view perche;
    };
    // Samples are listed one per channel at the depth given. Going from 16 to 8 bits divides by
    // 257: 0xFFFF gives 255 and 0x8080, or 32,896, gives 128.
    const Caso casi[] = {
        {prova::png_di(3, 1, PNG_COLOR_TYPE_GRAY, 16, {0x0000, 0xFFFF, 0x8080}),
         {0, 0, 0, 255, 255, 255, 128, 128, 128},
         "16-bit grey: equal channels, scaled to 8 bits"},
        {prova::png_di(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0, 0, 40, 255}),
         {255, 255, 255, 40, 40, 40},
         "grey with alpha"},
        {prova::png_di(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {0xFFFF, 0, 0, 0xFFFF}),
         {255, 0, 0},
         "16-bit RGBA"},
    };
    for (const auto& caso : casi) {
        const auto foto = decodifica(caso.png);
        ASSERT_TRUE(foto.has_value()) << caso.perche;
        EXPECT_EQ(rgb_di(*foto), caso.rgb) << caso.perche;
    }
}

TEST(DecodificaFoto, JpegBecomesRgbWithoutPassingThrough) {
    std::vector<std::uint8_t> rgb;
    // 64 pixels fill the 8 x 8 image. JPEG is lossy, hence the tolerance of 3 per channel below.
    for (int i = 0; i < 64; ++i) rgb.insert(rgb.end(), {200, 30, 60});
    const auto foto = decodifica(prova::jpeg_di(8, 8, rgb));
    ASSERT_TRUE(foto.has_value());
    EXPECT_EQ(foto->larghezza, 8u);
    EXPECT_EQ(foto->altezza, 8u);
    ASSERT_EQ(foto->rgb.size(), rgb.size());
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        EXPECT_NEAR(foto->rgb[i], rgb[i], 3) << i;
    }

    // TurboJPEG stores CMYK as YCCK with Adobe's marker: 255 is no ink.
    const auto cmyk = decodifica(prova::jpeg_cmyk_di(8, 8, std::vector<std::uint8_t>(4 * 64, 255)));
    // No ink means white paper; reading the values the other way round would give black, near 0.
    ASSERT_TRUE(cmyk.has_value());
    EXPECT_NEAR(cmyk->rgb[0], 255, 2);
    EXPECT_NEAR(cmyk->rgb[1], 255, 2);
}

TEST(DecodificaFoto, SidesAreJudgedFromTheHeaderBeforeDecoding) {
    struct Caso {
        std::string byte;
        ErroreFoto errore;
        std::string_view perche;
    };
    // 10,000 x 10,001 is one row over 100,000,000 pixels, while 10,000 x 10,000 hits it exactly
    // and still goes on to the data. 40,001 x 10 is only 400,010 pixels, so the side limit is what
    // refuses it. None of this data can be decoded, so troppo_grande shows that the header was
    // judged first.
    const Caso casi[] = {
        {png_solo_intestazione(10'000, 10'001), ErroreFoto::troppo_grande, "PNG 100,010,000 px"},
        {png_solo_intestazione(40'001, 10), ErroreFoto::troppo_grande, "PNG side over 40,000"},
        {png_solo_intestazione(10, 40'001), ErroreFoto::troppo_grande, "PNG height over 40,000"},
        {png_solo_intestazione(10'000, 10'000), ErroreFoto::non_leggibile,
         "within the limits the garbage data is decoded and fails"},
        {jpeg_con_lati(10'000, 10'001), ErroreFoto::troppo_grande, "JPEG 100,010,000 px"},
        {jpeg_con_lati(40'001, 10), ErroreFoto::troppo_grande, "JPEG side over 40,000"},
        {jpeg_con_lati(10'000, 10'000), ErroreFoto::non_leggibile, "JPEG within the limits"},
    };
    for (const auto& caso : casi) {
        const auto foto = decodifica(caso.byte);
        ASSERT_FALSE(foto.has_value()) << caso.perche;
        EXPECT_EQ(foto.error(), caso.errore) << caso.perche;
    }
}

TEST(DecodificaFoto, BrokenDataIsUnreadable) {
    const std::string jpeg = prova::jpeg_di(64, 64, std::vector<std::uint8_t>(3 * 64 * 64, 128));
    // A JPEG start followed by filler, two files cut short, a signature of neither format, and no
    // bytes at all: each must come back as an error value.
    const std::string casi[] = {
        "\xFF\xD8\xFF" + std::string(5000, '\x5A'),
        jpeg.substr(0, jpeg.size() / 2),
        prova::png_di(4, 4, PNG_COLOR_TYPE_RGB, 8, std::vector<std::uint16_t>(48, 1)).substr(0, 60),
        "GIF89a",
        "",
    };
    for (const auto& caso : casi) {
        const auto foto = decodifica(caso);
        ASSERT_FALSE(foto.has_value()) << caso.size();
        EXPECT_EQ(foto.error(), ErroreFoto::non_leggibile) << caso.size();
    }
    // With the byte limit under the file's length, an intact JPEG is refused as too large, not as
    // unreadable.
    LimitiFoto piccoli;
    piccoli.byte = 100;
    ASSERT_FALSE(decodifica(jpeg, piccoli).has_value());
    EXPECT_EQ(decodifica(jpeg, piccoli).error(), ErroreFoto::troppo_grande);
}

TEST(DecodificaFoto, OrientationFromExifInJpegAndPng) {
    const std::string jpeg = prova::jpeg_di(16, 8, std::vector<std::uint8_t>(3 * 16 * 8, 50));
    struct Caso {
        std::string tiff;
        std::optional<Orientamento> orientamento;  // none: bad orientation data
        std::string_view perche;
    };
    // The optional arguments are the TIFF field type (3 is SHORT, 4 is LONG) and the number of
    // values.
    const Caso casi[] = {
        {prova::tiff_orientamento(6), 6, "turned a quarter"},
        {prova::tiff_orientamento(1), 1, "upright"},
        {prova::tiff_orientamento(8), 8, "turned back"},
        {prova::tiff_orientamento(0), std::nullopt, "0 is no orientation"},
        {prova::tiff_orientamento(9), std::nullopt, "beyond 8"},
        {prova::tiff_orientamento(6, 4), std::nullopt, "a LONG, not a SHORT"},
        {prova::tiff_orientamento(6, 3, 2), std::nullopt, "two values"},
    };
    for (const auto& caso : casi) {
        const auto foto = decodifica(prova::con_exif(jpeg, caso.tiff));
        // A bad orientation refuses the whole photo rather than falling back to 1, so there is no
        // value for the checks further down.
        if (!caso.orientamento) {
            ASSERT_FALSE(foto.has_value()) << caso.perche;
            EXPECT_EQ(foto.error(), ErroreFoto::non_leggibile) << caso.perche;
            continue;
        }
        ASSERT_TRUE(foto.has_value()) << caso.perche;
        EXPECT_EQ(foto->orientamento, *caso.orientamento) << caso.perche;
        EXPECT_EQ(foto->larghezza, 16u) << "the stored sides; the PDF turns them";
    }
    const auto senza = decodifica(jpeg);
    ASSERT_TRUE(senza.has_value());
    EXPECT_EQ(senza->orientamento, 1);

    const auto png =
        prova::png_di(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, prova::tiff_orientamento(3));
    const auto foto = decodifica(png);
    ASSERT_TRUE(foto.has_value());
    EXPECT_EQ(foto->orientamento, 3);
}

TEST(DecodificaFoto, TheDecodersMemoryIsCapped) {
    // A progressive JPEG holds the whole image's coefficients: 512 x 512 x 3 x 2 bytes.
    const std::vector<std::uint8_t> rgb(3 * 512 * 512, 77);
    LimitiFoto stretti;
    // 1 MiB is 1,048,576 bytes, less than the 1,572,864 the progressive coefficients need. The
    // same pixels pass as baseline under this cap and as progressive under the default one, so the
    // refusal comes from the cap.
    stretti.memoria_decodificatore = 1 << 20;
    const auto progressiva =
        decodifica(prova::jpeg_di(512, 512, rgb, prova::Scansione::progressiva), stretti);
    ASSERT_FALSE(progressiva.has_value());
    EXPECT_EQ(progressiva.error(), ErroreFoto::non_leggibile);
    EXPECT_TRUE(decodifica(prova::jpeg_di(512, 512, rgb), stretti).has_value())
        << "a baseline JPEG decodes row by row within the cap";
    EXPECT_TRUE(
        decodifica(prova::jpeg_di(512, 512, rgb, prova::Scansione::progressiva)).has_value());

    // libpng's row buffers for a wide image: two rows of 60,000 bytes.
    const auto png =
        prova::png_di(20'000, 1, PNG_COLOR_TYPE_RGB, 8, std::vector<std::uint16_t>(60'000, 9));
    // 65,536 bytes hold one row of 60,000 but not two.
    LimitiFoto minimi;
    minimi.memoria_decodificatore = 64 << 10;
    ASSERT_FALSE(decodifica(png, minimi).has_value());
    EXPECT_EQ(decodifica(png, minimi).error(), ErroreFoto::non_leggibile);
    EXPECT_TRUE(decodifica(png).has_value());
}

}  // namespace
}  // namespace velocarta::ingresso
