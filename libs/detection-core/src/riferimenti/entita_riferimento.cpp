/*
 * Decides whether a run of records may stand as a reference and, if so, appends it to the page's
 * entities. emetti_riferimento first tests the whole run, refusing amounts and numbers that
 * another validator recognises, then splits it by line and hands the parts to emetti_corsa. That
 * step claims the starting token in pagina.visti, so a later candidate starting there is dropped,
 * refuses boxes that overlap a date of birth, and builds the entity. Dates of birth must already
 * be in pagina.entita, since that is where they are looked up.
 */
#include "riferimenti/entita_riferimento.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>

#include "riferimenti/forme_numero.hpp"
#include "riferimenti/sottotipi.hpp"
#include "testo/elenchi_parole.hpp"
#include "testo/geometria_righe.hpp"
#include "testo/intervalli_token.hpp"
#include "testo/motivi.hpp"
#include "testo/normalizza.hpp"
#include "testo/spazi.hpp"
#include "testo/unicode.hpp"
#include "validators/avs.hpp"
#include "validators/egrid.hpp"
#include "validators/iban.hpp"
#include "validators/telefono.hpp"
#include "validators/uid.hpp"

namespace velocarta::riferimenti {

namespace {

constexpr std::array<std::string_view, 7> VALUTE{"$", "fr", "chf", "sfr", "eur", "usd", "€"};

// At this confidence a check digit proved the number: an amount cannot look like it.
constexpr float CONFIDENZA_SENZA_IMPORTI = 0.99F;

// An index at the end of the list gives false, so e_importo can ask about the record after the
// last one.
bool ha_valuta(std::span<const TokenRiferimento* const> record, std::size_t i) {
    return i < record.size() && parola_valuta(record[i]->normalizzato);
}

// A currency word before the number, or after it unless the number ends a "label:" pair.
bool e_importo(std::span<const TokenRiferimento* const> record, std::size_t primo,
               std::size_t fine) {
    if (primo > 0 && ha_valuta(record, primo - 1)) return true;
    // The test fine > primo keeps an empty run from reading the record before it. A currency word
    // in front has already decided by now, colon or not.
    if (fine > primo && record[fine - 1]->testo.ends_with(':')) return false;
    return ha_valuta(record, fine);
}

// A number that a checksum or phone rule recognises belongs to that rule.
bool di_altro_identificativo(std::span<const TokenRiferimento* const> record, std::size_t primo,
                             std::size_t fine) {
    // Two spellings are tried: cores AB12 and 34 give "AB12 34" for the AVS, UID and phone rules
    // and "AB1234" for the IBAN and EGRID rules. A record without a core adds nothing.
    std::string valore;
    for (std::size_t i = primo; i < fine; ++i) {
        const auto nucleo = nucleo_riferimento(record[i]->testo);
        if (!nucleo) continue;
        if (!valore.empty()) valore.push_back(' ');
        valore.append(*nucleo);
    }
    std::string compatto;
    std::ranges::copy_if(valore, std::back_inserter(compatto), [](char c) { return c != ' '; });
    return validators::iban_valido(compatto) || validators::avs_valido(valore) ||
           validators::uid_valido(valore) || validators::egrid_valido(compatto) ||
           validators::telefono_svizzero(valore).has_value();
}

// The birth-date pass ran before this one: a number inside a date of birth is part of it.
bool in_data_di_nascita(std::span<const testo::Entita> entita, std::uint32_t pagina,
                        std::span<const testo::DocumentRect> riquadri) {
    return std::ranges::any_of(entita, [&](const testo::Entita& e) {
        return e.kind == testo::Tipo::data_nascita && e.page == pagina &&
               std::ranges::any_of(e.rects, [&](const testo::DocumentRect& r) {
                   return std::ranges::any_of(riquadri, [&](const testo::DocumentRect& q) {
                       return testo::sovrapposti(r, q);
                   });
               });
    });
}

// Repeats because trimming marks can expose blanks and the other way round: "( 12 )" becomes " 12
// ", then "12", and a third round finds nothing to remove.
std::string_view pulisci_testo(std::string_view testo) {
    constexpr std::u32string_view bordi = U"\"'(),:;[]«»";
    for (;;) {
        const std::string_view pulito =
            testo::togli_ai_bordi(testo::senza_spazi(testo), bordi, bordi);
        if (pulito.size() == testo.size()) return pulito;
        testo = pulito;
    }
}

// Both records must lie on one line, because the token range is read from primo's line alone.
void emetti_corsa(const PaginaRiferimenti& pagina, const TokenRiferimento& primo,
                  const TokenRiferimento& ultimo, const CandidatoRiferimento& candidato) {
    const std::size_t riga = primo.riga;
    // The pair stays claimed even when the run is refused below.
    if (!pagina.visti->insert({riga, primo.primo_token}).second) return;
    if (riga >= pagina.righe.size() || riga >= pagina.token.size()) return;
    const testo::RigaTesto& linea = pagina.righe[riga];
    const auto trovato = testo::testo_riquadri_intervallo(
        linea.parole, pagina.token[riga], primo.primo_token, ultimo.ultimo_token + 1);
    if (!trovato) return;
    const std::uint32_t numero_pagina = testo::pagina_riga(linea);
    if (in_data_di_nascita(*pagina.entita, numero_pagina, trovato->riquadri)) return;

    // Just the text is trimmed; the boxes are passed on as found, including any punctuation they
    // cover.
    const std::string testo(pulisci_testo(trovato->testo));
    std::string motivo(candidato.motivo);
    if (candidato.da_controllare) motivo += testo::testo_motivo("senza_etichetta");
    if (!trovato->visibile) motivo += testo::testo_motivo("invisibile");
    const float c = candidato.confidenza;
    // A confidence that is not finite or lies outside 0 to 1 becomes 1: 0.85 stays, 1.2 turns into
    // 1.
    const float confidenza = std::isfinite(c) && c >= 0.0F && c <= 1.0F ? c : 1.0F;
    auto entita = testo::nuova_entita(tipo_entita(candidato.tipo), numero_pagina, trovato->riquadri,
                                      testo, testo, std::string(CODICE_REGOLA), std::move(motivo),
                                      confidenza, trovato->visibile);
    entita.needs_confirmation = candidato.da_controllare;
    pagina.entita->push_back(std::move(entita));
}

}  // namespace

bool parola_valuta(std::string_view normalizzato) {
    return testo::in_elenco(VALUTE, normalizzato);
}

void emetti_riferimento(const PaginaRiferimenti& pagina,
                        std::span<const TokenRiferimento* const> record, std::size_t primo,
                        std::size_t fine, const CandidatoRiferimento& candidato) {
    if (fine < primo || fine > record.size()) return;
    if (candidato.confidenza < CONFIDENZA_SENZA_IMPORTI && e_importo(record, primo, fine)) return;
    // Tested on the whole run before it is split, since half an IBAN broken over two lines would
    // no longer be recognised.
    if (di_altro_identificativo(record, primo, fine)) return;
    // One entity per line: a value may run from one line into its continuation.
    for (std::size_t inizio = primo; inizio < fine;) {
        std::size_t dopo = inizio + 1;
        while (dopo < fine && record[dopo]->riga == record[inizio]->riga) ++dopo;
        emetti_corsa(pagina, *record[inizio], *record[dopo - 1], candidato);
        inizio = dopo;
    }
}

}  // namespace velocarta::riferimenti
