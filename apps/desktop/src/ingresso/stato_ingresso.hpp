#pragma once
// StatoIngresso: the managed intake state, one for the process. It owns the launch's instance
// folder, in which every intake job makes its work folder, and what outlives one job.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include "ingresso/lavori_pagina.hpp"
#include "sistema/descrittore.hpp"
#include "state/session.hpp"
#include "testo/uuid.hpp"

namespace velocarta::ingresso {

// The launch's instance folder and its ".lock" file, locked exclusively for as long as the
// record lives. Releasing the record removes the folder and only then closes the lock, so no
// other launch's clean-up can take the folder while it is still being emptied (defined with
// the folder's operations in cartella_istanza.cpp).
struct RegistroIstanza {
    RegistroIstanza(std::filesystem::path percorso, sistema::Descrittore lucchetto);
    RegistroIstanza(RegistroIstanza&& altro) noexcept = default;  // the moved-from one is closed
    RegistroIstanza& operator=(RegistroIstanza&& altro) noexcept;
    RegistroIstanza(const RegistroIstanza&) = delete;
    RegistroIstanza& operator=(const RegistroIstanza&) = delete;
    ~RegistroIstanza();

    std::filesystem::path percorso;
    sistema::Descrittore lucchetto;
};

// The screen the interface shows, as `ingresso_schermata` last stored it.
enum class Schermata : std::uint8_t { iniziale = 0, documento = 1, blocco = 2 };

struct DocumentoMostrato {
    testo::Uuid id;
    std::string nome;
};

// The document screen's page mode, as the interface names it ("seleziona", "area", "testo").
enum class ModoPagina : std::uint8_t { seleziona, area, testo };

// What only the page holds of the user's choices and a page loaded anew gets back: the export
// resolution (of the window, also the batch's) and the page mode of the document shown.
struct SceltePagina {
    std::optional<std::uint32_t> dpi;
    std::optional<ModoPagina> modo;
};

struct StatoIngresso {
    // The instance folder, or the text of the failure that kept it from being made.
    explicit StatoIngresso(std::variant<RegistroIstanza, std::string> cartella)
        : cartella_istanza(std::move(cartella)) {}
    StatoIngresso(const StatoIngresso&) = delete;
    StatoIngresso& operator=(const StatoIngresso&) = delete;

    std::variant<RegistroIstanza, std::string> cartella_istanza;
    // Counts the jobs of this launch; names their work folders, never reset.
    std::atomic<std::uint64_t> contatore_lavori{0};
    // Document id -> the work folder that holds the document's file (a PDF made from a photo),
    // kept until the document is closed.
    std::mutex mutex_cartelle;
    std::unordered_map<testo::Uuid, std::filesystem::path, state::HashDocumento> cartelle_lavoro;
    // An intake job (or `open_document`) runs.
    std::atomic<bool> in_corso{false};
    // `ingresso_ferma` asks the running job to stop at its next item.
    std::atomic<bool> ferma{false};
    std::atomic<Schermata> schermata{Schermata::iniziale};
    // The document the interface shows (also under the batch screen), as `ingresso_schermata`
    // last named it, with its file name as it was then: a page loaded anew after its web
    // process died comes back to it, or names it when its session is gone.
    std::mutex mutex_schermo;
    std::optional<DocumentoMostrato> documento_mostrato;
    SceltePagina scelte;  // under mutex_schermo too
    // The work the page started and the back end carries on, for a page loaded anew.
    LavoriPagina lavori;
};

}  // namespace velocarta::ingresso
