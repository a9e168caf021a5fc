#include "contenuti/dimensione_contenuti.hpp"

#include "contenuti/albero_campi.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace velocarta::contenuti {

namespace {

// Counts what passes and keeps nothing; past the limit it stops the decoding (qpdf catches the
// exception and ends the stream there).
class Contatore : public Pipeline {
  public:
    explicit Contatore(std::uint64_t limite) : Pipeline("contatore", nullptr), limite_(limite) {}
    void write(unsigned char const*, size_t byte) override {
        contati_ += byte;
        if (contati_ > limite_) {
            oltre_ = true;
            throw std::length_error("oltre il limite");
        }
    }
    void finish() override {}
    std::uint64_t contati() const { return contati_; }
    bool oltre() const { return oltre_; }

  private:
    std::uint64_t limite_;
    std::uint64_t contati_ = 0;
    bool oltre_ = false;
};

struct ChiudiFlusso {
    void operator()(std::FILE* flusso) const { std::fclose(flusso); }
};

}  // namespace

std::string testo_contenuto_eccessivo(std::uint64_t limite) {
    return fmt::format("contenuto della pagina oltre {} MiB una volta decompresso", limite >> 20);
}

// qpdf over a copy of the document's descriptor, with its list of pages.
struct DimensioneContenuti::Lettore {
    std::unique_ptr<std::FILE, ChiudiFlusso> flusso;  // declared first: closed after qpdf
    QPDF pdf;
    std::vector<QPDFObjectHandle> pagine;
};

DimensioneContenuti::DimensioneContenuti(int fd) {
    if (fd < 0) return;
    const int copia = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copia < 0) return;
    std::FILE* flusso = ::fdopen(copia, "rb");
    if (flusso == nullptr) {
        ::close(copia);
        return;
    }
    auto lettore = std::make_unique<Lettore>();
    lettore->flusso.reset(flusso);
    // A file qpdf cannot read is simply not measured: every exception of qpdf stops here.
    try {
        lettore->pdf.setSuppressWarnings(true);
        lettore->pdf.processFile("", flusso, false);
        lettore->pagine = lettore->pdf.getAllPages();
    } catch (const std::exception&) {
        return;
    }
    lettore_ = std::move(lettore);
}

DimensioneContenuti::~DimensioneContenuti() = default;

std::optional<std::uint64_t> DimensioneContenuti::misura(std::uint32_t pagina,
                                                         std::uint64_t limite) {
    const std::scoped_lock blocco(mutex_);
    if (!lettore_ || pagina >= lettore_->pagine.size()) return std::nullopt;
    try {
        QPDFObjectHandle contenuti = lettore_->pagine[pagina].getKey("/Contents");
        std::vector<QPDFObjectHandle> flussi;
        if (contenuti.isArray()) {
            flussi = contenuti.getArrayAsVector();
        } else {
            flussi.push_back(contenuti);
        }
        std::uint64_t totale = 0;
        for (auto& flusso : flussi) {
            if (!flusso.isStream()) continue;  // PDFium passes over what is no stream too
            const auto og = flusso.getObjGen();
            const std::pair chiave{og.getObj(), og.getGen()};
            const std::uint64_t restante = limite - totale;
            auto trovato = misurati_.find(chiave);
            // A stream cut short at a lower count than the room left is counted again.
            if (trovato == misurati_.end() ||
                (!trovato->second.intero && trovato->second.byte <= restante)) {
                Contatore contatore(restante);
                bool riuscito = false;
                bool decodificato = false;
                try {
                    riuscito = flusso.pipeStreamData(&contatore, &decodificato, 0,
                                                     qpdf_dl_generalized, true, false);
                } catch (const std::exception&) {
                    if (!contatore.oltre()) throw;
                }
                // A stream that does not decode, or whose filters qpdf does not know, has no
                // size we could rely on.
                const bool filtrato = !flusso.getDict().getKey("/Filter").isNull();
                if (!contatore.oltre() && (!riuscito || (filtrato && !decodificato)))
                    return std::nullopt;
                trovato =
                    misurati_
                        .insert_or_assign(chiave, Misurato{contatore.contati(), !contatore.oltre()})
                        .first;
            }
            totale += trovato->second.byte;
            if (totale > limite) return totale;
        }
        return totale;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::uint64_t> DimensioneContenuti::nodi_modulo(std::uint64_t limite) {
    const std::scoped_lock blocco(mutex_);
    if (!lettore_) return std::nullopt;
    try {
        return nodi_albero_campi(
            lettore_->pdf.getRoot().getKeyIfDict("/AcroForm").getKeyIfDict("/Fields"), limite);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool modulo_eccessivo(DimensioneContenuti& dimensioni, std::uint64_t limite) {
    const auto nodi = dimensioni.nodi_modulo(limite);
    return nodi && *nodi > limite;
}

bool contenuto_eccessivo(DimensioneContenuti& dimensioni, std::uint32_t pagina,
                         std::uint64_t limite) {
    const auto byte = dimensioni.misura(pagina, limite);
    return byte && *byte > limite;
}

}  // namespace velocarta::contenuti
