/*
 * Holds the tokenizer, prompt ids, fingerprints and both graphs for the model's whole life, next
 * to buffers that each window overwrites. The public call splits a page into windows and hands
 * them one by one to the private step, which runs encoder and head in turn.
 */
#pragma once
// The state of the loaded GLiNER model; only the loader and the inference see it.
#include <cstdint>
#include <vector>

#include "modello_nomi/modello_nomi.hpp"
#include "modello_nomi/selezione_span.hpp"
#include "modello_nomi/sessione_ort.hpp"
#include "tokenizer/tokenizer.hpp"

namespace velocarta::modello_nomi {

class ModelloGliner final : public ModelloNomi {
  public:
    ModelloGliner(tokenizer::Tokenizer tokenizer, std::vector<std::int64_t> id_prompt,
                  std::vector<ImprontaFile> elenco_impronte, GrafoOrt piano_encoder,
                  GrafoOrt piano_testa);

    std::expected<std::vector<SpanModello>, ErroreModello> riconosci_persone(
        std::string_view testo) override;
    std::vector<ImprontaFile> impronte() const override { return elenco_impronte_; }
    TempiInferenza tempi() const override { return {secondi_encoder_, secondi_testa_}; }

  private:
    std::expected<void, ErroreModello> esegui_finestra(std::span<const std::int64_t> id_parole,
                                                       std::span<const std::size_t> confini,
                                                       std::vector<SpanScelto>& scelti);

    tokenizer::Tokenizer tokenizer_;
    std::vector<std::int64_t> id_prompt_;
    std::vector<ImprontaFile> elenco_impronte_;
    GrafoOrt piano_encoder_;
    GrafoOrt piano_testa_;
    // Running totals over all windows and calls; nothing here resets them.
    double secondi_encoder_ = 0;
    double secondi_testa_ = 0;
    // From here on, working buffers kept as members so their capacity is reused. They carry
    // nothing from one window to the next.
    IdFinestra id_finestra_;
    std::vector<std::int64_t> maschera_;
    std::vector<float> parole_;
    std::vector<float> etichetta_;
    std::vector<std::int64_t> coppie_;
};

}  // namespace velocarta::modello_nomi
