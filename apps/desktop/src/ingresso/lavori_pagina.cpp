#include "ingresso/lavori_pagina.hpp"

#include <algorithm>
#include <utility>

namespace velocarta::ingresso {
namespace {

// Keys the back end makes itself; a page names its work by keys of its own making (UUIDs).
constexpr std::string_view PREFISSO_CHIAVE = "velocarta-";

}  // namespace

LavoriPagina::Lavoro::Lavoro(Lavoro&& altro) noexcept
    : lavori_(std::exchange(altro.lavori_, nullptr)),
      numero_(altro.numero_),
      chiave_(std::move(altro.chiave_)) {}

LavoriPagina::Lavoro::~Lavoro() {
    if (lavori_ != nullptr) lavori_->termina(numero_, nullptr);
}

bool LavoriPagina::Lavoro::finisci(const RispostaLavoro& risposta) {
    if (lavori_ == nullptr) return false;
    return std::exchange(lavori_, nullptr)->termina(numero_, &risposta);
}

LavoriPagina::Lavoro LavoriPagina::inizia(std::string_view comando,
                                          std::optional<std::string> chiave,
                                          std::optional<std::string> documento) {
    const std::lock_guard lock(mutex_);
    dimentica_consegnate(Orologio::now());
    const std::uint64_t numero = prossimo_++;
    // A key that another kept piece of work has would let one receipt stand for two.
    const bool usata = chiave && std::ranges::any_of(voci_, [&](const Voce& voce) {
                           return voce.chiave == *chiave;
                       });
    if (!chiave || chiave->empty() || usata) {
        chiave = std::string(PREFISSO_CHIAVE) + std::to_string(numero);
    }
    voci_.push_back(Voce{numero, *chiave, std::string(comando), std::move(documento), pagine_perse_,
                         std::nullopt, std::nullopt});
    return Lavoro(*this, numero, std::move(*chiave));
}

void LavoriPagina::dimentica_consegnate(Orologio::time_point ora) {
    std::erase_if(voci_, [&](const Voce& voce) {
        return voce.consegnata && ora - *voce.consegnata >= grazia_;
    });
}

void LavoriPagina::ricevuta(std::string_view chiave) {
    const std::lock_guard lock(mutex_);
    std::erase_if(voci_, [&](const Voce& voce) { return voce.chiave == chiave && voce.risposta; });
}

void LavoriPagina::pagina_persa() {
    const std::lock_guard lock(mutex_);
    dimentica_consegnate(Orologio::now());
    // The answers the page has not said it has may have gone to a page already dead.
    for (auto& voce : voci_) voce.consegnata.reset();
    ++pagine_perse_;
}

bool LavoriPagina::termina(std::uint64_t numero, const RispostaLavoro* risposta) {
    const std::lock_guard lock(mutex_);
    const auto voce = std::ranges::find(voci_, numero, &Voce::numero);
    if (voce == voci_.end()) return false;
    if (risposta == nullptr) {
        voci_.erase(voce);
        return false;
    }
    voce->risposta = *risposta;
    // The page that asked counts as there and takes the answer itself.
    if (voce->pagina != pagine_perse_) return true;
    voce->consegnata = Orologio::now();
    return false;
}

std::vector<LavoroRipreso> LavoriPagina::da_riprendere() {
    const std::lock_guard lock(mutex_);
    const auto ora = Orologio::now();
    dimentica_consegnate(ora);
    std::vector<LavoroRipreso> lavori;
    for (auto& voce : voci_) {
        // The page asking now started this work itself and gets its answer.
        if (voce.pagina == pagine_perse_) continue;
        lavori.push_back(LavoroRipreso{voce.numero, voce.chiave, voce.comando, voce.documento,
                                       !voce.risposta.has_value(), voce.risposta});
        // Handed to the page shown now, which keeps it until it says it has it.
        if (voce.risposta && !voce.consegnata) voce.consegnata = ora;
    }
    return lavori;
}

nlohmann::ordered_json serialize_resumed_work(const std::vector<LavoroRipreso>& lavori) {
    auto json = nlohmann::ordered_json::array();
    for (const auto& lavoro : lavori) {
        nlohmann::ordered_json voce;
        voce["numero"] = lavoro.numero;
        voce["lavoro"] = lavoro.chiave;
        voce["comando"] = lavoro.comando;
        voce["documento"] = lavoro.documento ? nlohmann::ordered_json(*lavoro.documento) : nullptr;
        voce["in_corso"] = lavoro.in_corso;
        voce["risposta"] = nullptr;
        voce["errore"] = nullptr;
        if (lavoro.risposta) {
            if (*lavoro.risposta) {
                voce["risposta"] = **lavoro.risposta;
            } else {
                voce["errore"] = state::serialize_command_error(lavoro.risposta->error());
            }
        }
        json.push_back(std::move(voce));
    }
    return json;
}

}  // namespace velocarta::ingresso
