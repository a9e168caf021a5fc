/*
 * Closes a document along with its session, derives the name to show for it, and finds sessions by
 * id through a keyed hash. Each default-built hasher draws its own keys, so a hash value means
 * something only within its own map. A pointer from a lookup dies with its entry, so the session
 * mutex must stay held while it is used.
 */
#include "state/session.hpp"

#include <cstring>

#include "testo/unicode.hpp"

namespace velocarta::state {

DocumentSession::DocumentSession(pdf::PdfDocument documento, std::filesystem::path percorso,
                                 std::shared_ptr<modello_nomi::StatoNer> stato_ner)
    : pdf(std::move(documento)), path(std::move(percorso)), ner(std::move(stato_ner)) {}

DocumentSession::~DocumentSession() {
    // Also runs for a moved-from session, such as the local one left after registration.
    pdf::close_pdf_document(pdf);
}

std::string document_file_name(const DocumentSession& sessione) {
    if (sessione.display_name) return *sessione.display_name;
    std::filesystem::path ultima;
    for (const auto& componente : sessione.path.relative_path()) {
        // A trailing slash yields an empty component, so /a/b/ gives b. Dots are skipped, not
        // resolved: /a/.. gives a.
        if (componente.empty() || componente == "." || componente == "..") continue;
        ultima = componente;
    }
    return testo::utf8_ben_formato(ultima.native());
}

namespace {

// The finaliser of SplitMix64: every input bit reaches every output bit.
std::uint64_t mescola(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

std::uint64_t meta(const testo::Uuid& id, std::size_t da) {
    std::uint64_t valore = 0;
    std::memcpy(&valore, id.byte.data() + da, sizeof valore);
    return valore;
}

}  // namespace

HashDocumento::HashDocumento() {
    const testo::Uuid chiavi = testo::nuovo_uuid_v4();
    chiave_0_ = meta(chiavi, 0);
    chiave_1_ = meta(chiavi, 8);
}

std::size_t HashDocumento::operator()(const testo::Uuid& id) const {
    // Mixing the first half before the second joins makes the order of the halves count.
    return static_cast<std::size_t>(
        mescola(mescola(meta(id, 0) ^ chiave_0_) ^ meta(id, 8) ^ chiave_1_));
}

DocumentSession* SessionData::find(const testo::Uuid& id) {
    const auto trovata = documents.find(id);
    return trovata == documents.end() ? nullptr : &trovata->second;
}

const DocumentSession* SessionData::find(const testo::Uuid& id) const {
    const auto trovata = documents.find(id);
    return trovata == documents.end() ? nullptr : &trovata->second;
}

}  // namespace velocarta::state
