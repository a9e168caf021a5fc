#include "zip_grezzo.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <zlib.h>

#include <stdexcept>

#include "ingresso/cammino_archivio.hpp"

namespace velocarta::ingresso::prova {
namespace {

// Little-endian fields appended one after another.
struct Campi {
    std::string byte;
    Campi& u16(std::uint32_t v) { return n(v, 2); }
    Campi& u32(std::uint32_t v) { return n(v, 4); }
    Campi& n(std::uint32_t v, int quanti) {
        for (int k = 0; k < quanti; ++k) byte.push_back(static_cast<char>(v >> (8 * k)));
        return *this;
    }
    Campi& testo(std::string_view t) {
        byte.append(t);
        return *this;
    }
};

std::uint32_t crc32_di(std::string_view byte) {
    return static_cast<std::uint32_t>(::crc32(::crc32(0, nullptr, 0),
                                              reinterpret_cast<const Bytef*>(byte.data()),
                                              static_cast<uInt>(byte.size())));
}

std::uint32_t lunghezza(std::string_view byte) {
    return static_cast<std::uint32_t>(byte.size());
}

struct Scritta {
    std::uint32_t intestazione = 0;  // offset of its local header, as the records count it
    std::uint32_t crc = 0;
    std::uint32_t compressa = 0;
    std::uint32_t non_compressa = 0;
};

}  // namespace

std::string zip_grezzo(const std::vector<VoceGrezza>& voci, std::string_view prima,
                       Scostamenti scostamenti) {
    const std::uint32_t base = scostamenti == Scostamenti::dal_file ? lunghezza(prima) : 0;
    Campi file;
    file.testo(prima);
    std::vector<Scritta> scritte;
    for (const VoceGrezza& voce : voci) {
        if (voce.intestazione_di) {
            scritte.push_back(scritte.at(*voce.intestazione_di));
            continue;
        }
        const std::string dati =
            voce.metodo == METODO_DEFLATE ? deflate_di(voce.contenuto) : voce.contenuto;
        Scritta scritta{.intestazione = 0,
                        .crc = crc32_di(voce.contenuto),
                        .compressa = lunghezza(dati),
                        .non_compressa = lunghezza(voce.contenuto)};
        scritta.intestazione = lunghezza(file.byte) - lunghezza(prima) + base;
        const bool descrittore = (voce.flag & FLAG_DESCRITTORE) != 0;
        file.u32(0x04034b50).u16(20).u16(voce.flag).u16(voce.metodo).u16(0).u16(0x5821);
        file.u32(descrittore ? 0 : scritta.crc)
            .u32(descrittore ? 0 : scritta.compressa)
            .u32(descrittore ? 0 : lunghezza(voce.contenuto));
        file.u16(lunghezza(voce.nome))
            .u16(lunghezza(voce.extra))
            .testo(voce.nome)
            .testo(voce.extra);
        file.testo(dati);
        if (descrittore) {
            file.u32(0x08074b50)
                .u32(scritta.crc)
                .u32(scritta.compressa)
                .u32(lunghezza(voce.contenuto));
        }
        scritte.push_back(scritta);
    }
    const std::uint32_t directory = lunghezza(file.byte) - lunghezza(prima) + base;
    for (std::size_t i = 0; i < voci.size(); ++i) {
        const VoceGrezza& voce = voci[i];
        const Scritta& scritta = scritte[i];
        file.u32(0x02014b50).u16((std::uint32_t{voce.fatta_su} << 8) | 20).u16(20);
        file.u16(voce.flag).u16(voce.metodo).u16(0).u16(0x5821).u32(scritta.crc);
        file.u32(voce.compressa_dichiarata.value_or(scritta.compressa)).u32(scritta.non_compressa);
        file.u16(lunghezza(voce.nome)).u16(lunghezza(voce.extra)).u16(0).u16(0).u16(0);
        file.u32(voce.attributi).u32(scritta.intestazione).testo(voce.nome).testo(voce.extra);
    }
    const std::uint32_t fine_directory = lunghezza(file.byte) - lunghezza(prima) + base;
    const auto n = static_cast<std::uint32_t>(voci.size());
    file.u32(0x06054b50).u16(0).u16(0).u16(n).u16(n).u32(fine_directory - directory);
    file.u32(directory).u16(0);
    return file.byte;
}

std::string campo_extra(std::uint16_t id, std::string_view dati) {
    return Campi{}.u16(id).u16(lunghezza(dati)).testo(dati).byte;
}

std::string campo_unicode(std::string_view grezzo, std::string_view utf8) {
    Campi dati;
    dati.testo("\x01").u32(crc32_di(grezzo)).testo(utf8);
    return campo_extra(0x7075, dati.byte);
}

std::string in_cp437(std::string_view testo) {
    std::string uscita(testo.size() * 2 + 1, '\0');
    UErrorCode errore = U_ZERO_ERROR;
    const std::int32_t n =
        ucnv_convert("ibm-437", "UTF-8", uscita.data(), static_cast<std::int32_t>(uscita.size()),
                     testo.data(), static_cast<std::int32_t>(testo.size()), &errore);
    if (U_FAILURE(errore)) throw std::runtime_error(u_errorName(errore));
    uscita.resize(static_cast<std::size_t>(n));
    return uscita;
}

std::string deflate_di(std::string_view contenuto) {
    z_stream flusso{};
    if (deflateInit2(&flusso, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string uscita(deflateBound(&flusso, static_cast<uLong>(contenuto.size())), '\0');
    flusso.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(contenuto.data()));
    flusso.avail_in = static_cast<uInt>(contenuto.size());
    flusso.next_out = reinterpret_cast<Bytef*>(uscita.data());
    flusso.avail_out = static_cast<uInt>(uscita.size());
    const int esito = deflate(&flusso, Z_FINISH);
    deflateEnd(&flusso);
    if (esito != Z_STREAM_END) throw std::runtime_error("deflate");
    uscita.resize(flusso.total_out);
    return uscita;
}

EsitoCammino cammina_zip(LavoroProva& prova, const std::string& zip, const std::string& origine) {
    const std::filesystem::path percorso = prova.radice / origine;
    fixture::scrivi_file(percorso, zip);
    sistema::Descrittore file(::open(percorso.c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_TRUE(file.aperto());
    return walk_intake_archive(prova.lavoro, std::move(file), origine, 1);
}

}  // namespace velocarta::ingresso::prova
