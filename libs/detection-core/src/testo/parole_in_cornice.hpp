#pragma once
// A page's words read in the frames of the ways they run. The detectors read lines from left to
// right and measure gaps, labels and the line above along x and y; text turned on the page,
// banded by its height with the rest, is none of that. Each way the page's words run is read on
// its own, in its frame (cornice_lettura), and what is found there is turned back: a payment
// slip printed across a figure is read as the same slip printed upright.
#include <functional>
#include <span>
#include <vector>

#include "testo/cornice_lettura.hpp"
#include "testo/entita.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::testo {

// The words of one way of running, carried into its frame: copies with their text, flags and
// page, their boxes turned, running to the right there.
struct ParoleInCornice {
    CorniceLettura cornice;
    std::vector<ParolaPagina> parole;
};

// The frame of `verso` for a page's words: it turns within the box from the origin that holds
// every box of them, so the turned boxes keep positive coordinates, as on a page.
CorniceLettura cornice_delle_parole(std::span<const ParolaPagina> parole, Verso verso);

// A word carried into a frame: its boxes turned, running to the right there.
ParolaPagina nella_cornice(const ParolaPagina& parola, const CorniceLettura& cornice);

// One group for each way the page's words run, in the order of Verso, each in page order: the
// upright words as they are, the others carried into their frame. A way no word runs has no
// group. Every frame turns within the same box from the origin, which holds all the words.
std::vector<ParoleInCornice> parole_per_verso(std::span<const ParolaPagina> parole);

// A pass over a page's words (words in, findings out) run on each group of parole_per_verso,
// the findings of a turned group turned back onto the page, all in the order of the groups. A
// page whose words all run to the right goes through the pass as it is.
using PassoPagina = std::function<std::vector<Entita>(const std::vector<ParolaPagina>&)>;
std::vector<Entita> in_ogni_verso(const std::vector<ParolaPagina>& parole,
                                  const PassoPagina& passo);

}  // namespace velocarta::testo
