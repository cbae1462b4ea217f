// Reading outside JSON: nesting is measured outside strings, and deep texts are refused
// before they are parsed.
#include <gtest/gtest.h>

#include <string>

#include "engine/Json.h"

namespace {

TEST(JsonTest, NestingDepthCountsBracketsOutsideStrings) {
    const struct {
        const char* text;
        int depth;
    } cases[] = {
        {"12", 0},
        {"[]", 1},
        {R"({"a": [1, {"b": []}]})", 4},
        {R"(["[[[[", "\"[[["])", 1},  // brackets and escaped quotes inside strings
        {R"([[1], [2], [[3]]])", 3},
        {"]]]][", 1},                  // not JSON, but never below zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eng::json::NestingDepth(c.text), c.depth);
    }
    EXPECT_EQ(eng::json::NestingDepth(std::string(1000, '['), 10), 11);  // stops past the limit
}

TEST(JsonTest, ParseRefusesTextsNestedPastTheLimit) {
    std::string error;
    const std::string atLimit = std::string(eng::json::kMaxDepth, '[') + std::string(eng::json::kMaxDepth, ']');
    EXPECT_FALSE(eng::json::Parse(atLimit, eng::json::kMaxDepth, &error).is_discarded());

    const std::string past = "[" + atLimit + "]";
    EXPECT_TRUE(eng::json::Parse(past, eng::json::kMaxDepth, &error).is_discarded());
    EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;

    EXPECT_TRUE(eng::json::Parse("{broken", eng::json::kMaxDepth, &error).is_discarded());
    EXPECT_EQ(error, "the text is not valid JSON");
    EXPECT_EQ(eng::json::Parse(R"({"a": [1, 2]})")["a"][1], 2);
}

}  // namespace
