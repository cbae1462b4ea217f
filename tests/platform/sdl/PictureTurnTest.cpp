#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/PictureTurn.h"

namespace {

using eng::PixelBox;
using eng::TurnedBox;
using eng::TurnPicture;

constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// A 6 x 4 picture: a transparent border around a 4 x 2 inside whose pixels all differ,
// with one half-transparent pixel (premultiplied: its colours are halved).
std::vector<uint32_t> Picture() {
    std::vector<uint32_t> p(6 * 4, 0);
    for (int y = 1; y <= 2; ++y) {
        for (int x = 1; x <= 4; ++x) p[static_cast<size_t>(y * 6 + x)] = Argb(255, 40 * x, 60 * y, 200);
    }
    p[static_cast<size_t>(1 * 6 + 4)] = Argb(128, 100, 50, 25);
    return p;
}

TEST(PictureTurnTest, TurnedBoxHoldsTheTurnedPicture) {
    struct Case {
        const char* what;
        int width, height;
        float degrees;
        eng::Vec2 center;
        PixelBox box;
    };
    const Case cases[] = {
        {"unturned on whole pixels", 6, 4, 0.f, {10.f, 20.f}, {7, 18, 6, 4}},
        {"unturned between pixels", 6, 4, 0.f, {10.5f, 20.25f}, {7, 18, 7, 5}},
        {"a quarter turn swaps the sides", 6, 4, 90.f, {10.f, 20.f}, {8, 17, 4, 6}},
        {"a small turn widens a little", 100, 10, 2.f, {0.f, 0.f}, {-51, -7, 102, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PixelBox box = TurnedBox(c.width, c.height, c.degrees, c.center);
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.width, c.box.width);
        EXPECT_EQ(box.height, c.box.height);
    }
}

TEST(PictureTurnTest, WholePixelTurnsCopyAndGiveStraightAlpha) {
    const std::vector<uint32_t> src = Picture();
    const auto at = [&src](int x, int y) { return src[static_cast<size_t>(y * 6 + x)]; };
    // Unturned: every pixel as it was, the premultiplied one back to straight colours.
    {
        const PixelBox box = TurnedBox(6, 4, 0.f, {3.f, 2.f});
        std::vector<uint32_t> out(static_cast<size_t>(box.width * box.height), 0xDEADBEEF);
        TurnPicture(src.data(), 6, 4, 6, 0.f, {3.f, 2.f}, box, out.data(), box.width);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                const uint32_t expected = (x == 4 && y == 1) ? Argb(128, 199, 100, 50) : at(x, y);
                EXPECT_EQ(out[static_cast<size_t>(y * box.width + x)], expected);
            }
        }
    }
    // A quarter turn counter-clockwise as seen: the right edge comes up to the top.
    {
        const PixelBox box = TurnedBox(6, 4, 90.f, {2.f, 3.f});
        ASSERT_EQ(box.width, 4);
        ASSERT_EQ(box.height, 6);
        std::vector<uint32_t> out(static_cast<size_t>(box.width * box.height), 0xDEADBEEF);
        TurnPicture(src.data(), 6, 4, 6, 90.f, {2.f, 3.f}, box, out.data(), box.width);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 4; ++x) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                const uint32_t source = at(5 - y, x);
                const uint32_t expected = (source == at(4, 1)) ? Argb(128, 199, 100, 50) : source;
                EXPECT_EQ(out[static_cast<size_t>(y * box.width + x)], expected);
            }
        }
    }
}

TEST(PictureTurnTest, InBetweenPixelsMixPremultipliedAndOutsideIsTransparent) {
    // Opaque white beside transparent: half way between them is white at half alpha (mixing
    // straight colours would give grey).
    std::vector<uint32_t> src(4 * 3, 0);
    src[1 * 4 + 1] = Argb(255, 255, 255, 255);
    const PixelBox box{0, 0, 8, 3};
    std::vector<uint32_t> out(static_cast<size_t>(box.width * box.height), 0xDEADBEEF);
    // Half a pixel to the right: output pixel 1 samples between picture pixels 0 and 1.
    TurnPicture(src.data(), 4, 3, 4, 0.f, {2.5f, 1.5f}, box, out.data(), box.width);
    const uint32_t half = out[1 * 8 + 1];
    EXPECT_NEAR(static_cast<int>(half >> 24), 128, 1);
    EXPECT_EQ(half & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(out[1 * 8 + 2] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NEAR(static_cast<int>(out[1 * 8 + 2] >> 24), 128, 1);
    // Beyond the picture (right of it in the box) everything is transparent.
    for (int x = 5; x < 8; ++x) EXPECT_EQ(out[static_cast<size_t>(1 * 8 + x)], 0u);
}

}  // namespace
