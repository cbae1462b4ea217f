#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ui/UIKit.h"

namespace tenfold::testing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// At font size 10 a Latin letter counts 5.6 units, a space 2.8 and a wide character 10.
struct WrapCase {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
};

class UIKitWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(UIKitWrapTest, BreaksIntoLinesThatFit) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(Lines(UIKit::Wrap(c.text, 10.f, c.width)), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UIKitWrapTest,
    ::testing::Values(
        WrapCase{"fits", "Clears a cross.", 200.f, {"Clears a cross."}},
        // "Clears a" is 8 letters (44.8) plus a space: the next word would pass 60.
        WrapCase{"breaks_at_spaces", "Clears a cross of blocks.", 60.f, {"Clears a", "cross of", "blocks."}},
        WrapCase{"long_word_stays_whole", "Unbreakablewordhere ok", 40.f, {"Unbreakablewordhere", "ok"}},
        WrapCase{"keeps_line_breaks", "One\nTwo three", 200.f, {"One", "Two three"}},
        WrapCase{"cyrillic_counts_letters", "Очищает крест", 50.f, {"Очищает", "крест"}},
        // Four wide characters per 40 units, broken between any two.
        WrapCase{"cjk_between_characters", "縦と横の列を消します", 40.f, {"縦と横の", "列を消し", "ます"}},
        // Thai marks above and below a letter take no width of their own.
        WrapCase{"thai_marks_have_no_width", "ล้าง แถว", 20.f, {"ล้าง", "แถว"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(UIKitWrap, DegenerateSizesAndBadBytesLeaveTheTextUsable) {
    EXPECT_EQ(UIKit::Wrap("a b c", 0.f, 100.f), "a b c");
    EXPECT_EQ(UIKit::Wrap("a b c", 10.f, 0.f), "a b c");
    EXPECT_EQ(UIKit::Wrap("", 10.f, 100.f), "");
    // A cut-off multi-byte sequence is carried through byte by byte, never read past the end.
    const std::string broken = std::string("ab ") + static_cast<char>(0xE3) + static_cast<char>(0x81);
    EXPECT_EQ(UIKit::Wrap(broken, 10.f, 1000.f), broken);
}

}  // namespace
}  // namespace tenfold::testing
