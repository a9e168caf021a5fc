// The intake's two heavy inputs. A 24-megapixel camera JPEG (6000 x 4000, 4:2:0, quality 90,
// a smooth scene with sensor noise) turned into its one-page PDF: time per photo and the peak
// memory of a process that converts one (measured in a child, whose high-water mark holds
// only the photo's own work). A ZIP of 200 PDFs of 1 MB walked and extracted into a work
// folder, against unzip extracting the same file into a folder. A ZIP of 100,000 small entries,
// refused from its entry count. Two archives made to write as much as they can: 10,000 central
// records on one local header whose data inflates to a megabyte (refused as overlapping), and a
// 1 MB archive of about a thousand such entries each on its own bytes (stopped at 200 times its
// size); their time and the bytes the walk wrote. A photo whose PDF is far larger than its
// archive: a PNG of 10,000 x 9,999 pixels whose rows differ by a constant, which PNG's Up filter
// deflates about 1,000 : 1 and the PDF's Flate does not; the bytes the walk wrote and its peak
// memory. An archive with two end records: the last names an honest directory that libzip
// skips, the earlier one names the same 1,000 entries all on one local header; the bytes the
// walk wrote.
#include <benchmark/benchmark.h>
#include <png.h>
#include <turbojpeg.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>

#include "comune/cartella_bench.hpp"
#include "ingresso/cammino_archivio.hpp"
#include "ingresso/foto.hpp"
#include "ingresso/percorsi.hpp"

namespace {

using namespace velocarta;
namespace fs = std::filesystem;

constexpr int LARGHEZZA = 6000;
constexpr int ALTEZZA = 4000;
constexpr int DOCUMENTI = 200;
constexpr std::size_t BYTE_DOCUMENTO = 1'000'000;

const bench::CartellaBench cartella("velocarta-bench-ingresso-");

const fs::path& cartella_bench() {
    return cartella.percorso;
}

std::string leggi(const fs::path& percorso) {
    std::ifstream file(percorso, std::ios::binary);
    std::ostringstream testo;
    testo << file.rdbuf();
    return testo.str();
}

using bench::picco_in_figlio;

// Made in a child, so this process never holds the 72 MB of pixels the encoder reads.
const fs::path& foto_24mp() {
    static const fs::path percorso = [] {
        const fs::path file = cartella_bench() / "foto.jpg";
        picco_in_figlio([&file] {
            std::vector<unsigned char> rgb(3 * std::size_t{LARGHEZZA} * ALTEZZA);
            std::mt19937 caso(11);
            for (int y = 0; y < ALTEZZA; ++y) {
                for (int x = 0; x < LARGHEZZA; ++x) {
                    unsigned char* p = rgb.data() + 3 * (std::size_t(y) * LARGHEZZA + x);
                    const int rumore = static_cast<int>(caso() % 17) - 8;
                    p[0] = static_cast<unsigned char>(std::clamp(60 + x / 40 + rumore, 0, 255));
                    p[1] = static_cast<unsigned char>(std::clamp(90 + y / 30 + rumore, 0, 255));
                    p[2] =
                        static_cast<unsigned char>(std::clamp(140 + (x + y) / 90 + rumore, 0, 255));
                }
            }
            tjhandle compressore = tjInitCompress();
            unsigned char* jpeg = nullptr;
            unsigned long lunghezza = 0;
            tjCompress2(compressore, rgb.data(), LARGHEZZA, 0, ALTEZZA, TJPF_RGB, &jpeg, &lunghezza,
                        TJSAMP_420, 90, 0);
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<char*>(jpeg), static_cast<std::streamsize>(lunghezza));
        });
        return file;
    }();
    return percorso;
}

// 200 PDFs of 1 MB, each mostly compressed-looking bytes with some text, deflated.
const fs::path& zip_200() {
    static const fs::path percorso = [] {
        const fs::path file = cartella_bench() / "documenti.zip";
        picco_in_figlio([&file] {
            std::vector<std::string> documenti;
            std::mt19937 caso(13);
            for (int i = 0; i < DOCUMENTI; ++i) {
                std::string pdf = "%PDF-1.7\n% documento " + std::to_string(i) + "\n";
                while (pdf.size() < BYTE_DOCUMENTO * 3 / 4)
                    pdf.push_back(static_cast<char>(caso()));
                while (pdf.size() < BYTE_DOCUMENTO)
                    pdf += "BT /F1 10 Tf 72 700 Td (Sentenza) Tj ET\n";
                pdf.resize(BYTE_DOCUMENTO);
                documenti.push_back(std::move(pdf));
            }
            int errore = 0;
            zip_t* archivio = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
            for (int i = 0; i < DOCUMENTI; ++i) {
                zip_source_t* sorgente =
                    zip_source_buffer(archivio, documenti[i].data(), documenti[i].size(), 0);
                const auto indice = zip_file_add(
                    archivio, ("fascicolo/documento-" + std::to_string(i) + ".pdf").c_str(),
                    sorgente, 0);
                zip_set_file_compression(archivio, static_cast<zip_uint64_t>(indice),
                                         ZIP_CM_DEFLATE, 6);
            }
            zip_close(archivio);
        });
        return file;
    }();
    return percorso;
}

// 100,000 entries of a few bytes, stored: about 10 MB, nearly all of it directory.
constexpr int VOCI_TROPPE = 100'000;
const fs::path& zip_troppe_voci() {
    static const fs::path percorso = [] {
        const fs::path file = cartella_bench() / "troppe.zip";
        picco_in_figlio([&file] {
            int errore = 0;
            zip_t* archivio = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
            static const char testo[] = "x";
            for (int i = 0; i < VOCI_TROPPE; ++i) {
                zip_source_t* sorgente = zip_source_buffer(archivio, testo, 1, 0);
                const auto indice = zip_file_add(
                    archivio, ("note/nota-" + std::to_string(i) + ".txt").c_str(), sorgente, 0);
                zip_set_file_compression(archivio, static_cast<zip_uint64_t>(indice), ZIP_CM_STORE,
                                         0);
            }
            zip_close(archivio);
        });
        return file;
    }();
    return percorso;
}

// Little-endian fields appended to a string.
void metti(std::string& byte, std::uint64_t valore, int quanti) {
    for (int k = 0; k < quanti; ++k) byte.push_back(static_cast<char>(valore >> (8 * k)));
}

// One local header k.pdf with "%PDF-1.4" and a million zeros deflated (about 1 KB), and 10,000
// central records k00000.pdf ... k09999.pdf that all name it and claim its sizes.
constexpr int RECORD_SOVRAPPOSTI = 10'000;
const fs::path& zip_sovrapposto() {
    static const fs::path percorso = [] {
        const std::string pdf = "%PDF-1.4\n" + std::string(1'000'000, '\0');
        std::string dati(compressBound(static_cast<uLong>(pdf.size())), '\0');
        z_stream flusso{};
        deflateInit2(&flusso, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        flusso.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pdf.data()));
        flusso.avail_in = static_cast<uInt>(pdf.size());
        flusso.next_out = reinterpret_cast<Bytef*>(dati.data());
        flusso.avail_out = static_cast<uInt>(dati.size());
        deflate(&flusso, Z_FINISH);
        dati.resize(flusso.total_out);
        deflateEnd(&flusso);
        const auto crc =
            crc32(0, reinterpret_cast<const Bytef*>(pdf.data()), static_cast<uInt>(pdf.size()));
        const std::string nome = "k.pdf";
        std::string zip;
        metti(zip, 0x04034b50, 4);
        for (const std::uint64_t v : {20, 0, 8, 0, 0}) metti(zip, v, 2);
        metti(zip, crc, 4);
        metti(zip, dati.size(), 4);
        metti(zip, pdf.size(), 4);
        metti(zip, nome.size(), 2);
        metti(zip, 0, 2);
        zip += nome + dati;
        const std::size_t directory = zip.size();
        for (int i = 0; i < RECORD_SOVRAPPOSTI; ++i) {
            std::string cifre = std::to_string(i);
            const std::string voce = "k" + std::string(5 - cifre.size(), '0') + cifre + ".pdf";
            metti(zip, 0x02014b50, 4);
            for (const std::uint64_t v : {20, 20, 0, 8, 0, 0}) metti(zip, v, 2);
            metti(zip, crc, 4);
            metti(zip, dati.size(), 4);
            metti(zip, pdf.size(), 4);
            metti(zip, voce.size(), 2);
            for (int k = 0; k < 4; ++k) metti(zip, 0, 2);
            metti(zip, 0, 4);
            metti(zip, 0, 4);  // every record on the one local header
            zip += voce;
        }
        const std::size_t fine = zip.size();
        metti(zip, 0x06054b50, 4);
        for (const std::uint64_t v : {0, 0}) metti(zip, v, 2);
        metti(zip, RECORD_SOVRAPPOSTI, 2);
        metti(zip, RECORD_SOVRAPPOSTI, 2);
        metti(zip, fine - directory, 4);
        metti(zip, directory, 4);
        metti(zip, 0, 2);
        const fs::path file = cartella_bench() / "sovrapposto.zip";
        std::ofstream(file, std::ios::binary)
            .write(zip.data(), static_cast<std::streamsize>(zip.size()));
        return file;
    }();
    return percorso;
}

// About 1 MB of entries of "%PDF-1.4" and a million zeros, deflated, each on its own bytes: the
// most a 1 MB archive can make its entries expand to, each within its own allowance.
const fs::path& zip_mega_di_bombe() {
    static const fs::path percorso = [] {
        const fs::path file = cartella_bench() / "bombe.zip";
        picco_in_figlio([&file] {
            const std::string pdf = "%PDF-1.4\n" + std::string(1'000'000, '\0');
            int errore = 0;
            zip_t* archivio = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
            // A deflated entry takes about 1,030 bytes with its two headers.
            for (int i = 0; i < 970; ++i) {
                zip_source_t* sorgente = zip_source_buffer(archivio, pdf.data(), pdf.size(), 0);
                const auto indice =
                    zip_file_add(archivio, ("b" + std::to_string(i) + ".pdf").c_str(), sorgente, 0);
                zip_set_file_compression(archivio, static_cast<zip_uint64_t>(indice),
                                         ZIP_CM_DEFLATE, 9);
            }
            zip_close(archivio);
        });
        return file;
    }();
    return percorso;
}

// The PNG of 10,000 x 9,999 pixels: a first row of random bytes, each further row the one
// above plus one in every byte. Written row by row, so no buffer of its pixels is ever held.
constexpr std::uint32_t LARGHEZZA_PIATTA = 10'000;
constexpr std::uint32_t ALTEZZA_PIATTA = 9'999;
const fs::path& zip_foto_piatta() {
    static const fs::path percorso = [] {
        const fs::path png = cartella_bench() / "piatta.png";
        const fs::path file = cartella_bench() / "foto-piatta.zip";
        picco_in_figlio([&png, &file] {
            FILE* uscita = std::fopen(png.c_str(), "wb");
            png_structp scrittore =
                png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
            png_infop info = png_create_info_struct(scrittore);
            png_init_io(scrittore, uscita);
            png_set_IHDR(scrittore, info, LARGHEZZA_PIATTA, ALTEZZA_PIATTA, 8, PNG_COLOR_TYPE_RGB,
                         PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_set_filter(scrittore, 0, PNG_FILTER_UP);
            png_set_compression_level(scrittore, 9);
            png_write_info(scrittore, info);
            std::vector<png_byte> riga(3 * std::size_t{LARGHEZZA_PIATTA});
            std::mt19937 caso(17);
            for (auto& byte : riga) byte = static_cast<png_byte>(caso());
            for (std::uint32_t y = 0; y < ALTEZZA_PIATTA; ++y) {
                png_write_row(scrittore, riga.data());
                for (auto& byte : riga) byte = static_cast<png_byte>(byte + 1);
            }
            png_write_end(scrittore, info);
            png_destroy_write_struct(&scrittore, &info);
            std::fclose(uscita);
            int errore = 0;
            zip_t* archivio = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
            zip_source_t* sorgente = zip_source_file(archivio, png.c_str(), 0, -1);
            // Stored, as writers store what does not deflate further.
            const auto indice = zip_file_add(archivio, "scansione.png", sorgente, 0);
            zip_set_file_compression(archivio, static_cast<zip_uint64_t>(indice), ZIP_CM_STORE, 0);
            zip_close(archivio);
        });
        fs::remove(png);
        return file;
    }();
    return percorso;
}

// "%PDF-1.4" and a million zeros, deflated raw, with its CRC.
struct PdfDiZeri {
    std::string pdf;
    std::string dati;
    std::uint32_t crc = 0;
};
PdfDiZeri pdf_di_zeri() {
    PdfDiZeri zeri;
    zeri.pdf = "%PDF-1.4\n" + std::string(1'000'000, '\0');
    zeri.dati.resize(compressBound(static_cast<uLong>(zeri.pdf.size())));
    z_stream flusso{};
    deflateInit2(&flusso, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    flusso.next_in = reinterpret_cast<Bytef*>(zeri.pdf.data());
    flusso.avail_in = static_cast<uInt>(zeri.pdf.size());
    flusso.next_out = reinterpret_cast<Bytef*>(zeri.dati.data());
    flusso.avail_out = static_cast<uInt>(zeri.dati.size());
    deflate(&flusso, Z_FINISH);
    zeri.dati.resize(flusso.total_out);
    deflateEnd(&flusso);
    zeri.crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(zeri.pdf.data()),
                                                static_cast<uInt>(zeri.pdf.size())));
    return zeri;
}

// A local header (its method, CRC, sizes and name) or a central record naming one at `offset`.
void metti_locale(std::string& zip, std::uint16_t metodo, std::uint32_t crc,
                  std::uint64_t compressa, std::uint64_t intera, const std::string& nome) {
    metti(zip, 0x04034b50, 4);
    for (const std::uint64_t v : {std::uint64_t{20}, std::uint64_t{0}, std::uint64_t{metodo},
                                  std::uint64_t{0}, std::uint64_t{0}})
        metti(zip, v, 2);
    metti(zip, crc, 4);
    metti(zip, compressa, 4);
    metti(zip, intera, 4);
    metti(zip, nome.size(), 2);
    metti(zip, 0, 2);
    zip += nome;
}
void metti_centrale(std::string& zip, std::uint16_t metodo, std::uint32_t crc,
                    std::uint64_t compressa, std::uint64_t intera, const std::string& nome,
                    std::uint64_t offset) {
    metti(zip, 0x02014b50, 4);
    for (const std::uint64_t v : {std::uint64_t{20}, std::uint64_t{20}, std::uint64_t{0},
                                  std::uint64_t{metodo}, std::uint64_t{0}, std::uint64_t{0}})
        metti(zip, v, 2);
    metti(zip, crc, 4);
    metti(zip, compressa, 4);
    metti(zip, intera, 4);
    metti(zip, nome.size(), 2);
    for (int k = 0; k < 4; ++k) metti(zip, 0, 2);
    metti(zip, 0, 4);
    metti(zip, offset, 4);
    zip += nome;
}
void metti_fine(std::string& zip, std::uint64_t voci, std::uint64_t dimensione,
                std::uint64_t inizio) {
    metti(zip, 0x06054b50, 4);
    metti(zip, 0, 4);
    metti(zip, voci, 2);
    metti(zip, voci, 2);
    metti(zip, dimensione, 4);
    metti(zip, inizio, 4);
    metti(zip, 0, 2);
}

// The local header k.pdf with the deflated megabyte of zeros, then 1,000 stored one-byte entries
// k00000.pdf ... k00999.pdf, each on its own header. Two directories name the same 1,000 names:
// the first puts them all on k.pdf with its sizes, the second on their own headers. Its end
// record, the last in the file, claims one byte more than the directory holds, so libzip takes
// the first.
constexpr int VOCI_DUE_FINI = 1'000;
const fs::path& zip_due_fini() {
    static const fs::path percorso = [] {
        const PdfDiZeri zeri = pdf_di_zeri();
        const auto nome = [](int i) {
            const std::string cifre = std::to_string(i);
            return "k" + std::string(5 - cifre.size(), '0') + cifre + ".pdf";
        };
        const std::uint32_t crc_uno =
            static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>("x"), 1));
        std::string zip;
        metti_locale(zip, 8, zeri.crc, zeri.dati.size(), zeri.pdf.size(), "k.pdf");
        zip += zeri.dati;
        std::vector<std::uint64_t> propri;
        for (int i = 0; i < VOCI_DUE_FINI; ++i) {
            propri.push_back(zip.size());
            metti_locale(zip, 0, crc_uno, 1, 1, nome(i));
            zip += "x";
        }
        const std::size_t condivisa = zip.size();
        for (int i = 0; i < VOCI_DUE_FINI; ++i)
            metti_centrale(zip, 8, zeri.crc, zeri.dati.size(), zeri.pdf.size(), nome(i), 0);
        const std::size_t onesta = zip.size();
        for (int i = 0; i < VOCI_DUE_FINI; ++i)
            metti_centrale(zip, 0, crc_uno, 1, 1, nome(i), propri[static_cast<std::size_t>(i)]);
        const std::size_t fine = zip.size();
        metti_fine(zip, VOCI_DUE_FINI, onesta - condivisa, condivisa);
        metti_fine(zip, VOCI_DUE_FINI, fine - onesta + 1, onesta);
        const fs::path file = cartella_bench() / "due-fini.zip";
        std::ofstream(file, std::ios::binary)
            .write(zip.data(), static_cast<std::streamsize>(zip.size()));
        return file;
    }();
    return percorso;
}

// The bytes this process has handed to write() so far (the "wchar" line of /proc/self/io).
double byte_scritti() {
    std::ifstream io("/proc/self/io");
    std::string chiave;
    double valore = 0;
    while (io >> chiave >> valore) {
        if (chiave == "wchar:") return valore;
    }
    return 0;
}

fs::path cartella_lavoro() {
    const fs::path cartella = cartella_bench() / "g00000";
    ingresso::remove_path(cartella);
    fs::create_directory(cartella);
    return cartella;
}

void BM_FotoInPdf(benchmark::State& stato) {
    const std::string jpeg = leggi(foto_24mp());
    const std::vector<std::uint8_t> byte(jpeg.begin(), jpeg.end());
    std::atomic<bool> ferma{false};
    for (auto _ : stato) {
        stato.PauseTiming();
        ingresso::LavoroIngresso lavoro(cartella_lavoro(), ferma);
        std::vector<std::uint8_t> copia = byte;
        stato.ResumeTiming();
        const auto esito =
            ingresso::photo_intake(lavoro, std::move(copia), "foto.jpg", "foto.jpg", {});
        if (!esito || lavoro.documenti.size() != 1) stato.SkipWithError("foto non convertita");
    }
    stato.counters["jpeg_MB"] = static_cast<double>(byte.size()) / 1e6;
    stato.counters["pdf_MB"] =
        static_cast<double>(fs::file_size(cartella_bench() / "g00000" / "000001.pdf")) / 1e6;
    stato.counters["picco_MiB"] = picco_in_figlio([&byte, &ferma] {
        ingresso::LavoroIngresso lavoro(cartella_lavoro(), ferma);
        (void)ingresso::photo_intake(lavoro, std::vector<std::uint8_t>(byte), "foto.jpg",
                                     "foto.jpg", {});
    });
    stato.counters["picco_processo_vuoto_MiB"] = picco_in_figlio([] {});
}
BENCHMARK(BM_FotoInPdf)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The peak memory of one walk of `zip`, measured in a child.
double picco_cammino(const fs::path& zip) {
    return picco_in_figlio([&zip] {
        std::atomic<bool> ferma{false};
        ingresso::LavoroIngresso lavoro(cartella_lavoro(), ferma);
        (void)ingresso::walk_intake_archive(
            lavoro, sistema::Descrittore(::open(zip.c_str(), O_RDONLY | O_CLOEXEC)), "a.zip", 1);
    });
}

// Walks `zip` once per iteration into a fresh work folder; `atteso` says whether the job holds
// what the archive should have given.
template <typename Atteso>
void cammina_zip(benchmark::State& stato, const fs::path& zip, Atteso atteso) {
    std::atomic<bool> ferma{false};
    for (auto _ : stato) {
        stato.PauseTiming();
        ingresso::LavoroIngresso lavoro(cartella_lavoro(), ferma);
        stato.ResumeTiming();
        sistema::Descrittore file(::open(zip.c_str(), O_RDONLY | O_CLOEXEC));
        const auto esito = ingresso::walk_intake_archive(lavoro, std::move(file), "a.zip", 1);
        if (!esito || !atteso(lavoro)) stato.SkipWithError("archivio non trattato come atteso");
    }
    stato.counters["zip_MB"] = static_cast<double>(fs::file_size(zip)) / 1e6;
}

void BM_ZipCammino(benchmark::State& stato) {
    const fs::path zip = zip_200();
    cammina_zip(stato, zip, [](const ingresso::LavoroIngresso& lavoro) {
        return lavoro.documenti.size() == DOCUMENTI;
    });
    stato.counters["picco_MiB"] = picco_cammino(zip);
}
BENCHMARK(BM_ZipCammino)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ZipTroppeVoci(benchmark::State& stato) {
    cammina_zip(stato, zip_troppe_voci(), [](const ingresso::LavoroIngresso& lavoro) {
        return lavoro.non_trattati.size() == 1;
    });
}
BENCHMARK(BM_ZipTroppeVoci)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Walks `zip` refused as too large or suspicious, and reports what the walk read out of its
// entries and what it wrote into the work folder, per walk, and the peak memory of one walk
// (measured in a child).
void cammina_bomba(benchmark::State& stato, const fs::path& zip) {
    std::atomic<bool> ferma{false};
    double scritti = 0;
    double estratti = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        ingresso::LavoroIngresso lavoro(cartella_lavoro(), ferma);
        const double prima = byte_scritti();
        stato.ResumeTiming();
        sistema::Descrittore file(::open(zip.c_str(), O_RDONLY | O_CLOEXEC));
        const auto esito = ingresso::walk_intake_archive(lavoro, std::move(file), "a.zip", 1);
        stato.PauseTiming();
        scritti = byte_scritti() - prima;
        estratti = static_cast<double>(lavoro.byte_estratti);
        const bool rifiutato =
            lavoro.documenti.empty() && lavoro.non_trattati.size() == 1 &&
            lavoro.non_trattati[0].motivo == ingresso::MotivoNonTrattato::archivio_troppo_grande;
        if (!esito || !rifiutato) stato.SkipWithError("archivio non rifiutato");
        stato.ResumeTiming();
    }
    stato.counters["zip_MB"] = static_cast<double>(fs::file_size(zip)) / 1e6;
    stato.counters["estratti_MB"] = estratti / 1e6;
    stato.counters["scritti_MB"] = scritti / 1e6;
    stato.counters["picco_MiB"] = picco_cammino(zip);
}

void BM_ZipVociSovrapposte(benchmark::State& stato) {
    cammina_bomba(stato, zip_sovrapposto());
}
BENCHMARK(BM_ZipVociSovrapposte)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ZipMegaDiBombe(benchmark::State& stato) {
    cammina_bomba(stato, zip_mega_di_bombe());
}
BENCHMARK(BM_ZipMegaDiBombe)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ZipFotoPiatta(benchmark::State& stato) {
    cammina_bomba(stato, zip_foto_piatta());
}
BENCHMARK(BM_ZipFotoPiatta)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ZipDueFini(benchmark::State& stato) {
    cammina_bomba(stato, zip_due_fini());
}
BENCHMARK(BM_ZipDueFini)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ZipUnzip(benchmark::State& stato) {
    const fs::path zip = zip_200();
    const std::string comando =
        "unzip -qq -o '" + zip.string() + "' -d '" + (cartella_bench() / "g00000").string() + "'";
    for (auto _ : stato) {
        stato.PauseTiming();
        cartella_lavoro();
        stato.ResumeTiming();
        if (std::system(comando.c_str()) != 0) stato.SkipWithError("unzip fallito");
    }
}
BENCHMARK(BM_ZipUnzip)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
