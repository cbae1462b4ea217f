// Rasters kept on disk between runs: what comes back is what went in; stale, damaged and
// foreign entries are ignored (and removed); the folder stays under its budget; a screenshot
// drawn from cached rasters is the same picture as one rasterised afresh. Also the PNG writer
// the screenshots use.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/PlayScene.h"
#include "cli/ScreenshotCommand.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/RasterCache.h"
#include "platform/sdl/TextureCache.h"
#include "support/ScratchDir.h"
#include "core/ScreenUtil.h"

namespace {

namespace fs = std::filesystem;
using eng::RasterCache;
using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr Pattern(int w, int h, uint32_t format = SDL_PIXELFORMAT_ABGR8888) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), &SDL_FreeSurface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = static_cast<uint32_t>(x * 2654435761u ^ y * 40503u);
    }
    return s;
}

bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<const uint8_t*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

TEST(RasterCacheTest, WhatIsStoredComesBackUnderItsSourceAndSizeOnly) {
    tenfold::testing::ScratchDir dir("tenfold-rasters");
    RasterCache cache(dir / "art");
    const SurfacePtr art = Pattern(37, 21);
    EXPECT_EQ(cache.Load(7, 40, 21), nullptr) << "nothing stored yet";
    cache.Store(7, 40, 21, art.get());
    ASSERT_TRUE(fs::exists(cache.EntryPath(7, 40, 21)));

    SurfacePtr back(cache.Load(7, 40, 21), &SDL_FreeSurface);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SamePixels(back.get(), art.get())) << "the raster as made (37 x 21 for a 40 x 21 ask), in its own format";
    EXPECT_EQ(cache.Load(8, 40, 21), nullptr) << "an edited art (another source hash) finds nothing";
    EXPECT_EQ(cache.Load(7, 41, 21), nullptr) << "another size finds nothing";
    EXPECT_EQ(cache.hits(), 1u);
    EXPECT_EQ(cache.misses(), 3u);
    EXPECT_EQ(cache.rejected(), 0u);

    const SurfacePtr argb = Pattern(5, 5, SDL_PIXELFORMAT_ARGB8888);
    cache.Store(9, 5, 5, argb.get());
    SurfacePtr backArgb(cache.Load(9, 5, 5), &SDL_FreeSurface);
    ASSERT_NE(backArgb, nullptr);
    EXPECT_TRUE(SamePixels(backArgb.get(), argb.get()));
}

TEST(RasterCacheTest, DamagedAndForeignEntriesAreIgnoredAndRemoved) {
    tenfold::testing::ScratchDir dir("tenfold-rasters");
    RasterCache cache(dir.path());
    const SurfacePtr art = Pattern(16, 9);
    cache.Store(1, 16, 9, art.get());
    const fs::path entry = cache.EntryPath(1, 16, 9);
    const std::string good = ReadAll(entry);
    ASSERT_EQ(good.size(), 48u + 16 * 9 * 4);

    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
    };
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"header cut short", [](std::string s) { return s.substr(0, 20); }},
        {"pixels cut short", [](std::string s) { return s.substr(0, s.size() - 1); }},
        {"longer than its pixels", [](std::string s) { return s + "x"; }},
        {"a pixel changed", [](std::string s) { s[100] ^= 0x40; return s; }},
        {"another format version", [](std::string s) { s[8] = 9; return s; }},
        {"not an entry at all", [](std::string s) { return std::string(s.size(), 'z'); }},
        {"the header of another size", [](std::string s) { s[24] = 17; return s; }},
        {"an impossible width", [](std::string s) { s[19] = 0x7f; return s; }},
    };
    uint64_t rejected = 0;
    for (const Case& c : cases) {
        WriteAll(entry, c.damage(good));
        EXPECT_EQ(cache.Load(1, 16, 9), nullptr) << c.what;
        EXPECT_EQ(cache.rejected(), ++rejected) << c.what;
        EXPECT_FALSE(fs::exists(entry)) << c.what << ": removed, so it is made again";
    }
    // Renamed to another art's name, a good entry does not pass for that art.
    WriteAll(cache.EntryPath(2, 16, 9), good);
    EXPECT_EQ(cache.Load(2, 16, 9), nullptr);
    WriteAll(entry, good);
    SurfacePtr back(cache.Load(1, 16, 9), &SDL_FreeSurface);
    EXPECT_NE(back, nullptr) << "the undamaged entry still loads";
}

TEST(RasterCacheTest, TheFolderStaysUnderItsBudgetLeastRecentlyUsedOut) {
    tenfold::testing::ScratchDir dir("tenfold-rasters");
    const SurfacePtr art = Pattern(32, 32);  // 4 KiB of pixels an entry
    RasterCache cache(dir.path(), 3 * (48 + 32 * 32 * 4));
    const auto age = [&cache](uint64_t source, int seconds) {
        fs::last_write_time(cache.EntryPath(source, 32, 32), fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
    };
    for (uint64_t source = 1; source <= 3; ++source) cache.Store(source, 32, 32, art.get());
    age(1, 30);
    age(2, 20);
    age(3, 10);
    SurfacePtr used(cache.Load(1, 32, 32), &SDL_FreeSurface);  // 1 is now the most recent
    ASSERT_NE(used, nullptr);
    cache.Store(4, 32, 32, art.get());
    EXPECT_TRUE(fs::exists(cache.EntryPath(1, 32, 32)));
    EXPECT_FALSE(fs::exists(cache.EntryPath(2, 32, 32))) << "the least recently used goes first";
    EXPECT_TRUE(fs::exists(cache.EntryPath(3, 32, 32)));
    EXPECT_TRUE(fs::exists(cache.EntryPath(4, 32, 32)));
}

TEST(RasterCacheTest, AFolderThatCannotBeWrittenOnlyCostsTheCache) {
    tenfold::testing::ScratchDir dir("tenfold-rasters");
    WriteAll(dir / "file", "a file where the folder should be");
    RasterCache cache(dir / "file" / "art");
    const SurfacePtr art = Pattern(4, 4);
    cache.Store(1, 4, 4, art.get());
    EXPECT_EQ(cache.Load(1, 4, 4), nullptr);
    RasterCache none{fs::path()};
    none.Store(1, 4, 4, art.get());
    EXPECT_EQ(none.Load(1, 4, 4), nullptr);
}

TEST(RasterCacheTest, TheFolderFollowsXdgCacheHome) {
    const char* savedXdg = std::getenv("XDG_CACHE_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string home = savedHome ? savedHome : "";
    ::setenv("XDG_CACHE_HOME", "/tmp/xdg-cache", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(RasterCache::DefaultDir(), fs::path("/tmp/xdg-cache/tenfold/art"));
    ::setenv("XDG_CACHE_HOME", "relative/cache", 1);
    EXPECT_EQ(RasterCache::DefaultDir(), fs::path("/home/player/.cache/tenfold/art")) << "a relative one is ignored";
    ::unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(RasterCache::DefaultDir(), fs::path("/home/player/.cache/tenfold/art"));
    ::unsetenv("HOME");
    EXPECT_EQ(RasterCache::DefaultDir(), fs::path());
    savedXdg ? ::setenv("XDG_CACHE_HOME", xdg.c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
    savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

TEST(RasterCacheTest, HashesDifferForAnyChangedByte) {
    std::vector<std::byte> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::byte>(i * 7);
    const uint64_t whole = RasterCache::Hash(bytes);
    EXPECT_EQ(RasterCache::Hash(bytes), whole);
    for (size_t i : {size_t{0}, size_t{31}, size_t{32}, size_t{63}, size_t{99}}) {
        auto changed = bytes;
        changed[i] ^= std::byte{1};
        EXPECT_NE(RasterCache::Hash(changed), whole) << i;
    }
    EXPECT_NE(RasterCache::Hash(std::span(bytes).first(99)), whole);
    EXPECT_NE(RasterCache::Hash({}), RasterCache::Hash(std::span(bytes).first(1)));
}

// A screenshot of the game's first scene, in a fresh engine each time.
class CachedScreenshotTest : public ::testing::Test {
protected:
    std::string Shot(const std::string& name, const fs::path& cacheDir) {
        tenfold::ScreenUtil::ResetShared();
        eng::Engine engine;
        engine.resources().SetRoot(TENFOLD_TEST_ASSETS);
        engine.camera().SetScreenSize(270, 585);
        tenfold::cli::LoadFirstScene(engine);
        const fs::path file = dir / (name + ".png");
        std::string error;
        EXPECT_TRUE(tenfold::cli::RenderScreenshot(engine, 270, 585, file, &error, tenfold::cli::kScreenshotWarmupFrames,
                                                   cacheDir))
            << error;
        return ReadAll(file);
    }
    size_t Entries(const fs::path& cacheDir) const {
        size_t n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(cacheDir, ec)) n += e.path().extension() == RasterCache::kExtension;
        return n;
    }
    tenfold::testing::ScratchDir dir{"tenfold-cached-shot"};
};

TEST_F(CachedScreenshotTest, CachedRastersDrawTheSamePicture) {
    const fs::path cache = dir / "cache";
    const std::string fresh = Shot("fresh", {});
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(Shot("filling", cache), fresh);
    const size_t entries = Entries(cache);
    EXPECT_GT(entries, 3u) << "the first frame's art was kept";
    EXPECT_EQ(Shot("from-cache", cache), fresh);
    EXPECT_EQ(Entries(cache), entries) << "nothing new was rasterised";

    // Every entry damaged: ignored, rasterised again, kept again.
    for (const auto& e : fs::directory_iterator(cache)) {
        std::string bytes = ReadAll(e.path());
        bytes[bytes.size() / 2] ^= 0x10;
        WriteAll(e.path(), bytes);
    }
    EXPECT_EQ(Shot("damaged", cache), fresh);
    EXPECT_EQ(Entries(cache), entries);
    EXPECT_EQ(Shot("repaired", cache), fresh);
}

TEST(PngWriterTest, WrittenPicturesReadBackPixelForPixel) {
    tenfold::testing::ScratchDir dir("tenfold-png");
    struct Case {
        int w, h;
        uint32_t format;
    };
    for (const Case c : {Case{1, 1, SDL_PIXELFORMAT_RGB24}, Case{3, 7, SDL_PIXELFORMAT_RGB24},
                         Case{257, 5, SDL_PIXELFORMAT_ARGB8888}, Case{64, 301, SDL_PIXELFORMAT_RGB24}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, SDL_BITSPERPIXEL(c.format), c.format), &SDL_FreeSurface);
        ASSERT_NE(picture, nullptr);
        for (int y = 0; y < c.h; ++y) {
            auto* row = static_cast<uint8_t*>(picture->pixels) + y * picture->pitch;
            for (int x = 0; x < c.w * picture->format->BytesPerPixel; ++x) row[x] = static_cast<uint8_t>(x * 31 + y * 17);
        }
        if (c.format == SDL_PIXELFORMAT_ARGB8888) {
            for (int y = 0; y < c.h; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture->pixels) + y * picture->pitch);
                for (int x = 0; x < c.w; ++x) row[x] |= 0xff000000u;  // opaque: a PNG without alpha keeps it so
            }
        }
        const fs::path file = dir / "p.png";
        std::string error;
        ASSERT_TRUE(eng::WritePng(picture.get(), file, &error)) << error;
        SurfacePtr read(IMG_Load(file.string().c_str()), &SDL_FreeSurface);
        ASSERT_NE(read, nullptr) << IMG_GetError();
        SurfacePtr a(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_RGB24, 0), &SDL_FreeSurface);
        SurfacePtr b(SDL_ConvertSurfaceFormat(read.get(), SDL_PIXELFORMAT_RGB24, 0), &SDL_FreeSurface);
        ASSERT_EQ(b->w, c.w);
        ASSERT_EQ(b->h, c.h);
        for (int y = 0; y < c.h; ++y) {
            ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch, static_cast<uint8_t*>(b->pixels) + y * b->pitch,
                                  static_cast<size_t>(c.w) * 3),
                      0)
                << "row " << y;
        }
    }
    std::string error;
    SurfacePtr tiny(SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 24, SDL_PIXELFORMAT_RGB24), &SDL_FreeSurface);
    EXPECT_FALSE(eng::WritePng(tiny.get(), dir / "no-such-folder" / "p.png", &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
