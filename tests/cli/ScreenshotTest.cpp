/*
 * Renders the first scene to PNG files, once through the library call and once through the built
 * executable, then reads the files back and checks size, pixels and exit codes. Each test works in
 * its own temporary folder, which the fixture creates and removes. Load puts a picture into the
 * fixture's one surface in a fixed pixel format, and At reads single pixels from it, so Load has
 * to come first. The board test works out world positions from the layout numbers and lets the
 * camera turn them into pixels.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "cli/PlayScene.h"
#include "cli/ScreenshotCommand.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "core/ScreenUtil.h"

namespace {

namespace fs = std::filesystem;

// One RGB sample. The bytes are promoted to int before they are added, so Brightness runs from 0
// to 765 without wrapping.
struct Pixel {
    Uint8 r = 0, g = 0, b = 0;
    int Brightness() const { return r + g + b; }
};

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs and the tests of one run out of
        // each other's files.
        dir_ = fs::temp_directory_path() / ("tenfold_shot_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // ScreenUtil keeps shared state, and the tests use different screen sizes, so each one
        // starts from a reset.
        tenfold::ScreenUtil::ResetShared();
    }
    void TearDown() override {
        if (image_) SDL_FreeSurface(image_);
        std::error_code ec;
        // The error_code overload reports a failed removal instead of throwing, so cleanup can't
        // end the test run.
        fs::remove_all(dir_, ec);
    }
    // Overwrites image_ without freeing what it held; a test that loads a second picture has to
    // release the first one itself.
    void Load(const fs::path& file) {
        image_ = IMG_Load(file.string().c_str());
        ASSERT_NE(image_, nullptr) << IMG_GetError();
        // At counts on three bytes per pixel in the order r, g, b, whatever format the PNG was
        // decoded to.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(image_, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(image_);
        image_ = converted;
        ASSERT_NE(image_, nullptr);
    }
    Pixel At(int x, int y) const {
        // Rows are pitch bytes apart, which can be more than 3 * w because of padding. There is no
        // range check: x and y must lie inside the image.
        const auto* p = static_cast<const Uint8*>(image_->pixels) + y * image_->pitch + x * 3;
        return {p[0], p[1], p[2]};
    }

    fs::path dir_;
    SDL_Surface* image_ = nullptr;
};

TEST_F(ScreenshotTest, TheFirstSceneDrawsTheBoardWhereTheCameraPutsIt) {
    constexpr int kW = 540;
    constexpr int kH = 1170;
    eng::Engine engine;
    engine.resources().SetRoot(TENFOLD_TEST_ASSETS);
    // Camera and screenshot get the same size, so the results of WorldToScreenPoint can be used
    // directly as pixel positions in the image.
    engine.camera().SetScreenSize(kW, kH);
    tenfold::cli::LoadFirstScene(engine);
    const fs::path file = dir_ / "first.png";
    std::string error;
    ASSERT_TRUE(tenfold::cli::RenderScreenshot(engine, kW, kH, file, &error)) << error;
    Load(file);
    EXPECT_EQ(image_->w, kW);
    EXPECT_EQ(image_->h, kH);

    // Not blank: a real picture has many colours.
    std::set<uint32_t> colours;
    // Every seventh pixel both ways gives 78 columns by 168 rows, enough to count colours without
    // visiting the whole image.
    for (int y = 0; y < kH; y += 7) {
        for (int x = 0; x < kW; x += 7) {
            const Pixel p = At(x, y);
            colours.insert((p.r << 16) | (p.g << 8) | p.b);
        }
    }
    EXPECT_GT(colours.size(), 20u);

    // The board: 4.6 world units wide, centred horizontally just above the middle; the
    // camera shows 9.9 units of height on this screen.
    EXPECT_NEAR(engine.camera().orthographicSize(), 4.95f, 1e-4);
    // The sizes follow from the safe width. For a w of 4.6, cell is 0.41, pitch 0.42, panelHalf
    // 2.13 and centreY 0.67.
    const float w = tenfold::ScreenUtil::SAFE_X();
    const float cell = w / 10.f - 0.05f;
    const float pitch = cell + 0.01f;
    const auto toScreen = [&](float x, float y) { return engine.camera().WorldToScreenPoint({x, y, 0.f}); };
    // Inside the panel, between cells, the panel's dark blue shows; just outside it the
    // lighter background.
    const float panelHalf = (10.f * cell + 0.1f + 0.06f) / 2.f;
    const float centreY = 0.1f * w + 0.5f * pitch;
    // Ten cells with nine gaps of 0.01 leave a panel border of 0.035 on each side, so 0.015 from
    // the edge hits the border and no cell. At 1170 pixels for 9.9 units that border is only about
    // four pixels wide.
    const eng::Vec2 inside = toScreen(0.f, centreY - panelHalf + 0.015f);
    const eng::Vec2 outside = toScreen(0.f, centreY - panelHalf - 0.2f);
    const Pixel in = At(static_cast<int>(inside.x), static_cast<int>(inside.y));
    const Pixel out = At(static_cast<int>(outside.x), static_cast<int>(outside.y));
    EXPECT_GT(in.b, in.r) << "panel pixel " << int(in.r) << "," << int(in.g) << "," << int(in.b);
    EXPECT_NE(in.Brightness(), out.Brightness());

    // An empty cell at (0, 0) and a filled one at (0, 9) differ.
    const eng::Vec2 empty = toScreen(-4.5f * pitch, 0.1f * w + 5.f * pitch);
    // Column 0 lies 4.5 pitches left of the centre. Row 0 is at +5 and row 9 at -4 pitches from
    // 0.1 * w, which puts their middle at +0.5, the same as centreY.
    const eng::Vec2 filled = toScreen(-4.5f * pitch, 0.1f * w - 4.f * pitch);
    const Pixel e = At(static_cast<int>(empty.x), static_cast<int>(empty.y));
    const Pixel f = At(static_cast<int>(filled.x), static_cast<int>(filled.y));
    EXPECT_GT(f.r, e.r + 60) << "the filled cell is red";
}

TEST_F(ScreenshotTest, SameSceneGivesTheSameImage) {
    std::string bytes[2];
    for (int run = 0; run < 2; ++run) {
        // Each run gets a fresh engine, so the second picture can't lean on what the first engine
        // had loaded. Whole files are compared, which covers the PNG encoding as well as the
        // pixels.
        eng::Engine engine;
        engine.resources().SetRoot(TENFOLD_TEST_ASSETS);
        engine.camera().SetScreenSize(270, 585);
        tenfold::cli::LoadFirstScene(engine);
        const fs::path file = dir_ / ("run" + std::to_string(run) + ".png");
        std::string error;
        ASSERT_TRUE(tenfold::cli::RenderScreenshot(engine, 270, 585, file, &error)) << error;
        std::FILE* f = std::fopen(file.string().c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buffer[4096];
        // PNG data contains zero bytes, so append is given the count that fread returned instead
        // of relying on a terminator.
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes[run].append(buffer, n);
        std::fclose(f);
    }
    EXPECT_FALSE(bytes[0].empty());
    EXPECT_EQ(bytes[0], bytes[1]);
}

// The executable itself, as a player or a script runs it.
TEST_F(ScreenshotTest, CommandLineWritesThePngAndRejectsBadArguments) {
    const fs::path file = dir_ / "cli.png";
    // The dummy driver needs no display, and the cache and data folders point into the scratch
    // folder to keep the user's own untouched. The trailing space lets each call append its
    // options.
    const std::string base = std::string("SDL_VIDEODRIVER=dummy XDG_CACHE_HOME=\"") + (dir_ / "cache").string() + "\" \"" +
                             TENFOLD_BINARY + "\" --data-dir \"" + (dir_ / "data").string() + "\" --screenshot \"" +
                             file.string() + "\" ";
    const auto run = [](const std::string& command) {
        // std::system returns a wait status, not the exit code. Without a normal exit the result
        // is -1, which matches none of the expected codes.
        const int status = std::system((command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run(base + "--window 360x780"), 0);
    ASSERT_TRUE(fs::exists(file));
    Load(file);
    EXPECT_EQ(image_->w, 360);
    EXPECT_EQ(image_->h, 780);
    EXPECT_FALSE(fs::is_empty(dir_ / "cache" / "tenfold" / "art")) << "the art's rasters are kept for the next start";
    // Smaller than a window may be dragged to, narrow or flat: the image has the size asked for.
    for (const auto& [w, h] : {std::pair(120, 260), std::pair(64, 64), std::pair(1200, 100)}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EXPECT_EQ(run(base + "--window " + std::to_string(w) + "x" + std::to_string(h)), 0);
        // Every run writes the same cli.png, so the size checks also show that this run replaced
        // the previous picture.
        SDL_FreeSurface(image_);
        image_ = nullptr;
        Load(file);
        EXPECT_EQ(image_->w, w);
        EXPECT_EQ(image_->h, h);
    }

    // Rejected arguments exit with 2. 12x5 has the right form but is refused, while 64x64 above is
    // accepted.
    EXPECT_EQ(run(base + "--window 12x5"), 2);
    EXPECT_EQ(run(base + "--window wide"), 2);
    EXPECT_EQ(run(base + "--bogus"), 2);
    EXPECT_EQ(run(base + "--drive script.txt"), 1);  // no automation driver in this build yet
    // No display: the window refuses to start rather than run where nobody can close it.
    EXPECT_EQ(run(std::string("SDL_VIDEODRIVER=dummy \"") + TENFOLD_BINARY + "\" --data-dir \"" +
                  (dir_ / "data").string() + "\""),
              2);
}

}  // namespace
