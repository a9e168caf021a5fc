#include "ingresso/foto.hpp"

#include <unistd.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "ingresso/chiave_contenuto.hpp"
#include "ingresso/file_lavoro.hpp"
#include "ingresso/pdf_foto.hpp"

namespace velocarta::ingresso {
namespace {

MotivoNonTrattato motivo(ErroreFoto errore) {
    return errore == ErroreFoto::troppo_grande ? MotivoNonTrattato::foto_troppo_grande
                                               : MotivoNonTrattato::foto_non_leggibile;
}

// Writes the PDF as a new numbered file; a partial file does not stay behind.
std::expected<std::filesystem::path, std::string> scrivi_pdf_nuovo(LavoroIngresso& lavoro,
                                                                   const std::string& pdf) {
    const auto percorso = prossimo_file_lavoro(lavoro, "pdf");
    auto file = crea_file_nuovo(percorso);
    if (!file) return std::unexpected(file.error());
    const auto byte = std::span(reinterpret_cast<const std::uint8_t*>(pdf.data()), pdf.size());
    auto scritto = scrivi_tutto(file->fd(), byte);
    const int chiusura = file->chiudi();
    if (scritto && chiusura != 0) scritto = std::unexpected(std::string(std::strerror(chiusura)));
    if (!scritto) {
        ::unlink(percorso.c_str());
        return std::unexpected(scritto.error());
    }
    return percorso;
}

// What the PDF may take: all it needs for a photo file, what the archives around it and the job
// have left for a photo out of an archive.
std::uint64_t massimo_pdf(const LavoroIngresso& lavoro, ProvenienzaFoto provenienza) {
    if (provenienza == ProvenienzaFoto::file) return SENZA_MASSIMO;
    const std::uint64_t tetto = lavoro.tetto_estratti();
    return lavoro.byte_estratti >= tetto ? 0 : tetto - lavoro.byte_estratti;
}

}  // namespace

EsitoPresaFoto photo_intake(LavoroIngresso& lavoro, std::vector<std::uint8_t> byte,
                            std::string_view origine, std::string_view nome,
                            std::optional<std::filesystem::path> cartella,
                            ProvenienzaFoto provenienza, const LimitiFoto& limiti) {
    const std::string chiave = content_key_text(sha256(byte));
    if (auto prima = check_duplicate(lavoro, chiave, origine)) {
        record_not_handled(lavoro, origine, MotivoNonTrattato::doppione, std::move(prima));
        return EsitoFoto::fatta;
    }
    // A photo that is not taken is not remembered: the same bytes later are judged again.
    const auto rifiuta = [&](MotivoNonTrattato perche) {
        forget_content_key(lavoro, chiave);
        record_not_handled(lavoro, origine, perche);
    };

    auto foto = decodifica_foto(byte, limiti);
    if (!foto) {
        rifiuta(motivo(foto.error()));
        return EsitoFoto::fatta;
    }
    std::vector<std::uint8_t>().swap(byte);  // the pixels are all that is needed now
    auto pdf = pdf_foto(*foto, massimo_pdf(lavoro, provenienza));
    if (!pdf && pdf.error() == ErrorePdfFoto::oltre_massimo) {
        forget_content_key(lavoro, chiave);
        return EsitoFoto::oltre_limite;
    }
    if (!pdf) {
        rifiuta(MotivoNonTrattato::foto_non_leggibile);
        return EsitoFoto::fatta;
    }
    foto->rgb.libera();
    if (provenienza == ProvenienzaFoto::archivio) {
        lavoro.byte_estratti += pdf->size();  // within what was left: no overflow
    }

    const auto percorso = scrivi_pdf_nuovo(lavoro, *pdf);
    if (!percorso) return std::unexpected(FallimentoIngresso::errore(percorso.error()));
    add_document(lavoro, DocumentoIngresso{.percorso = *percorso,
                                           .origine = std::string(origine),
                                           .nome = std::string(nome),
                                           .chiave_doppione = chiave,
                                           .cartella_origine = std::move(cartella),
                                           .usa_cartella_origine = true,
                                           .da_foto = true,
                                           .identita = std::nullopt});
    return EsitoFoto::fatta;
}

}  // namespace velocarta::ingresso
