// The intake's two heavy inputs. A 24-megapixel camera JPEG (6000 x 4000, 4:2:0, quality 90,
// a smooth scene with sensor noise) turned into its one-page PDF: time per photo and the peak
// memory of a process that converts one (measured in a child, whose high-water mark holds
// only the photo's own work). A ZIP of 200 PDFs of 1 MB walked and extracted into a work
// folder, against unzip extracting the same file into a folder. A ZIP of 100,000 small entries,
// refused from its entry count. Two archives made to write as much as they can: 10,000 central
// records on one local header whose data inflates to a megabyte (refused as overlapping), and a
// 1 MB archive of about a thousand such entries each on its own bytes (stopped at 200 times its
// size); their time and the bytes the walk wrote.
#include <benchmark/benchmark.h>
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
    std::atomic<bool> ferma{false};
    stato.counters["picco_MiB"] = picco_in_figlio([&zip, &ferma] {
        ingresso::LavoroIngresso lavoro(cartella_lavoro(), ferma);
        (void)ingresso::walk_intake_archive(
            lavoro, sistema::Descrittore(::open(zip.c_str(), O_RDONLY | O_CLOEXEC)), "d.zip", 1);
    });
}
BENCHMARK(BM_ZipCammino)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ZipTroppeVoci(benchmark::State& stato) {
    cammina_zip(stato, zip_troppe_voci(), [](const ingresso::LavoroIngresso& lavoro) {
        return lavoro.non_trattati.size() == 1;
    });
}
BENCHMARK(BM_ZipTroppeVoci)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Walks `zip` refused as too large or suspicious, and reports what the walk read out of its
// entries and what it wrote into the work folder, per walk.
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
}

void BM_ZipVociSovrapposte(benchmark::State& stato) {
    cammina_bomba(stato, zip_sovrapposto());
}
BENCHMARK(BM_ZipVociSovrapposte)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ZipMegaDiBombe(benchmark::State& stato) {
    cammina_bomba(stato, zip_mega_di_bombe());
}
BENCHMARK(BM_ZipMegaDiBombe)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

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
