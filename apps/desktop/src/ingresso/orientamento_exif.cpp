// The orientation tag of an EXIF block, read with libexif. The block is loaded as it stands:
// libexif's FOLLOW_SPECIFICATION option would add missing tags and convert formats
// before we see them, and a tag that is not exactly one SHORT of 1 to 8 is bad data.
#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <memory>
#include <string_view>
#include <vector>

#include "ingresso/decodifica_foto.hpp"

namespace velocarta::ingresso {
namespace {

constexpr std::string_view INTESTAZIONE_EXIF{"Exif\0\0", 6};
constexpr ExifTag TAG_ORIENTAMENTO = EXIF_TAG_ORIENTATION;

struct RilascioExif {
    void operator()(ExifData* dati) const { exif_data_unref(dati); }
};

}  // namespace

std::expected<Orientamento, ErroreFoto> orientamento_exif(std::span<const std::uint8_t> tiff) {
    if (tiff.empty()) return Orientamento{1};
    const std::unique_ptr<ExifData, RilascioExif> dati(exif_data_new());
    if (!dati) return std::unexpected(ErroreFoto::non_leggibile);
    exif_data_unset_option(dati.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);

    // libexif finds the TIFF structure after the header an APP1 segment carries.
    std::vector<unsigned char> blocco(INTESTAZIONE_EXIF.begin(), INTESTAZIONE_EXIF.end());
    blocco.insert(blocco.end(), tiff.begin(), tiff.end());
    exif_data_load_data(dati.get(), blocco.data(), static_cast<unsigned int>(blocco.size()));

    ExifContent* ifd0 = dati->ifd[EXIF_IFD_0];
    ExifEntry* voce = ifd0 != nullptr ? exif_content_get_entry(ifd0, TAG_ORIENTAMENTO) : nullptr;
    if (voce == nullptr) return Orientamento{1};
    if (voce->format != EXIF_FORMAT_SHORT || voce->components != 1 || voce->size < 2 ||
        voce->data == nullptr) {
        return std::unexpected(ErroreFoto::non_leggibile);
    }
    const ExifShort valore = exif_get_short(voce->data, exif_data_get_byte_order(dati.get()));
    if (valore < 1 || valore > 8) return std::unexpected(ErroreFoto::non_leggibile);
    return static_cast<Orientamento>(valore);
}

}  // namespace velocarta::ingresso
