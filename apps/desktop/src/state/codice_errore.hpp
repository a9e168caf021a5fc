#pragma once
// CodiceErrore: the code of an ErroreComando, the contract with the interface, which shows a
// text of its own for every code in each of its languages. Every code the back end can answer
// is listed once in CODICI_ERRORE, and a code can only be made from a literal found there: a
// code written anywhere else fails the build, so the table is the whole list that the
// interface's texts are checked against.
#include <array>
#include <cstddef>
#include <ostream>
#include <string_view>

namespace velocarta::state {

inline constexpr auto CODICI_ERRORE = std::to_array<std::string_view>({
    // A document session and its review.
    "documento_sconosciuto",
    "entita_non_del_documento",
    "nessun_dubbio",
    "rilevazione_in_corso",
    "rilevazione_non_conclusa",
    "termine_troppo_corto",
    // Opening and the password.
    "password_richiesta",
    "password_errata",
    "password_nessuna_attesa",
    "dialogo",
    // The PDF engine's variants.
    "file_non_trovato",
    "formato_non_supportato",
    "pdf_protetto",
    "pdf_corrotto",
    "pdf_vuoto",
    "pagina_fuori_intervallo",
    "pagina_illeggibile",
    "render_fallito",
    "estrazione_fallita",
    "libreria_pdfium",
    "ocr_non_disponibile",
    "ocr_fallito",
    "errore_pdfium",
    // The export and its verification.
    "dpi_non_valido",
    "suffisso_non_valido",
    "destinazione_uguale_originale",
    "originale_cambiato",
    "export_motore_pagina",
    "export_raster_incoerente",
    "pagina_troppo_grande",
    "export_senza_cartella",
    "export_io",
    "export_non_verificabile",
    "export_verifica_fallita",
    "export_interrotto",
    "verifica_lettura",
    "verifica_troppe_pagine",
    "verifica_non_ispezionabile",
    // Revealing an export, closing the window.
    "mostra_nessun_export",
    "mostra_non_trovato",
    "mostra_gestore_file",
    "finestra_non_chiusa",
    // The intake.
    "ingresso_cartella",
    "ingresso_interrotto",
    "ingresso_troppi_documenti",
    "ingresso_in_corso",
    "ingresso_blocco_occupato",
    "ingresso_rilevazione_in_corso",
    "ingresso_attesa_password",
    "ingresso_non_avviato",
    // The batch.
    "blocco_troppi_file",
    "blocco_occupato",
    "blocco_riga_sconosciuta",
    "blocco_riga_non_pronta",
    "blocco_nessuna_cartella",
    "blocco_ora_non_valida",
    "blocco_nessun_pronto",
    "blocco_nessuna_preparazione",
    "blocco_nessun_export",
    "blocco_sottocartella",
    "blocco_selezione_cambiata",
    "blocco_non_piu_pronto",
});

constexpr bool codice_registrato(std::string_view testo) {
    for (const auto codice : CODICI_ERRORE) {
        if (codice == testo) return true;
    }
    return false;
}

constexpr bool codici_distinti() {
    for (std::size_t i = 0; i < CODICI_ERRORE.size(); ++i) {
        for (std::size_t j = i + 1; j < CODICI_ERRORE.size(); ++j) {
            if (CODICI_ERRORE[i] == CODICI_ERRORE[j]) return false;
        }
    }
    return true;
}
static_assert(codici_distinti());

class CodiceErrore {
  public:
    // Only at compile time, only for a listed code: the throw makes any other one ill-formed.
    consteval CodiceErrore(const char* testo)  // NOLINT: a literal reads as a code
        : testo_(testo) {
        if (!codice_registrato(testo_)) throw "codice di errore assente da CODICI_ERRORE";
    }

    constexpr std::string_view testo() const { return testo_; }
    constexpr operator std::string_view() const { return testo_; }  // NOLINT

    friend constexpr bool operator==(CodiceErrore codice, std::string_view altro) {
        return codice.testo_ == altro;
    }

    friend std::ostream& operator<<(std::ostream& os, CodiceErrore codice) {
        return os << codice.testo_;
    }

  private:
    std::string_view testo_;
};

}  // namespace velocarta::state
