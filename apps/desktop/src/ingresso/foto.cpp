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

}  // namespace

EsitoCammino photo_intake(LavoroIngresso& lavoro, std::vector<std::uint8_t> byte,
                          std::string_view origine, std::string_view nome,
                          std::optional<std::filesystem::path> cartella, const LimitiFoto& limiti) {
    const std::string chiave = content_key_text(sha256(byte));
    if (auto prima = check_duplicate(lavoro, chiave, origine)) {
        record_not_handled(lavoro, origine, MotivoNonTrattato::doppione, std::move(prima));
        return {};
    }
    // A photo that is not taken is not remembered: the same bytes later are judged again.
    const auto rifiuta = [&](MotivoNonTrattato perche) {
        forget_content_key(lavoro, chiave);
        record_not_handled(lavoro, origine, perche);
    };

    auto foto = decodifica_foto(byte, limiti);
    if (!foto) {
        rifiuta(motivo(foto.error()));
        return {};
    }
    std::vector<std::uint8_t>().swap(byte);  // the pixels are all that is needed now
    auto pdf = pdf_foto(*foto);
    if (!pdf) {
        rifiuta(MotivoNonTrattato::foto_non_leggibile);
        return {};
    }
    foto->rgb.libera();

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
    return {};
}

}  // namespace velocarta::ingresso
