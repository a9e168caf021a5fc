/*
 * Covers two ways of reporting progress on a document: as an avanzamento event handed to an
 * emitter, and as a call to the sink held in a SinkSlot. The emitters here either record what they
 * get or fail, and the sink empties its own slot while it runs.
 */
#include "state/progresso.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velocarta::state {
namespace {

// A fixed id lets the expected JSON be written as a literal.
const testo::Uuid ID = *testo::leggi_uuid("0a1b2c3d-4e5f-4a6b-8c7d-8e9f00112233");

// What the shell would deliver, kept for the test to read.
struct EventoRegistrato {
    std::string nome;
    std::string payload;
};

TEST(ProgressoTest, EmitSendsAvanzamentoWithTheKeysInOrder) {
    std::vector<EventoRegistrato> eventi;
    const EventEmitter registra =
        [&](std::string_view nome,
            const nlohmann::ordered_json& json) -> std::expected<void, std::string> {
        eventi.push_back({std::string(nome), json.dump()});
        return {};
    };
    ASSERT_TRUE(emit_progress(registra, {ID, FASE_LETTURA, 0, 3}).has_value());
    ASSERT_TRUE(emit_progress(registra, {ID, FASE_OCR, 2, 3}).has_value());
    ASSERT_EQ(eventi.size(), 2U);
    EXPECT_EQ(eventi[0].nome, "avanzamento");
    EXPECT_EQ(eventi[0].payload,
              R"({"id_documento":"0a1b2c3d-4e5f-4a6b-8c7d-8e9f00112233","fase":"lettura",)"
              R"("pagina":0,"pagine":3})");
    EXPECT_EQ(eventi[1].payload,
              R"({"id_documento":"0a1b2c3d-4e5f-4a6b-8c7d-8e9f00112233","fase":"ocr",)"
              R"("pagina":2,"pagine":3})");

    const EventEmitter finestra_chiusa =
        [](std::string_view, const nlohmann::ordered_json&) -> std::expected<void, std::string> {
        return std::unexpected(std::string("chiusa"));
    };
    // The emitter's own error reaches the caller unchanged.
    EXPECT_EQ(emit_progress(finestra_chiusa, {ID, FASE_OCR, 0, 1}).error(), "chiusa");
}

TEST(ProgressoTest, TheSinkIsCalledWithTheSlotUnlocked) {
    SinkSlot slot;
    report_progress(slot, {ID, FASE_LETTURA, 0, 1});  // no sink: nothing to call

    std::vector<Progresso> ricevuti;
    // A sink that replaces itself would deadlock if the slot's mutex were held during the call.
    auto sink = std::make_shared<const std::function<void(const Progresso&)>>(
        [&](const Progresso& progresso) {
            ricevuti.push_back(progresso);
            slot.install(nullptr);
        });
    slot.install(sink);
    // From here the slot holds the last reference to the sink. When the sink clears the slot
    // during its own call, report_progress must still hold a copy, or the running function would
    // be destroyed under itself.
    sink.reset();
    report_progress(slot, {ID, FASE_OCR, 1, 2});
    report_progress(slot, {ID, FASE_OCR, 2, 2});  // the slot is empty again
    // Of three reports one arrived: the first found no sink and the last found the slot already
    // cleared.
    ASSERT_EQ(ricevuti.size(), 1U);
    EXPECT_EQ(ricevuti[0], (Progresso{ID, FASE_OCR, 1, 2}));
    EXPECT_EQ(slot.clone(), nullptr);
}

}  // namespace
}  // namespace velocarta::state
