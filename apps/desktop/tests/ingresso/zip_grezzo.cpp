/*
 * Builds ZIP archives field by field in memory, so that a record can disagree with the data it
 * points at, and has them walked. Campi collects the bytes; scrivi_locali writes headers and data
 * and returns one Scritta per entry, from which scrivi_centrale fills the central records before
 * scrivi_fine adds the end record. The order matters, because each part repeats offsets and sizes
 * of what was written before it. cammina_zip saves such bytes to disk and hands the open file to
 * walk_intake_archive.
 */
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
    // Takes the low `quanti` bytes of `v`, lowest first: 0x5821 as two bytes gives 0x21, then
    // 0x58. Higher bits are dropped silently, so a value above 65,535 given to u16 is cut.
    Campi& n(std::uint32_t v, int quanti) {
        for (int k = 0; k < quanti; ++k) byte.push_back(static_cast<char>(v >> (8 * k)));
        return *this;
    }
    Campi& testo(std::string_view t) {
        byte.append(t);
        return *this;
    }
};

// The inner call, with a null buffer, returns zlib's starting value; the outer one runs it over
// the bytes.
std::uint32_t crc32_di(std::string_view byte) {
    return static_cast<std::uint32_t>(::crc32(::crc32(0, nullptr, 0),
                                              reinterpret_cast<const Bytef*>(byte.data()),
                                              static_cast<uInt>(byte.size())));
}

// Narrows to the 32 bits that sizes and offsets have in these records. No ZIP64 fields are
// written, so an archive has to stay below 4 GiB.
std::uint32_t lunghezza(std::string_view byte) {
    return static_cast<std::uint32_t>(byte.size());
}

// What the central records repeat about an entry already written. The values are kept here because
// the local header shows zeros for the CRC and sizes when a descriptor follows the data.
struct Scritta {
    std::uint32_t intestazione = 0;  // offset of its local header, as the records count it
    std::uint32_t crc = 0;
    std::uint32_t compressa = 0;
    std::uint32_t non_compressa = 0;
};

// The local headers and data of `voci` after `prima`, each entry's offset as the records count it.
std::vector<Scritta> scrivi_locali(Campi& file, const std::vector<VoceGrezza>& voci,
                                   std::string_view prima, std::uint32_t base) {
    file.testo(prima);
    std::vector<Scritta> scritte;
    for (const VoceGrezza& voce : voci) {
        // Nothing is written for such an entry; it takes over the Scritta of an earlier one, so
        // that both central records lead to the same local header. Entry 2 can name 0 or 1; its
        // own index or a later one makes `at` throw.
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
        // The stub's length is taken off and `base` put in its place. Behind a 100-byte stub the
        // first header sits at byte 100 and is recorded as 100 when `base` is 100, as 0 when
        // `base` is 0.
        scritta.intestazione = lunghezza(file.byte) - lunghezza(prima) + base;
        // With this flag the CRC and both sizes are zero in the header and follow the data
        // instead, behind a signature of their own.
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
    return scritte;
}

// One central record for `voce`, written at `scritta`; `nome`, `metodo` and `ora` in place of
// the entry's own when given.
void scrivi_centrale(Campi& file, const VoceGrezza& voce, const Scritta& scritta,
                     std::optional<std::string_view> nome = std::nullopt,
                     std::optional<std::uint16_t> metodo = std::nullopt,
                     std::optional<std::uint16_t> ora = std::nullopt) {
    // The length field below is taken from the name really written, so a substituted name of
    // another length leaves the record well formed.
    const std::string_view scritto = nome.value_or(voce.nome);
    // The maker goes into the upper byte of the field: FATTA_SU_UNIX, 3, gives 0x0314.
    file.u32(0x02014b50).u16((std::uint32_t{voce.fatta_su} << 8) | 20).u16(20);
    file.u16(voce.flag).u16(metodo.value_or(voce.metodo)).u16(ora.value_or(0)).u16(0x5821);
    file.u32(scritta.crc);
    // Only the compressed size can be falsified here; the CRC and the uncompressed size come from
    // `scritta`.
    file.u32(voce.compressa_dichiarata.value_or(scritta.compressa)).u32(scritta.non_compressa);
    file.u16(lunghezza(scritto)).u16(lunghezza(voce.extra)).u16(0).u16(0).u16(0);
    file.u32(voce.attributi).u32(scritta.intestazione).testo(scritto).testo(voce.extra);
}

// The entry count is written twice, for this disk and for the whole archive, which are the same
// when there is one disk.
void scrivi_fine(Campi& file, std::uint32_t voci, std::uint32_t dimensione, std::uint32_t inizio) {
    file.u32(0x06054b50).u16(0).u16(0).u16(voci).u16(voci).u32(dimensione).u32(inizio).u16(0);
}

}  // namespace

std::string zip_grezzo(const std::vector<VoceGrezza>& voci, std::string_view prima,
                       Scostamenti scostamenti) {
    const std::uint32_t base = scostamenti == Scostamenti::dal_file ? lunghezza(prima) : 0;
    Campi file;
    const std::vector<Scritta> scritte = scrivi_locali(file, voci, prima, base);
    // Start and end of the directory are measured with the same stub and `base`, which cancel out
    // in the subtraction, so its size is right for either way of counting offsets.
    const std::uint32_t directory = lunghezza(file.byte) - lunghezza(prima) + base;
    // The indexes match because scrivi_locali returns a Scritta even for an entry that shares
    // another's header.
    for (std::size_t i = 0; i < voci.size(); ++i) scrivi_centrale(file, voci[i], scritte[i]);
    const std::uint32_t fine_directory = lunghezza(file.byte) - lunghezza(prima) + base;
    scrivi_fine(file, static_cast<std::uint32_t>(voci.size()), fine_directory - directory,
                directory);
    return file.byte;
}

std::string zip_piu_directory(const std::vector<VoceGrezza>& voci,
                              const std::vector<DirectoryGrezza>& directory,
                              const std::vector<std::size_t>& ordine_record,
                              const std::vector<std::size_t>& ordine_fini) {
    Campi file;
    const std::vector<Scritta> scritte = scrivi_locali(file, voci, {}, 0);
    // Start and size of each directory's records, by directory number rather than writing order,
    // so the end records can come in another order. A directory left out of `ordine_record` keeps
    // 0 and 0.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> posti(directory.size());
    for (const std::size_t d : ordine_record) {
        const std::uint32_t inizio = lunghezza(file.byte);
        for (const RecordGrezzo& record : directory.at(d).record) {
            // Sizes and CRC come from `voce`, the offset from `intestazione` when given: voce 1
            // with intestazione 0 describes entry 1 but leads to the header of entry 0.
            Scritta scritta = scritte.at(record.voce);
            scritta.intestazione =
                scritte.at(record.intestazione.value_or(record.voce)).intestazione;
            scrivi_centrale(file, voci.at(record.voce), scritta, record.nome, record.metodo,
                            record.ora);
        }
        posti[d] = {inizio, lunghezza(file.byte) - inizio};
    }
    for (const std::size_t d : ordine_fini) {
        // `at` throws for a number out of range, and `posti` is as long as `directory`, so the
        // unchecked directory[d] below stays in bounds.
        const auto [inizio, dimensione] = posti.at(d);
        scrivi_fine(file, static_cast<std::uint32_t>(directory[d].record.size()),
                    dimensione + directory[d].scarto_dimensione, inizio);
    }
    return file.byte;
}

std::string campo_extra(std::uint16_t id, std::string_view dati) {
    return Campi{}.u16(id).u16(lunghezza(dati)).testo(dati).byte;
}

std::string campo_unicode(std::string_view grezzo, std::string_view utf8) {
    Campi dati;
    // The CRC covers the name as stored and lets a reader tell whether the field still belongs to
    // it, so `grezzo` must be the very bytes used as the entry's name.
    dati.testo("\x01").u32(crc32_di(grezzo)).testo(utf8);
    return campo_extra(0x7075, dati.byte);
}

std::string in_cp850(std::string_view testo) {
    // Code page 850 takes one byte per character, so the result is no longer than the UTF-8 text;
    // the extra byte leaves room for ICU's closing NUL.
    std::string uscita(testo.size() * 2 + 1, '\0');
    UErrorCode errore = U_ZERO_ERROR;
    const std::int32_t n =
        ucnv_convert("ibm-850", "UTF-8", uscita.data(), static_cast<std::int32_t>(uscita.size()),
                     testo.data(), static_cast<std::int32_t>(testo.size()), &errore);
    if (U_FAILURE(errore)) throw std::runtime_error(u_errorName(errore));
    uscita.resize(static_cast<std::size_t>(n));
    return uscita;
}

std::string deflate_di(std::string_view contenuto) {
    z_stream flusso{};
    // The minus sign in -15 makes the stream raw. A ZIP entry holds neither zlib's header nor its
    // closing checksum.
    if (deflateInit2(&flusso, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound gives the largest size these settings can produce, so a single call with
    // Z_FINISH has room to end the stream.
    std::string uscita(deflateBound(&flusso, static_cast<uLong>(contenuto.size())), '\0');
    flusso.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(contenuto.data()));
    flusso.avail_in = static_cast<uInt>(contenuto.size());
    flusso.next_out = reinterpret_cast<Bytef*>(uscita.data());
    flusso.avail_out = static_cast<uInt>(uscita.size());
    const int esito = deflate(&flusso, Z_FINISH);
    // Called before the check, so the state is freed on failure too. `total_out` is a field of the
    // z_stream itself and can still be read afterwards.
    deflateEnd(&flusso);
    if (esito != Z_STREAM_END) throw std::runtime_error("deflate");
    uscita.resize(flusso.total_out);
    return uscita;
}

EsitoCammino cammina_zip(LavoroProva& prova, const std::string& zip, const std::string& origine) {
    const std::filesystem::path percorso = prova.radice / origine;
    fixture::scrivi_file(percorso, zip);
    // The Descrittore takes over the raw descriptor and is then moved into the walk, so it must
    // not be used here after that call.
    sistema::Descrittore file(::open(percorso.c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_TRUE(file.aperto());
    return walk_intake_archive(prova.lavoro, std::move(file), origine, 1);
}

}  // namespace velocarta::ingresso::prova
