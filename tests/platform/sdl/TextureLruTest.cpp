#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/sdl/TextureCache.h"
#include "platform/sdl/TextureLru.h"

namespace {

class TextureLruTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // A 10 x 10 texture: 400 bytes.
    SDL_Texture* Make() {
        return SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 10, 10);
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(TextureLruTest, OldestGoFirstWhenOverBudgetButNotWhatThisFrameDrew) {
    eng::TextureLru<std::string> lru(1000, 50);
    lru.Insert("a", Make());
    lru.Insert("b", Make());
    EXPECT_EQ(lru.bytes(), 800u);
    lru.EndFrame();
    lru.Insert("c", Make());  // 1200 bytes, over the budget, but a and b are older
    ASSERT_NE(lru.Find(std::string_view("a")), nullptr);  // a is used again: b is now the oldest
    lru.EndFrame();
    EXPECT_EQ(lru.size(), 2u);
    EXPECT_EQ(lru.Find(std::string_view("b")), nullptr);
    EXPECT_EQ(lru.bytes(), 800u);

    // A frame that draws more than the budget keeps all of it.
    lru.SetBudget(100);
    lru.Find(std::string_view("a"));
    lru.Find(std::string_view("c"));
    lru.EndFrame();
    EXPECT_EQ(lru.size(), 2u);
    // Once idle they go, oldest first, down to the budget.
    lru.EndFrame();
    EXPECT_EQ(lru.size(), 0u);
    EXPECT_EQ(lru.bytes(), 0u);
}

TEST_F(TextureLruTest, IdleEntriesGoAfterTheirFramesAndReplacingFreesTheOld) {
    eng::TextureLru<std::string> lru(1u << 20, 3);
    lru.Insert("kept", Make());
    lru.Insert("idle", Make());
    lru.Insert("idle", Make());  // replaces, counted once
    EXPECT_EQ(lru.size(), 2u);
    EXPECT_EQ(lru.bytes(), 800u);
    lru.Insert("none", nullptr);  // a remembered failure costs nothing
    EXPECT_EQ(lru.bytes(), 800u);
    for (int frame = 0; frame < 5; ++frame) {
        lru.Find(std::string_view("kept"));
        lru.EndFrame();
    }
    EXPECT_EQ(lru.size(), 1u);
    EXPECT_NE(lru.Find(std::string_view("kept")), nullptr);
}

TEST_F(TextureLruTest, ArtIsRasterisedOncePerSizeStepAndMissingArtIsRemembered) {
    eng::TextureCache cache(renderer_, [](const std::string& path) -> std::optional<std::filesystem::path> {
        if (path == "Img/Block/Blk_Empty") return std::filesystem::path(TENFOLD_TEST_ASSETS) / "Img/Block/Blk_Empty.svg";
        return std::nullopt;
    });
    SDL_Texture* first = cache.Get("Img/Block/Blk_Empty", 100, 100);
    ASSERT_NE(first, nullptr);
    struct Case {
        int w, h;
        bool same;
    };
    // 100 rounds up to 104; a raster up to twice as large is reused for smaller sizes.
    for (const Case c : {Case{101, 103, true}, Case{104, 104, true}, Case{60, 60, true}, Case{40, 40, false}}) {
        SCOPED_TRACE(c.w);
        EXPECT_EQ(cache.Get("Img/Block/Blk_Empty", c.w, c.h) == first, c.same);
    }
    EXPECT_EQ(cache.rasterCount(), 2u);
    EXPECT_EQ(cache.Get("Img/Missing", 10, 10), nullptr);
    EXPECT_EQ(cache.Get("Img/Missing", 10, 10), nullptr);
    EXPECT_EQ(cache.rasterCount(), 2u);
    EXPECT_GT(cache.bytes(), 104u * 104u * 4u - 1u);

    // Over the budget, art that was not drawn in the last frame is released.
    cache.SetBudget(0);
    cache.EndFrame();
    EXPECT_EQ(cache.size(), 2u);  // both were drawn in that frame
    cache.Get("Img/Block/Blk_Empty", 40, 40);
    cache.EndFrame();
    EXPECT_EQ(cache.size(), 1u);
}

TEST(TextureCacheTest, SmallArtIsRasterisedAtTheSmallestSizeWithItsShape) {
    struct Case {
        int smallest, w, h, outW, outH;
    };
    for (const Case c : {Case{0, 5, 7, 5, 7}, Case{48, 48, 20, 48, 20}, Case{48, 100, 3, 100, 3},
                         Case{48, 12, 12, 48, 48}, Case{48, 24, 12, 48, 24}, Case{48, 1, 30, 2, 48},
                         Case{48, 0, 0, 0, 0}}) {
        int w = c.w;
        int h = c.h;
        eng::TextureCache::RasterSizeFor(c.smallest, w, h);
        EXPECT_EQ(w, c.outW) << c.smallest << " " << c.w << "x" << c.h;
        EXPECT_EQ(h, c.outH) << c.smallest << " " << c.w << "x" << c.h;
    }
}

TEST_F(TextureLruTest, SmallSpritesOfManySizesShareOneRaster) {
    eng::TextureCache cache(renderer_, [](const std::string& path) -> std::optional<std::filesystem::path> {
        return std::filesystem::path(TENFOLD_TEST_ASSETS) / (path + ".svg");
    });
    cache.SetSmallestRaster(48);
    SDL_Texture* burst = cache.Get("Img/Block/Blk_Empty", 3, 3);
    ASSERT_NE(burst, nullptr);
    for (const int size : {1, 5, 9, 16, 30, 48}) EXPECT_EQ(cache.Get("Img/Block/Blk_Empty", size, size), burst) << size;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(burst, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 48);
    EXPECT_EQ(cache.rasterCount(), 1u);
    // Larger art keeps its own sizes.
    EXPECT_NE(cache.Get("Img/Block/Blk_Empty", 120, 120), burst);
    EXPECT_EQ(cache.rasterCount(), 2u);
}

}  // namespace
