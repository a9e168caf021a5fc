/*
 * Reads montages through Tesseract processes and returns one answer per montage, in the order
 * given. Processes started ahead sit in a stock; a reading draws from it first and starts a
 * process of its own when it gets none. Several workers may draw at once, so the stock hands
 * processes out under its mutex.
 */
#include "ocr/letture_insieme.hpp"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "ocr/tesseract.hpp"

namespace velocarta::ocr {

// hardware_concurrency may answer 0, which the lower bound turns into 1; 16 cores give 4.
std::size_t letture_insieme_predefinite() {
    const std::size_t nuclei = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(nuclei, 1, letture_massime_per_pagina);
}

ScortaTesseract::ScortaTesseract(std::size_t quanti, std::uint32_t dpi, std::stop_token arresto)
    : dpi_(dpi) {
    processi_.reserve(quanti);
    for (std::size_t i = 0; i < quanti; ++i) {
        auto posto = posti_tesseract().prendi_se_libero();
        if (!posto) break;
        processi_.push_back(
            std::make_unique<TesseractAvviato>(dpi, psm_rilettura, std::move(*posto), arresto));
    }
}

std::unique_ptr<TesseractAvviato> ScortaTesseract::prendi(std::uint32_t dpi) {
    const std::scoped_lock blocco(mutex_);
    // The resolution was set when the processes started, so a stock at another dpi cannot serve
    // this montage.
    if (dpi != dpi_ || processi_.empty()) return nullptr;
    auto processo = std::move(processi_.back());
    processi_.pop_back();
    return processo;
}

namespace {

LetturaMontaggio leggi_uno(const Montaggio& montaggio, std::uint32_t dpi, ScortaTesseract* scorta,
                           const std::stop_token& arresto) {
    if (auto avviato = scorta != nullptr ? scorta->prendi(dpi) : nullptr)
        return avviato->leggi(montaggio.pgm);
    return TesseractAvviato(dpi, psm_rilettura, arresto).leggi(montaggio.pgm);
}

}  // namespace

std::vector<LetturaMontaggio> leggi_montaggi(std::span<const Montaggio* const> montaggi,
                                             std::uint32_t dpi, std::size_t insieme,
                                             ScortaTesseract* scorta, std::stop_token arresto) {
    // Slots start as errors because a default std::expected would pass for a successful empty
    // reading.
    std::vector<LetturaMontaggio> letture(montaggi.size(), std::unexpected(ErroreOcr{}));
    const std::size_t lavoratori = std::min(std::max<std::size_t>(insieme, 1), montaggi.size());
    if (lavoratori <= 1) {
        for (std::size_t i = 0; i < montaggi.size(); ++i)
            letture[i] = leggi_uno(*montaggi[i], dpi, scorta, arresto);
        return letture;
    }
    // Each worker takes the next montage not yet taken; each answer has its own slot.
    std::atomic<std::size_t> prossimo{0};
    {
        // Leaving this block joins the jthreads, so the slots are all written before `letture` is
        // returned.
        std::vector<std::jthread> fili;
        fili.reserve(lavoratori);
        for (std::size_t f = 0; f < lavoratori; ++f) {
            fili.emplace_back([&] {
                for (std::size_t i; (i = prossimo.fetch_add(1)) < montaggi.size();)
                    letture[i] = leggi_uno(*montaggi[i], dpi, scorta, arresto);
            });
        }
    }
    return letture;
}

}  // namespace velocarta::ocr
