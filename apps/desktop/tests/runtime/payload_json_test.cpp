/*
 * Checks how payload text is parsed when keys repeat. Inside a nested record a repeated key is
 * replaced by a mark, which the record's Reader later turns into an error if it needs that field;
 * at the top level the last value wins.
 */
#include "runtime/payload_json.hpp"

#include <gtest/gtest.h>

#include "runtime/arguments.hpp"

namespace velocarta::runtime {
namespace {

TEST(PayloadJsonTest, AKeyRepeatedInsideARecordIsMarkedAndTheRecordRefusesIt) {
    // In the second rectangle y0 comes three times, as 2, 9 and 8, and none of them is kept. In
    // rect the repeated key is altro, which RectDto never reads.
    const auto letto = parse_arguments_json(
        R"({"rects":[{"x0":1,"y0":2,"x1":3,"y1":4},{"x0":1,"y0":2,"x1":3,"y1":4,"y0":9,"y0":8}],
            "rect":{"x0":1,"y0":2,"x1":3,"y1":4,"altro":1,"altro":2}})");
    ASSERT_TRUE(letto.has_value());
    const auto& rects = (*letto)["rects"];
    EXPECT_EQ(Reader<RectDto>::read(rects[0]), (RectDto{1, 2, 3, 4}));
    EXPECT_TRUE(repeated_member(rects[1]["y0"]));
    EXPECT_FALSE(repeated_member(rects[1]["x0"]));
    EXPECT_EQ(Reader<RectDto>::read(rects[1]).error(), "duplicate field `y0`");
    EXPECT_EQ(Reader<RectDto>::read((*letto)["rect"]), (RectDto{1, 2, 3, 4}))
        << "a repeated key the record ignores does not matter";
}

TEST(PayloadJsonTest, TheArgumentsObjectKeepsItsLastMemberAndOnlyJsonIsRead) {
    const auto letto = parse_arguments_json(R"({"page":1,"page":2,"text":"a"})");
    ASSERT_TRUE(letto.has_value());
    EXPECT_EQ(*letto, nlohmann::json({{"page", 2}, {"text", "a"}}));
    // The library prints a binary value in this shape, but parsing the text gives an ordinary
    // object.
    EXPECT_FALSE(repeated_member(nlohmann::json::parse(R"({"bytes":[],"subtype":82})")))
        << "nothing the page can send reads as the mark";
    // Cut-off and empty text come back as no value, not as an exception.
    EXPECT_FALSE(parse_arguments_json(R"({"page":)").has_value());
    EXPECT_FALSE(parse_arguments_json("").has_value());
}

}  // namespace
}  // namespace velocarta::runtime
