#pragma once
// What PDFium would have to build, measured with qpdf before PDFium builds it: how large a
// page's content is once decoded, and how many nodes of the form-field tree PDFium's form
// visits (albero_campi.hpp).
//
// PDFium decodes a page's whole content into memory each time it loads the page, and the
// analysis loads a page several times: a content stream of a megabyte that inflates to a
// gigabyte took gigabytes of memory and tens of seconds on every load. Here the content streams
// are decoded by qpdf in small pieces that are counted and dropped, so measuring takes little
// memory; each stream is measured once for the document however many pages share it, and
// never past the limit asked about.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <string>

namespace velocarta::contenuti {

// The most a page's content may decode to. A page of text decodes to some tens of kilobytes, a
// dense vector plan to some tens of megabytes; past this, PDFium would hold it whole several
// times over.
inline constexpr std::uint64_t MASSIMO_CONTENUTO_PAGINA = std::uint64_t{128} << 20;

// "contenuto della pagina oltre 128 MiB una volta decompresso", the text of the failed page.
std::string testo_contenuto_eccessivo(std::uint64_t limite = MASSIMO_CONTENUTO_PAGINA);

// The most nodes of a form-field tree PDFium may build its form from. A form of a thousand
// fields with a few widgets each is some thousands of nodes, and PDFium takes some microseconds
// a node: past this, loading the first page would stall for more than a second.
inline constexpr std::uint64_t MASSIMO_NODI_MODULO = 100'000;

class DimensioneContenuti {
  public:
    // A second reader of the file open at `fd` (a copy of the descriptor is taken; the file is
    // the one PDFium reads, even if the path now names another). A document qpdf cannot read
    // (encrypted with a password, damaged beyond its repair) is measured as nothing: PDFium,
    // which opened it, then has the last word.
    explicit DimensioneContenuti(int fd);
    ~DimensioneContenuti();
    DimensioneContenuti(const DimensioneContenuti&) = delete;
    DimensioneContenuti& operator=(const DimensioneContenuti&) = delete;

    // The decoded size of page `pagina`'s content streams, counted up to just past `limite`;
    // none when it cannot be measured (the page is not there for qpdf, a stream will not
    // decode). Safe to call from several threads.
    std::optional<std::uint64_t> misura(std::uint32_t pagina,
                                        std::uint64_t limite = MASSIMO_CONTENUTO_PAGINA);

    // The nodes of the document's form-field tree that PDFium visits building its form,
    // counted up to just past `limite`; none when qpdf cannot read the document. Safe to call
    // from several threads.
    std::optional<std::uint64_t> nodi_modulo(std::uint64_t limite = MASSIMO_NODI_MODULO);

  private:
    struct Lettore;
    std::mutex mutex_;  // guards lettore_ and misurati_
    std::unique_ptr<Lettore> lettore_;
    // Each stream's decoded size, or how much of it was counted before a limit stopped it.
    struct Misurato {
        std::uint64_t byte = 0;
        bool intero = false;  // counted to its end
    };
    std::map<std::pair<int, int>, Misurato> misurati_;
};

// True when the page's content measures more than the limit.
bool contenuto_eccessivo(DimensioneContenuti& dimensioni, std::uint32_t pagina,
                         std::uint64_t limite = MASSIMO_CONTENUTO_PAGINA);

// True when the form-field tree measures more nodes than the limit.
bool modulo_eccessivo(DimensioneContenuti& dimensioni, std::uint64_t limite = MASSIMO_NODI_MODULO);

}  // namespace velocarta::contenuti
