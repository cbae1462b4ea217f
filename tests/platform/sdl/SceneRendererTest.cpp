/*
 * Checks the pure calculations behind drawing, with no window, engine or scene: the polygon a
 * partly filled image is cut to, the size a texture is rasterised at, and the order in which items
 * are drawn to bring equal art together. Each is a static function called directly and compared
 * with tables or geometric rules. Fill polygons live in the unit square, with u to the right and v
 * upwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/UI.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/TextureCache.h"

namespace {

using eng::FillMethod;
using eng::SceneRenderer;
using eng::Vec2;

// Area of a polygon given as a fan around its first point (or any convex polygon).
float Area(const std::vector<Vec2>& p) {
    // Shoelace sum: each edge adds a cross product, and the modulo closes the outline from the
    // last point to the first. The unit square sums to 2 and so gives 1; the absolute value makes
    // the winding direction irrelevant.
    float twice = 0.f;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i];
        const Vec2 b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

TEST(SceneRendererFillTest, LinearFillsClipFromTheirOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        float minU, maxU, minV, maxV;
    };
    // A fill from the far side keeps the end of the range: Right with 0.25 starts at 1 - 0.25 =
    // 0.75, Top with 0.6 at 0.4.
    const Case cases[] = {
        {FillMethod::Horizontal, eng::FillOriginLeft, 0.25f, 0.f, 0.25f, 0.f, 1.f},
        {FillMethod::Horizontal, eng::FillOriginRight, 0.25f, 0.75f, 1.f, 0.f, 1.f},
        {FillMethod::Vertical, eng::FillOriginBottom, 0.6f, 0.f, 1.f, 0.f, 0.6f},
        {FillMethod::Vertical, eng::FillOriginTop, 0.6f, 0.f, 1.f, 0.4f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        const auto poly = SceneRenderer::FillPolygon(c.method, c.origin, c.amount, true);
        ASSERT_EQ(poly.size(), 4u);
        // The limits start reversed, so the first point inside the unit square already replaces
        // them.
        float minU = 1, maxU = 0, minV = 1, maxV = 0;
        for (const Vec2 p : poly) {
            minU = std::min(minU, p.x);
            maxU = std::max(maxU, p.x);
            minV = std::min(minV, p.y);
            maxV = std::max(maxV, p.y);
        }
        EXPECT_FLOAT_EQ(minU, c.minU);
        EXPECT_FLOAT_EQ(maxU, c.maxU);
        EXPECT_FLOAT_EQ(minV, c.minV);
        EXPECT_FLOAT_EQ(maxV, c.maxV);
    }
    // An empty fill yields no polygon at all, not one of zero width.
    EXPECT_TRUE(SceneRenderer::FillPolygon(FillMethod::Horizontal, 0, 0.f, true).empty());
}

TEST(SceneRendererFillTest, RadialFillSweepsItsShareOfTheTurn) {
    constexpr float kPi = 3.14159265f;
    // Indexed by the origin constants, so their values must follow this order.
    const float startAngle[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
    for (const float amount : {0.1f, 0.125f, 0.25f, 0.3f, 0.5f, 0.75f, 0.8f, 1.f}) {
        for (const int origin : {eng::Origin360Bottom, eng::Origin360Right, eng::Origin360Top, eng::Origin360Left}) {
            for (const bool clockwise : {true, false}) {
                SCOPED_TRACE(std::to_string(amount) + " origin " + std::to_string(origin) + (clockwise ? " cw" : " ccw"));
                const auto fan = SceneRenderer::FillPolygon(FillMethod::Radial360, origin, amount, clockwise);
                ASSERT_GE(fan.size(), 3u);
                EXPECT_EQ(fan.front(), (Vec2{0.5f, 0.5f}));
                for (const Vec2 p : fan) {
                    EXPECT_GE(p.x, -1e-5f);
                    EXPECT_LE(p.x, 1.f + 1e-5f);
                    EXPECT_GE(p.y, -1e-5f);
                    EXPECT_LE(p.y, 1.f + 1e-5f);
                }
                // The fan starts on the origin side and ends amount * 360 degrees further on.
                const float expectedEnd =
                    (startAngle[origin] + (clockwise ? -1.f : 1.f) * amount * 360.f) * kPi / 180.f;
                const Vec2 end = fan.back() - Vec2{0.5f, 0.5f};
                // The cosine of the difference ignores whole turns: atan2 stays within half a
                // turn, while the expected angle can be -90 - 360 = -450 degrees. The tolerance
                // allows about 0.8 degrees.
                EXPECT_NEAR(std::cos(std::atan2(end.y, end.x) - expectedEnd), 1.f, 1e-4);
                // Whole eighths of a turn from a side's middle cover that share of the square.
                if (std::fmod(amount * 8.f, 1.f) == 0.f) {
                    // One eighth runs from a side's middle to a corner, a triangle of 0.5 * 0.5 /
                    // 2 = 0.125. Other amounts, such as 0.3, end part way along a side, where area
                    // and angle no longer match.
                    EXPECT_NEAR(Area(fan), amount, 1e-4);
                }
            }
        }
    }
    // From the top, clockwise: a quarter is the top-right quarter of the square.
    const auto quarter = SceneRenderer::FillPolygon(FillMethod::Radial360, eng::Origin360Top, 0.25f, true);
    // The centre and the starting point lie exactly on the 0.5 line, hence the small slack.
    for (const Vec2 p : quarter) {
        EXPECT_GE(p.x, 0.5f - 1e-5f);
        EXPECT_GE(p.y, 0.5f - 1e-5f);
    }
}

// Sizes are rounded up and never down, and 0 becomes 1. The steps widen with the size: 17 goes to
// 18, 33 to 36, 100 to 104.
TEST(TextureCacheTest, RasterSizesAreQuantisedUpwards) {
    struct Case {
        int in, out;
    };
    for (const Case c : {Case{1, 1}, Case{16, 16}, Case{17, 18}, Case{33, 36}, Case{100, 104}, Case{240, 240},
                         Case{1000, 1024}, Case{0, 1}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(eng::TextureCache::QuantizeSize(c.in), c.out);
        EXPECT_GE(eng::TextureCache::QuantizeSize(c.in), c.in);
    }
    // Never more than one eighth (plus rounding) above the drawn size.
    for (int px = 17; px < 3000; px += 7) {
        // At 33 the limit is 33 + 4 + 1 = 38, and the table above gives 36.
        EXPECT_LE(eng::TextureCache::QuantizeSize(px), px + px / 8 + 1) << px;
    }
}

// Items of the same art come together where no overlap forbids it; what overlaps keeps its
// order, so the picture is the same.
TEST(SceneRendererBatchTest, SameArtComesTogetherWhereNothingOverlaps) {
    using Item = eng::SceneRenderer::BatchItem;
    // Makes a 10 x 10 box with its lowest corner at x, y.
    const auto at = [](uint64_t art, float x, float y, bool movable = true) {
        return Item{art, x, y, x + 10.f, y + 10.f, movable};
    };
    struct Case {
        const char* what;
        std::vector<Item> items;
        size_t window;
        std::vector<uint32_t> order;
    };
    // The expected lists hold item indices in drawing order. In the first case item 2 passes item
    // 1, which it does not touch, and joins item 0; item 4 follows, giving 0, 2, 4, 1, 3. In the
    // window case two items lie between the equal ones, so a window of 2 does not reach back to
    // item 0.
    const std::vector<Case> cases = {
        {"a row of cells, each with its own burst", {at(1, 0, 0), at(2, 0, 20), at(1, 20, 0), at(2, 20, 20), at(1, 40, 0)}, 48, {0, 2, 4, 1, 3}},
        {"an overlapped item stays above", {at(1, 0, 0), at(2, 5, 0), at(1, 8, 0)}, 48, {0, 1, 2}},
        {"it stops at the first overlap on the way back", {at(1, 0, 0), at(2, 100, 0), at(3, 52, 0), at(1, 55, 0)}, 48, {0, 1, 2, 3}},
        {"a text stays, others may pass it", {at(1, 0, 0), at(0, 20, 0, false), at(1, 40, 0)}, 48, {0, 2, 1}},
        {"no further back than the window", {at(1, 0, 0), at(2, 20, 0), at(3, 40, 0), at(1, 60, 0)}, 2, {0, 1, 2, 3}},
        {"an item that may not move stays", {at(1, 0, 0), at(2, 20, 0), at(1, 40, 0, false)}, 48, {0, 1, 2}},
    };
    // Reused for all cases, so BatchOrder has to replace the old content and not append to it.
    std::vector<uint32_t> order;
    for (const Case& c : cases) {
        eng::SceneRenderer::BatchOrder(c.items, c.window, order);
        EXPECT_EQ(order, c.order) << c.what;
    }
}

}  // namespace
