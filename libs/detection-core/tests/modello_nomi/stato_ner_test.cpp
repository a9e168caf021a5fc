/*
 * Drives run_name_model_on_page with a fresh StatoNer per scenario and checks both the page result
 * and what the call leaves in that state. The model is loaded lazily: the slot stays vuoto until
 * an enabled state with a folder meets a page with text, then becomes caricato or fallito. A
 * failed load is final for that state, while a failed page leaves the following ones readable.
 * Temporary model folders supply the faulty files and have to outlive the calls that load from
 * them.
 */
#include "modello_nomi/stato_ner.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modello_nomi/selezione_span.hpp"
#include "supporto_modelli.hpp"

namespace velocarta::modello_nomi {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of EsitoNerPagina and outside the unnamed one below. Quoting the text keeps an empty string
// apart from an absent one in failure messages.
void PrintTo(const EsitoNerPagina& esito, std::ostream* os) {
    *os << "{testo " << (esito.testo ? "\"" + *esito.testo + "\"" : std::string("assente"))
        << ", spans "
        << (esito.spans ? std::to_string(esito.spans->size()) : std::string("assenti"))
        << ", stato " << static_cast<int>(esito.stato) << "}";
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// One line of words left to right, six points a character and a blank's gap between words.
std::vector<testo::ParolaPagina> riga(std::initializer_list<std::string_view> testi) {
    std::vector<testo::ParolaPagina> parole;
    double x = 0;
    for (const auto t : testi) {
        testo::ParolaPagina parola;
        parola.testo = std::string(t);
        // The size is in bytes: "Anna" spans x 0 to 24 and the next word starts at 28, while a
        // no-break space, two bytes in UTF-8, is 12 wide.
        const double larghezza = 6.0 * static_cast<double>(t.size());
        parola.riquadro = {x, 0, x + larghezza, 10};
        parole.push_back(std::move(parola));
        x += larghezza + 4;
    }
    return parole;
}

// Holds its own StatoNer, already enabled, so a load or a failure in one test can't reach another.
struct Stato {
    StatoNer ner;
    explicit Stato(std::optional<std::filesystem::path> cartella, unsigned numero_thread = 1) {
        ner.abilitato = true;
        ner.numero_thread = numero_thread;
        ner.cartella_modello = std::move(cartella);
    }
};

// Results are compared whole, so matching one of these constants also requires text and spans to
// be at their defaults, not just the right stato.
const EsitoNerPagina NIENTE{};
const EsitoNerPagina NON_DISPONIBILE{.stato = StatoPagina::non_disponibile};
const EsitoNerPagina FALLITO{.stato = StatoPagina::fallito};

TEST(RunNameModelOnPage, SpentoNonCaricaMai) {
    Stato stato(prova::modello_buono());
    stato.ner.abilitato = false;
    EXPECT_EQ(run_name_model_on_page(stato.ner, riga({"Anna", "Rossi"})), NIENTE);
    // The folder holds a loadable model, so an empty slot shows that the switch is checked before
    // any load.
    EXPECT_EQ(stato.ner.slot, SlotModello::vuoto);
    EXPECT_THAT(stato.ner.durate_pagine_ms, IsEmpty());
}

TEST(RunNameModelOnPage, PaginaSenzaTestoNonCaricaIlModello) {
    Stato stato(prova::modello_buono());
    EXPECT_EQ(run_name_model_on_page(stato.ner, {}), NIENTE);
    // Words made of blanks or no-break spaces count as no text, just like a page without words.
    EXPECT_EQ(run_name_model_on_page(stato.ner, riga({"  ", "\u00a0"})), NIENTE);
    EXPECT_EQ(stato.ner.slot, SlotModello::vuoto);
}

TEST(RunNameModelOnPage, SenzaCartellaLoSlotRestaVuoto) {
    Stato stato(std::nullopt);
    EXPECT_EQ(run_name_model_on_page(stato.ner, riga({"Anna", "Rossi"})), NON_DISPONIBILE);
    // A missing folder must not mark the slot fallito: that state is final and would block the
    // folder set below.
    EXPECT_EQ(stato.ner.slot, SlotModello::vuoto);
    // A folder set later is still used.
    stato.ner.cartella_modello = prova::modello_buono();
    EXPECT_EQ(run_name_model_on_page(stato.ner, riga({"Anna", "Rossi"})).stato, StatoPagina::letto);
    EXPECT_EQ(stato.ner.slot, SlotModello::caricato);
}

TEST(RunNameModelOnPage, CaricamentoFallitoNonSiRiprova) {
    // The variant is copied in under the name testa.onnx, so the head is the faulty file and
    // replacing it is enough to repair the folder.
    const auto cartella = prova::CartellaModello::con("", "casuale.onnx");
    Stato stato(cartella.percorso());
    EXPECT_EQ(run_name_model_on_page(stato.ner, riga({"Anna"})), NON_DISPONIBILE);
    EXPECT_EQ(stato.ner.slot, SlotModello::fallito);
    EXPECT_GT(stato.ner.secondi_caricamento, 0.0)
        << "the duration of a failed load is recorded too";
    EXPECT_EQ(stato.ner.modello, nullptr);

    // Even a repaired folder is not loaded again.
    cartella.copia(prova::modello_buono() / "testa.onnx", "testa.onnx");
    // A sentinel: the failed load above recorded a positive time, so a second attempt would
    // overwrite the -1.
    stato.ner.secondi_caricamento = -1;
    EXPECT_EQ(run_name_model_on_page(stato.ner, riga({"Anna"})), NON_DISPONIBILE);
    EXPECT_EQ(stato.ner.secondi_caricamento, -1);
    EXPECT_THAT(stato.ner.durate_pagine_ms, IsEmpty());
}

TEST(RunNameModelOnPage, UnFileDelModelloCheNonSiPuoLeggereEUnCaricamentoFallito) {
    // Each of these once aborted the program or held the holder's lock for ever.
    const auto fifo = prova::CartellaModello::con(std::nullopt);
    fifo.fifo("encoder.onnx");
    const auto zeri = prova::CartellaModello::con("", std::nullopt);
    zeri.collegamento("testa.onnx", "/dev/zero");
    const auto enorme = prova::CartellaModello::con("", "", false);
    // The shift is done in uintmax_t because 4 << 30 is 2^32 bytes (4 GiB), too large for a 32-bit
    // int.
    enorme.sparso("tokenizer.json", std::uintmax_t{4} << 30);
    // Pointers, because CartellaModello can't be copied into an initializer list. The state is
    // rebuilt for each folder, since a failed slot would refuse the next one without trying it.
    for (const auto* cartella : {&fifo, &zeri, &enorme}) {
        Stato stato(cartella->percorso());
        EXPECT_EQ(run_name_model_on_page(stato.ner, riga({"Anna"})), NON_DISPONIBILE)
            << cartella->percorso();
        EXPECT_EQ(stato.ner.slot, SlotModello::fallito) << cartella->percorso();
    }
}

TEST(RunNameModelOnPage, PaginaLettaConEsenzaSpan) {
    Stato stato(prova::modello_buono());
    stato.ner.secondi_caricamento = -1;  // a value no load leaves
    const auto con_nome =
        run_name_model_on_page(stato.ner, riga({"il", "signor", "Anna", "Rossi"}));
    // Offsets count into the joined text with an exclusive end: "il signor " takes 10 characters,
    // so "Anna Rossi" runs from 10 to 20.
    EXPECT_EQ(con_nome,
              (EsitoNerPagina{.testo = "il signor Anna Rossi",
                              .spans = std::vector<SpanModello>{{10, 20, punteggio_da_logit(3.0F)}},
                              .stato = StatoPagina::letto}));
    const auto senza = run_name_model_on_page(stato.ner, riga({"nulla", "di", "nuovo"}));
    // A page that was read but has no names gives a present, empty list. An absent list would
    // compare unequal, so "no names" stays distinct from "not read".
    EXPECT_EQ(senza, (EsitoNerPagina{.testo = "nulla di nuovo",
                                     .spans = std::vector<SpanModello>{},
                                     .stato = StatoPagina::letto}));
    EXPECT_THAT(stato.ner.durate_pagine_ms, SizeIs(2));
    EXPECT_GE(stato.ner.secondi_caricamento, 0.0) << "the load records its duration";
}

TEST(RunNameModelOnPage, UnaPaginaFallitaNonFermaLeSeguenti) {
    const auto cartella = prova::CartellaModello::con("", "testa_fallisce_con_sette.onnx");
    Stato stato(cartella.percorso());
    // Seven words make this head variant fail at run time, after a successful load; the two words
    // further down pass through the same state.
    EXPECT_EQ(run_name_model_on_page(stato.ner, riga({"a", "b", "c", "d", "e", "f", "g"})),
              FALLITO);
    EXPECT_THAT(stato.ner.durate_pagine_ms, IsEmpty()) << "a failed page adds no duration";
    const auto dopo = run_name_model_on_page(stato.ner, riga({"Anna", "Rossi"}));
    EXPECT_EQ(dopo.stato, StatoPagina::letto);
    // value_or turns an absent list into an empty one, so a missing result fails the size check
    // instead of dereferencing an empty optional.
    EXPECT_THAT(dopo.spans.value_or(std::vector<SpanModello>{}), SizeIs(1));
    EXPECT_THAT(stato.ner.durate_pagine_ms, SizeIs(1));
}

TEST(RunNameModelOnPage, QuattroThread) {
    Stato stato(prova::modello_buono(), 4);
    const auto esito = run_name_model_on_page(stato.ner, riga({"Anna", "Rossi"}));
    EXPECT_EQ(esito.stato, StatoPagina::letto);
    // Four threads must give the same kind of span and score as one: 4 + 1 + 5 characters, hence 0
    // to 10.
    EXPECT_THAT(esito.spans.value_or(std::vector<SpanModello>{}),
                ElementsAre(SpanModello{0, 10, punteggio_da_logit(3.0F)}));
}

TEST(NumeroThreadModello, TraUnoEQuattro) {
    // Just the bounds are pinned, so the test doesn't depend on which number in the range is
    // returned.
    const unsigned numero = numero_thread_modello();
    EXPECT_GE(numero, 1U);
    EXPECT_LE(numero, 4U);
}

}  // namespace
}  // namespace velocarta::modello_nomi
