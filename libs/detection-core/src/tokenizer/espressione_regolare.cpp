/*
 * Compiles UTF-8 patterns with Oniguruma and searches texts with them under retry limits. compila
 * initialises the library once, then hands out an object that owns the compiled handle; cerca
 * combines that handle with a ContestoRicerca, whose region receives the match offsets. Each
 * search overwrites that region, so threads may share a pattern but need a context each.
 */
#include "tokenizer/espressione_regolare.hpp"

#define ONIG_ESCAPE_UCHAR_COLLISION  // ICU defines UChar too
#include <oniguruma.h>

#include <mutex>

namespace velocarta::tokenizer {

namespace {

// compila calls this first; call_once makes concurrent first calls wait until the library is
// ready.
void inizializza_oniguruma() {
    static std::once_flag fatto;
    std::call_once(fatto, [] {
        OnigEncoding codifiche[] = {ONIG_ENCODING_UTF8};
        onig_initialize(codifiche, 1);
    });
}

// Some Oniguruma messages quote part of the pattern, and that text comes from "info".
std::string testo_errore(int codice, OnigErrorInfo* info) {
    OnigUChar testo[ONIG_MAX_ERROR_MESSAGE_LEN] = {};
    if (info != nullptr)
        onig_error_code_to_str(testo, codice, info);
    else
        onig_error_code_to_str(testo, codice);
    return std::string(reinterpret_cast<const char*>(testo));
}

}  // namespace

ContestoRicerca::ContestoRicerca()
    : regione_(onig_region_new()), parametri_(onig_new_match_param()) {
    // A failed allocation is not raised here; the null pointer stays and cerca reports it.
    if (auto* parametri = static_cast<OnigMatchParam*>(parametri_)) {
        // This fills in the defaults, so it must come before the two limits or it would overwrite
        // them.
        onig_initialize_match_param(parametri);
        onig_set_retry_limit_in_match_of_match_param(parametri, LIMITE_TENTATIVI_CORRISPONDENZA);
        onig_set_retry_limit_in_search_of_match_param(parametri, LIMITE_TENTATIVI_RICERCA);
    }
}

ContestoRicerca::~ContestoRicerca() {
    if (regione_ != nullptr) onig_region_free(static_cast<OnigRegion*>(regione_), 1);
    if (parametri_ != nullptr) onig_free_match_param(static_cast<OnigMatchParam*>(parametri_));
}

struct EspressioneRegolare::Stato {
    OnigRegex regex = nullptr;
    ~Stato() {
        if (regex != nullptr) onig_free(regex);
    }
};

EspressioneRegolare::EspressioneRegolare(std::unique_ptr<Stato> stato) : stato_(std::move(stato)) {}
// Defaulted here, where Stato is complete, because the unique_ptr must be able to delete it. A
// moved-from object holds null and must not be searched.
EspressioneRegolare::EspressioneRegolare(EspressioneRegolare&&) noexcept = default;
EspressioneRegolare& EspressioneRegolare::operator=(EspressioneRegolare&&) noexcept = default;
EspressioneRegolare::~EspressioneRegolare() = default;

std::expected<EspressioneRegolare, std::string> EspressioneRegolare::compila(
    std::string_view modello) {
    inizializza_oniguruma();
    auto stato = std::make_unique<Stato>();
    OnigErrorInfo info{};
    const auto* inizio = reinterpret_cast<const OnigUChar*>(modello.data());
    const int esito = onig_new(&stato->regex, inizio, inizio + modello.size(), ONIG_OPTION_NONE,
                               ONIG_ENCODING_UTF8, ONIG_SYNTAX_RUBY, &info);
    if (esito != ONIG_NORMAL) {
        // Keeps the Stato destructor from calling onig_free on a handle from a failed compile.
        stato->regex = nullptr;
        return std::unexpected(testo_errore(esito, &info));
    }
    return EspressioneRegolare(std::move(stato));
}

EsitoRicerca EspressioneRegolare::cerca(std::string_view testo, std::size_t da,
                                        ContestoRicerca& contesto, Corrispondenza& trovata) const {
    if (testo.empty())
        testo = std::string_view("", 0);  // Oniguruma wants a real pointer even for nothing
    auto* regione = static_cast<OnigRegion*>(contesto.regione_);
    auto* parametri = static_cast<OnigMatchParam*>(contesto.parametri_);
    // Without memory for the region there is no answer to give; it is reported like a stopped
    // search.
    if (regione == nullptr || parametri == nullptr || da > testo.size())
        return EsitoRicerca::interrotta;

    const auto* inizio = reinterpret_cast<const OnigUChar*>(testo.data());
    const auto* fine = inizio + testo.size();
    // The string begins at the start of the text and just the search position moves to "da", so
    // offsets count from the whole text: "ab" in "xab" from byte 1 gives 1 and 3.
    const int esito = onig_search_with_param(stato_->regex, inizio, fine, inizio + da, fine,
                                             regione, ONIG_OPTION_NONE, parametri);
    if (esito == ONIG_MISMATCH) return EsitoRicerca::nessuna;
    // Other library errors end here along with the retry limits, so a caller cannot tell them
    // apart.
    if (esito < 0) return EsitoRicerca::interrotta;
    trovata.inizio = static_cast<std::size_t>(regione->beg[0]);
    trovata.fine = static_cast<std::size_t>(regione->end[0]);
    return EsitoRicerca::trovata;
}

}  // namespace velocarta::tokenizer
